// A level's board as the level tool sees it: the node records and the links between them, built
// from the node table exactly as the game's board loading builds them (links both ways, one line
// per unordered pair drawn from the node that listed it first, loading stopped at a malformed
// link list). The solver, the checker, the generator and the pictures all work on this.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/board/chaper.h"
#include "game/board/detail.h"

namespace levels {

struct LevelBoard {
  std::vector<Detail> nodes;                  // node number n is nodes[n - 1]
  std::vector<std::vector<int>> neighbours;   // 0-based, in the order the links were added
  std::vector<std::pair<int, int>> lines;     // 0-based (from, to), in drawing order
  std::string link_error;                     // set when a link list stopped the loading
  int link_error_node = -1;                   // 0-based node whose link list is malformed

  bool Linked(int a, int b) const;
};

LevelBoard BuildBoard(const Details& table);

// A node's centre in the node container's units: position plus the level's offset (in 64 bits,
// so absurd tables cannot overflow).
struct Point {
  long long x = 0, y = 0;
};
Point Centre(const Detail& node, const Chaper& level);

// The label a node shows: the number with its operation sign, as the game writes it.
std::string Label(const Detail& node);

}  // namespace levels
