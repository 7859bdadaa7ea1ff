// Layout families; see family.h.
#include "game/puzzles/family.h"

#include <algorithm>
#include <cmath>

namespace levels {
namespace {

// Nodes reachable from every start node without the link `skip` (a line index).
std::vector<char> ReachableWithout(const puzzle::Board& board, int skip) {
  std::vector<char> seen(board.nodes.size(), 0);
  std::vector<int> queue;
  for (int n = 0; n < board.size(); ++n)
    if (board.IsStart(n)) {
      seen[size_t(n)] = 1;
      queue.push_back(n);
    }
  const auto [skip_a, skip_b] = board.lines[size_t(skip)];
  for (size_t k = 0; k < queue.size(); ++k) {
    const int from = queue[k];
    for (int to : board.links[size_t(from)]) {
      if ((from == skip_a && to == skip_b) || (from == skip_b && to == skip_a)) continue;
      if (seen[size_t(to)]) continue;
      seen[size_t(to)] = 1;
      queue.push_back(to);
    }
  }
  return seen;
}

bool HasBridge(const puzzle::Board& board) {
  for (int line = 0; line < int(board.lines.size()); ++line) {
    std::vector<char> side = ReachableWithout(board, line);
    bool cuts = true;
    for (int n = 0; n < board.size(); ++n)
      if (board.IsEnd(n) && side[size_t(n)]) cuts = false;
    const long near = std::count(side.begin(), side.end(), 1);
    if (cuts && near >= 3 && board.size() - near >= 3) return true;
  }
  return false;
}

bool IsRing(const puzzle::Board& board, const std::vector<Point>& centres) {
  const size_t n = centres.size();
  if (n < 5) return false;
  double cx = 0, cy = 0;
  for (const Point& p : centres) {
    cx += double(p.x);
    cy += double(p.y);
  }
  cx /= double(n);
  cy /= double(n);
  std::vector<std::pair<double, int>> round;
  double farthest = 0;
  for (size_t i = 0; i < n; ++i) farthest = std::max(farthest, std::hypot(double(centres[i].x) - cx, double(centres[i].y) - cy));
  for (size_t i = 0; i < n; ++i) {
    const double dx = double(centres[i].x) - cx, dy = double(centres[i].y) - cy;
    if (std::hypot(dx, dy) < 0.6 * farthest) return false;
    round.emplace_back(std::atan2(dy, dx), int(i));
  }
  std::sort(round.begin(), round.end());
  for (size_t k = 0; k < n; ++k)
    if (!board.Linked(round[k].second, round[(k + 1) % n].second)) return false;
  return true;
}

}  // namespace

const char* FamilyName(Family family) {
  switch (family) {
    case Family::Grid: return "grid";
    case Family::Ring: return "ring";
    case Family::Bridge: return "bridge";
    case Family::Bottlenecks: return "bottlenecks";
  }
  return "?";
}

Family ClassifyLayout(const puzzle::Board& board, const std::vector<Point>& centres, const Solution& solution) {
  if (HasBridge(board)) return Family::Bridge;
  int narrow = 0;
  for (int n : solution.on_every_path) narrow += !board.IsStart(n) && !board.IsEnd(n);
  if (narrow >= 2) return Family::Bottlenecks;
  if (IsRing(board, centres)) return Family::Ring;
  return Family::Grid;
}

}  // namespace levels
