// Lays out the active children of its object in a grid of equal cells, row by row from the top
// left, centred horizontally; inactive children (a hidden template) take no cell. A short last
// row may be centred too (a row of panel buttons of which some are hidden). The runtime
// applies it once a frame, after the routines, so a list filled in a frame is placed before the
// next frame's input and drawing.
#pragma once

#include "runtime/core/math.h"
#include "runtime/scene/component.h"

class GridLayout final : public Component {
public:
  GridLayout() : Component(kGridLayout) {}
  std::string_view TypeName() const override { return "GridLayout"; }
  std::unique_ptr<Component> Clone() const override;

  Vector2 cellSize{100, 100};
  Vector2 spacing{10, 10};
  int columns = 5;
  float top = 0;  // distance from the object's top edge to the first row
  bool centerLastRow = false;

  void Apply();
};
