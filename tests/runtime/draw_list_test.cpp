// The draw list: what the renderers are handed each frame. Order, placement of the corners
// through rotated, scaled and pivoted parents, animator opacity and offset, nine-slice, text.
#include "runtime/scene/draw_list.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/scene/animator.h"
#include "runtime/scene/button.h"
#include "runtime/scene/image.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace {
SceneObject& Box(SceneObject& parent, const char* name, Vector2 pos, Vector2 size, Color color = {1, 1, 1, 1}) {
  SceneObject& o = parent.AddChild(name);
  o.transform().localPosition = {pos.x, pos.y, 0};
  o.transform().size = size;
  o.AddComponent<Image>().color = color;
  return o;
}

void ExpectNear(Vector2 got, Vector3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

// The four corners of an object's rectangle in world units, as the transform itself computes
// them: top-left, top-right, bottom-right, bottom-left.
std::array<Vector3, 4> Corners(const SceneObject& o) {
  const RectTransform& rt = o.transform();
  Affine m = rt.LocalToWorld();
  Vector2 lo = rt.RectMin(), hi = rt.RectMax();
  return {m.Apply({lo.x, hi.y, 0}), m.Apply({hi.x, hi.y, 0}), m.Apply({hi.x, lo.y, 0}), m.Apply({lo.x, lo.y, 0})};
}
}  // namespace

