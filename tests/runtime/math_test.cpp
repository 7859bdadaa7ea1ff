#include <gtest/gtest.h>

#include "runtime/core/math.h"

TEST(VectorMaths, NormalisationDropsVectorsAtOrBelowThreshold) {
  EXPECT_EQ((Vector3{0.00001f, 0, 0}).Normalized(), (Vector3{}));
  EXPECT_FLOAT_EQ((Vector3{3, 4, 0}).Normalized().x, 0.6f);
  EXPECT_FLOAT_EQ((Vector3{0.00002f, 0, 0}).Normalized().x, 1.0f);
}

TEST(VectorMaths, UnsignedAngleAndCross) {
  struct Case { Vector3 a, b; float degrees; };
  for (auto c : {Case{{0, 1, 0}, {1, 0, 0}, 90}, Case{{0, 1, 0}, {0, -2, 0}, 180},
                 Case{{0, 1, 0}, {0, 5, 0}, 0}, Case{{0, 1, 0}, {0, 0, 0}, 0}, Case{{1, 1, 0}, {-1, 1, 0}, 90}})
    EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.degrees, 1e-4) << c.b.x << "," << c.b.y;
  EXPECT_EQ(Vector3::Cross({0, 1, 0}, {-1, 0, 0}), (Vector3{0, 0, 1}));
  Vector3 r = Vector3::RotateZ({0, 1, 0}, 90);
  EXPECT_NEAR(r.x, -1, 1e-6);
  EXPECT_NEAR(r.y, 0, 1e-6);
}

TEST(Colours, HtmlTexts) {
  EXPECT_EQ(Color::FromHtml("#FF270D")->ToHtmlRgb(), "#FF270D");
  EXPECT_FLOAT_EQ(Color::FromHtml("#4c7dff")->b, 1.0f);
  EXPECT_FLOAT_EQ(Color::FromHtml("#00000080")->a, 128.0f / 255.0f);
  for (const char* bad : {"", "#12345", "FF270D0", "#GG0000", "#1234567"}) EXPECT_FALSE(Color::FromHtml(bad)) << bad;
}
