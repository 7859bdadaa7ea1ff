/*
 * Checks vector and colour arithmetic on literal inputs, with no runtime or state shared between
 * tests, so they can run in any order. Results that carry rounding get a tolerance; zero vectors,
 * parsed texts and the chosen ink are compared exactly.
 */
#include <gtest/gtest.h>

#include "runtime/core/math.h"

TEST(VectorMaths, NormalisationDropsVectorsAtOrBelowThreshold) {
  // The threshold is inclusive: length 0.00001 collapses to zero, while 0.00002 still scales up to
  // 1.
  EXPECT_EQ((Vector3{0.00001f, 0, 0}).Normalized(), (Vector3{}));
  EXPECT_FLOAT_EQ((Vector3{3, 4, 0}).Normalized().x, 0.6f);
  EXPECT_FLOAT_EQ((Vector3{0.00002f, 0, 0}).Normalized().x, 1.0f);
}

TEST(VectorMaths, UnsignedAngleAndCross) {
  struct Case { Vector3 a, b; float degrees; };
  // A zero vector has no direction; its angle must come out as 0, not NaN.
  for (auto c : {Case{{0, 1, 0}, {1, 0, 0}, 90}, Case{{0, 1, 0}, {0, -2, 0}, 180},
                 Case{{0, 1, 0}, {0, 5, 0}, 0}, Case{{0, 1, 0}, {0, 0, 0}, 0}, Case{{1, 1, 0}, {-1, 1, 0}, 90}})
    EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.degrees, 1e-4) << c.b.x << "," << c.b.y;
  EXPECT_EQ(Vector3::Cross({0, 1, 0}, {-1, 0, 0}), (Vector3{0, 0, 1}));
  // Positive degrees turn counterclockwise: up (0, 1) goes to left (-1, 0).
  Vector3 r = Vector3::RotateZ({0, 1, 0}, 90);
  EXPECT_NEAR(r.x, -1, 1e-6);
  EXPECT_NEAR(r.y, 0, 1e-6);
}

TEST(Colours, HtmlTexts) {
  EXPECT_EQ(Color::FromHtml("#FF270D")->ToHtmlRgb(), "#FF270D");
  EXPECT_FLOAT_EQ(Color::FromHtml("#4c7dff")->b, 1.0f);
  // Eight digits carry alpha last: hex 80 is 128 of 255.
  EXPECT_FLOAT_EQ(Color::FromHtml("#00000080")->a, 128.0f / 255.0f);
  for (const char* bad : {"", "#12345", "FF270D0", "#GG0000", "#1234567"}) EXPECT_FALSE(Color::FromHtml(bad)) << bad;
}

TEST(Colours, ContrastAsTheEyeSeesItAndTheInkThatReads) {
  struct Case {
    const char* background;
    float on_black, on_white;  // contrast of black and of white text on it
    const char* ink;
  };
  const Case cases[] = {
      {"#FFFFFF", 21.0f, 1.0f, "#000000"},
      {"#000000", 1.0f, 21.0f, "#FFFFFF"},
      {"#FF270D", 5.55f, 3.78f, "#000000"},  // the addition node: white would not reach 4.5
      {"#4C7DFF", 5.68f, 3.70f, "#000000"},
      {"#179800", 5.52f, 3.80f, "#000000"},
      {"#FFE80D", 16.8f, 1.25f, "#000000"},
      {"#767676", 4.62f, 4.54f, "#000000"},  // the grey where the two are about even
  };
  for (const Case& c : cases) {
    const Color bg = *Color::FromHtml(c.background);
    EXPECT_NEAR(Color::ContrastRatio({0, 0, 0, 1}, bg), c.on_black, 0.02) << c.background;
    EXPECT_NEAR(Color::ContrastRatio(bg, {1, 1, 1, 1}), c.on_white, 0.02) << c.background << " either order";
    // The higher contrast wins even when both read well: #767676 takes black, 4.62 against 4.54.
    EXPECT_EQ(Color::InkOn(bg).ToHtmlRgb(), c.ink) << c.background;
  }
}
