// The software renderer: draws a frame's draw list into an RGBA pixel buffer with no window and
// no GPU, for the headless driver's screenshots and the screen-picture tests. Quads are split into
// two triangles with affine texture mapping, sampled bilinearly and blended over what is below;
// the common upright ones (plain rectangles, sprites, glyphs) are filled or copied row by row
// instead, to the same pixels. Text glyphs come from the software fonts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/common/letterbox.h"
#include "runtime/core/math.h"
#include "runtime/core/result.h"
#include "runtime/scene/draw_list.h"

class SceneObject;
class SoftwareFonts;

class SoftwareRenderer {
public:
  // An image of width x height pixels showing the whole reference area (the scene's world
  // rectangle centred on the origin).
  SoftwareRenderer(int width, int height, Vector2 reference_size);
  // An image of width x height pixels as a window of that size shows the scene: placed by the
  // letterbox, nothing drawn on its bars (they keep the clear colour).
  static SoftwareRenderer InWindow(int width, int height, const Letterbox& box);

  // Fills the image with a colour. The fill is held back until the pixels are needed, so a
  // frame whose list begins with an opaque full-screen backdrop never pays for it.
  void Clear(Color color);
  // Paints the bars above and below the scene, where the image has them, in the two colours
  // (opaque): the bands of a window taller than the scene.
  void FillBands(Color top, Color bottom);
  // Draws the list's items in order; `fonts` gives the glyphs (boxes are drawn without it).
  // Items hidden below the last opaque quad that covers the whole image are not drawn.
  void Draw(const DrawList& list, SoftwareFonts* fonts);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const;  // RGBA, rows top to bottom
  // The colour at a pixel, channels 0..255.
  std::array<uint8_t, 4> At(int x, int y) const;

private:
  struct WindowPlacement {};
  SoftwareRenderer(int width, int height, const Letterbox& box, WindowPlacement);

