// The driver's output prints each value as a std::ostream with its default format prints it:
// what the scenarios compare byte for byte was printed through the streams before it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "app/driver_output.h"

namespace {
template <class T>
void ExpectPrintedAsByAStream(T value) {
  StringDriverOutput ours;
  ours << value;
  std::ostringstream standard;
  standard << value;
  EXPECT_EQ(ours.str(), standard.str()) << "as the stream prints " << standard.str();
}

template <class T>
void ExpectEachPrintedAsByAStream(std::initializer_list<T> values) {
  for (T v : values) ExpectPrintedAsByAStream(v);
}

TEST(DriverOutput, PrintsEachKindOfValueAsAStreamDoes) {
  ExpectEachPrintedAsByAStream<int>({0, 1, -1, 42, INT_MAX, INT_MIN});
  ExpectEachPrintedAsByAStream<long>({0, -7, LONG_MAX, LONG_MIN});
  ExpectEachPrintedAsByAStream<long long>({0, 1234567890123LL, LLONG_MAX, LLONG_MIN});
  ExpectEachPrintedAsByAStream<unsigned>({0u, 7u, UINT_MAX});
  ExpectEachPrintedAsByAStream<unsigned long>({0ul, ULONG_MAX});
  ExpectEachPrintedAsByAStream<unsigned long long>({0ull, ULLONG_MAX});
  // The fixed-width names the game's counts have, and the smaller types that widen to int.
  ExpectEachPrintedAsByAStream<size_t>({0, 12, SIZE_MAX});
  ExpectEachPrintedAsByAStream<int32_t>({-5, INT32_MAX});
  ExpectEachPrintedAsByAStream<int64_t>({INT64_MIN, 99});
  ExpectEachPrintedAsByAStream<uint32_t>({UINT32_MAX});
  ExpectEachPrintedAsByAStream<short>({-300, SHRT_MAX});
  ExpectEachPrintedAsByAStream<unsigned short>({USHRT_MAX});
  // Characters of every signedness are printed as themselves, not as numbers.
  ExpectEachPrintedAsByAStream<char>({'a', ' ', '\n', '\0', char(0xe4)});
  ExpectEachPrintedAsByAStream<signed char>({'x', -28});
  ExpectEachPrintedAsByAStream<unsigned char>({'y', 0xe4});
  ExpectEachPrintedAsByAStream<uint8_t>({65});
  ExpectEachPrintedAsByAStream<bool>({true, false});
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  ExpectEachPrintedAsByAStream<double>({0.0, -0.0, 1, -1, 0.1, 1.0 / 3, 2.5, 100000, 123456, 999999, 999999.5, 1234567,
                                        1e6, 1e-4, 1e-5, 0.000123456789, 1e21, 1e300, -1e-300, 5e-324,
                                        std::numeric_limits<double>::max(), inf, -inf, nan, -nan});
  ExpectEachPrintedAsByAStream<float>({0.1f, -0.0f, 0.5f, 1280, 16777217.0f, 3.4028235e38f, 1e-45f, 0.01666667f});
  // Random bit patterns reach every exponent and digit count.
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    ExpectPrintedAsByAStream(v);
  }
}

TEST(DriverOutput, PrintsTextWholeAndInOrder) {
  StringDriverOutput out;
  const std::string text = "text";
  out << "a literal" << ' ' << std::string_view("nul\0in", 6) << ' ' << text << " n=" << 3 << " x=" << 0.25 << " on=" << true;
  EXPECT_EQ(out.str(), std::string("a literal nul\0in text n=3 x=0.25 on=1", 37));
  EXPECT_EQ(out.Take(), std::string("a literal nul\0in text n=3 x=0.25 on=1", 37));
  EXPECT_EQ(out.str(), "") << "what was taken is not printed again";
  out << "next";
  EXPECT_EQ(out.Take(), "next");
}

// A pointer would otherwise be printed as a bool: it is refused when the program is built.
template <class T>
constexpr bool kPrintable = requires(DriverOutput& out, T value) { out << value; };
static_assert(!kPrintable<const int*> && !kPrintable<void*>);
static_assert(kPrintable<const char*> && kPrintable<char*>);
}  // namespace
