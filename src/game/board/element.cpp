// A board node; see element.h.
#include "game/board/element.h"

#include <string>

#include "game/board/shown_board.h"
#include "game/board/tools.h"
#include "game/model/board.h"
#include "runtime/core/debug.h"
#include "runtime/core/wrapping.h"
#include "runtime/resources/resources.h"
#include "runtime/scene/animator.h"
#include "runtime/scene/image.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace {

// A child of the node template; a template without it is reported, and the node goes on
// without that part.
SceneObject* Part(const SceneObject& node, const char* name) {
  SceneObject* part = node.Find(name);
  if (!part) Debug::LogError(std::string("node \"") + node.name() + "\" has no child \"" + name + "\"");
  return part;
}

}  // namespace

Text* Element::PartText(SceneObject* part, PartMemo& memo) {
  if (memo.part != part) memo = {part, nullptr, nullptr};
  if (!memo.text) memo.text = part->GetComponent<Text>();
  return memo.text;
}

Image* Element::PartImage(SceneObject* part, PartMemo& memo) {
  if (memo.part != part) memo = {part, nullptr, nullptr};
  if (!memo.image) memo.image = part->GetComponent<Image>();
  return memo.image;
}

void Element::InitMes(const Detail& d, int32_t scale, int32_t offset_x, int32_t offset_y) {
  SceneObject& node = gameObject();
  RectTransform& trf = node.transform();
  // Table values are any 32-bit integers; the position is their sum with the level's offset,
  // wrapping as 32-bit integer arithmetic does rather than overflowing.
  trf.localPosition = {static_cast<float>(WrappingAdd(offset_x, d.pos_x)),
                       static_cast<float>(WrappingAdd(offset_y, d.pos_y)), 0.0f};
  // Board loading has just set the scale to 1, so the node ends at `scale` percent.
  const float factor = static_cast<float>(scale) / 100.0f;
  trf.localScale = {trf.localScale.x * factor, trf.localScale.y * factor, trf.localScale.z * factor};

  if (!image_) image_ = node.GetComponent<Image>();
  const Color face = Tools::GetElementColor(d.type);
  if (image_) image_->color = face;
  // The sign and number are drawn in black or white, whichever reads on the node's colour (white
  // on the yellow division node, or on the red, blue and green ones, would not).
  const Color ink = Color::InkOn(face);

  SceneObject* name = Part(node, "Name");
  if (name) name->SetActive(false);

  const puzzle::Look look = puzzle::LookOf(d);
  // An unknown kind keeps the label it had.
  if (look.count) {
    if (SceneObject* count = Part(node, "Count")) {
      if (Text* t = PartText(count, count_)) {
        t->SetText(*look.count);
        t->color = {ink.r, ink.g, ink.b, t->color.a};
      } else {
        Debug::LogError("node child \"Count\" has no Text");
      }
    }
  }
  if (look.title && name) {
    if (Text* t = PartText(name, name_)) {
      t->SetText(*look.title);
      t->color = {ink.r, ink.g, ink.b, t->color.a};
    }
    name->SetActive(true);
  }

  if (SceneObject* icon = Part(node, "Icon")) {
    // A start or end node shows its title where the others show their sign: inside the node it
    // is clear of every line and of the path ring, however crowded the board.
    icon->SetActive(!look.title);
    // An unknown kind asks for "Elements/", which finds nothing, and the icon is cleared.
    if (Image* image = PartImage(icon, icon_)) {
      image->sprite = Resources::LoadSprite("Elements/" + look.icon);
      image->color = {ink.r, ink.g, ink.b, image->color.a};
    }
  }

  detail = d;
  node.SetActive(true);
}

std::vector<Element*> Element::GetElements() const {
  std::vector<Element*> linked;
  if (!board_ || !board_->board().Has(node_)) return linked;
  for (int other : board_->board().links[size_t(node_)]) linked.push_back(board_->Node(other));
  return linked;
}

void Element::IsUsed() {
  if (SceneObject* marker = Part(gameObject(), "IsActive")) marker->SetActive(true);
}

void Element::IsUnsed() {
  if (SceneObject* marker = Part(gameObject(), "IsActive")) marker->SetActive(false);
}

void Element::ShowAnswerOrder(int order) {
  if (order == answer_order_) return;
  SceneObject* mark = Part(gameObject(), "Answer");
  if (!mark) return;
  answer_order_ = order;
  if (order > 0)
    if (SceneObject* badge = Part(*mark, "Order"))
      if (Text* t = badge->GetComponent<Text>()) t->SetText(std::to_string(order));
  mark->SetActive(order > 0);
}

namespace {
void PlayClip(SceneObject& node, std::string_view clip) {
  for (auto& c : node.components())
    if (c->traits() & Component::kAnimator)
      if (auto* a = static_cast<Animator*>(c.get()); a->clip == clip) a->Play();
}
}  // namespace

void Element::Pop() { PlayClip(gameObject(), "Pop"); }

void Element::Shake() { PlayClip(gameObject(), "Shake"); }

void Element::Reset() { ShowOn(nullptr, -1); }

void Element::OnPointerEnter() {
  if (NodeTouches* touches = board_ ? board_->touches() : nullptr) touches->AddNodeElementsWithTouck(&gameObject());
}

void Element::OnPointerClick() {
  if (NodeTouches* touches = board_ ? board_->touches() : nullptr) touches->AddNodeElementsWithClick(&gameObject());
}
