// The model player; see player.h.
#include "game/puzzles/player.h"

#include <algorithm>

#include "game/puzzles/fraction.h"
#include "game/puzzles/solver.h"

namespace levels {
namespace {

struct Option {
  int node;
  Fraction value;  // the running value after it
  int64_t target;  // the target it comes closest to
};

class Player {
public:
  Player(const puzzle::Board& board, const PlayerOptions& options) : board_(board), options_(options) {
    for (int n = 0; n < board.size(); ++n)
      if (board.IsEnd(n)) targets_.push_back(board.nodes[size_t(n)].count);
  }

  bool Greedy() {
    for (int s = 0; s < board_.size(); ++s) {
      path_.Clear();
      if (path_.Enter(board_, s).appended && GreedyFrom(Fraction().After(board_.nodes[size_t(s)]))) return true;
    }
    return false;
  }

  void Backtracking(PlayerFigures& figures) {
    for (int s = 0; s < board_.size() && !figures.effort_won && !figures.effort_capped; ++s) {
      path_.Clear();
      if (path_.Enter(board_, s).appended) Search(Fraction().After(board_.nodes[size_t(s)]), figures);
    }
  }

private:
  // A linked end node that the path may go on to and whose target the value meets: the player
  // releases there and wins.
  int MatchingEnd(const Fraction& value) {
    const int last = path_.nodes().back();
    for (int next : board_.links[size_t(last)]) {
      if (!board_.IsEnd(next) || !value.After(board_.nodes[size_t(next)]).Equals(0)) continue;
      if (!path_.Enter(board_, next).appended) continue;
      path_.DropLast();
      return next;
    }
    return -1;
  }

  // The operations the player considers from the path's end, closest to a target first, ties by
  // node number: linked nodes off the path that are no end node and from which an end node can
  // still be reached.
  std::vector<Option> Options(const Fraction& value) {
    std::vector<Option> options;
    const int last = path_.nodes().back();
    for (int next : board_.links[size_t(last)]) {
      if (board_.IsEnd(next)) continue;
      if (!path_.Enter(board_, next).appended) continue;
      const bool alive = EndReachable(board_, path_.nodes());
      path_.DropLast();
      if (!alive) continue;
      Option o{next, value.After(board_.nodes[size_t(next)]), 0};
      for (size_t t = 0; t < targets_.size(); ++t)
        if (t == 0 || Fraction::CompareDistances(o.value, targets_[t], o.value, o.target) < 0) o.target = targets_[t];
      options.push_back(o);
    }
    std::sort(options.begin(), options.end(), [](const Option& a, const Option& b) {
      int c = Fraction::CompareDistances(a.value, a.target, b.value, b.target);
      return c != 0 ? c < 0 : a.node < b.node;
    });
    return options;
  }

  bool GreedyFrom(const Fraction& value) {
    if (MatchingEnd(value) >= 0) return true;
    std::vector<Option> options = Options(value);
    // Every option as close as the closest is a way the greedy player may take.
    for (const Option& o : options) {
      if (Fraction::CompareDistances(o.value, o.target, options.front().value, options.front().target) != 0) break;
      path_.Enter(board_, o.node);
      bool wins = GreedyFrom(o.value);
      path_.DropLast();
      if (wins) return true;
    }
    return false;
  }

  // One partial path visited; true once the search is over (won or given up).
  bool Search(const Fraction& value, PlayerFigures& figures) {
    if (++figures.effort > options_.effort_limit) {
      figures.effort_capped = true;
      return true;
    }
    // The win itself, the release on a matching end node, ends the count.
    if (MatchingEnd(value) >= 0) {
      figures.effort_won = true;
      return true;
    }
    for (const Option& o : Options(value)) {
      path_.Enter(board_, o.node);
      if (Search(o.value, figures)) return true;
      path_.DropLast();
    }
    return false;
  }

  const puzzle::Board& board_;
  const PlayerOptions& options_;
  std::vector<int64_t> targets_;
  puzzle::Path path_;
};

}  // namespace

PlayerFigures Play(const puzzle::Board& board, const PlayerOptions& options) {
  PlayerFigures figures;
  Player player(board, options);
  figures.greedy = player.Greedy();
  player.Backtracking(figures);
  return figures;
}

}  // namespace levels