  // A texture as the inner loop reads it: premultiplied RGBA texels (packed R, G, B, A bytes),
  // or 8-bit coverage for glyphs.
  struct Texture {
    const uint32_t* rgba = nullptr;
    const uint8_t* coverage = nullptr;
    int width = 0, height = 0;
    // Already resampled to about one texel a pixel: the nearest texel is sampled, unfiltered.
    bool nearest = false;
    // Every texel fully opaque (so is any filtered sample of it).
    bool opaque = false;
  };
  const Texture* TextureOf(const Sprite& sprite);
  void DrawQuad(const DrawVertex* v, const Texture* texture, Color tint);
  void DrawTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const Texture* texture, Color tint);
  // The steps of a triangle's spans (see DrawTriangle): a row of pixels from `out` on, `n` long,
  // painted in the tint, or sampled from the texture starting at texel position (u, v) and
  // stepping (du, dv) a pixel (16 bits of fraction of a texel, minus half a texel).
  struct Paint;
  static void PaintSolidSpan(uint8_t* out, int n, const Paint& paint);
  static void PaintNearestSpan(uint8_t* out, int n, const Texture& texture, const Paint& paint, int64_t u, int64_t v, int64_t du,
                               int64_t dv);
  static void PaintBilinearSpan(uint8_t* out, int n, const Texture& texture, const Paint& paint, int64_t u, int64_t v, int64_t du,
                                int64_t dv);
  static void PaintCoverageSpan(uint8_t* out, int n, const Texture& texture, const Paint& paint, int64_t u, int64_t v, int64_t du,
                                int64_t dv);

  // A world position in pixels of the image.
  Vector2 ToPixels(Vector2 world) const {
    return {(world.x + half_reference_.x) * scale_x_ + offset_.x, (half_reference_.y - world.y) * scale_y_ + offset_.y};
  }
  Vector2 FromPixels(Vector2 pixels) const {
    return {(pixels.x - offset_.x) / scale_x_ - half_reference_.x, half_reference_.y - (pixels.y - offset_.y) / scale_y_};
  }
  uint8_t* PixelAt(int x, int y) { return &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4]; }

  int width_, height_;
  float scale_x_, scale_y_;
  Vector2 offset_;
  Vector2 half_reference_;
  // The pixels the scene may be drawn on, [x0, x1) x [y0, y1): the whole image, or the letterbox.
  Letterbox::PixelRect clip_;
  mutable std::vector<uint8_t> pixels_;  // premultiplied; opaque once cleared with an opaque colour
  // A Clear not yet written into pixels_ (see Clear).
  mutable bool clear_pending_ = false;
  uint32_t clear_pixel_ = 0;
  void FinishClear() const;
  // Whether the item is one upright quad that paints every pixel of the image opaquely.
  bool CoversImageOpaquely(const DrawItem& item, const DrawVertex* v);
  // An upright quad of plain colour: rows filled (opaque) or blended, no triangle set-up.
  void FillRect(int x0, int x1, int y0, int y1, Color tint);
  // Sprites premultiplied once, by sprite address (sprites do not change once loaded).
  struct Premultiplied {
    std::vector<uint32_t> texels;
    Texture texture;
  };
  std::unordered_map<const Sprite*, Premultiplied> sprites_;
  // Sprites (or the part a nine-slice piece shows) are resampled once to the size they are
  // shown at; upright ones are then copied pixel for pixel: by far the most common quads
  // (nodes, buttons, backgrounds, connecting lines).
  struct SizedKey {
    const Sprite* sprite;
    int width, height;
    Vector2 uv0, uv1;  // the part of the sprite (nine-slice pieces show a part)
    bool operator==(const SizedKey&) const = default;
  };
  struct SizedHash {
    size_t operator()(const SizedKey& k) const {
      size_t h = std::hash<const void*>()(k.sprite) ^ (size_t(k.width) * 0x9E3779B1u) ^ (size_t(k.height) << 20);
      for (float f : {k.uv0.x, k.uv0.y, k.uv1.x, k.uv1.y}) h = h * 31 + std::hash<float>()(f);
      return h;
    }
  };
  // A resampled copy and, for each of its rows, the runs of texels that are not fully
  // transparent, each either all opaque (copied) or all translucent (blended): transparent
  // corners are skipped without a look and opaque middles are copied whole.
  struct Run {
    uint32_t begin, length;
    bool opaque;
  };
  struct SizedCopy {
    std::vector<uint32_t> texels;
    std::vector<Run> runs;
    std::vector<uint32_t> row_runs;  // runs of row j: runs[row_runs[j] .. row_runs[j + 1])
  };
  std::unordered_map<SizedKey, SizedCopy, SizedHash> sized_;
  size_t sized_texels_ = 0;
  // Copies with a tint other than white already multiplied in (packed premultiplied tint
  // bytes), so a coloured node is copied and blended like a white one. Kept apart from the
  // untinted copies they are made from, so dropping them never drops those.
  struct TintedKey {
    SizedKey sized;
    uint32_t tint;
    bool operator==(const TintedKey&) const = default;
  };
  struct TintedHash {
    size_t operator()(const TintedKey& k) const { return SizedHash()(k.sized) * 31 + k.tint; }
  };
  std::unordered_map<TintedKey, SizedCopy, TintedHash> tinted_;
  size_t tinted_texels_ = 0;
  // The copy to draw for a sprite part at w x h with a tint (0..255 premultiplied channels,
  // alpha not 0): the untinted copy when the tint is white, else the tinted one.
  const SizedCopy& Shown(const Sprite& sprite, const Texture& texture, int w, int h, Vector2 uv0, Vector2 uv1,
                         const uint8_t tint[4]);
  static void FindRuns(SizedCopy& copy, int w, int h);
  // A turned sprite filtered once onto whole pixels and kept while it is shown at that size,
  // turn and tint: each row's span of pixels, premultiplied, relative to the whole pixel its
  // first corner is moved to (see DrawTurned), so a frame only lays them over the picture.
  struct TurnedKey {
    TintedKey tinted;
    Vector2 eu, ev;  // the quad's sides in pixels
    bool operator==(const TurnedKey&) const = default;
  };
  struct TurnedHash {
    size_t operator()(const TurnedKey& k) const {
      size_t h = TintedHash()(k.tinted);
      for (float f : {k.eu.x, k.eu.y, k.ev.x, k.ev.y}) h = h * 31 + std::hash<float>()(f);
      return h;
    }
  };
  struct TurnedCopy {
    struct Span {
      int y, x;  // the first pixel, relative to the quad's first corner
      uint32_t begin, length;  // in texels
    };
    std::vector<uint32_t> texels;
    std::vector<Span> spans;
  };
  std::unordered_map<TurnedKey, TurnedCopy, TurnedHash> turned_;
  size_t turned_texels_ = 0;
  const TurnedCopy& Turned(const TurnedKey& key, const Texture& sized);
  bool DrawUpright(const DrawVertex* v, const Sprite& sprite, const Texture& texture, Color tint);
  // A turned or stretched whole sprite, drawn from a copy resampled to its shown size.
  bool DrawTurned(const DrawVertex* v, const Sprite& sprite, const Texture& texture, Color tint);
  // The sprite resampled to w x h texels (made once per size and kept).
  const SizedCopy& Sized(const Sprite& sprite, const Texture& texture, int w, int h, Vector2 uv0, Vector2 uv1);
  // A glyph shown upright at its own size is copied coverage for coverage, unfiltered.
  bool DrawUprightGlyph(const DrawVertex* v, const uint8_t* coverage, int width, int height, Color tint);
  // The pixel rectangle [x0, x1) x [y0, y1) an upright quad covers, or false when it is turned,
  // mirrored or not a rectangle.
  bool UprightRect(const DrawVertex* v, int& x0, int& x1, int& y0, int& y1) const;
  // Whether the quad shows an upright rectangle of its texture, uv0 at its first corner and uv1
  // at its third.
  static bool UvRect(const DrawVertex* v, Vector2& uv0, Vector2& uv1);
};

// Draws the scene below root at the reference size and writes it as a PNG: what `shot FILE`
// saves. Texts are laid out with the software fonts (installed on first use).
Result<> WriteScreenshot(SceneObject& root, Vector2 reference_size, const std::string& file);
// The same as a window of width x height pixels shows it (`shot FILE W H`): letterboxed and
// scaled as the window backend does, glyphs rasterised at the size they are shown.
Result<> WriteScreenshot(SceneObject& root, Vector2 reference_size, int width, int height, const std::string& file);
