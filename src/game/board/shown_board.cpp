// A board as the scene shows it; see shown_board.h.
#include "game/board/shown_board.h"

#include <algorithm>
#include <utility>

#include "game/board/element.h"
#include "game/board/line.h"

void ShownBoard::Show(puzzle::Board board, std::vector<Element*> nodes, std::vector<Line*> lines,
                      NodeTouches* touches) {
  board_ = std::move(board);
  nodes_ = std::move(nodes);
  lines_ = std::move(lines);
  touches_ = touches;
  const size_t shown_nodes = std::min(nodes_.size(), board_.nodes.size());
  for (size_t n = 0; n < shown_nodes; ++n) nodes_[n]->ShowOn(this, int(n));
  const size_t shown_lines = std::min(lines_.size(), board_.lines.size());
  for (size_t k = 0; k < shown_lines; ++k) lines_[k]->ShowOn(this, int(k));
}

int ShownBoard::NodeOf(const SceneObject* object) const {
  if (!object) return -1;
  const size_t shown = std::min(nodes_.size(), board_.nodes.size());
  for (size_t n = 0; n < shown; ++n)
    if (&nodes_[n]->gameObject() == object) return int(n);
  return -1;
}
