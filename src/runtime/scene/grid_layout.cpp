#include "runtime/scene/grid_layout.h"

#include <algorithm>

#include "runtime/scene/scene_object.h"

std::unique_ptr<Component> GridLayout::Clone() const {
  auto c = std::make_unique<GridLayout>();
  c->cellSize = cellSize;
  c->spacing = spacing;
  c->columns = columns;
  c->top = top;
  c->centerLastRow = centerLastRow;
  return c;
}

void GridLayout::Apply() {
  const int cols = std::max(1, columns);
  const RectTransform& self = gameObject().transform();
  const float row_width = float(cols) * cellSize.x + float(cols - 1) * spacing.x;
  const float left = (self.RectMin().x + self.RectMax().x) / 2 - row_width / 2;
  const float first_top = self.RectMax().y - top;
  int shown = 0;
  for (auto& child : gameObject().children()) shown += child->activeSelf() ? 1 : 0;
  const int last_row = (shown - 1) / cols, in_last_row = shown - last_row * cols;
  int index = 0;
  for (auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    int row = index / cols, col = index % cols;
    RectTransform& t = child->transform();
    t.size = cellSize;
    // A short last row, centred, starts half its missing cells further right.
    const float shift = centerLastRow && row == last_row ? float(cols - in_last_row) * (cellSize.x + spacing.x) / 2 : 0;
    // Placed by the cell's centre, whatever the child's pivot.
    float cx = left + shift + float(col) * (cellSize.x + spacing.x) + cellSize.x / 2;
    float cy = first_top - float(row) * (cellSize.y + spacing.y) - cellSize.y / 2;
    t.localPosition = {cx + (t.pivot.x - 0.5f) * cellSize.x, cy + (t.pivot.y - 0.5f) * cellSize.y, t.localPosition.z};
    ++index;
  }
}
