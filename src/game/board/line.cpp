// A connecting line; see line.h.
#include "game/board/line.h"

#include "game/board/shown_board.h"
#include "game/board/tools.h"
#include "runtime/scene/image.h"
#include "runtime/scene/scene_object.h"

std::pair<Element*, Element*> Line::Ends() const {
  if (!board_ || line_ < 0 || size_t(line_) >= board_->board().lines.size()) return {nullptr, nullptr};
  const auto [from, to] = board_->board().lines[size_t(line_)];
  return {board_->Node(from), board_->Node(to)};
}

void Line::Reset() { ShowOn(nullptr, -1); }

void Line::SetLineShowPos(RectTransform& self_trf, RectTransform& target_trf, int32_t scale) {
  Place(self_trf.position(), target_trf.position(), scale, nullptr);
}

void Line::SetLineShowPos(Vector3 self_position, Vector3 target_position, int32_t scale, const Placing& placing) {
  Place(self_position, target_position, scale, &placing);
}

void Line::Place(Vector3 from, Vector3 to, int32_t scale, const Placing* placing) {
  RectTransform& trf = gameObject().transform();
  if (placing && placing->parent && placing->parent == gameObject().parent()) {
    // What SetPosition does, with the parent's transform worked out by the caller.
    const Vector3 local = placing->world_to_parent.Apply(from);
    trf.localPosition = {local.x, local.y, from.z};
  } else {
    trf.SetPosition(from);
  }

  // Turning the local up axis onto the direction points the line at the second node; a zero
  // direction (a node linked to itself, or two nodes on one spot) gives a turn of 360.
  const Vector3 direction = (to - from).Normalized();
  trf.SetRotation(Tools::angle_360(Vector3::Up(), direction));

  const float factor = static_cast<float>(scale) / 100.0f;
  trf.localScale = {trf.localScale.x * factor, trf.localScale.y * factor, trf.localScale.z * factor};

  // The height in local units that spans the distance at the line's world scale. A zero scale
  // (a level scale of 0) leaves nothing to stretch: the line gets no height rather than an
  // infinite or undefined one.
  const float world_scale = trf.lossyScale().x;
  const float distance = Vector3::Distance(from, to);
  trf.size = {trf.size.x, world_scale != 0.0f ? distance / world_scale : 0.0f};
  // The line's core, where the template has one, runs the same length (see SetAlpha).
  if (SceneObject* core = gameObject().Find("Core")) core->transform().size.y = trf.size.y;

  SetLineShowUnActive();
  gameObject().SetActive(true);
}

void Line::SetAlpha(float alpha) {
  if (!image_) image_ = gameObject().GetComponent<Image>();
  if (Image* image = image_) {
    Color c = image->color;
    c.a = alpha;
    image->color = c;
  }
  // A dim link shows its core, a thin stripe drawn whole: a fifth of the line's opacity alone
  // does not read against the board. A lit one is its own colour alone.
  if (SceneObject* core = gameObject().Find("Core")) core->SetActive(alpha < kLitAlpha);
}

void Line::SetLineShowActive() { SetAlpha(kLitAlpha); }

void Line::SetLineShowUnActive() { SetAlpha(kDimAlpha); }

bool Line::IsHaveThisLine(const Element* self, const Element* target) const {
  const auto [from, to] = Ends();
  if (!from || !to) return false;
  return (self == from || self == to) && (target == from || target == to);
}
