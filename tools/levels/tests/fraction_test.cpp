// Exact running values: each judging step in fractions, what a division by zero and an overflow
// leave, and distances to a target compared exactly.
#include <gtest/gtest.h>

#include "game/puzzles/fraction.h"

namespace levels {
namespace {

using T = ElementType;

Detail Op(T type, int32_t count) {
  Detail d;
  d.type = type;
  d.count = count;
  return d;
}

Fraction Through(std::initializer_list<Detail> nodes) {
  Fraction f;
  for (const Detail& d : nodes) f = f.After(d);
  return f;
}

TEST(Fraction, StepsAreExact) {
  struct Case {
    std::initializer_list<Detail> path;
    const char* text;
  };
  const Case cases[] = {
      {{Op(T::起点, 7), Op(T::除法, 2)}, "7/2"},
      {{Op(T::起点, 7), Op(T::除法, 2), Op(T::乘法, 2)}, "7"},
      {{Op(T::起点, 13), Op(T::除法, 11), Op(T::乘法, 11), Op(T::终点, 13)}, "0"},
      {{Op(T::起点, 1), Op(T::除法, -3), Op(T::加法, 1)}, "2/3"},  // the sign moves to the numerator
      {{Op(T::起点, 5), Op(T::减法, 8), Op(T::除法, 6)}, "-1/2"},
      {{Op(T::起点, 5), Op(static_cast<T>(9), 3)}, "5"},           // an unknown kind leaves the value
      {{Op(T::起点, 5), Op(T::除法, 0), Op(T::乘法, 0)}, "undefined"},
      {{Op(T::起点, 1 << 30), Op(T::乘法, 1 << 30), Op(T::乘法, 1 << 30)}, "too large"},
  };
  for (const auto& c : cases) EXPECT_EQ(Through(c.path).Text(), c.text);
}

TEST(Fraction, DistancesToATargetCompareExactly) {
  const Fraction third = Through({Op(T::起点, 29), Op(T::除法, 3)});   // 9 2/3
  const Fraction more = Through({Op(T::起点, 31), Op(T::除法, 3)});    // 10 1/3
  const Fraction nine = Fraction::Whole(9), undefined = Through({Op(T::起点, 1), Op(T::除法, 0)});
  EXPECT_EQ(Fraction::CompareDistances(third, 10, more, 10), 0);
  EXPECT_EQ(Fraction::CompareDistances(third, 10, nine, 10), -1);
  EXPECT_EQ(Fraction::CompareDistances(nine, 10, third, 10), 1);
  EXPECT_EQ(Fraction::CompareDistances(nine, 10, Fraction::Whole(12), 11), 0);  // each to its own target
  EXPECT_EQ(Fraction::CompareDistances(undefined, 10, Fraction::Whole(1000000), 10), 1);
  EXPECT_EQ(Fraction::CompareDistances(undefined, 10, undefined, 10), 0);
  EXPECT_TRUE(third.Within(10, 1, 3));
  EXPECT_FALSE(third.Within(10, 1, 4));
  EXPECT_FALSE(undefined.Within(0, 1000, 1));
}

}  // namespace
}  // namespace levels
