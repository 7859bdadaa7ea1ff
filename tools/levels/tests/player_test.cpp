// The model player on small boards, each showing one of its habits: the closest step first, a
// tempting step that is wrong, ties, nodes it never enters, and when it gives up.
#include <gtest/gtest.h>

#include "game/model/board.h"
#include "game/puzzles/player.h"
#include "nodes.h"

namespace levels {
namespace {

using test::N;
using test::T;

TEST(Player, GreedyAndEffortOnSmallBoards) {
  struct Case {
    const char* what;
    std::vector<Detail> nodes;
    bool greedy;
    uint64_t effort;  // the start alone counts one, the winning path none
  };
  const Case cases[] = {
      {"the closest step wins at once: start, x4",
       {N(T::起点, 2, "2,3"), N(T::加法, 3, "4"), N(T::乘法, 4, "4"), N(T::终点, 8, "0")}, true, 2},
      {"+5 comes closer to 8 than x3 but leads nowhere: back, then x3 +2",
       {N(T::起点, 2, "2,3"), N(T::加法, 5, "4"), N(T::乘法, 3, "5"), N(T::加法, 2, "6"), N(T::加法, 2, "6"),
        N(T::终点, 8, "0")},
       false, 5},
      {"+2 and +6 are as close to 9; the lower node is tried first and loses, so some order wins",
       {N(T::起点, 5, "2,3"), N(T::加法, 2, "4"), N(T::加法, 6, "5"), N(T::加法, 1, "6"), N(T::减法, 2, "6"),
        N(T::终点, 9, "0")},
       true, 5},
      {"never into a leaf however close, never released on an end with a wrong value",
       {N(T::起点, 3, "2,3,4"), N(T::乘法, 3, "0"), N(T::终点, 9, "0"), N(T::加法, 4, "5"), N(T::加法, 2, "3")}, true, 3},
      {"a node whose only ways on are back over the path is passed over",
       // From start, a: +7 (9) is closer to 10 than +1 (3), but +7 links only to start and a.
       {N(T::起点, 1, "2,3"), N(T::加法, 1, "3,4"), N(T::加法, 7, "0"), N(T::加法, 1, "5"), N(T::加法, 7, "6"),
        N(T::终点, 10, "0")},
       false, 8},
      {"a target reached on the way ends the search there",
       {N(T::起点, 4, "2"), N(T::加法, 3, "3,4"), N(T::加法, 1, "4"), N(T::终点, 7, "0")}, true, 2},
  };
  for (const auto& c : cases) {
    const PlayerFigures f = Play(puzzle::Board::Build(c.nodes));
    EXPECT_EQ(f.greedy, c.greedy) << c.what;
    EXPECT_EQ(f.effort, c.effort) << c.what;
    EXPECT_TRUE(f.effort_won) << c.what;
    EXPECT_FALSE(f.effort_capped) << c.what;
  }
}

TEST(Player, WithoutAWinItSearchesEverythingOrGivesUp) {
  // No path makes 100: every partial path the player may enter is visited, then it stops.
  const auto loser = puzzle::Board::Build(
      {N(T::起点, 1, "2,3"), N(T::加法, 1, "3,4"), N(T::加法, 2, "4"), N(T::终点, 100, "0")});
  const PlayerFigures all = Play(loser);
  EXPECT_FALSE(all.greedy);
  EXPECT_FALSE(all.effort_won);
  EXPECT_EQ(all.effort, 5u);  // start; +2 (closer); +2 +1; +1; +1 +2

  // Ten nodes all linked to each other: far more partial paths than the limit.
  std::vector<Detail> nodes;
  for (int i = 0; i < 10; ++i) nodes.push_back(N(i == 9 ? T::终点 : i == 0 ? T::起点 : T::加法, 1, "1,2,3,4,5,6,7,8,9,10"));
  nodes.back().count = 1000;
  const PlayerFigures capped = Play(puzzle::Board::Build(nodes), {.effort_limit = 50});
  EXPECT_TRUE(capped.effort_capped);
  EXPECT_EQ(capped.effort, 51u);
}

}  // namespace
}  // namespace levels
