#include "runtime/scene/draw_list.h"

#include <algorithm>
#include <typeinfo>

#include "runtime/scene/animator.h"
#include "runtime/scene/image.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/selectable.h"
#include "runtime/scene/text.h"

namespace {
// The object's own placement in its parent's space, as RectTransform::LocalToWorld builds it,
// with an animator's offsets added to the position.
Affine LocalAffine(const RectTransform& rt, Vector2 offset, float scale) {
  float sx = rt.localScale.x * scale, sy = rt.localScale.y * scale;
  Affine local{sx, 0, 0, sy, rt.localPosition.x + offset.x, rt.localPosition.y + offset.y};
  if (rt.localRotation != 0) {
    Vector3 x = Vector3::RotateZ({sx, 0, 0}, rt.localRotation);
    Vector3 y = Vector3::RotateZ({0, sy, 0}, rt.localRotation);
    local.a = x.x;
    local.b = x.y;
    local.c = y.x;
    local.d = y.y;
  }
  return local;
}

Vector2 Apply(const Affine& m, float x, float y) { return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty}; }
}  // namespace

Color DrawList::Greyed(Color c) {
  // The brightness kept, the hue dropped and the range pulled towards a light grey: a switched
  // off control reads as such on the light backdrop and on the dark bars alike.
  const float luminance = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  const float grey = 0.45f + 0.4f * luminance;
  return {grey, grey, grey, c.a * 0.85f};
}

Color DrawList::GreyedInk(Color c) {
  const float luminance = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  const float grey = 0.2f + 0.35f * luminance;
  return {grey, grey, grey, c.a};
}

Color DrawList::Group::Apply(Color c, bool shaded) const {
  c.a *= alpha;
  if (grey) return shaded ? Greyed(c) : GreyedInk(c);
  if (!shaded) return c;
  c.r *= shade;
  c.g *= shade;
  c.b *= shade;
  return c;
}

void DrawList::Build(SceneObject& root) {
  items_.clear();
  vertices_.clear();
  codepoints_.clear();
  Visit(root, Affine{}, Group{});
}

void DrawList::Visit(SceneObject& object, const Affine& parent, Group group) {
  if (!object.activeSelf()) return;
  // The built-in components are final classes, so comparing type ids finds them without the
  // cost of a dynamic_cast per component per frame.
  const Image* image = nullptr;
  Text* text = nullptr;
  Vector2 offset;
  float scale = 1;
  for (const auto& c : object.components()) {
    const std::type_info& type = typeid(*c);
    if (type == typeid(Image)) {
      if (!image) image = static_cast<const Image*>(c.get());
    } else if (type == typeid(Text)) {
      if (!text) text = static_cast<Text*>(c.get());
    } else if (type == typeid(Animator)) {
      const auto* animator = static_cast<const Animator*>(c.get());
      group.alpha *= animator->alpha();
      offset = offset + Vector2{animator->offsetX(), animator->offsetY()};
      scale *= animator->scale();
    } else if (c->traits() & Component::kSelectable) {
      const auto* control = static_cast<const Selectable*>(c.get());
      if (!control->interactable) {
        group.grey = true;
      } else if (control->held()) {
        scale *= kPressedScale;
        group.shade *= kPressedShade;
      }
    }
  }
  // Opacity only multiplies down the tree, so nothing below a fully transparent group shows.
  if (group.alpha <= 0) return;

  const RectTransform& rt = object.transform();
  const Affine world = LocalAffine(rt, offset, scale).Then(parent);
  if (image) AddImage(*image, world, rt.RectMin(), rt.RectMax(), group);
  if (text) AddText(*text, world, group);
  for (const auto& child : object.children()) Visit(*child, world, group);
}

