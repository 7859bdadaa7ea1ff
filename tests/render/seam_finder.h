// Finds seams in a picture of the scene: for every upright nine-sliced image of the draw list,
// the pixels along the joins of its pieces that differ from the box on both sides of the join.
// In a one-colour box a join is invisible; a gap shows what lies below, an overlap of translucent
// pieces is drawn twice, and both differ from the box around them. Pixels that anything drawn
// later may cover (text, icons) are left out, and under a translucent box so are those of
// anything below it but the backdrops it lies wholly on. The headless renderer's test and the window check
// use it alike.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "backend/common/letterbox.h"
#include "backend/headless/software_fonts.h"
#include "backend/headless/software_renderer.h"
#include "runtime/scene/draw_list.h"

namespace seams {

struct Picture {
  const std::vector<uint8_t>& rgba;  // RGBA, rows top to bottom
  int width, height;
};

struct Seam {
  int x, y;          // the pixel
  int box_x, box_y;  // the top-left pixel of the box it is in
};

inline int Difference(const Picture& p, int x0, int y0, int x1, int y1) {
  const uint8_t* a = &p.rgba[(size_t(y0) * size_t(p.width) + size_t(x0)) * 4];
  const uint8_t* b = &p.rgba[(size_t(y1) * size_t(p.width) + size_t(x1)) * 4];
  int worst = 0;
  for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(b[c])));
  return worst;
}

inline std::vector<Seam> Find(const DrawList& list, const Picture& picture, const Letterbox& box) {
  auto to_pixels = [&](Vector2 world) {
    return Vector2{box.offset.x + (world.x + box.reference.x / 2) * box.scale, box.offset.y + (box.reference.y / 2 - world.y) * box.scale};
  };
  // The pixel boundary an edge falls on, by the rule both renderers fill by.
  auto edge = [](float at) { return int(std::ceil(at - 0.5f)); };
  const auto& items = list.items();
  const auto& vertices = list.vertices();
  // What each item covers, grown by a pixel, for the mask of what is drawn later.
  struct Rect {
    int x0, y0, x1, y1;
  };
  std::vector<Rect> covers;
  for (const DrawItem& item : items) {
    Rect r{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (uint32_t k = 0; k < item.quad_count * 4; ++k) {
      Vector2 p = to_pixels(vertices[item.first_vertex + k].position);
      r = {std::min(r.x0, int(std::floor(p.x)) - 1), std::min(r.y0, int(std::floor(p.y)) - 1), std::max(r.x1, int(std::ceil(p.x)) + 1),
           std::max(r.y1, int(std::ceil(p.y)) + 1)};
    }
    covers.push_back(r);
  }
  std::vector<Seam> found;
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (item.kind != DrawItem::Kind::Image || !item.sprite || item.quad_count < 2) continue;
    std::vector<int> xs, ys;
    bool upright = true;
    for (uint32_t q = 0; q < item.quad_count; ++q) {
      const DrawVertex* v = &vertices[item.first_vertex + q * 4];
      upright = upright && v[0].position.y == v[1].position.y && v[0].position.x == v[3].position.x;
      for (int k : {0, 2}) {
        Vector2 p = to_pixels(v[k].position);
        xs.push_back(edge(p.x));
        ys.push_back(edge(p.y));
      }
    }
    if (!upright) continue;
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const int left = xs.front(), right = xs.back(), top = ys.front(), bottom = ys.back();
    std::vector<Rect> mask(covers.begin() + long(i) + 1, covers.end());
    if (item.color.a < 1)
      for (size_t below = 0; below < i; ++below) {
        const Rect& r = covers[below];
        const bool backdrop = r.x0 <= left && r.y0 <= top && r.x1 >= right && r.y1 >= bottom;
        if (!backdrop) mask.push_back(r);
      }
    auto visible = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= picture.width || y >= picture.height || x < left || x >= right || y < top || y >= bottom) return false;
      for (const Rect& r : mask)
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return false;
      return true;
    };
    // Across a join at boundary b (between pixels b - 1 and b): the pixels b - 2 .. b + 1 against
    // the box four pixels out on either side, where those two agree.
    auto check = [&](int b, int along_from, int along_to, bool vertical) {
      for (int a = along_from; a < along_to; ++a) {
        auto at = [&](int across) { return vertical ? std::pair{across, a} : std::pair{a, across}; };
        bool all_visible = true;
        for (int across = b - 4; across <= b + 3; ++across) {
          auto [x, y] = at(across);
          all_visible = all_visible && visible(x, y);
        }
        if (!all_visible) continue;
        auto [lx, ly] = at(b - 4);
        auto [rx, ry] = at(b + 3);
        if (Difference(picture, lx, ly, rx, ry) > 2) continue;  // not one colour here
        for (int across = b - 2; across <= b + 1; ++across) {
          auto [x, y] = at(across);
          if (Difference(picture, x, y, lx, ly) > 3) found.push_back({x, y, left, top});
        }
      }
    };
    for (size_t k = 1; k + 1 < xs.size(); ++k) check(xs[k], top + 3, bottom - 3, true);
    for (size_t k = 1; k + 1 < ys.size(); ++k) check(ys[k], left + 3, right - 3, false);
  }
  return found;
}

// What was found, for a failure message: empty when nothing was.
inline std::string Describe(const std::vector<Seam>& found, int width, int height) {
  if (found.empty()) return "";
  std::ostringstream what;
  what << found.size() << " seam pixels at " << width << "x" << height << ", the first at " << found[0].x << "," << found[0].y
       << " in the box at " << found[0].box_x << "," << found[0].box_y;
  return what.str();
}

// The seams of the scene below root as the headless renderer draws it for a window of the size.
inline std::string InHeadlessWindow(SceneObject& root, Vector2 reference, Vector2 window) {
  DrawList list;
  list.Build(root);
  const Letterbox box = Letterbox::Fit(window, reference);
  SoftwareRenderer r = SoftwareRenderer::InWindow(int(window.x), int(window.y), box);
  r.Clear({0, 0, 0, 1});
  r.Draw(list, &SoftwareFonts::Shared());
  return Describe(Find(list, {r.pixels(), r.width(), r.height()}, box), r.width(), r.height());
}

}  // namespace seams
