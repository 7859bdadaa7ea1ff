// The driver's numbers as text: the C-library conversions (used where the standard library has no
// floating-point to_chars / from_chars, as on the web) give exactly what the standard ones give.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "app/decimal_text.h"

namespace {
TEST(DecimalText, ShortestFloatTextIsTheStandardLibrarysOnEveryKindOfFloat) {
  const float table[] = {1,     -1,    0.5f,   0.1f,    1.0f / 3,  100000,  123456, 1234567, 1e7f, 1e20f,  1e-5f, 1e-4f,
                         0.001f, 255.5f, 16777216, 3.4028235e38f, 1e-45f, 1.17549435e-38f, -2.5e-7f, 720, 1280, 0.01666667f};
  for (float v : table) EXPECT_EQ(decimal_text_c::ShortestFloatText(v), ShortestFloatText(v)) << v;
  // Random bit patterns reach every exponent and digit count.
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    uint32_t bits = random();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    ASSERT_EQ(decimal_text_c::ShortestFloatText(v), ShortestFloatText(v)) << bits;
  }
}

TEST(DecimalText, ReadDecimalTakesOneWholeFiniteNumberAsTheStandardLibraryDoes) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } table[] = {
      {"0", true, 0},          {"2.5", true, 2.5},      {"-0.25", true, -0.25}, {".5", true, 0.5},   {"5.", true, 5},
      {"1e3", true, 1000},     {"1E-2", true, 0.01},    {"7e+1", true, 70},     {"", false, 0},      {"-", false, 0},
      {".", false, 0},         {"+1", false, 0},        {" 1", false, 0},       {"1 ", false, 0},    {"1e", false, 0},
      {"1e+", false, 0},       {"0x10", false, 0},      {"inf", false, 0},      {"nan", false, 0},   {"1e999", false, 0},
      {"1,5", false, 0},       {"2.5s", false, 0},
  };
  for (const Case& c : table) {
    double a = -99, b = -99;
    EXPECT_EQ(decimal_text_c::ReadDecimal(c.text, a), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(ReadDecimal(c.text, b), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(a, c.value) << c.text;
      EXPECT_EQ(b, c.value) << c.text;
    }
  }
}
}  // namespace
