// What the game says about a path: the value reached (with the judge's single-precision steps),
// the loss reason (the sum the path made) against the target, and a won path as an equation bracketed as it is worked.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/model/path_texts.h"

namespace {

using T = ElementType;
using puzzle::Board;

// A chain board: the nodes in the order given, each linked to the next.
Board Chain(std::vector<std::pair<T, int32_t>> nodes) {
  std::vector<Detail> details;
  for (size_t i = 0; i < nodes.size(); ++i) {
    Detail d;
    d.type = nodes[i].first;
    d.count = nodes[i].second;
    d.link_ids = i + 1 < nodes.size() ? std::to_string(i + 2) : "0";
    details.push_back(d);
  }
  return Board::Build(std::move(details));
}

std::vector<int> Whole(const Board& b) {
  std::vector<int> path;
  for (int n = 0; n < b.size(); ++n) path.push_back(n);
  return path;
}

TEST(PathTexts, NumbersReadAsTheShortestDecimalOfTheSingleValue) {
  const std::pair<float, const char*> cases[] = {
      {72.0f, "72"},
      {-5.0f, "-5"},
      {3.5f, "3.5"},
      {13.0f / 11.0f * 11.0f, "12.999999"},  // why 13 ÷ 11 × 11 does not reach 13
      {-0.0f, "0"},
      {std::numeric_limits<float>::infinity(), "无法计算"},
      {std::nanf(""), "无法计算"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(puzzle::NumberText(value), text) << value;
}

TEST(PathTexts, TheValueReachedLeavesTheTargetOut) {
  const Board b = Chain({{T::起点, 13}, {T::除法, 11}, {T::乘法, 11}, {T::终点, 13}});
  const std::vector<int> whole = Whole(b);
  EXPECT_EQ(puzzle::Reached(b, std::span(whole).first(1)), 13.0f);
  EXPECT_EQ(puzzle::Reached(b, std::span(whole).first(2)), 13.0f / 11.0f);
  EXPECT_EQ(puzzle::Reached(b, whole), puzzle::Reached(b, std::span(whole).first(3)));
  EXPECT_EQ(puzzle::Reached(b, whole) - 13.0f, puzzle::Value(b, whole)) << "the judge's own steps";
  EXPECT_EQ(puzzle::LossReason(b, whole), "13 ÷ 11 × 11 = 12.999999，目标 13");
  EXPECT_EQ(puzzle::Reached(b, {}), 0.0f);

  const Board zero = Chain({{T::起点, 4}, {T::除法, 0}, {T::终点, 4}});
  EXPECT_EQ(puzzle::LossReason(zero, Whole(zero)), "4 ÷ 0 = 无法计算，目标 4");
  const Board near = Chain({{T::起点, 8}, {T::加法, 64}, {T::终点, 74}});
  EXPECT_EQ(puzzle::LossReason(near, Whole(near)), "8 + 64 = 72，目标 74");
  const Board bracketed = Chain({{T::起点, 6}, {T::加法, 5}, {T::乘法, 2}, {T::终点, 11}});
  EXPECT_EQ(puzzle::LossReason(bracketed, Whole(bracketed)), "(6 + 5) × 2 = 22，目标 11") << "the sum as a won one is written";
  const Board lone = Chain({{T::起点, 9}, {T::终点, 4}});
  EXPECT_EQ(puzzle::LossReason(lone, Whole(lone)), "结果 9，目标 4") << "no sum to write";
}

TEST(PathTexts, AWonPathIsWrittenAsItIsWorkedOut) {
  struct Case {
    std::vector<std::pair<T, int32_t>> nodes;
    const char* equation;
  };
  const Case cases[] = {
      {{{T::起点, 8}, {T::减法, 3}, {T::终点, 5}}, "8 - 3 = 5"},
      {{{T::起点, 3}, {T::乘法, 4}, {T::加法, 2}, {T::终点, 14}}, "3 × 4 + 2 = 14"},
      {{{T::起点, 3}, {T::加法, 2}, {T::乘法, 4}, {T::终点, 20}}, "(3 + 2) × 4 = 20"},
      {{{T::起点, 1}, {T::加法, 5}, {T::除法, 3}, {T::减法, 1}, {T::乘法, 6}, {T::终点, 6}}, "((1 + 5) ÷ 3 - 1) × 6 = 6"},
      {{{T::起点, 7}, {T::除法, 2}, {T::乘法, 2}, {T::终点, 7}}, "7 ÷ 2 × 2 = 7"},
      {{{T::起点, -3}, {T::减法, -5}, {T::乘法, -2}, {T::终点, -4}}, "(-3 - (-5)) × (-2) = -4"},
      {{{T::起点, 9}, {T::终点, 9}}, "9 = 9"},
  };
  for (const Case& c : cases) {
    const Board b = Chain(c.nodes);
    EXPECT_TRUE(puzzle::Wins(b, Whole(b))) << c.equation << " is a winning case";
    EXPECT_EQ(puzzle::Equation(b, Whole(b)), c.equation);
  }
}

}  // namespace
