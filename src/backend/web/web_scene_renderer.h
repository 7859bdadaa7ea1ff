// Draws a frame's draw list on the page's canvas: every quad of the list becomes one row of
// floats (its kind, its sprite or character, its colour and three corners in canvas pixels), and
// the page draws the rows with the canvas' own 2D drawing in one call. Sprites are made known to
// the page once, by resource path (the browser has decoded their PNG files); characters are drawn
// with the page's font at the size they are shown, so text stays sharp at any scale.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "backend/common/letterbox.h"
#include "runtime/scene/draw_list.h"

class WebFonts;

class WebSceneRenderer {
public:
  // Floats per quad: kind, sprite id or character, r, g, b, a, the top-left, top-right and
  // bottom-left corners (x, y), then for a sprite the texture coordinates at its top-left and
  // bottom-right corners, for a character its font size and its baseline below the top, in
  // canvas pixels.
  static constexpr int kStride = 16;
  enum Kind { kRect = 0, kSprite = 1, kGlyph = 2 };

  explicit WebSceneRenderer(WebFonts& fonts) : fonts_(fonts) {}

  // Turns the list into rows as the letterbox places the scene; Draw hands them to the page.
  void Build(const DrawList& list, const Letterbox& box);
  void Draw(const Letterbox& box) const;

  const std::vector<float>& rows() const { return rows_; }
  int quadCount() const { return int(rows_.size() / kStride); }

private:
  int SpriteId(const Sprite& sprite);

  WebFonts& fonts_;
  std::vector<float> rows_;
  std::unordered_map<const Sprite*, int> sprite_ids_;
};
