// The software renderer: draws a frame's draw list into an RGBA pixel buffer with no window and
// no GPU, for the headless driver's screenshots. Quads are split into two triangles with affine
// texture mapping, sampled bilinearly and blended over what is below; text glyphs come from the
// software fonts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/scene/draw_list.h"

class SceneObject;
class SoftwareFonts;

class SoftwareRenderer {
public:
  // An image of width x height pixels showing the whole reference area (the scene's world
  // rectangle centred on the origin).
  SoftwareRenderer(int width, int height, Vector2 reference_size);

  void Clear(Color color);
  // Draws the list's items in order; `fonts` gives the glyphs (boxes are drawn without it).
  void Draw(const DrawList& list, SoftwareFonts* fonts);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // RGBA, rows top to bottom
  // The colour at a pixel, channels 0..255.
  std::array<uint8_t, 4> At(int x, int y) const;

private:
  struct Texture {
    const uint8_t* data = nullptr;
    int width = 0, height = 0;
    int channels = 4;  // 4: RGBA, 1: coverage
  };
  void DrawQuad(const DrawVertex* v, const Texture* texture, Color tint);
  void DrawTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const Texture* texture, Color tint);

  int width_, height_;
  float scale_x_, scale_y_;
  Vector2 half_reference_;
  std::vector<uint8_t> pixels_;
};

// Draws the scene below root at the reference size and writes it as a PNG: what `shot FILE`
// saves. Texts are laid out with the software fonts (installed on first use).
bool WriteScreenshot(SceneObject& root, Vector2 reference_size, const std::string& file, std::string* error);
