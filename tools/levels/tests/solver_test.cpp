// The solver on small hand-made boards (each shows one rule of a winning path or one figure of
// the walk), and against an independent brute-force count on small random boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "game/model/board.h"
#include "game/puzzles/solver.h"
#include "nodes.h"

namespace levels {
namespace {

using test::N;
using test::T;

struct BoardCase {
  const char* what;
  std::vector<Detail> nodes;
  uint64_t winning, complete;
  std::vector<int> winning_path;  // 1-based, when exactly one
};

TEST(Solver, HandMadeBoards) {
  const BoardCase cases[] = {
      {"a start in the middle adds its count",
       {N(T::起点, 2, "2"), N(T::起点, 3, "3"), N(T::终点, 5, "0")}, 1, 2, {1, 2, 3}},
      {"links listed on one node only work both ways",
       {N(T::起点, 4, "0"), N(T::加法, 1, "1,3"), N(T::终点, 5, "0")}, 1, 1, {1, 2, 3}},
      {"an end node in the middle ends the path",
       {N(T::起点, 5, "2"), N(T::终点, 9, "3"), N(T::加法, 4, "4"), N(T::终点, 0, "0")}, 0, 1, {}},
      {"a self-link is never a step",
       {N(T::起点, 3, "1,2"), N(T::终点, 3, "2")}, 1, 1, {1, 2}},
      {"judged in single precision: 1 / 3 * 3 wins, 13 / 11 * 11 does not",
       {N(T::起点, 1, "2"), N(T::除法, 3, "3"), N(T::乘法, 3, "4"), N(T::终点, 1, "0"),
        N(T::起点, 13, "6"), N(T::除法, 11, "7"), N(T::乘法, 11, "8"), N(T::终点, 13, "0")},
       1, 2, {1, 2, 3, 4}},
      {"division by zero never wins",
       {N(T::起点, 0, "2"), N(T::除法, 0, "3"), N(T::终点, 0, "0")}, 0, 1, {}},
      {"two ways round a loop are two winning paths",
       {N(T::起点, 1, "2,3"), N(T::加法, 2, "4"), N(T::加法, 2, "4"), N(T::终点, 3, "0")}, 2, 2, {}},
  };
  for (const auto& c : cases) {
    const puzzle::Board board = puzzle::Board::Build(c.nodes);
    Solution s = Solve(board);
    EXPECT_EQ(s.winning, c.winning) << c.what;
    EXPECT_EQ(s.complete, c.complete) << c.what;
    if (!c.winning_path.empty()) {
      ASSERT_EQ(s.winning_paths.size(), 1u) << c.what;
      std::vector<int> one_based;
      for (int n : s.winning_paths[0]) one_based.push_back(n + 1);
      EXPECT_EQ(one_based, c.winning_path) << c.what;
    }
  }
}

struct FigureCase {
  const char* what;
  std::vector<Detail> nodes;
  uint64_t winning, winning_exact, disagreeing, near_misses;
  int shortest, longest;
  std::vector<int> off_paths, on_every_path;  // 1-based
};

std::vector<int> OneBased(const std::vector<int>& nodes) {
  std::vector<int> out;
  for (int n : nodes) out.push_back(n + 1);
  return out;
}

TEST(Solver, FiguresOfTheWalk) {
  const FigureCase cases[] = {
      {"13 / 11 x 11 is 13 exactly, but not in single precision",
       {N(T::起点, 13, "2"), N(T::除法, 11, "3"), N(T::乘法, 11, "4"), N(T::终点, 13, "0")}, 0, 1, 1, 0, 4, 4, {}, {1, 2, 3, 4}},
      {"7 / 2 x 2 is whole again in both",
       {N(T::起点, 7, "2"), N(T::除法, 2, "3"), N(T::乘法, 2, "4"), N(T::终点, 7, "0")}, 1, 1, 0, 0, 4, 4, {}, {1, 2, 3, 4}},
      {"below a target of 40 a miss by 2 is near and by 3 is not",
       {N(T::起点, 10, "2,3,4"), N(T::加法, 2, "5"), N(T::加法, 4, "5"), N(T::加法, 1, "5"), N(T::终点, 14, "0")},
       1, 1, 0, 1, 3, 3, {}, {1, 5}},
      {"from a target of 40 on, 5 % of it is near",
       {N(T::起点, 95, "2,3,4"), N(T::加法, 5, "5"), N(T::加法, 1, "5"), N(T::加法, 10, "5"), N(T::终点, 100, "0")},
       1, 1, 0, 2, 3, 3, {}, {1, 5}},
      {"a division by zero is no near miss",
       {N(T::起点, 1, "2"), N(T::除法, 0, "3"), N(T::终点, 1, "0")}, 0, 0, 0, 0, 3, 3, {}, {1, 2, 3}},
      {"a leaf and a loop hung off one node lie on no start-to-end path",
       {N(T::起点, 1, "2,3"), N(T::加法, 1, "3,5"), N(T::加法, 2, "4"), N(T::终点, 3, "0"), N(T::加法, 9, "6,7"),
        N(T::加法, 9, "7"), N(T::加法, 9, "0")},
       1, 1, 0, 1, 3, 4, {5, 6, 7}, {1, 3, 4}},
      {"through two narrow nodes the long way round wins, the short way misses by 1",
       {N(T::起点, 1, "2"), N(T::加法, 1, "3,4"), N(T::加法, 1, "5"), N(T::加法, 1, "6"), N(T::加法, 1, "6"),
        N(T::加法, 1, "7"), N(T::终点, 5, "0")},
       1, 1, 0, 1, 5, 6, {}, {1, 2, 6, 7}},
  };
  for (const auto& c : cases) {
    const Solution s = Solve(puzzle::Board::Build(c.nodes));
    EXPECT_EQ(s.winning, c.winning) << c.what;
    EXPECT_EQ(s.winning_exact, c.winning_exact) << c.what;
    EXPECT_EQ(s.disagreeing, c.disagreeing) << c.what;
    EXPECT_EQ(s.near_misses, c.near_misses) << c.what;
    EXPECT_EQ(s.shortest, c.shortest) << c.what;
    EXPECT_EQ(s.longest, c.longest) << c.what;
    EXPECT_EQ(OneBased(s.off_paths), c.off_paths) << c.what;
    EXPECT_EQ(OneBased(s.on_every_path), c.on_every_path) << c.what;
  }
}

TEST(Solver, ExactValuesThatLeave64BitsAreCounted) {
  // Five multiplications by 10^4 pass 2^63 on the only path.
  std::vector<Detail> nodes{N(T::起点, 10000, "2")};
  for (int k = 0; k < 5; ++k) nodes.push_back(N(T::乘法, 10000, std::to_string(k + 3).c_str()));
  nodes.push_back(N(T::终点, 1, "0"));
  const Solution s = Solve(puzzle::Board::Build(nodes));
  EXPECT_EQ(s.too_large, 1u);
  EXPECT_EQ(s.disagreeing, 0u);  // an unknown exact value is not counted as a disagreement
}

// An independent count: every sequence of distinct nodes, checked rule by rule against a plain
// adjacency matrix of the links the test itself chose.
struct Brute {
  uint64_t winning = 0, complete = 0;
};
Brute BruteForce(const std::vector<Detail>& nodes, const std::vector<std::vector<bool>>& adjacent) {
  Brute b;
  const int n = int(nodes.size());
  std::vector<int> seq;
  std::function<void()> grow = [&] {
    if (seq.size() >= 2) {
      bool valid = nodes[size_t(seq[0])].type == T::起点 && nodes[size_t(seq.back())].type == T::终点;
      for (size_t k = 1; k < seq.size() && valid; ++k)
        valid = adjacent[size_t(seq[k - 1])][size_t(seq[k])] && nodes[size_t(seq[k - 1])].type != T::终点;
      if (valid) {
        ++b.complete;
        float v = 0.0f;
        for (int i : seq) v = puzzle::Step(v, nodes[size_t(i)]);
        if (v == 0.0f) ++b.winning;
      }
    }
    for (int i = 0; i < n; ++i)
      if (std::find(seq.begin(), seq.end(), i) == seq.end()) {
        seq.push_back(i);
        grow();
        seq.pop_back();
      }
  };
  grow();
  return b;
}

TEST(Solver, AgreesWithBruteForceOnRandomBoards) {
  for (uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u, 144u, 233u}) {
    std::mt19937 rng(seed);
    const int n = 3 + int(rng() % 5);  // 3 .. 7 nodes
    std::vector<Detail> nodes(static_cast<size_t>(n));
    std::vector<std::vector<bool>> adjacent(size_t(n), std::vector<bool>(size_t(n), false));
    for (int i = 0; i < n; ++i) {
      // Small counts and few kinds, so that winning paths are common and ties happen.
      nodes[size_t(i)].type = static_cast<T>(i == 0 ? 0 : i == n - 1 ? 5 : int(rng() % 6));
      nodes[size_t(i)].count = int32_t(rng() % 4);
    }
    for (int i = 0; i < n; ++i) {
      std::string links;
      for (int j = 0; j < n; ++j)
        if (rng() % 100 < 45) {
          if (!links.empty()) links += ',';
          links += std::to_string(j + 1);
          if (i != j) adjacent[size_t(i)][size_t(j)] = adjacent[size_t(j)][size_t(i)] = true;
        }
      nodes[size_t(i)].link_ids = links.empty() ? "0" : links;
    }
    Brute expected = BruteForce(nodes, adjacent);
    Solution s = Solve(puzzle::Board::Build(nodes));
    EXPECT_EQ(s.winning, expected.winning) << "seed " << seed;
    EXPECT_EQ(s.complete, expected.complete) << "seed " << seed;
  }
}

TEST(Solver, StepLimitMarksTheCountsAsIncomplete) {
  // A complete graph of ten nodes has far more than 1000 simple paths.
  std::vector<Detail> nodes;
  for (int i = 0; i < 10; ++i) nodes.push_back(N(i == 9 ? T::终点 : i == 0 ? T::起点 : T::加法, 1, "1,2,3,4,5,6,7,8,9,10"));
  Solution s = Solve(puzzle::Board::Build(nodes), {.keep = 1, .step_limit = 1000});
  EXPECT_TRUE(s.exhausted);
}


// Three ways round to the same end, every one a win, and a losing way after them: the walk stops
// at the winning path asked for, having judged only the paths before it; without a limit, or
// with one above the wins, it walks them all.
TEST(Solver, AWinningLimitStopsTheWalkThere) {
  const std::vector<Detail> nodes = {N(T::起点, 1, "2,3,4,5"), N(T::加法, 2, "6"), N(T::加法, 2, "6"),
                                     N(T::加法, 2, "6"),      N(T::加法, 5, "6"), N(T::终点, 3, "0")};
  const puzzle::Board board = puzzle::Board::Build(nodes);
  struct Case {
    uint64_t limit, winning, complete;
  };
  for (const Case& c : {Case{0, 3, 4}, Case{1, 1, 1}, Case{2, 2, 2}, Case{3, 3, 3}, Case{4, 3, 4}}) {
    const Solution s = Solve(board, {.winning_limit = c.limit});
    EXPECT_EQ(s.winning, c.winning) << c.limit;
    EXPECT_EQ(s.complete, c.complete) << c.limit;
    EXPECT_FALSE(s.exhausted) << c.limit;
  }
}

// A complete limit stops the walk only once every node lies on a path found: on the board of
// four ways, each through a node of its own, not before all four; on a complete graph soon after
// the limit, the count a lower bound and no node off every path.
TEST(Solver, ACompleteLimitStopsOnceEveryNodeIsOnAPath) {
  const std::vector<Detail> ways = {N(T::起点, 1, "2,3,4,5"), N(T::加法, 2, "6"), N(T::加法, 2, "6"),
                                    N(T::加法, 2, "6"),      N(T::加法, 5, "6"), N(T::终点, 3, "0")};
  EXPECT_EQ(Solve(puzzle::Board::Build(ways), {.complete_limit = 1}).complete, 4u);
  std::vector<Detail> dense;
  for (int i = 0; i < 10; ++i) dense.push_back(N(i == 9 ? T::终点 : i == 0 ? T::起点 : T::加法, 1, "1,2,3,4,5,6,7,8,9,10"));
  const puzzle::Board board = puzzle::Board::Build(dense);
  const Solution all = Solve(board, {.keep = 1});
  const Solution some = Solve(board, {.keep = 1, .complete_limit = 5});
  EXPECT_GT(some.complete, 5u);
  EXPECT_LT(some.complete, all.complete);
  EXPECT_TRUE(some.off_paths.empty());
  EXPECT_FALSE(some.exhausted);
}
}  // namespace
}  // namespace levels
