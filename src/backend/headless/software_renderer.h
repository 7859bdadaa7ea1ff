// The software renderer: draws a frame's draw list into an RGBA pixel buffer with no window and
// no GPU, for the headless driver's screenshots. Quads are split into two triangles with affine
// texture mapping, sampled bilinearly and blended over what is below; text glyphs come from the
// software fonts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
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
  // A texture as the inner loop reads it: premultiplied RGBA texels (packed R, G, B, A bytes),
  // or 8-bit coverage for glyphs.
  struct Texture {
    const uint32_t* rgba = nullptr;
    const uint8_t* coverage = nullptr;
    int width = 0, height = 0;
  };
  const Texture* TextureOf(const Sprite& sprite);
  void DrawQuad(const DrawVertex* v, const Texture* texture, Color tint);
  void DrawTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const Texture* texture, Color tint);

  int width_, height_;
  float scale_x_, scale_y_;
  Vector2 half_reference_;
  std::vector<uint8_t> pixels_;  // premultiplied; opaque once cleared with an opaque colour
  // Sprites premultiplied once, by sprite address (sprites do not change once loaded).
  struct Premultiplied {
    std::vector<uint32_t> texels;
    Texture texture;
  };
  std::unordered_map<const Sprite*, Premultiplied> sprites_;
  // Upright sprites drawn whole are resampled once to the size they are shown at and then
  // copied pixel for pixel: by far the most common quad (nodes, buttons, backgrounds).
  struct SizedKey {
    const Sprite* sprite;
    int width, height;
    bool operator==(const SizedKey&) const = default;
  };
  struct SizedHash {
    size_t operator()(const SizedKey& k) const {
      return std::hash<const void*>()(k.sprite) ^ (size_t(k.width) * 0x9E3779B1u) ^ (size_t(k.height) << 20);
    }
  };
  std::unordered_map<SizedKey, std::vector<uint32_t>, SizedHash> sized_;
  size_t sized_texels_ = 0;
  bool DrawUpright(const DrawVertex* v, const Sprite& sprite, const Texture& texture, Color tint);
};

// Draws the scene below root at the reference size and writes it as a PNG: what `shot FILE`
// saves. Texts are laid out with the software fonts (installed on first use).
bool WriteScreenshot(SceneObject& root, Vector2 reference_size, const std::string& file, std::string* error);
