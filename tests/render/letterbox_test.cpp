// Where the portrait scene sits in windows of any shape, and pointer positions mapped back.
#include "backend/common/letterbox.h"

#include <gtest/gtest.h>

TEST(Letterbox, FitsTheWholeSceneCentredWithBars) {
  struct Case {
    Vector2 output;
    float scale;
    Vector2 offset;
    bool above_and_below;  // bands above and below the scene (they take its edge colours)
  };
  const Case cases[] = {
      {{540, 960}, 0.75f, {0, 0}, false},       // the default window: exact fit
      {{800, 960}, 0.75f, {130, 0}, false},     // wider: bars left and right
      {{1080, 3000}, 1.5f, {0, 540}, true},     // taller: bars top and bottom
      {{1440, 2560}, 2.0f, {0, 0}, false},      // a high-DPI output of the default window's shape
      {{390, 844}, 390.0f / 720, {0, 75.33333f}, true},  // a phone held upright
      {{541, 963}, 541.0f / 720, {0, 0.61111f}, true},   // a band of one row
      {{541, 962}, 541.0f / 720, {0, 0.11111f}, false},  // under half a row: the scene reaches the edge
  };
  for (const Case& c : cases) {
    Letterbox box = Letterbox::Fit(c.output, {720, 1280});
    EXPECT_FLOAT_EQ(box.scale, c.scale) << c.output.x << "x" << c.output.y;
    EXPECT_FLOAT_EQ(box.offset.x, c.offset.x) << c.output.x << "x" << c.output.y;
    EXPECT_NEAR(box.offset.y, c.offset.y, 1e-3) << c.output.x << "x" << c.output.y;
    EXPECT_EQ(box.BarsAboveAndBelow(), c.above_and_below) << c.output.x << "x" << c.output.y;
  }
}

TEST(Letterbox, MapsOutputPixelsToReferencePixelsAndBack) {
  Letterbox box = Letterbox::Fit({800, 960}, {720, 1280});
  EXPECT_EQ(box.ToReference({130, 0}), (Vector2{0, 0}));
  EXPECT_EQ(box.ToReference({670, 960}), (Vector2{720, 1280}));
  EXPECT_EQ(box.ToOutput({360, 640}), (Vector2{400, 480}));
  EXPECT_FALSE(box.Inside(box.ToReference({20, 480})));  // on a bar
  EXPECT_TRUE(box.Inside(box.ToReference({400, 480})));
  // A zero-sized window (minimised) does not divide by zero.
  Letterbox none = Letterbox::Fit({0, 0}, {720, 1280});
  EXPECT_GT(none.scale, 0);
}
