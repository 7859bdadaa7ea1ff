// The trees of partial paths; see search_tree.h.
#include "game/puzzles/search_tree.h"

namespace levels {
namespace {

class Grower {
public:
  Grower(const puzzle::Board& board, bool backward, size_t limit) : board_(board), backward_(backward), limit_(limit) {
    on_path_.assign(board.nodes.size(), 0);
  }

  SearchTree Grow() {
    for (int n = 0; n < board_.size() && !tree_.too_large; ++n) {
      if (!IsRoot(n)) continue;
      // Forward, the start's own count is the first value; backward, the end's target is the
      // value the path must hold when it arrives there.
      const Detail& root = board_.nodes[size_t(n)];
      const Fraction value = backward_ ? Fraction::Whole(root.count) : Fraction().After(root);
      const int at = Add(n, value, true, -1);
      if (at >= 0) tree_.roots.push_back(at);
    }
    for (int e = tree_.win; e >= 0; e = parent_[size_t(e)]) tree_.entries[size_t(e)].on_answer = true;
    return std::move(tree_);
  }

private:
  bool IsRoot(int n) const { return backward_ ? board_.IsEnd(n) : board_.IsStart(n); }
  // Forward, a path ends at an end node; backward, it begins at a start node.
  bool IsGoal(int n) const { return backward_ ? board_.IsStart(n) : board_.IsEnd(n); }
  // Neither end of a search is ever a step on the way: nothing follows an end node, and a path
  // begins at its start.
  bool IsStep(int n) const { return !board_.IsStart(n) && !board_.IsEnd(n); }

  // Whether the path held so far meets its goal in one more step.
  bool Wins(int last, const Fraction& value) const {
    for (int next : board_.links[size_t(last)]) {
      if (!IsGoal(next) || on_path_[size_t(next)]) continue;
      const Detail& goal = board_.nodes[size_t(next)];
      if (backward_ ? value.Equals(goal.count) : value.After(goal).Equals(0)) return true;
    }
    return false;
  }

  // Whether a goal can still be reached from `from` through steps off the path.
  bool Alive(int from) {
    seen_ = on_path_;
    queue_.assign(1, from);
    for (size_t k = 0; k < queue_.size(); ++k)
      for (int next : board_.links[size_t(queue_[k])]) {
        if (seen_[size_t(next)]) continue;
        if (IsGoal(next)) return true;
        seen_[size_t(next)] = 1;
        if (IsStep(next)) queue_.push_back(next);
      }
    return false;
  }

  // The partial path that ends with `node` holding `value`, and everything that grows from it.
  int Add(int node, const Fraction& value, bool whole_before, int parent) {
    if (tree_.entries.size() >= limit_) {
      tree_.too_large = true;
      return -1;
    }
    const int at = int(tree_.entries.size());
    SearchTree::Entry entry;
    entry.node = node;
    entry.value = value;
    entry.whole = whole_before && value.whole();
    tree_.entries.push_back(std::move(entry));
    parent_.push_back(parent);
    on_path_[size_t(node)] = 1;
    if (Wins(node, value)) {
      tree_.win = at;
    } else {
      for (int next : board_.links[size_t(node)]) {
        if (on_path_[size_t(next)] || !IsStep(next)) continue;
        on_path_[size_t(next)] = 1;
        const bool alive = Alive(next);
        on_path_[size_t(next)] = 0;
        if (!alive) continue;
        const Detail& step = board_.nodes[size_t(next)];
        const int child = Add(next, backward_ ? value.Before(step) : value.After(step), tree_.entries[size_t(at)].whole, at);
        if (child < 0) break;
        tree_.entries[size_t(at)].children.push_back(child);
      }
    }
    on_path_[size_t(node)] = 0;
    SearchTree::Entry& e = tree_.entries[size_t(at)];
    e.whole_size = e.whole ? 1 : 0;
    for (int c : e.children) {
      e.size += tree_.entries[size_t(c)].size;
      if (e.whole) e.whole_size += tree_.entries[size_t(c)].whole_size;
    }
    return at;
  }

  const puzzle::Board& board_;
  const bool backward_;
  const size_t limit_;
  SearchTree tree_;
  std::vector<int> parent_;
  std::vector<char> on_path_, seen_;
  std::vector<int> queue_;
};

}  // namespace

SearchTree SearchTree::Grow(const puzzle::Board& board, Direction direction, size_t limit) {
  return Grower(board, direction == Direction::Backward, limit).Grow();
}

}  // namespace levels
