// The level solver: every start-to-end path of a board, grown by the puzzle's own path rules
// (puzzle::Path) and judged by its own judge (puzzle::Wins), and worked a second time in exact
// fractions. From that one walk come the figures a level is graded on: the winning paths in both
// arithmetics and any path where they disagree, the near misses, the nodes that lie on no
// start-to-end path, and the fewest nodes a start-to-end path can have.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/model/board.h"
#include "game/puzzles/fraction.h"

namespace levels {

struct Solution {
  uint64_t complete = 0;       // judgeable start-to-end paths: the search space
  uint64_t winning = 0;        // that the game's judge (single precision) calls a win
  uint64_t winning_exact = 0;  // that win in exact fractions
  uint64_t disagreeing = 0;    // judged one way in single precision and the other exactly
  std::vector<int> disagreement;  // the first of them
  uint64_t too_large = 0;      // paths whose exact value left 64 bits on the way
  // Losing paths whose value ends within 5 % of the target (and at least within 2 of it).
  uint64_t near_misses = 0;
  int shortest = 0;            // fewest nodes of a start-to-end path; 0 when there is none
  int longest = 0;             // most nodes of a start-to-end path; 0 when there is none
  std::vector<int> off_paths;  // nodes on no start-to-end path, in node order
  std::vector<int> on_every_path;  // nodes on every start-to-end path (none when there is no path)
  std::vector<std::vector<int>> winning_paths;  // the first `keep` found, in single precision
  std::vector<std::vector<int>> complete_paths;  // the first `keep_complete` start-to-end paths
  bool exhausted = false;      // the step limit was reached: every count is a lower bound
};

struct SolveOptions {
  size_t keep = 16;
  size_t keep_complete = 0;
  uint64_t step_limit = 50'000'000;  // paths grown before giving up on an absurd table
  // The walk stops once it has found this many winning paths (0: it never does), for a caller to
  // whom that many already settle the board; every figure is then of the part walked.
  uint64_t winning_limit = 0;
  // The walk stops once it has found more than this many complete paths and every node lies on
  // one of them (0: it never does), for a caller to whom that many are already too many: the
  // count is then a lower bound, and no node is off every path.
  uint64_t complete_limit = 0;
};

Solution Solve(const puzzle::Board& board, const SolveOptions& options = {});

// Whether an end node can be reached from the last node of `path` without going over the path
// again (nothing follows an end node, so no way leads through one).
bool EndReachable(const puzzle::Board& board, std::span<const int> path);

// Whether a path that ends at a node with this target and the judged value `judged` (the value
// worked through the path minus the target) misses by 5 % of the target or less, or by at most 2.
bool IsNearMiss(const Fraction& judged, int64_t target);

}  // namespace levels
