// The kinds of player on boards small enough to play by hand: every strategy's effort worked out
// on paper, the trees of partial paths they walk, the random player's exact expectation against
// players actually drawing their ways at random, what divisions tell, and the consensus.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "game/model/board.h"
#include "game/puzzles/consensus.h"
#include "game/puzzles/search_tree.h"
#include "game/puzzles/solver.h"
#include "game/puzzles/strategies.h"
#include "nodes.h"

namespace levels {
namespace {

using test::N;
using test::T;

Detail At(Detail d, int x, int y) {
  d.pos_x = x;
  d.pos_y = y;
  return d;
}

// Two ways on from a start of 2: +5 (nearer 8) leads round to a dead end; x3 then +2 makes 8.
// Node 1 (the start, 2) links to 2 (+5) and 3 (x3); 2 to 4 (-1); 3 to 4 and 5 (+2); 4 and 5 to 6
// (the end, 8). On the screen the start is at the bottom, the end at the top right.
const std::vector<Detail> kTwoWays = {
    At(N(T::起点, 2, "2,3"), 0, 0),   At(N(T::加法, 5, "4"), -100, 100), At(N(T::乘法, 3, "4,5"), 100, 100),
    At(N(T::减法, 1, "6"), 0, 200),  At(N(T::加法, 2, "6"), 200, 200),  At(N(T::终点, 8, "0"), 100, 300),
};

// Start 3, two ways to x2 and the target 3: through /2 (1.5, not a whole number) or +1.
const std::vector<Detail> kThroughAFraction = {
    N(T::起点, 3, "2,3"), N(T::除法, 2, "4"), N(T::加法, 1, "4"), N(T::乘法, 2, "5"), N(T::终点, 3, "0"),
};

// A board, its solution and the strategies' view of it, which refers to the other two: made in
// place, never moved.
struct Played {
  explicit Played(const std::vector<Detail>& nodes)
      : board(puzzle::Board::Build(nodes)),
        solution(Solve(board, {.keep = 2, .keep_complete = 1000})),
        view(PuzzleView::Of(board, Centres(board), solution.complete_paths, Answer(solution))) {}
  Played(const Played&) = delete;

  static std::vector<Point> Centres(const puzzle::Board& board) {
    std::vector<Point> centres;
    for (const Detail& d : board.nodes) centres.push_back({d.pos_x, d.pos_y});
    return centres;
  }
  static int Answer(const Solution& solution) {
    for (size_t k = 0; k < solution.complete_paths.size(); ++k)
      if (!solution.winning_paths.empty() && solution.complete_paths[k] == solution.winning_paths.front()) return int(k);
    return -1;
  }

