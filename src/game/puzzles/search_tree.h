// Every partial path a player may hold on a board, as a tree, forward from the start or backward
// from the target. A path grows by a node the path's rules allow and from which the other end of
// the search can still be reached without going back over the path (a player sees a dead end at
// a glance); it stops at the partial path that wins, since a player who sees the sum come out
// releases there. The strategies (strategies.h) walk these trees in their own orders.
#pragma once

#include <vector>

#include "game/model/board.h"
#include "game/puzzles/fraction.h"

namespace levels {

struct SearchTree {
  enum class Direction {
    Forward,   // from a start node; the value is the running value after the path's last node
    Backward,  // from an end node; the value is the one the path must hold before its last node
  };
  struct Entry {
    int node = -1;          // the node the partial path ends with (backward: begins with)
    Fraction value;
    bool whole = true;      // every value on the way here is a whole number
    bool on_answer = false; // the winning path runs through this partial path
    double size = 1;        // partial paths in the subtree, this one included
    double whole_size = 0;  // of them, those reached through whole numbers only
    std::vector<int> children;  // indices into entries, in the order of the node's link list
  };
  std::vector<Entry> entries;
  std::vector<int> roots;  // one per start (backward: end) node, in node order
  int win = -1;            // the winning partial path: its last step meets the target
  bool too_large = false;  // growing stopped at the entry limit: the tree is not whole

  static SearchTree Grow(const puzzle::Board& board, Direction direction, size_t limit);
};

}  // namespace levels
