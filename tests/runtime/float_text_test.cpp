// Floating-point decimal text on the C library's conversions (what the web build has in place of
// the standard library's floating-point to_chars / from_chars): the same as the standard ones.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string_view>

#include "runtime/core/float_text.h"

namespace {
std::string StandardShortest(float v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : "error";
}

TEST(FloatText, ShortestIsTheStandardLibrarysOnEveryKindOfFloat) {
  const float table[] = {1,     -1,     0.5f,     0.1f,          1.0f / 3, 100000,          123456,   1234567,    1e7f,
                         1e20f, 1e-5f,  1e-4f,    0.001f,        255.5f,   16777216,        3.4028235e38f, 1e-45f,
                         1.17549435e-38f, -2.5e-7f, 720, 1280, 0.01666667f, 90282311680.0f};
  for (float v : table) EXPECT_EQ(float_text::Shortest(v), StandardShortest(v)) << v;
  // Random bit patterns reach every exponent and digit count.
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    uint32_t bits = random();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    ASSERT_EQ(float_text::Shortest(v), StandardShortest(v)) << bits;
  }
}

TEST(FloatText, ReadTakesTheNumberAtTheStartAsTheStandardLibraryDoes) {
  // What std::from_chars(double) reads of each text: how much, and whether it is a number in range.
  for (std::string_view text : {"0", "2.5", "-0.25", ".5", "5.", "1e3", "1E-2", "7e+1", "", "-", ".", "+1", " 1", "1 ",
                                "1e", "1e+", "1.5e", "0x10", "1e999", "-1e999", "1,5", "2.5s", "-.5e-3x", "00012", "1e-400"}) {
    double standard = -99, ours = -99;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), standard);
    bool out_of_range = false;
    size_t length = float_text::Read(text.data(), text.size(), ours, out_of_range);
    if (ec == std::errc::invalid_argument) {
      EXPECT_EQ(length, 0u) << '"' << text << '"';
      continue;
    }
    EXPECT_EQ(length, size_t(ptr - text.data())) << '"' << text << '"';
    EXPECT_EQ(out_of_range, ec == std::errc::result_out_of_range) << '"' << text << '"';
    if (ec == std::errc()) {
      EXPECT_EQ(ours, standard) << "\"" << text << "\"";
    }
  }
}
}  // namespace