  puzzle::Board board;
  Solution solution;
  PuzzleView view;
};

Played Play(const std::vector<Detail>& nodes) { return Played(nodes); }

std::map<std::string, double> EffortsByName(const PuzzleView& view) {
  std::map<std::string, double> named;
  const std::vector<double> efforts = Efforts(view);
  for (size_t s = 0; s < efforts.size(); ++s) named[Strategies()[s].name] = efforts[s];
  return named;
}

TEST(Strategies, EachPlayerOnABoardPlayedByHand) {
  // Partial paths: the start alone counts one, the release on the end none.
  const std::map<std::string, double> two_ways = {
      {"model", 7},     // +5 first (7 is nearer 8), all the way round to 20; back to x3, then +2
      {"backward", 3},  // from 8: +2 needs 6 (nearer the start's 2 than -1's 9), x3 needs 2: the start
      {"whole", 5.5},   // every value whole: as the random player
      {"random", 5.5},  // the start, half the +5 way's 4 paths, x3, half of -1's one, +2
      {"ahead", 3},     // x3 then +2 reaches 8 two steps on; +5's best two steps on is 6
      {"toward", 4},    // x3 nearer the end than +5, then -1 and +2 as near: -1 first by number
      {"reading", 8},   // +5 and x3 as high: +5 on the left first, round to 20; x3, -1, +2
      {"paths", 4},     // four ways across
      {"shortest", 2},  // three of four nodes, the answer one of them: the second on average
      {"longest", 3},   // the way round first, then the three of four nodes
      {"whole-short", 2},
  };
  EXPECT_EQ(EffortsByName(Play(kTwoWays).view), two_ways);

  const std::map<std::string, double> through_a_fraction = {
      {"model", 5},        // +1 first (4 is nearer 3 than 1.5), on to 8 in vain; back to /2, then x2
      {"backward", 3},     // from 3: x2 needs 3/2; /2 before it needs 3 (whole, first): the start's number
      {"whole", 7},        // the whole-number ways (start, +1, x2) in vain, then as the random player
      {"random", 4},       // the start, half of +1's two paths, /2, x2
      {"ahead", 3},        // /2 reaches 3 two steps on, +1 no nearer than 4
      {"toward", 3},       // every node at the same place: in the order of the links, /2 first
      {"reading", 3},
      {"paths", 2},
      {"shortest", 1.5},
      {"longest", 1.5},
      {"whole-short", 2},  // the way with whole numbers all the way comes first
  };
  EXPECT_EQ(EffortsByName(Play(kThroughAFraction).view), through_a_fraction);
}

TEST(Strategies, PartialPathsGrowOnlyTowardsTheOtherEnd) {
  const Played p = Play(kTwoWays);
  // Forward: the start; +5, -1, x3, +2 round to 20; x3; x3 -1 (whose +5 is a dead end); x3 +2.
  EXPECT_EQ(p.view.forward.entries.size(), 8u);
  EXPECT_DOUBLE_EQ(p.view.forward.entries[size_t(p.view.forward.roots[0])].size, 8);
  ASSERT_GE(p.view.forward.win, 0);
  EXPECT_EQ(p.view.forward.entries[size_t(p.view.forward.win)].node, 4);  // +2, beside the end
  EXPECT_TRUE(p.view.forward.entries[size_t(p.view.forward.win)].value.Equals(8));
  // Backward: the end; -1 (needing 9) with +5 (4) and x3 (3) before it, whose +2 reaches no start;
  // +2 (needing 6) with x3 (needing 2, the start's number).
  EXPECT_EQ(p.view.backward.entries.size(), 6u);
  ASSERT_GE(p.view.backward.win, 0);
  EXPECT_EQ(p.view.backward.entries[size_t(p.view.backward.win)].node, 2);
  EXPECT_TRUE(p.view.backward.entries[size_t(p.view.backward.win)].value.Equals(2));
  int on_answer = 0;
  for (const auto& e : p.view.backward.entries) on_answer += e.on_answer;
  EXPECT_EQ(on_answer, 3);
  // Growing stops at its limit and says so.
  EXPECT_TRUE(SearchTree::Grow(p.board, SearchTree::Direction::Forward, 5).too_large);
}

TEST(Strategies, TheRandomPlayersExpectationIsWhatRandomPlayersSpend) {
  // A board with ways of every length: players who draw each way on at random, a great many of
  // them, spend on average what the expectation says.
  const std::vector<Detail> grid = {
      N(T::起点, 4, "2,3,4"), N(T::加法, 3, "5,6"), N(T::乘法, 2, "5,6,7"), N(T::减法, 3, "7"),
      N(T::加法, 2, "8"),     N(T::乘法, 3, "8"),   N(T::减法, 2, "8"),     N(T::终点, 21, "0"),
  };
  const Played p = Play(grid);
  ASSERT_EQ(p.solution.winning, 1u);
  const SearchTree& tree = p.view.forward;
  std::mt19937 random(7);
  const int players = 200'000;
  double spent = 0;
  std::function<bool(int)> visit = [&](int at) {
    ++spent;
    if (at == tree.win) return true;
    std::vector<int> ways = tree.entries[size_t(at)].children;
    std::shuffle(ways.begin(), ways.end(), random);
    for (int w : ways)
      if (visit(w)) return true;
    return false;
  };
  for (int k = 0; k < players; ++k) visit(tree.roots[0]);
  const double expected = EffortsByName(p.view).at("random");
  EXPECT_NEAR(spent / players, expected, 0.01 * expected);
  EXPECT_GT(expected, 3);  // more than the answer's own partial paths: a real search
}

TEST(Strategies, DivisionsOnTheAnswerAndOnLosingPaths) {
  // 6 /2 +1 makes the target 4 (the division whole); 6 /4 +1 makes 2.5 (the division not whole).
  const Played p = Play({N(T::起点, 6, "2,3"), N(T::除法, 2, "4"), N(T::除法, 4, "4"), N(T::加法, 1, "5"),
                         N(T::终点, 4, "0")});
  const DivisionTells tells = DivisionsOf(p.view);
  EXPECT_EQ(tells.answer_divisions, 1);
  EXPECT_EQ(tells.answer_whole, 1);
  EXPECT_EQ(tells.losing_divisions, 1);
  EXPECT_EQ(tells.losing_whole, 0);
}

TEST(Consensus, EachStrategyOverItsHardMedianThenTheMedian) {
  const size_t strategies = Strategies().size();
  // Three hard levels, every strategy finding them 1, 2 and 4 times as hard as the first.
  std::vector<std::vector<double>> hard;
  for (double k : {1.0, 2.0, 4.0}) hard.push_back(std::vector<double>(strategies, 10 * k));
  std::vector<const std::vector<double>*> pointers;
  for (const auto& h : hard) pointers.push_back(&h);
  const Scale scale = Scale::Of(pointers);
  for (double r : scale.references) EXPECT_DOUBLE_EQ(r, 20);
  EXPECT_DOUBLE_EQ(scale.partial_paths, 20);
  EXPECT_DOUBLE_EQ(scale.Consensus(hard[2]), 2);
  EXPECT_DOUBLE_EQ(scale.InPartialPaths(hard[0]), 10);
  // One strategy far out of line does not move the consensus: it is a median.
  std::vector<double> odd = hard[1];
  odd[0] = 10'000;
  EXPECT_DOUBLE_EQ(scale.Consensus(odd), 1);
}

}  // namespace
}  // namespace levels
