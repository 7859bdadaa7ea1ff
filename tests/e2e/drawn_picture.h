// The screen as the software renderer draws it at the reference size, for the tests that measure
// what a player sees in the pixels (labels, texts, links): its colours and where two drawings of
// it differ.
#pragma once

#include <cstdint>
#include <vector>

#include "backend/headless/software_fonts.h"
#include "backend/headless/software_renderer.h"
#include "runtime/core/math.h"
#include "runtime/scene/draw_list.h"
#include "runtime/scene/scene_object.h"

struct DrawnPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  Color At(int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
  bool Same(const DrawnPicture& o, int x, int y) const {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return rgba[i] == o.rgba[i] && rgba[i + 1] == o.rgba[i + 1] && rgba[i + 2] == o.rgba[i + 2];
  }
};

inline DrawnPicture DrawScreen(SceneObject& root, Vector2 size) {
  DrawList list;
  list.Build(root);
  SoftwareRenderer renderer(int(size.x), int(size.y), size);
  renderer.Clear({0, 0, 0, 1});
  renderer.Draw(list, &SoftwareFonts::Shared());
  return {renderer.width(), renderer.height(), renderer.pixels()};
}
