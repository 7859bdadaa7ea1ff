// Boxes nine-sliced from the game's rounded sprite, opaque and translucent, at fractional places
// and sizes, drawn as windows of many sizes show them (odd ones and a letterboxed one among
// them): none shows a seam at the joins of its pieces.
#include <gtest/gtest.h>

#include "runtime/resources/resources.h"
#include "runtime/scene/image.h"
#include "runtime/scene/scene_object.h"
#include "seam_finder.h"

namespace {

const Vector2 kWindows[] = {{540, 960}, {541, 963}, {719, 1279}, {720, 1280}, {1080, 1920}, {800, 600}, {361, 641}};

TEST(Seams, NoneInBoxesAtFractionalPlacesAndSizes) {
  Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
  const Sprite* round = Resources::LoadSprite("Elements/ui_round");
  ASSERT_NE(round, nullptr);
  SceneObject root;
  root.transform().size = {720, 1280};
  root.AddComponent<Image>().color = {0.96f, 0.95f, 0.92f, 1};
  struct Case {
    Vector2 pos, size;
    float alpha;
  };
  const Case cases[] = {{{-180.3f, 400.7f}, {240.5f, 110.25f}, 1}, {{170.1f, 380.4f}, {201.3f, 97.7f}, 0.6f},
                        {{0.5f, 100.5f}, {641, 561}, 1},         {{-200.25f, -300.75f}, {33.3f, 300.1f}, 0.8f},
                        {{150, -420.4f}, {301.7f, 41.1f}, 1}};
  for (const Case& c : cases) {
    SceneObject& o = root.AddChild("Box");
    o.transform().localPosition = {c.pos.x, c.pos.y, 0};
    o.transform().size = c.size;
    Image& image = o.AddComponent<Image>();
    image.sprite = round;
    image.slice = 16;
    image.color = {0.30f, 0.49f, 1.0f, c.alpha};
  }
  for (Vector2 window : kWindows) EXPECT_EQ(seams::InHeadlessWindow(root, {720, 1280}, window), "");
}

}  // namespace
