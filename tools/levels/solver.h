// The level solver: every winning path of a board, by the game's own rules. A winning path is a
// sequence of distinct nodes that begins at a start node, where each next node is linked to the
// one before, nothing follows an end node, it has at least two nodes and ends at an end node, and
// 0.0f worked through Tools::GetElementCount node by node is exactly 0.0f. A start node in the
// middle of a path acts as addition, because the judging step makes it so.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "level_board.h"

namespace levels {

struct Solution {
  uint64_t winning = 0;    // winning paths
  uint64_t complete = 0;   // simple paths from a start node to an end node (the search space)
  std::vector<std::vector<int>> winning_paths;  // 0-based nodes, the first `keep` found
  // The smallest |final value| over complete paths that do not win: how close the best decoy
  // comes to the target. Infinity when every complete path wins (or there is none).
  float nearest_miss = std::numeric_limits<float>::infinity();
  bool exhausted = false;  // the step limit was reached; the counts are lower bounds
};

struct SolveOptions {
  size_t keep = 16;
  uint64_t step_limit = 50'000'000;  // nodes visited before giving up on an absurd table
};

Solution Solve(const LevelBoard& board, const SolveOptions& options = {});

// The running value after each node of a path (the value trace).
std::vector<float> Trace(const LevelBoard& board, const std::vector<int>& path);

}  // namespace levels
