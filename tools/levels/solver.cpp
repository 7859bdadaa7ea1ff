// Depth-first enumeration of the simple paths from every start node; see solver.h.
#include "solver.h"

#include <cmath>

#include "game/board/tools.h"

namespace levels {
namespace {

struct Search {
  const LevelBoard& board;
  const SolveOptions& options;
  Solution result;
  std::vector<int> path;
  std::vector<char> on_path;
  uint64_t steps = 0;

  void Extend(float value) {
    if (++steps > options.step_limit) {
      result.exhausted = true;
      return;
    }
    int last = path.back();
    if (board.nodes[size_t(last)].type == ElementType::终点) {
      // Nothing follows an end node; a path of one node is never judged.
      if (path.size() < 2) return;
      ++result.complete;
      if (value == 0.0f) {
        ++result.winning;
        if (result.winning_paths.size() < options.keep) result.winning_paths.push_back(path);
      } else {
        float miss = std::fabs(value);
        if (miss < result.nearest_miss) result.nearest_miss = miss;  // a NaN never comes close
      }
      return;
    }
    for (int next : board.neighbours[size_t(last)]) {
      if (on_path[size_t(next)]) continue;
      on_path[size_t(next)] = 1;
      path.push_back(next);
      Extend(Tools::GetElementCount(value, board.nodes[size_t(next)]));
      path.pop_back();
      on_path[size_t(next)] = 0;
      if (result.exhausted) return;
    }
  }
};

}  // namespace

Solution Solve(const LevelBoard& board, const SolveOptions& options) {
  Search search{board, options, {}, {}, std::vector<char>(board.nodes.size(), 0)};
  for (size_t s = 0; s < board.nodes.size() && !search.result.exhausted; ++s) {
    if (board.nodes[s].type != ElementType::起点) continue;
    search.on_path[s] = 1;
    search.path.assign(1, int(s));
    search.Extend(Tools::GetElementCount(0.0f, board.nodes[s]));
    search.on_path[s] = 0;
  }
  return std::move(search.result);
}

std::vector<float> Trace(const LevelBoard& board, const std::vector<int>& path) {
  std::vector<float> values;
  float value = 0.0f;
  for (int n : path) {
    value = Tools::GetElementCount(value, board.nodes[size_t(n)]);
    values.push_back(value);
  }
  return values;
}

}  // namespace levels
