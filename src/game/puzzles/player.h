// The model player, one of the strategies the level set is graded by (strategies.h, as "model"),
// and the one that says whether a greedy player wins a level. It never enters a node from which
// no end node can be reached without going back over its path, goes to a linked end node as soon
// as its value equals that node's target, and otherwise takes the operation whose result comes
// closest to the target. Greedy, it never goes back; with backtracking it searches depth first, trying the
// operations closest-to-target first (ties by node number) and never releasing on an end node
// with a wrong value. A player solves a level by the weakest of these that cracks it.
#pragma once

#include <cstdint>
#include <vector>

#include "game/model/board.h"

namespace levels {

struct PlayerFigures {
  // Some order of breaking ties between equally close operations wins without going back.
  bool greedy = false;
  // Partial paths the backtracking player visits before it wins: the start alone counts as one,
  // the winning path (the release on the end node) does not. `effort_limit` + 1 when it gives up
  // (effort_capped).
  uint64_t effort = 0;
  bool effort_capped = false;
  bool effort_won = false;  // the backtracking player reached a win
};

struct PlayerOptions {
  uint64_t effort_limit = 100'000;
};

PlayerFigures Play(const puzzle::Board& board, const PlayerOptions& options = {});

}  // namespace levels