void DrawList::AddImage(const Image& image, const Affine& world, Vector2 lo, Vector2 hi, const Group& group) {
  const Color color = group.Apply(image.color, true);
  if (color.a <= 0) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Image;
  item.sprite = image.sprite;
  item.color = color;
  item.first_vertex = uint32_t(vertices_.size());

  auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    // (x0, y0) is the top-left corner in local units (y up), (x1, y1) the bottom-right.
    vertices_.push_back({Apply(world, x0, y0), {u0, v0}});
    vertices_.push_back({Apply(world, x1, y0), {u1, v0}});
    vertices_.push_back({Apply(world, x1, y1), {u1, v1}});
    vertices_.push_back({Apply(world, x0, y1), {u0, v1}});
    ++item.quad_count;
  };

  const Sprite* sprite = image.sprite;
  if (image.slice > 0 && sprite && sprite->width > 0 && sprite->height > 0) {
    // Nine-slice: the border keeps its size in local units (a sprite pixel is one unit) while
    // the middle stretches; a rectangle narrower than two borders shares its width between them.
    float w = hi.x - lo.x, h = hi.y - lo.y;
    float bx = std::min(image.slice, w / 2), by = std::min(image.slice, h / 2);
    float ub = std::min(image.slice / float(sprite->width), 0.5f);
    float vb = std::min(image.slice / float(sprite->height), 0.5f);
    const float xs[4] = {lo.x, lo.x + bx, hi.x - bx, hi.x};
    const float ys[4] = {hi.y, hi.y - by, lo.y + by, lo.y};  // top to bottom
    const float us[4] = {0, ub, 1 - ub, 1};
    const float vs[4] = {0, vb, 1 - vb, 1};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        if (xs[c + 1] <= xs[c] || ys[r + 1] >= ys[r]) continue;  // a border squeezed to nothing
        quad(xs[c], ys[r], xs[c + 1], ys[r + 1], us[c], vs[r], us[c + 1], vs[r + 1]);
      }
  } else {
    quad(lo.x, hi.y, hi.x, lo.y, 0, 0, 1, 1);
  }
  if (item.quad_count > 0) items_.push_back(item);
}

void DrawList::AddText(Text& text, const Affine& world, const Group& group) {
  // The component's colour now, not the one baked into the mesh at its last rebuild: colour
  // changes do not rebuild the mesh.
  const Color color = group.Apply(text.color, false);
  if (color.a <= 0) return;
  const TextMesh& mesh = text.Mesh();
  size_t quads = std::min(mesh.vertices.size() / 4, mesh.codepoints.size());
  if (quads == 0) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text = &text;
  item.color = color;
  item.first_vertex = uint32_t(vertices_.size());
  item.first_codepoint = uint32_t(codepoints_.size());
  item.quad_count = uint32_t(quads);
  for (size_t i = 0; i < quads * 4; ++i) {
    const TextVertex& v = mesh.vertices[i];
    vertices_.push_back({Apply(world, v.position.x, v.position.y), v.uv});
  }
  codepoints_.insert(codepoints_.end(), mesh.codepoints.begin(), mesh.codepoints.begin() + long(quads));
  items_.push_back(item);
}

DrawList::EdgeColours DrawList::EdgeColoursOf(Vector2 reference_size) const {
  auto at = [this](Vector2 p) {
    Color c{0, 0, 0, 1};
    for (const DrawItem& item : items_) {
      if (item.kind != DrawItem::Kind::Image || item.sprite || item.quad_count != 1) continue;
      const DrawVertex* v = &vertices_[item.first_vertex];
      float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
      for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, v[k].position.x), x1 = std::max(x1, v[k].position.x);
        y0 = std::min(y0, v[k].position.y), y1 = std::max(y1, v[k].position.y);
      }
      if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1) continue;
      const float a = std::clamp(item.color.a, 0.0f, 1.0f);
      c = {item.color.r * a + c.r * (1 - a), item.color.g * a + c.g * (1 - a), item.color.b * a + c.b * (1 - a), 1};
    }
    return c;
  };
  // Half a unit inside each edge: on the scene's first and last rows.
  return {at({0, reference_size.y / 2 - 0.5f}), at({0, 0.5f - reference_size.y / 2})};
}

// (The other list may be an older frame's: its pointers are compared, never followed.)
bool DrawList::SameAs(const DrawList& other) const {
  auto same_item = [](const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.sprite == b.sprite && a.text == b.text && a.color == b.color &&
           a.first_vertex == b.first_vertex && a.quad_count == b.quad_count && a.first_codepoint == b.first_codepoint;
  };
  auto same_vertex = [](const DrawVertex& a, const DrawVertex& b) { return a.position == b.position && a.uv == b.uv; };
  return items_.size() == other.items_.size() && vertices_.size() == other.vertices_.size() &&
         codepoints_ == other.codepoints_ && std::equal(items_.begin(), items_.end(), other.items_.begin(), same_item) &&
         std::equal(vertices_.begin(), vertices_.end(), other.vertices_.begin(), same_vertex);
}
