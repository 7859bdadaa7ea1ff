#include "runtime/scene/grid_layout.h"

#include <algorithm>

#include "runtime/scene/scene_object.h"

std::unique_ptr<Component> GridLayout::Clone() const {
  auto c = std::make_unique<GridLayout>();
  c->cellSize = cellSize;
  c->spacing = spacing;
  c->columns = columns;
  c->top = top;
  return c;
}

void GridLayout::Apply() {
  const int cols = std::max(1, columns);
  const RectTransform& self = gameObject().transform();
  const float row_width = float(cols) * cellSize.x + float(cols - 1) * spacing.x;
  const float left = (self.RectMin().x + self.RectMax().x) / 2 - row_width / 2;
  const float first_top = self.RectMax().y - top;
  int index = 0;
  for (auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    int row = index / cols, col = index % cols;
    RectTransform& t = child->transform();
    t.size = cellSize;
    // Placed by the cell's centre, whatever the child's pivot.
    float cx = left + float(col) * (cellSize.x + spacing.x) + cellSize.x / 2;
    float cy = first_top - float(row) * (cellSize.y + spacing.y) - cellSize.y / 2;
    t.localPosition = {cx + (t.pivot.x - 0.5f) * cellSize.x, cy + (t.pivot.y - 0.5f) * cellSize.y, t.localPosition.z};
    ++index;
  }
}
