// The strategies of players; see strategies.h.
#include "game/puzzles/strategies.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "game/puzzles/fraction.h"
#include "game/puzzles/player.h"

namespace levels {
namespace {

constexpr double kBeyond = kEffortLimit + 1;

// Partial paths visited by a player who takes the ways on in the order `before` gives (a strict
// weak order on entries of the tree), going back whenever a way runs out, until the winning one.
template <typename Before>
double Ordered(const SearchTree& tree, Before before) {
  if (tree.too_large || tree.win < 0) return kBeyond;
  double visited = 0;
  std::function<bool(int)> visit = [&](int at) {
    ++visited;
    if (at == tree.win) return true;
    std::vector<int> order = tree.entries[size_t(at)].children;
    std::stable_sort(order.begin(), order.end(), before);
    for (int c : order)
      if (visit(c)) return true;
    return false;
  };
  std::vector<int> roots = tree.roots;
  std::stable_sort(roots.begin(), roots.end(), before);
  for (int r : roots)
    if (visit(r)) break;
  return visited;
}

// Partial paths a player visits, on average, who takes the ways on in random order: each way that
// does not lead to the win comes before the one that does half the time, and is then searched to
// its end. Exact, by that expectation, not by sampling. `size` is what searching a subtree costs.
template <typename Size>
double RandomOrder(const SearchTree& tree, Size size) {
  if (tree.too_large || tree.win < 0) return kBeyond;
  auto others = [&](const std::vector<int>& ways) {
    double half = 0;
    int next = -1;
    for (int c : ways) {
      if (tree.entries[size_t(c)].on_answer) next = c;
      else half += size(tree.entries[size_t(c)]) / 2;
    }
    return std::pair<double, int>{half, next};
  };
  auto [expected, at] = others(tree.roots);
  while (at >= 0) {
    expected += 1;
    if (at == tree.win) break;
    auto [half, next] = others(tree.entries[size_t(at)].children);
    expected += half;
    at = next;
  }
  return expected;
}

// How far a value is from the nearest target of the board: the heuristics' measure.
double Distance(const PuzzleView& view, const Fraction& value) {
  if (!value.known()) return std::numeric_limits<double>::infinity();
  double best = std::numeric_limits<double>::infinity();
  for (int n = 0; n < view.board.size(); ++n)
    if (view.board.IsEnd(n)) best = std::min(best, std::fabs(value.ToDouble() - view.board.nodes[size_t(n)].count));
  return best;
}

// ---- The strategies ----------------------------------------------------------------------------

// The model player: the closest step first, going back when a way fails (player.h).
double ModelPlayer(const PuzzleView& view) {
  const PlayerFigures figures = Play(view.board, {.effort_limit = uint64_t(kEffortLimit)});
  return figures.effort_won ? double(figures.effort) : kBeyond;
}

// From the target back: through which neighbour's inverse operation does the needed value come,
// needed values that are whole numbers first, then the one nearest the start's number.
double Backward(const PuzzleView& view) {
  const SearchTree& tree = view.backward;
  double start = 0;
  for (int n = 0; n < view.board.size(); ++n)
    if (view.board.IsStart(n)) start = view.board.nodes[size_t(n)].count;
  auto gap = [&](const SearchTree::Entry& e) {
    return e.value.known() ? std::fabs(e.value.ToDouble() - start) : std::numeric_limits<double>::infinity();
  };
  return Ordered(tree, [&](int a, int b) {
    const SearchTree::Entry &x = tree.entries[size_t(a)], &y = tree.entries[size_t(b)];
    if (x.value.whole() != y.value.whole()) return x.value.whole();
    if (gap(x) != gap(y)) return gap(x) < gap(y);
    return x.node < y.node;
  });
}

// Forward in random order, never into a value that is not a whole number; when that search runs
// out without the win (the answer passes a fraction), every way again, fractions included.
double ForwardWhole(const PuzzleView& view) {
  const SearchTree& tree = view.forward;
  if (tree.too_large || tree.win < 0) return kBeyond;
  if (tree.entries[size_t(tree.win)].whole) return RandomOrder(tree, [](const SearchTree::Entry& e) { return e.whole_size; });
  double pruned = 0;
  for (int r : tree.roots) pruned += tree.entries[size_t(r)].whole_size;
  return pruned + RandomOrder(tree, [](const SearchTree::Entry& e) { return e.size; });
}

// Forward, each way on taken in random order.
double RandomForward(const PuzzleView& view) {
  return RandomOrder(view.forward, [](const SearchTree::Entry& e) { return e.size; });
}

// Forward, looking two steps ahead: the way on whose best next step comes closest to the target
// first.
double LookAhead(const PuzzleView& view) {
  const SearchTree& tree = view.forward;
  if (tree.too_large) return kBeyond;
  std::vector<double> ahead(tree.entries.size()), own(tree.entries.size());
  for (size_t k = 0; k < tree.entries.size(); ++k) {
    const SearchTree::Entry& e = tree.entries[k];
    own[k] = int(k) == tree.win ? 0 : Distance(view, e.value);
    ahead[k] = own[k];
    for (int c : e.children) ahead[k] = std::min(ahead[k], Distance(view, tree.entries[size_t(c)].value));
  }
  return Ordered(tree, [&](int a, int b) {
    if (ahead[size_t(a)] != ahead[size_t(b)]) return ahead[size_t(a)] < ahead[size_t(b)];
    if (own[size_t(a)] != own[size_t(b)]) return own[size_t(a)] < own[size_t(b)];
    return tree.entries[size_t(a)].node < tree.entries[size_t(b)].node;
  });
}

// Forward with no sum in mind: the way on nearest the end node on the screen first.
double TowardTheEnd(const PuzzleView& view) {
  const SearchTree& tree = view.forward;
  std::vector<double> to_end(view.board.nodes.size(), std::numeric_limits<double>::infinity());
  for (int n = 0; n < view.board.size(); ++n)
    for (int e = 0; e < view.board.size(); ++e)
      if (view.board.IsEnd(e))
        to_end[size_t(n)] = std::min(to_end[size_t(n)], std::hypot(double(view.centres[size_t(n)].x - view.centres[size_t(e)].x),
                                                                   double(view.centres[size_t(n)].y - view.centres[size_t(e)].y)));
  return Ordered(tree, [&](int a, int b) {
    const int x = tree.entries[size_t(a)].node, y = tree.entries[size_t(b)].node;
    if (to_end[size_t(x)] != to_end[size_t(y)]) return to_end[size_t(x)] < to_end[size_t(y)];
    return x < y;
  });
}

// Forward, the ways on in reading order: the highest on the screen first, then the leftmost.
double ReadingOrder(const PuzzleView& view) {
  const SearchTree& tree = view.forward;
  return Ordered(tree, [&](int a, int b) {
    const Point &x = view.centres[size_t(tree.entries[size_t(a)].node)], &y = view.centres[size_t(tree.entries[size_t(b)].node)];
    if (x.y != y.y) return x.y > y.y;
    return x.x < y.x;
  });
}

// The complete paths judged one by one in the order of `key` (lower first), equal keys in random
// order: the answer's expected place in that queue.
template <typename Key>
double Queue(const PuzzleView& view, Key key) {
  if (view.answer < 0) return kBeyond;
  const auto mine = key(view.complete[size_t(view.answer)]);
  double before = 0, tied = 0;
  for (const auto& path : view.complete) {
    const auto k = key(path);
    before += k < mine;
    tied += k == mine;
  }
  return before + (tied + 1) / 2;
}

// Whether every value on the way along a path is a whole number.
bool WholeAllTheWay(const puzzle::Board& board, const std::vector<int>& path) {
  Fraction value;
  for (size_t k = 0; k + 1 < path.size(); ++k) {
    value = value.After(board.nodes[size_t(path[k])]);
    if (!value.whole()) return false;
  }
  return true;
}

double CompletePaths(const PuzzleView& view) { return double(view.complete.size()); }

double ShortestFirst(const PuzzleView& view) {
  return Queue(view, [](const std::vector<int>& path) { return path.size(); });
}

double LongestFirst(const PuzzleView& view) {
  return Queue(view, [](const std::vector<int>& path) { return -double(path.size()); });
}

double WholeThenShortest(const PuzzleView& view) {
  return Queue(view, [&](const std::vector<int>& path) {
    return std::pair<bool, size_t>{!WholeAllTheWay(view.board, path), path.size()};
  });
}

}  // namespace

PuzzleView PuzzleView::Of(const puzzle::Board& board, std::vector<Point> centres,
                          const std::vector<std::vector<int>>& complete, int answer) {
  const size_t limit = size_t(kEffortLimit);
  return PuzzleView{board, std::move(centres), complete, answer,
                    SearchTree::Grow(board, SearchTree::Direction::Forward, limit),
                    SearchTree::Grow(board, SearchTree::Direction::Backward, limit)};
}

const std::vector<Strategy>& Strategies() {
  static const std::vector<Strategy> strategies = {
      {"model", "forward, the step closest to the target first, back when a way fails", EffortUnit::PartialPaths,
       ModelPlayer},
      {"backward", "from the target back, whole needed values first, then nearest the start", EffortUnit::PartialPaths,
       Backward},
      {"whole", "forward in random order through whole numbers only, then through every value",
       EffortUnit::PartialPaths, ForwardWhole},
      {"random", "forward, each way on in random order (the exact expectation)", EffortUnit::PartialPaths,
       RandomForward},
      {"ahead", "forward, looking two steps ahead for the value closest to the target", EffortUnit::PartialPaths,
       LookAhead},
      {"toward", "forward, the way on nearest the end node on the screen first", EffortUnit::PartialPaths,
       TowardTheEnd},
      {"reading", "forward, the ways on in reading order (top first, then left)", EffortUnit::PartialPaths,
       ReadingOrder},
      {"paths", "every start-to-end path judged", EffortUnit::CompletePaths, CompletePaths},
      {"shortest", "whole paths judged shortest first", EffortUnit::CompletePaths, ShortestFirst},
      {"longest", "whole paths judged longest first", EffortUnit::CompletePaths, LongestFirst},
      {"whole-short", "whole paths with whole values all the way first, then shortest first",
       EffortUnit::CompletePaths, WholeThenShortest},
  };
  return strategies;
}

std::vector<double> Efforts(const PuzzleView& view) {
  std::vector<double> efforts;
  for (const Strategy& s : Strategies()) efforts.push_back(std::min(s.effort(view), kBeyond));
  return efforts;
}

DivisionTells DivisionsOf(const PuzzleView& view) {
  DivisionTells tells;
  for (size_t p = 0; p < view.complete.size(); ++p) {
    const bool answer = int(p) == view.answer;
    Fraction value;
    const auto& path = view.complete[p];
    for (size_t k = 0; k + 1 < path.size(); ++k) {
      const Detail& node = view.board.nodes[size_t(path[k])];
      value = value.After(node);
      if (node.type != ElementType::除法) continue;
      if (answer) {
        ++tells.answer_divisions;
        tells.answer_whole += value.whole();
      } else {
        ++tells.losing_divisions;
        tells.losing_whole += value.whole();
      }
    }
  }
  return tells;
}

}  // namespace levels
