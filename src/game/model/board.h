// The puzzle itself, as plain values: a level's nodes, the links and lines its number lists make,
// the path and its rules, the running value and the judge, and what each node shows. It knows no
// scene object, singleton or log, so the game's board, the level tool and tests all call the same
// rules. Nodes are 0-based indices here; the tables' node numbers are these plus one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/model/detail.h"

namespace puzzle {

// One judging step: the running value after `node`, in single precision with the count
// converted first, as its kind's row of the operations says (start and addition add,
// subtraction and end subtract, multiplication multiplies, division divides; by 0: an infinity
// or a NaN, never 0); any other kind leaves the value as it is.
float Step(float value, const Detail& node);

// A link list that stopped the building of a board.
struct LinkError {
  int node = -1;        // whose link list is malformed
  std::string message;  // the sentence the game logs ("node 3: malformed number list …")
};

struct Board {
  // Far more lines than a board on a phone's screen can show; building stops at the link that
  // would be one more, as at a malformed list.
  static constexpr size_t kMaxLines = 2048;

  std::vector<Detail> nodes;               // node number n is nodes[n - 1]
  std::vector<std::vector<int>> links;     // each node's neighbours, in the order they were added
  std::vector<std::pair<int, int>> lines;  // (from, to): one per linked pair, drawn from the node
                                           // that listed it first, in the order they are drawn
  std::optional<LinkError> link_error;     // building stopped at this list; what came before stands

  // Links both ways from each node's link list, in node order, one line per unordered pair; a
  // number below 1 is skipped; a malformed list stops the building at its bad piece, and a link
  // beyond kMaxLines at that link.
  static Board Build(std::vector<Detail> nodes);

  int size() const { return static_cast<int>(nodes.size()); }
  bool Has(int node) const { return node >= 0 && node < size(); }
  bool Linked(int from, int to) const;
  bool IsStart(int node) const;
  bool IsEnd(int node) const;
  // The line that joins the two nodes, in either order; -1 when they are not linked.
  int LineBetween(int a, int b) const;
};

// Why a node did not join the path.
enum class Refusal {
  None,           // it joined, or the press cut the path back to it
  NotFromStart,   // the path is empty and the node is not a start node
  AlreadyOnPath,  // the pointer entered a node that is on the path already
  NotLinked,      // the node is not linked to the last node of the path
  AfterEnd,       // the path ends at an end node, and nothing follows one
  NoSuchNode,     // not a node of the board
};

// What a touch did to the path.
struct Change {
  Refusal refusal = Refusal::None;
  bool appended = false;     // the node joined the path
  std::vector<int> removed;  // the nodes a press cut off, in path order
  bool notify = false;       // the path counts as touched: its watchers refresh
};

// The path the player draws: distinct nodes, the first a start node, each next one linked to the
// one before, nothing after an end node.
class Path {
public:
  // The pointer enters a node: it joins when the rules allow it. Entering a node of the path
  // changes nothing; refusals before any rule was tried (no start, already there) touch nothing.
  Change Enter(const Board& board, int node);
  // A press on a node: a node of the path becomes its last (the nodes after it are cut off);
  // any other node joins when the rules allow it. The path counts as touched either way.
  Change Press(const Board& board, int node);
  // The append both share: on an empty path any node joins; otherwise it joins when the last
  // node is no end node and links to it. It checks neither the kind on an empty path nor whether
  // the node is on the path already: Enter and Press do that first.
  Change Append(const Board& board, int node);
  void Clear() { nodes_.clear(); }
  // The last node taken off, as a press on the node before it cuts it, with nothing reported: a
  // search that has tried a way on goes back by this.
  void DropLast() {
    if (!nodes_.empty()) nodes_.pop_back();
  }

  const std::vector<int>& nodes() const { return nodes_; }
  bool empty() const { return nodes_.empty(); }
  bool Contains(int node) const;
  // A release judges a path of at least two nodes that ends at an end node; any other is dropped.
  bool Judgeable(const Board& board) const;

private:
  std::vector<int> nodes_;
};

// 0.0f worked through every node of the path in order: for a judged path, the starting number
// through the operations minus the target.
float Value(const Board& board, std::span<const int> path);
// A judgeable path whose value is exactly 0.0f (a NaN is never 0).
bool Wins(const Board& board, std::span<const int> path);

// What a node shows, by its kind's row of the operations.
struct Look {
  std::optional<std::string> count;  // the label: sign and number; nothing for an unknown kind
  std::optional<std::string> title;  // "起点" on a start node, "终点" on an end node
  std::string icon;                  // the sprite's name below "Elements/"; empty when unknown
};
Look LookOf(const Detail& node);

}  // namespace puzzle
