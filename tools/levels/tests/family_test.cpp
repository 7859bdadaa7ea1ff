// Layout families read off small boards: a ring, two halves joined by one link, two narrow nodes
// on every way across, and a plain grid.
#include <gtest/gtest.h>

#include <cmath>

#include "game/model/board.h"
#include "game/puzzles/family.h"

namespace levels {
namespace {

using T = ElementType;

struct Node {
  T type;
  int x, y;
  const char* links;
};

Family Classify(const std::vector<Node>& layout) {
  std::vector<Detail> nodes;
  std::vector<Point> centres;
  for (const Node& n : layout) {
    Detail d;
    d.type = n.type;
    d.count = 1;
    d.pos_x = n.x;
    d.pos_y = n.y;
    d.link_ids = n.links;
    nodes.push_back(d);
    centres.push_back({n.x, n.y});
  }
  const puzzle::Board board = puzzle::Board::Build(nodes);
  return ClassifyLayout(board, centres, Solve(board));
}

TEST(Family, ReadOffTheBoard) {
  const T S = T::起点, A = T::加法, E = T::终点;
  struct Case {
    const char* what;
    std::vector<Node> nodes;
    Family family;
  };
  const Case cases[] = {
      {"six nodes round a hexagon", {{S, 200, 0, "2"}, {A, 100, 173, "3"}, {A, -100, 173, "4"}, {E, -200, 0, "5"},
                                     {A, -100, -173, "6"}, {A, 100, -173, "1"}}, Family::Ring},
      {"the same hexagon with a node in the middle is no ring",
       {{S, 200, 0, "2,7"}, {A, 100, 173, "3"}, {A, -100, 173, "4"}, {E, -200, 0, "5"}, {A, -100, -173, "6"},
        {A, 100, -173, "1"}, {A, 0, 0, "4"}}, Family::Grid},
      {"two triangles joined by one link", {{S, -200, 300, "2,3"}, {A, 0, 300, "3"}, {A, -100, 150, "4"},
                                            {A, -100, -150, "5,6"}, {A, 0, -300, "6"}, {E, -200, -300, "0"}},
       Family::Bridge},
      {"two narrow nodes between pairs of ways",
       {{S, 0, 400, "2,3"}, {A, -100, 250, "4"}, {A, 100, 250, "4"}, {A, 0, 100, "5,6"}, {A, -100, -50, "7"},
        {A, 100, -50, "7"}, {A, 0, -200, "8"}, {E, 0, -350, "0"}}, Family::Bottlenecks},
      {"a three by three grid", {{S, -150, 150, "2,4"}, {A, 0, 150, "3,5"}, {A, 150, 150, "6"}, {A, -150, 0, "5,7"},
                                 {A, 0, 0, "6,8"}, {A, 150, 0, "9"}, {A, -150, -150, "8"}, {A, 0, -150, "9"},
                                 {E, 150, -150, "0"}}, Family::Grid},
  };
  for (const auto& c : cases) EXPECT_EQ(FamilyName(Classify(c.nodes)), std::string(FamilyName(c.family))) << c.what;
}

}  // namespace
}  // namespace levels
