// A small picture of a board with a path on it: a dot per node in its kind's colour and a line
// per link, the path's links lit and its nodes ringed. The result screen shows the board just
// played in it, so the player still sees the path they drew once the board itself is hidden.
// A component on the picture's object, whose rectangle the board is fitted into; its children
// "Links/Link" and "Dots/Dot" (with "Ring") are the hidden templates of the pooled pieces.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "runtime/scene/behaviour.h"

namespace puzzle {
struct Board;
}
class SceneObject;

class BoardPicture : public Behaviour {
public:
  std::string_view TypeName() const override { return "BoardPicture"; }

  // Draws the board with the path (node numbers, 0-based) and shows the picture; a board
  // without nodes hides it.
  void Draw(const puzzle::Board& board, std::span<const int> path);

  // What the picture shows: its dots and lines, and the nodes of the path it lights.
  size_t dots() const { return dots_shown_; }
  size_t links() const { return links_shown_; }
  const std::vector<int>& path() const { return path_; }

private:
  // The templates of the pieces, found once; false, with one log line, when the scene has none.
  bool FindTemplates();
  // The piece at `index` of a pool, or a new clone of its template.
  static SceneObject* Take(std::vector<SceneObject*>& pool, size_t index, SceneObject* original);

  SceneObject* link_template_ = nullptr;
  SceneObject* dot_template_ = nullptr;
  bool reported_ = false;
  std::vector<SceneObject*> links_, dots_;  // pieces ever made, in order; they are only hidden
  size_t dots_shown_ = 0, links_shown_ = 0;
  std::vector<int> path_;
};
