// Board layouts for the generator, one maker per family: where each node stands, which nodes are
// linked, and which two are the start and the end. A layout carries no numbers yet; the
// generator picks an answer path on it and numbers the nodes.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "game/puzzles/family.h"
#include "game/puzzles/rng.h"

namespace levels {

struct Layout {
  Family family = Family::Grid;
  int scale = 100;                          // node size in percent of the template
  std::vector<Point> positions;             // node centres in the node container's units
  std::vector<std::pair<int, int>> links;   // unordered pairs of node indices
  int start = 0, end = 1;
};

// How many short cuts a ring gets across it (none of them crossing another): each one more way
// round, so a ring of the same size grows harder with more of them.
struct Chords {
  int low = 1, high = 0;  // high 0: a quarter of the ring's nodes
};

// The most nodes a ring holds: at the smallest scale, a linked pair's gap apart, they go once
// round the board area.
constexpr int kMostRingNodes = 16;

// A layout of `nodes` nodes in the family, or nothing when this attempt did not come out (the
// caller tries again with the same random source). Every layout keeps its nodes inside the board
// area and any two nodes at least a linked pair's gap apart; the checker still has the last word
// on crossings and gaps.
std::optional<Layout> MakeLayout(Family family, int nodes, Rng& rng, Chords chords = {});

// The node size a board of this many nodes is drawn at.
int ScaleFor(int nodes);

}  // namespace levels
