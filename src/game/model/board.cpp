// The puzzle as plain values; see board.h.
#include "game/model/board.h"

#include <algorithm>
#include <limits>

#include "game/model/number_list.h"
#include "game/model/operations.h"

namespace puzzle {

float Step(float value, const Detail& node) {
  const float count = static_cast<float>(node.count);
  return WithOperation(
      node.type, [&](auto row) { return kOperations[row].step(value, count); }, [&] { return value; });
}

Board Board::Build(std::vector<Detail> nodes) {
  Board board;
  board.nodes = std::move(nodes);
  const int count = board.size();
  board.links.assign(board.nodes.size(), {});
  auto add_link = [&board](int from, int to) {
    std::vector<int>& list = board.links[static_cast<size_t>(from)];
    if (std::find(list.begin(), list.end(), to) != list.end()) return false;
    list.push_back(to);
    return true;
  };
  for (int i = 0; i < count; ++i) {
    const NumberList::Prefix listed = NumberList::ReadLinkIds(board.nodes[static_cast<size_t>(i)].link_ids, count);
    for (int32_t number : listed.numbers) {
      const int j = number - 1;
      // A pair listed twice, or by both of its nodes, is one link with one line.
      if (board.Linked(i, j)) continue;
      if (board.lines.size() == kMaxLines) {
        board.link_error = LinkError{i, "node " + std::to_string(i + 1) + ": more than " + std::to_string(kMaxLines) +
                                            " links on a board"};
        return board;
      }
      add_link(i, j);
      board.lines.emplace_back(i, j);
      add_link(j, i);
    }
    if (!listed.ok()) {
      board.link_error = LinkError{i, "node " + std::to_string(i + 1) + ": " + listed.error()};
      break;
    }
  }
  return board;
}

bool Board::Linked(int from, int to) const {
  if (!Has(from)) return false;
  const std::vector<int>& list = links[static_cast<size_t>(from)];
  return std::find(list.begin(), list.end(), to) != list.end();
}

bool Board::IsStart(int node) const { return Has(node) && nodes[static_cast<size_t>(node)].type == ElementType::起点; }

bool Board::IsEnd(int node) const { return Has(node) && nodes[static_cast<size_t>(node)].type == ElementType::终点; }

int Board::LineBetween(int a, int b) const {
  for (size_t k = 0; k < lines.size(); ++k) {
    const auto [from, to] = lines[k];
    if ((from == a && to == b) || (from == b && to == a)) return static_cast<int>(k);
  }
  return -1;
}

namespace {
// A touch refused before any rule of the path was tried: nothing changes, nothing is touched.
Change Untouched(Refusal why) {
  Change change;
  change.refusal = why;
  return change;
}
}  // namespace

bool Path::Contains(int node) const { return std::find(nodes_.begin(), nodes_.end(), node) != nodes_.end(); }

bool Path::Judgeable(const Board& board) const { return nodes_.size() >= 2 && board.IsEnd(nodes_.back()); }

Change Path::Append(const Board& board, int node) {
  if (!board.Has(node)) return Untouched(Refusal::NoSuchNode);
  Change change;
  change.notify = true;
  if (!nodes_.empty()) {
    const int last = nodes_.back();
    if (board.IsEnd(last)) {
      change.refusal = Refusal::AfterEnd;
      return change;
    }
    if (!board.Linked(last, node)) {
      change.refusal = Refusal::NotLinked;
      return change;
    }
  }
  nodes_.push_back(node);
  change.appended = true;
  return change;
}

Change Path::Enter(const Board& board, int node) {
  if (!board.Has(node)) return Untouched(Refusal::NoSuchNode);
  if (nodes_.empty() && !board.IsStart(node)) return Untouched(Refusal::NotFromStart);
  if (Contains(node)) return Untouched(Refusal::AlreadyOnPath);
  return Append(board, node);
}

Change Path::Press(const Board& board, int node) {
  if (!board.Has(node)) return Untouched(Refusal::NoSuchNode);
  if (nodes_.empty() && !board.IsStart(node)) return Untouched(Refusal::NotFromStart);
  const auto at = std::find(nodes_.begin(), nodes_.end(), node);
  if (at == nodes_.end()) return Append(board, node);
  Change change;
  change.notify = true;
  change.removed.assign(at + 1, nodes_.end());
  nodes_.erase(at + 1, nodes_.end());
  return change;
}

float Value(const Board& board, std::span<const int> path) {
  float value = 0.0f;
  for (int node : path) {
    // A number that names no node has no value, so such a path can never win.
    if (!board.Has(node)) return std::numeric_limits<float>::quiet_NaN();
    value = Step(value, board.nodes[static_cast<size_t>(node)]);
  }
  return value;
}

bool Wins(const Board& board, std::span<const int> path) {
  if (path.size() < 2 || !board.IsEnd(path.back())) return false;
  return Value(board, path) == 0.0f;
}

Look LookOf(const Detail& node) {
  const Operation* operation = OperationOf(node.type);
  if (!operation) return {};
  // A negative count keeps its own "-" after the sign.
  std::string count = std::to_string(node.count);
  count.insert(0, operation->label);
  std::optional<std::string> title;
  if (operation->title) title = operation->title;
  return {std::move(count), std::move(title), operation->icon};
}

}  // namespace puzzle
