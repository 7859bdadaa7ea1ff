// The solver on small hand-made boards (each shows one rule of a winning path), and against an
// independent brute-force count on small random boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "game/board/tools.h"
#include "level_board.h"
#include "solver.h"

namespace levels {
namespace {

using T = ElementType;

Detail N(T type, int32_t count, const char* links) {
  Detail d;
  d.type = type;
  d.count = count;
  d.link_ids = links;
  return d;
}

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
    LevelBoard board = BuildBoard(Details{c.nodes});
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

TEST(Solver, BoardIsBuiltAsBoardLoadingBuildsIt) {
  // Node 1 lists 2 twice and 3; node 2 lists 1 back; node 3 lists itself: three lines in all,
  // each drawn from the node that listed the pair first.
  LevelBoard board = BuildBoard(Details{{N(T::起点, 1, "2, 2,3"), N(T::加法, 1, "1"), N(T::终点, 2, "3,0")}});
  EXPECT_EQ(board.lines, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {2, 2}}));
  EXPECT_EQ(board.neighbours[1], std::vector<int>{0});
  EXPECT_TRUE(board.link_error.empty());

  // A malformed list stops the loading at that piece: links before it exist, later nodes
  // are never linked.
  LevelBoard broken = BuildBoard(Details{{N(T::起点, 1, "2"), N(T::加法, 1, "3,"), N(T::终点, 2, "1")}});
  EXPECT_EQ(broken.lines, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
  EXPECT_EQ(broken.link_error_node, 1);
  EXPECT_NE(broken.link_error.find("piece 2"), std::string::npos) << broken.link_error;
  LevelBoard above = BuildBoard(Details{{N(T::起点, 1, "4"), N(T::终点, 1, "1")}});
  EXPECT_TRUE(above.lines.empty());
  EXPECT_EQ(above.link_error_node, 0);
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
        for (int i : seq) v = Tools::GetElementCount(v, nodes[size_t(i)]);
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
    Solution s = Solve(BuildBoard(Details{nodes}));
    EXPECT_EQ(s.winning, expected.winning) << "seed " << seed;
    EXPECT_EQ(s.complete, expected.complete) << "seed " << seed;
  }
}

TEST(Solver, StepLimitMarksTheCountsAsIncomplete) {
  // A complete graph of ten nodes has far more than 1000 simple paths.
  std::vector<Detail> nodes;
  for (int i = 0; i < 10; ++i) nodes.push_back(N(i == 9 ? T::终点 : i == 0 ? T::起点 : T::加法, 1, "1,2,3,4,5,6,7,8,9,10"));
  Solution s = Solve(BuildBoard(Details{nodes}), {.keep = 1, .step_limit = 1000});
  EXPECT_TRUE(s.exhausted);
}

}  // namespace
}  // namespace levels
