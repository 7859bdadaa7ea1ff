// Depth-first walk of the start-to-end paths; see solver.h.
#include "game/puzzles/solver.h"

#include <algorithm>
#include <cstdlib>

namespace levels {
namespace {

struct Walk {
  const puzzle::Board& board;
  const SolveOptions& options;
  Solution result;
  puzzle::Path path;
  std::vector<uint64_t> paths_through;  // complete paths through each node
  uint64_t steps = 0;
  int covered = 0;  // nodes on some complete path so far

  // Exhausted, or as many winning or complete paths found as the caller needs.
  bool Done() const {
    return result.exhausted || (options.winning_limit > 0 && result.winning >= options.winning_limit) ||
           (options.complete_limit > 0 && result.complete > options.complete_limit && covered == board.size());
  }

  void Judge(Fraction exact) {
    const std::vector<int>& nodes = path.nodes();
    ++result.complete;
    const int shown = int(nodes.size());
    if (result.shortest == 0 || shown < result.shortest) result.shortest = shown;
    result.longest = std::max(result.longest, shown);
    for (int n : nodes) covered += paths_through[size_t(n)]++ == 0;
    if (result.complete_paths.size() < options.keep_complete) result.complete_paths.push_back(nodes);
    const bool wins = puzzle::Wins(board, nodes);
    const bool wins_exact = exact.Equals(0);
    if (exact.state() == Fraction::State::TooLarge) ++result.too_large;
    if (wins) {
      ++result.winning;
      if (result.winning_paths.size() < options.keep) result.winning_paths.push_back(nodes);
    }
    if (wins_exact) ++result.winning_exact;
    if (wins != wins_exact && exact.known()) {
      if (result.disagreeing++ == 0) result.disagreement = nodes;
    }
    if (!wins && !wins_exact && IsNearMiss(exact, board.nodes[size_t(nodes.back())].count)) ++result.near_misses;
  }

  void Extend(Fraction exact) {
    if (++steps > options.step_limit) {
      result.exhausted = true;
      return;
    }
    if (path.Judgeable(board)) {
      Judge(exact);
      return;
    }
    const int last = path.nodes().back();
    for (int next : board.links[size_t(last)]) {
      // The path's own rules decide: a node already on it, or anything after an end node, is
      // refused.
      if (!path.Enter(board, next).appended) continue;
      Extend(exact.After(board.nodes[size_t(next)]));
      path.DropLast();  // back to where this node was tried
      if (Done()) return;
    }
  }
};

}  // namespace

bool EndReachable(const puzzle::Board& board, std::span<const int> path) {
  // Kept between calls: the player asks this for every way on it considers.
  thread_local std::vector<char> seen;
  thread_local std::vector<int> queue;
  seen.assign(board.nodes.size(), 0);
  for (int n : path) seen[size_t(n)] = 1;
  queue.assign(1, path.back());
  for (size_t k = 0; k < queue.size(); ++k)
    for (int next : board.links[size_t(queue[k])]) {
      if (seen[size_t(next)]) continue;
      if (board.IsEnd(next)) return true;
      seen[size_t(next)] = 1;
      queue.push_back(next);
    }
  return false;
}

bool IsNearMiss(const Fraction& judged, int64_t target) {
  // 5 % of the target is |target| / 20; below 40 the floor of 2 is the wider one.
  const int64_t magnitude = std::llabs(target);
  return magnitude >= 40 ? judged.Within(0, magnitude, 20) : judged.Within(0, 2, 1);
}

Solution Solve(const puzzle::Board& board, const SolveOptions& options) {
  Walk walk{board, options, {}, {}, std::vector<uint64_t>(board.nodes.size(), 0)};
  for (int s = 0; s < board.size() && !walk.Done(); ++s) {
    walk.path.Clear();
    if (!walk.path.Enter(board, s).appended) continue;  // paths begin at start nodes
    walk.Extend(Fraction().After(board.nodes[size_t(s)]));
  }
  for (int n = 0; n < board.size(); ++n) {
    const uint64_t through = walk.paths_through[size_t(n)];
    if (through == 0) walk.result.off_paths.push_back(n);
    if (through > 0 && through == walk.result.complete) walk.result.on_every_path.push_back(n);
  }
  return std::move(walk.result);
}

}  // namespace levels
