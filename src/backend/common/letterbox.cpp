#include "backend/common/letterbox.h"

#include <algorithm>
#include <cmath>

Letterbox Letterbox::Fit(Vector2 out, Vector2 ref) {
  Letterbox box;
  box.reference = ref;
  if (!(ref.x > 0 && ref.y > 0 && out.x > 0 && out.y > 0)) return box;
  box.scale = std::min(out.x / ref.x, out.y / ref.y);
  box.offset = {(out.x - ref.x * box.scale) / 2, (out.y - ref.y * box.scale) / 2};
  return box;
}

// The pixels whose centres the scene covers: the rule both renderers fill quads by, so a
// backdrop the size of the scene fills exactly these.
Letterbox::PixelRect Letterbox::ScenePixels() const {
  auto edge = [](float at) { return int(std::ceil(at - 0.5f)); };
  return {edge(offset.x), edge(offset.y), edge(offset.x + reference.x * scale), edge(offset.y + reference.y * scale)};
}
