// The board helpers: the judging step in single precision, node colours by kind, and the turn
// that points a line from one node at another.
#include <gtest/gtest.h>

#include <vector>

#include "game/board/tools.h"

namespace {

Detail Node(ElementType type, int32_t count) {
  Detail d;
  d.type = type;
  d.count = count;
  return d;
}

// Works a path the way judging does: from 0.0f, node by node.
float Judge(const std::vector<Detail>& path) {
  float value = 0.0f;
  for (const Detail& d : path) value = Tools::GetElementCount(value, d);
  return value;
}

TEST(JudgingStep, EachKindActsOnTheRunningValue) {
  struct Case { ElementType type; int32_t count; float before, after; };
  const Case cases[] = {
      {ElementType::起点, 3, 0, 3},   {ElementType::起点, 3, 10, 13},  // a start in the middle adds
      {ElementType::加法, -2, 5, 3},  {ElementType::减法, 4, 5, 1},
      {ElementType::减法, -4, 5, 9},  {ElementType::终点, 14, 14, 0},
      {ElementType::乘法, 4, 3, 12},  {ElementType::除法, 2, 7, 3.5f},
      {static_cast<ElementType>(6), 9, 5, 5}, {static_cast<ElementType>(-1), 9, 5, 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Tools::GetElementCount(c.before, Node(c.type, c.count)), c.after)
        << int(c.type) << " " << c.count << " on " << c.before;
}

TEST(JudgingStep, PathsAreJudgedExactlyInSinglePrecision) {
  using T = ElementType;
  struct Case { std::vector<Detail> path; bool wins; };
  const Case cases[] = {
      {{Node(T::起点, 3), Node(T::乘法, 4), Node(T::加法, 2), Node(T::终点, 14)}, true},
      {{Node(T::起点, 1), Node(T::除法, 3), Node(T::乘法, 3), Node(T::终点, 1)}, true},
      {{Node(T::起点, 13), Node(T::除法, 11), Node(T::乘法, 11), Node(T::终点, 13)}, false},
      {{Node(T::起点, 7), Node(T::除法, 2), Node(T::乘法, 2), Node(T::终点, 7)}, true},
      {{Node(T::起点, 5), Node(T::除法, 0), Node(T::乘法, 0), Node(T::终点, 0)}, false},
      {{Node(T::起点, 0), Node(T::除法, 0), Node(T::终点, 0)}, false},  // 0 / 0 is NaN
  };
  for (const auto& c : cases) EXPECT_EQ(Judge(c.path) == 0.0f, c.wins) << Judge(c.path);
  // The loss is by the single-precision rounding, not by a gross error.
  EXPECT_NEAR(Judge(cases[2].path), -0.00000095f, 1e-7f);
}

TEST(NodeColours, ByKind) {
  struct Case { int type; const char* html; };
  const Case cases[] = {{0, "#000000"}, {1, "#FF270D"}, {2, "#4C7DFF"}, {3, "#179800"},
                        {4, "#FFE80D"}, {5, "#000000"}, {6, "#FFFFFF"}, {-3, "#FFFFFF"}};
  for (const auto& c : cases) {
    Color color = Tools::GetElementColor(static_cast<ElementType>(c.type));
    EXPECT_EQ(color.ToHtmlRgb(), c.html) << c.type;
    EXPECT_EQ(color.a, 1.0f);
  }
  EXPECT_FLOAT_EQ(Tools::GetElementColor(ElementType::加法).g, 39.0f / 255.0f);
}

TEST(LineTurn, FromUpToEachDirection) {
  struct Case { Vector3 to; float degrees; };
  const Case cases[] = {
      {{0, 1, 0}, 360}, {{-1, 0, 0}, 90}, {{0, -1, 0}, 180}, {{1, 0, 0}, 270},
      {{0, 0, 0}, 360},  // coincident nodes: no direction, the line stays upright
      {{-1, 1, 0}, 45}, {{1, 1, 0}, 315}, {{0, 5, 0}, 360},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Tools::angle_360(Vector3::Up(), c.to), c.degrees, 1e-3) << c.to.x << "," << c.to.y;
}

}  // namespace
