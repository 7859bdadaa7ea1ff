// A board as the scene shows it: the puzzle model's board, whose nodes, links and lines are held
// here once, and the components that show it, node n by nodes()[n] and line k of the model's
// lines by lines()[k]. The player record holds the board in play on one, which board loading
// fills; the level tool draws a picture of a level on one of its own. A node finds its links and
// a line its two nodes through the board that shows them, and the path its nodes' objects.
#pragma once

#include <vector>

#include "game/model/board.h"

class Element;
class Line;
class SceneObject;

// Where the touches of a shown board's nodes go: for the board in play, the player record.
class NodeTouches {
public:
  virtual void AddNodeElementsWithClick(SceneObject* element_go) = 0;
  virtual void AddNodeElementsWithTouck(SceneObject* element_go) = 0;

protected:
  ~NodeTouches() = default;
};

class ShownBoard {
public:
  ShownBoard() = default;
  // Its nodes and lines point at it.
  ShownBoard(const ShownBoard&) = delete;
  ShownBoard& operator=(const ShownBoard&) = delete;

  // Takes the board and the components that show it, and tells each node and line which one of
  // the board's it shows (until its Reset). The node list may run past the board's nodes: the
  // game gives its whole pool, whose first objects show the board, so that a path kept from an
  // earlier board still finds the objects it was drawn on. Node touches go to `touches`, if any.
  void Show(puzzle::Board board, std::vector<Element*> nodes, std::vector<Line*> lines, NodeTouches* touches);

  const puzzle::Board& board() const { return board_; }
  const std::vector<Element*>& nodes() const { return nodes_; }
  const std::vector<Line*>& lines() const { return lines_; }
  NodeTouches* touches() const { return touches_; }
  // The component at node n's place; nullptr past the list.
  Element* Node(int n) const { return n >= 0 && size_t(n) < nodes_.size() ? nodes_[size_t(n)] : nullptr; }
  // The node of the board an object shows; -1 for any other object.
  int NodeOf(const SceneObject* object) const;

private:
  puzzle::Board board_;
  std::vector<Element*> nodes_;
  std::vector<Line*> lines_;
  NodeTouches* touches_ = nullptr;
};
