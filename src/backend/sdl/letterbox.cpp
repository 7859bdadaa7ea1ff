#include "backend/sdl/letterbox.h"

#include <algorithm>

Letterbox Letterbox::Fit(Vector2 out, Vector2 ref) {
  Letterbox box;
  box.reference = ref;
  if (!(ref.x > 0 && ref.y > 0 && out.x > 0 && out.y > 0)) return box;
  box.scale = std::min(out.x / ref.x, out.y / ref.y);
  box.offset = {(out.x - ref.x * box.scale) / 2, (out.y - ref.y * box.scale) / 2};
  return box;
}