TEST(DrawList, ParentsBeforeChildrenSiblingsInOrderInactiveLeftOut) {
  SceneObject root;
  SceneObject& a = Box(root, "A", {0, 0}, {10, 10}, {1, 0, 0, 1});
  Box(a, "A1", {0, 0}, {10, 10}, {0, 1, 0, 1});
  SceneObject& label = a.AddChild("A2");
  label.AddComponent<Text>().SetText("hi");
  Box(root, "Hidden", {0, 0}, {10, 10}).SetActive(false);
  Box(*root.Find("Hidden"), "Under hidden", {0, 0}, {10, 10});
  Box(root, "B", {0, 0}, {10, 10}, {0, 0, 1, 1});

  DrawList list;
  list.Build(root);
  ASSERT_EQ(list.items().size(), 4u);
  EXPECT_EQ(list.items()[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(list.items()[1].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(list.items()[2].kind, DrawItem::Kind::Text);
  EXPECT_EQ(list.items()[3].color, (Color{0, 0, 1, 1}));

  // A second build of the same scene gives the same list, not an appended one.
  list.Build(root);
  EXPECT_EQ(list.items().size(), 4u);
  EXPECT_EQ(list.vertices().size(), 3 * 4u + 2 * 4u);
}

TEST(DrawList, CornersFollowRotatedScaledPivotedParents) {
  struct Case {
    const char* name;
    float parent_rotation;
    Vector3 parent_scale;
    float child_rotation;
    Vector2 child_pivot;
  };
  const Case cases[] = {
      {"plain", 0, {1, 1, 1}, 0, {0.5f, 0.5f}},
      {"parent turned a quarter", 90, {1, 1, 1}, 0, {0.5f, 0.5f}},
      {"parent stretched unevenly", 0, {2, 0.5f, 1}, 0, {0.5f, 0.5f}},
      {"both turned, pivot at the left edge", 30, {1.5f, 1.5f, 1}, -75, {0, 0.5f}},
      {"mirrored parent, corner pivot", 200, {-1, 1, 1}, 10, {1, 0}},
  };
  for (const Case& c : cases) {
    SceneObject root;
    SceneObject& parent = root.AddChild("Parent");
    parent.transform().localPosition = {40, -30, 0};
    parent.transform().localRotation = c.parent_rotation;
    parent.transform().localScale = c.parent_scale;
    SceneObject& child = Box(parent, "Child", {25, 10}, {60, 20});
    child.transform().localRotation = c.child_rotation;
    child.transform().pivot = c.child_pivot;

    DrawList list;
    list.Build(root);
    ASSERT_EQ(list.items().size(), 1u) << c.name;
    auto want = Corners(child);
    for (int k = 0; k < 4; ++k) ExpectNear(list.vertices()[size_t(k)].position, want[size_t(k)], c.name);
    EXPECT_EQ(list.vertices()[0].uv, (Vector2{0, 0})) << c.name;
    EXPECT_EQ(list.vertices()[2].uv, (Vector2{1, 1})) << c.name;
  }
}

TEST(DrawList, AnimatorOpacityMultipliesDownTheTreeAndOffsetMovesTheSubtree) {
  SceneObject root;
  SceneObject& group = root.AddChild("Group");
  group.transform().localRotation = 90;  // the offset is along the parent's y, so it turns too
  SceneObject& faded = group.AddChild("Faded");
  auto& animator = faded.AddComponent<Animator>();
  animator.keys = {{0, 0.5f, 10}};
  SceneObject& image = Box(faded, "Image", {0, 0}, {4, 4}, {1, 1, 1, 0.8f});
  SceneObject& inner = image.AddChild("Inner");
  inner.AddComponent<Animator>().keys = {{0, 0.5f, 0}};
  Box(inner, "Deep", {0, 0}, {4, 4});
  SceneObject& gone = faded.AddChild("Gone");
  gone.AddComponent<Animator>().keys = {{0, 0, 0}};
  Box(gone, "Invisible", {0, 0}, {4, 4});
  Box(faded, "Clear", {0, 0}, {4, 4}, {1, 1, 1, 0});

  DrawList list;
  list.Build(root);
  ASSERT_EQ(list.items().size(), 2u);  // the zero-opacity group and the clear image draw nothing
  EXPECT_FLOAT_EQ(list.items()[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(list.items()[1].color.a, 0.25f);
  // Centre of "Image": the offset of 10 along Group's turned y axis lands at x = -10.
  Vector2 tl = list.vertices()[0].position, br = list.vertices()[2].position;
  EXPECT_NEAR((tl.x + br.x) / 2, -10, 1e-4);
  EXPECT_NEAR((tl.y + br.y) / 2, 0, 1e-4);
}

TEST(DrawList, AnimatorScaleGrowsTheSubtreeAboutItsPosition) {
  SceneObject root;
  SceneObject& tip = root.AddChild("Tip");
  tip.transform().localPosition = {100, 0, 0};
  auto& animator = tip.AddComponent<Animator>();
  animator.length = 1;
  animator.keys = {{0, 1, 0, 0.5f}, {1, 1, 0, 1.5f}};
  Box(tip, "Panel", {10, 0}, {20, 20});
  for (float t : {0.0f, 0.5f, 1.0f}) {
    animator.Play();
    animator.Advance(double(t));
    DrawList list;
    list.Build(root);
    ASSERT_EQ(list.items().size(), 1u);
    float s = 0.5f + t;  // the scale at time t
    Vector2 tl = list.vertices()[0].position, br = list.vertices()[2].position;
    EXPECT_NEAR(br.x - tl.x, 20 * s, 1e-3) << t;
    EXPECT_NEAR((tl.x + br.x) / 2, 100 + 10 * s, 1e-3) << "the child's offset scales too, about the tip's position";
  }
}

TEST(DrawList, AnimatorsOfOneObjectAddTheirOffsetsAndMultiplyTheirScales) {
  SceneObject root;
  SceneObject& node = Box(root, "Node", {100, 50}, {20, 20});
  auto& shake = node.AddComponent<Animator>();
  shake.keys = {{0, 1, 3, 1, -6}};
  auto& pop = node.AddComponent<Animator>();
  pop.keys = {{0, 1, 0, 1.5f, 0}};
  DrawList list;
  list.Build(root);
  ASSERT_EQ(list.items().size(), 1u);
  Vector2 tl = list.vertices()[0].position, br = list.vertices()[2].position;
  EXPECT_NEAR((tl.x + br.x) / 2, 94, 1e-4);
  EXPECT_NEAR((tl.y + br.y) / 2, 53, 1e-4);
  EXPECT_NEAR(br.x - tl.x, 30, 1e-4);
}

TEST(DrawList, ControlsLookGreyedWhenNotInteractableAndPressedWhileHeld) {
  SceneObject root;
  const Color yellow{1, 0.72f, 0.05f, 1}, ink{0.18f, 0.19f, 0.26f, 1};
  SceneObject& answer = Box(root, "Answer", {50, 0}, {20, 20}, yellow);
  auto& button = answer.AddComponent<Button>();
  SceneObject& label = answer.AddChild("Label");
  label.transform().localPosition = {0, -20, 0};
  label.AddComponent<Text>().SetText("a");
  label.GetComponent<Text>()->color = ink;
  Box(root, "Beside", {0, 0}, {10, 10}, yellow);  // not below the control: never changed

  auto build = [&] {
    DrawList list;
    list.Build(root);
    EXPECT_EQ(list.items().size(), 3u);
    return list;
  };
  auto centre_and_width = [](const DrawList& list) {
    Vector2 tl = list.vertices()[0].position, br = list.vertices()[2].position;
    return std::pair{(tl.x + br.x) / 2, br.x - tl.x};
  };

  DrawList normal = build();
  EXPECT_EQ(normal.items()[0].color, yellow);
  EXPECT_EQ(normal.items()[1].color, ink);

  button.OnPointerHeld(true);
  DrawList held = build();
  const float s = DrawList::kPressedShade;
  EXPECT_EQ(held.items()[0].color, (Color{yellow.r * s, yellow.g * s, yellow.b * s, 1}));
  EXPECT_EQ(held.items()[1].color, ink) << "the label keeps its colour on the darker face";
  EXPECT_EQ(held.items()[2].color, yellow);
  auto [cx, width] = centre_and_width(held);
  EXPECT_NEAR(cx, 50, 1e-4) << "pressed in place, about its own position";
  EXPECT_NEAR(width, 20 * DrawList::kPressedScale, 1e-4);
  EXPECT_NEAR(held.vertices()[4].position.y, normal.vertices()[4].position.y * DrawList::kPressedScale, 1e-3)
      << "its children shrink towards it too";

  button.interactable = false;  // a held control that cannot be used does not look pressed
  DrawList off = build();
  const Color grey_yellow = DrawList::Greyed(yellow), grey_ink = DrawList::GreyedInk(ink);
  EXPECT_EQ(off.items()[0].color, grey_yellow);
  EXPECT_EQ(off.items()[1].color, grey_ink);
  EXPECT_EQ(off.items()[2].color, yellow);
  EXPECT_NEAR(centre_and_width(off).second, 20, 1e-4);
  // Greyed: no hue left, and the dark label still darker than its face.
  EXPECT_EQ(grey_yellow.r, grey_yellow.g);
  EXPECT_EQ(grey_yellow.g, grey_yellow.b);
  EXPECT_LT(grey_ink.r, grey_yellow.r);

  button.interactable = true;
  button.OnPointerHeld(false);
  DrawList again = build();
  EXPECT_TRUE(again.SameAs(normal)) << "let go, it looks as before";
}

TEST(DrawList, NineSliceKeepsBordersAndStretchesTheMiddle) {
  Sprite sprite;
  sprite.width = 30;
  sprite.height = 30;
  sprite.rgba.assign(30 * 30 * 4, 255);
  SceneObject root;
  SceneObject& panel = Box(root, "Panel", {0, 0}, {100, 50});
  auto& image = *panel.GetComponent<Image>();
  image.sprite = &sprite;
  image.slice = 10;

  DrawList list;
  list.Build(root);
  ASSERT_EQ(list.items().size(), 1u);
  ASSERT_EQ(list.items()[0].quad_count, 9u);
  const auto& v = list.vertices();
  // Top-left corner piece: 10 x 10 units showing the sprite's first third.
  EXPECT_EQ(v[0].position, (Vector2{-50, 25}));
  EXPECT_EQ(v[2].position, (Vector2{-40, 15}));
  EXPECT_FLOAT_EQ(v[2].uv.x, 1 / 3.0f);
  // Middle piece: stretched over what the borders leave.
  EXPECT_EQ(v[16].position, (Vector2{-40, 15}));
  EXPECT_EQ(v[18].position, (Vector2{40, -15}));
  // Bottom-right piece ends at the rectangle's corner and the sprite's.
  EXPECT_EQ(v[34].position, (Vector2{50, -25}));
  EXPECT_EQ(v[34].uv, (Vector2{1, 1}));

  // Narrower than two borders: the border shares the width, no piece turns inside out.
  panel.transform().size = {12, 50};
  list.Build(root);
  for (uint32_t q = 0; q < list.items()[0].quad_count; ++q)
    EXPECT_LT(v[q * 4].position.x, v[q * 4 + 1].position.x) << "quad " << q;
}

TEST(DrawList, TextMeshIsPlacedInTheWorldWithTheCurrentColour) {
  SceneObject root;
  SceneObject& holder = root.AddChild("Holder");
  holder.transform().localPosition = {100, 50, 0};
  holder.transform().localScale = {2, 2, 1};
  SceneObject& label = holder.AddChild("Label");
  auto& text = label.AddComponent<Text>();
  text.SetText("a\nb");
  const TextMesh& mesh = text.Mesh();
  text.color = {1, 0, 0, 1};  // changed after the mesh was built

  DrawList list;
  list.Build(root);
  ASSERT_EQ(list.items().size(), 1u);
  const DrawItem& item = list.items()[0];
  EXPECT_EQ(item.text, &text);
  EXPECT_EQ(item.color, (Color{1, 0, 0, 1}));
  ASSERT_EQ(item.quad_count, 3u);  // the line feed has its quad too
  EXPECT_EQ(list.codepoints()[item.first_codepoint + 1], U'\n');
  Affine m = label.transform().LocalToWorld();
  for (size_t i = 0; i < mesh.vertices.size(); ++i)
    ExpectNear(list.vertices()[item.first_vertex + i].position, m.Apply(mesh.vertices[i].position), "text vertex");
}

TEST(DrawList, SameAsTellsAStillSceneFromAChangedOne) {
  SceneObject root;
  SceneObject& box = Box(root, "Box", {0, 0}, {10, 10});
  SceneObject& label = root.AddChild("Label");
  auto& text = label.AddComponent<Text>();
  text.SetText("7");
  DrawList before, after;
  before.Build(root);
  after.Build(root);
  EXPECT_TRUE(after.SameAs(before));

  const std::function<void()> changes[] = {
      [&] { box.transform().localPosition.x += 0.5f; },
      [&] { box.GetComponent<Image>()->color.a = 0.5f; },
      [&] { text.SetText("8"); },
      [&] { text.color = {1, 0, 0, 1}; },
      [&] { box.SetActive(false); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    before.Build(root);
    changes[i]();
    after.Build(root);
    EXPECT_FALSE(after.SameAs(before)) << "change " << i;
  }
}
