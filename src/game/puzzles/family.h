// The families of board layout, told apart by what a player sees: a ring of nodes linked all the
// way round, two halves joined by a single link (a bridge), a board that every way across passes
// through two narrow nodes (bottlenecks), or a plain grid. The generator lays boards out by
// family and keeps a board only when this reading agrees; `check` prints it for every level.
#pragma once

#include <vector>

#include "game/model/board.h"
#include "game/puzzles/solver.h"

namespace levels {

enum class Family { Grid, Ring, Bridge, Bottlenecks };
constexpr Family kFamilies[] = {Family::Grid, Family::Ring, Family::Bridge, Family::Bottlenecks};

const char* FamilyName(Family family);

// A node's centre in the node container's units (position plus the level's offset), in 64 bits
// so that absurd tables cannot overflow.
struct Point {
  long long x = 0, y = 0;
};

// - bridge: one link that every start-to-end path crosses, with at least three nodes on each side;
// - bottlenecks: at least two nodes, neither start nor end, on every start-to-end path;
// - ring: every node on the rim (at least 60 % of the farthest node's distance from the centre),
//   each linked to the next one round;
// - grid: anything else.
Family ClassifyLayout(const puzzle::Board& board, const std::vector<Point>& centres, const Solution& solution);

}  // namespace levels
