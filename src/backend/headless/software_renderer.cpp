#include "backend/headless/software_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "backend/desktop/png.h"
#include "backend/headless/software_fonts.h"
#include "runtime/core/session.h"
#include "runtime/core/saturating_cast.h"
#include "runtime/resources/sprite.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace {
uint8_t ToByte(float v) { return v > 0 ? uint8_t(std::min(v, 1.0f) * 255.0f + 0.5f) : 0; }  // NaN: 0

// A pixel coordinate from a float one. Far beyond the screen is as good as the edge of this
// range, which leaves room for differences and sums of two coordinates.
constexpr int kPixelLimit = 1 << 28;
int ToPixel(float v) { return SaturatingCast<int>(v, -kPixelLimit, kPixelLimit); }

// Texture positions and steps, 16 bits of fraction: bounded so that stepping across a whole
// row cannot overflow.
int64_t ToTexelStep(float v) { return SaturatingCast<int64_t>(v, -(int64_t(1) << 40), int64_t(1) << 40); }
int64_t ToTexelPosition(float v) { return SaturatingCast<int64_t>(v, -(int64_t(1) << 52), int64_t(1) << 52); }

// Pixels are four bytes R, G, B, A in memory; the inner loops handle them as one 32-bit word
// (read and written through memcpy, which compiles to a plain load and store).
uint32_t Load(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  uint8_t bytes[4] = {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
  uint32_t v;
  std::memcpy(&v, bytes, 4);
  return v;
}
// Byte lanes of a packed pixel: 0 and 2 (R and B in memory order) and 1 and 3 (G and A),
// each in the low byte of a 16-bit lane so two channels are worked on at once.
constexpr uint32_t kLanes = 0x00FF00FF;
uint32_t Even(uint32_t p) { return p & kLanes; }
uint32_t Odd(uint32_t p) { return (p >> 8) & kLanes; }
uint32_t Alpha(uint32_t p) { return Odd(p) >> 16; }
// x * f / 255, rounded, in both lanes (f 0..255).
uint32_t MulDiv255(uint32_t lanes, uint32_t f) {
  uint32_t t = lanes * f + 0x00800080;
  return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}
// Linear mix of two lane pairs, weight w of 0..256 on b.
uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) { return ((a * (256 - w) + b * w) >> 8) & kLanes; }

// Source over destination, both premultiplied: the destination keeps (1 - source alpha).
uint32_t Over(uint32_t src_even, uint32_t src_odd, uint32_t dst) {
  uint32_t keep = 255 - (src_odd >> 16);
  return (src_even + MulDiv255(Even(dst), keep)) | ((src_odd + MulDiv255(Odd(dst), keep)) << 8);
}

// A premultiplied texel's lanes times a premultiplied tint, each channel rounded: r and b in
// the even lanes, g and a in the odd ones.
struct Tint {
  uint32_t r, g, b, a;
  void Apply(uint32_t& se, uint32_t& so) const {
    se = (((se & 0xFF) * r + 127) / 255) | ((((se >> 16) * b + 127) / 255) << 16);
    so = (((so & 0xFF) * g + 127) / 255) | ((((so >> 16) * a + 127) / 255) << 16);
  }
};

// Bilinear sample of a coverage bitmap at texel coordinates in 24.8 fixed point (texel
// centres at .5), edges clamped.
uint32_t SampleCoverage(const uint8_t* data, int w, int h, int fx, int fy) {
  int ix = fx >> 8, iy = fy >> 8;
  uint32_t wx = uint32_t(fx & 255), wy = uint32_t(fy & 255);
  int x0 = std::clamp(ix, 0, w - 1), x1 = std::clamp(ix + 1, 0, w - 1);
  int y0 = std::clamp(iy, 0, h - 1), y1 = std::clamp(iy + 1, 0, h - 1);
  const uint8_t* r0 = data + size_t(y0) * size_t(w);
  const uint8_t* r1 = data + size_t(y1) * size_t(w);
  uint32_t top = r0[x0] * (256 - wx) + r0[x1] * wx;
  uint32_t bottom = r1[x0] * (256 - wx) + r1[x1] * wx;
  return (top * (256 - wy) + bottom * wy) >> 16;
}
}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height, Vector2 reference)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      scale_x_(reference.x > 0 ? float(width_) / reference.x : 1),
      scale_y_(reference.y > 0 ? float(height_) / reference.y : 1),
      half_reference_{reference.x / 2, reference.y / 2},
      clip_{0, 0, width_, height_},
      pixels_(size_t(width_) * size_t(height_) * 4, 0) {}

SoftwareRenderer SoftwareRenderer::InWindow(int width, int height, const Letterbox& box) {
  return SoftwareRenderer(width, height, box, WindowPlacement{});
}

SoftwareRenderer::SoftwareRenderer(int width, int height, const Letterbox& box, WindowPlacement)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      scale_x_(box.scale),
      scale_y_(box.scale),
      offset_(box.offset),
      half_reference_{box.reference.x / 2, box.reference.y / 2},
      pixels_(size_t(width_) * size_t(height_) * 4, 0) {
  const Letterbox::PixelRect scene = box.ScenePixels();
  clip_ = {std::clamp(scene.x0, 0, width_), std::clamp(scene.y0, 0, height_), std::clamp(scene.x1, 0, width_),
           std::clamp(scene.y1, 0, height_)};
}

void SoftwareRenderer::Clear(Color c) {
  clear_pixel_ = Pack(ToByte(c.r * c.a), ToByte(c.g * c.a), ToByte(c.b * c.a), ToByte(c.a));
  clear_pending_ = true;
}

void SoftwareRenderer::FinishClear() const {
  if (!clear_pending_) return;
  clear_pending_ = false;
  // One row by hand, the others copied from it.
  const size_t row = size_t(width_) * 4;
  for (size_t i = 0; i < row; i += 4) Store(&pixels_[i], clear_pixel_);
  for (size_t y = 1; y < size_t(height_); ++y) std::memcpy(&pixels_[y * row], pixels_.data(), row);
}

void SoftwareRenderer::FillBands(Color top, Color bottom) {
  FinishClear();
  auto fill = [this](int y0, int y1, Color c) {
    const uint32_t pixel = Pack(ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < width_; ++x) Store(PixelAt(x, y), pixel);
  };
  fill(0, clip_.y0, top);
  fill(clip_.y1, height_, bottom);
}

const std::vector<uint8_t>& SoftwareRenderer::pixels() const {
  FinishClear();
  return pixels_;
}

std::array<uint8_t, 4> SoftwareRenderer::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  FinishClear();
  const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

const SoftwareRenderer::Texture* SoftwareRenderer::TextureOf(const Sprite& s) {
  if (auto it = sprites_.find(&s); it != sprites_.end()) return it->second.texture.rgba ? &it->second.texture : nullptr;
  Premultiplied& p = sprites_[&s];
  size_t n = size_t(std::max(s.width, 0)) * size_t(std::max(s.height, 0));
  const std::vector<uint8_t>& rgba = s.Pixels();
  if (n == 0 || rgba.size() < n * 4) return nullptr;  // a broken sprite draws as its colour
  p.texels.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* t = &rgba[i * 4];
    uint32_t a = t[3];
    auto mul = [&](uint32_t c) { return (c * a + 127) / 255; };
    p.texels[i] = Pack(mul(t[0]), mul(t[1]), mul(t[2]), a);
  }
  bool opaque = true;
  for (size_t i = 0; i < n; ++i) opaque = opaque && rgba[i * 4 + 3] == 255;
  p.texture = {p.texels.data(), nullptr, s.width, s.height, false, opaque};
  return &p.texture;
}

bool SoftwareRenderer::CoversImageOpaquely(const DrawItem& item, const DrawVertex* v) {
  if (item.kind != DrawItem::Kind::Image || item.quad_count != 1 || ToByte(item.color.a) != 255) return false;
  int x0, x1, y0, y1;
  if (!UprightRect(v, x0, x1, y0, y1) || x0 > clip_.x0 || y0 > clip_.y0 || x1 < clip_.x1 || y1 < clip_.y1) return false;
  const Texture* texture = item.sprite ? TextureOf(*item.sprite) : nullptr;
  if (!texture) return true;  // plain colour (a broken sprite draws as its colour too)
  Vector2 uv0, uv1;
  return texture->opaque && UvRect(v, uv0, uv1);  // then drawn upright, every texel opaque
}

void SoftwareRenderer::Draw(const DrawList& list, SoftwareFonts* fonts) {
  const auto& vertices = list.vertices();
  const auto& codepoints = list.codepoints();
  const auto& items = list.items();
  // Whatever lies below an opaque quad over the whole scene cannot show: drawing starts with it
  // (and the clear is not needed either, unless bars beside the scene keep it).
  const bool whole_image = clip_.x0 == 0 && clip_.y0 == 0 && clip_.x1 == width_ && clip_.y1 == height_;
  size_t first = 0;
  for (size_t i = items.size(); i-- > 0;)
    if (items[i].quad_count > 0 && CoversImageOpaquely(items[i], &vertices[items[i].first_vertex])) {
      first = i;
      if (whole_image) clear_pending_ = false;
      break;
    }
  FinishClear();
  int x0, x1, y0, y1;
  for (size_t i = first; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    const Texture* sprite = item.kind == DrawItem::Kind::Image && item.sprite ? TextureOf(*item.sprite) : nullptr;
    for (uint32_t q = 0; q < item.quad_count; ++q) {
      const DrawVertex* v = &vertices[item.first_vertex + q * 4];
      if (item.kind == DrawItem::Kind::Image) {
        if (sprite && (DrawUpright(v, *item.sprite, *sprite, item.color) || DrawTurned(v, *item.sprite, *sprite, item.color)))
          continue;
        if (!sprite && UprightRect(v, x0, x1, y0, y1)) FillRect(x0, x1, y0, y1, item.color);
        else DrawQuad(v, sprite, item.color);
        continue;
      }
      char32_t cp = codepoints[item.first_codepoint + q];
      if (cp == U'\n' || cp == U' ') continue;
      if (!fonts || fonts->empty()) {
        // No font: the character's box.
        if (UprightRect(v, x0, x1, y0, y1)) FillRect(x0, x1, y0, y1, item.color);
        else DrawQuad(v, nullptr, item.color);
        continue;
      }
      // Glyphs are rasterised at the size they are shown, as the window does.
      const int pixel_size = scale_y_ == 1 ? item.text->fontSize() : std::max(1, ToPixel(std::round(float(item.text->fontSize()) * scale_y_)));
      const SoftwareFonts::RasterGlyph& g = fonts->Rasterise(cp, pixel_size);
      if (g.width == 0 || g.height == 0) continue;
      if (DrawUprightGlyph(v, g.coverage.data(), g.width, g.height, item.color)) continue;
      Texture t{nullptr, g.coverage.data(), g.width, g.height};
      DrawQuad(v, &t, item.color);
    }
  }
}

bool SoftwareRenderer::UvRect(const DrawVertex* v, Vector2& uv0, Vector2& uv1) {
  uv0 = v[0].uv;
  uv1 = v[2].uv;
  return v[1].uv == Vector2{uv1.x, uv0.y} && v[3].uv == Vector2{uv0.x, uv1.y} && uv0.x < uv1.x && uv0.y < uv1.y;
}

const SoftwareRenderer::SizedCopy& SoftwareRenderer::Sized(const Sprite& sprite, const Texture& texture, int w, int h, Vector2 uv0,
                                                     Vector2 uv1) {
  const SizedKey key{&sprite, w, h, uv0, uv1};
  auto [it, fresh] = sized_.try_emplace(key);
  if (fresh) {
    // Resized sprites are kept for the sizes in use; an animation that passes through many
    // sizes would otherwise grow this without end.
    if (sized_texels_ > size_t(4) << 20) {  // 16 MB of texels
      sized_.clear();
      sized_texels_ = 0;
      it = sized_.try_emplace(key).first;
    }
    SizedCopy& copy = it->second;
    std::vector<uint32_t>& t = copy.texels;
    t.resize(size_t(w) * size_t(h));
    sized_texels_ += t.size();
    const int tw = texture.width, th = texture.height;
    for (int j = 0; j < h; ++j) {
      // Texel position of the pixel centre, minus half a texel, 8 bits of fraction.
      const float sv = uv0.y + (float(j) + 0.5f) / float(h) * (uv1.y - uv0.y);
      const int fy = ToPixel(std::floor((sv * float(th) - 0.5f) * 256));
      const int iy = fy >> 8;
      const uint32_t wy = uint32_t(fy & 255);
      const uint32_t* r0 = texture.rgba + size_t(std::clamp(iy, 0, th - 1)) * size_t(tw);
      const uint32_t* r1 = texture.rgba + size_t(std::clamp(iy + 1, 0, th - 1)) * size_t(tw);
      for (int i = 0; i < w; ++i) {
        const float su = uv0.x + (float(i) + 0.5f) / float(w) * (uv1.x - uv0.x);
        const int fx = ToPixel(std::floor((su * float(tw) - 0.5f) * 256));
        const int ix = fx >> 8;
        const uint32_t wx = uint32_t(fx & 255);
        const size_t x0 = size_t(std::clamp(ix, 0, tw - 1)), x1 = size_t(std::clamp(ix + 1, 0, tw - 1));
        const uint32_t a = r0[x0], b = r0[x1], c = r1[x0], d = r1[x1];
        const uint32_t e = Lerp(Lerp(Even(a), Even(b), wx), Lerp(Even(c), Even(d), wx), wy);
        const uint32_t o = Lerp(Lerp(Odd(a), Odd(b), wx), Lerp(Odd(c), Odd(d), wx), wy);
        t[size_t(j) * size_t(w) + size_t(i)] = e | (o << 8);
      }
    }
    FindRuns(copy, w, h);
  }
  return it->second;
}

void SoftwareRenderer::FindRuns(SizedCopy& copy, int w, int h) {
  copy.runs.clear();
  copy.row_runs.clear();
  copy.row_runs.reserve(size_t(h) + 1);
  for (int j = 0; j < h; ++j) {
    copy.row_runs.push_back(uint32_t(copy.runs.size()));
    const uint32_t* row = &copy.texels[size_t(j) * size_t(w)];
    for (int i = 0; i < w;) {
      const uint32_t alpha = Alpha(row[i]);
      int end = i + 1;
      if (alpha == 0) {
        while (end < w && (Alpha(row[end])) == 0) ++end;
      } else {
        const bool opaque = alpha == 255;
        while (end < w && (Alpha(row[end])) != 0 && ((Alpha(row[end])) == 255) == opaque) ++end;
        copy.runs.push_back({uint32_t(i), uint32_t(end - i), opaque});
      }
      i = end;
    }
  }
  copy.row_runs.push_back(uint32_t(copy.runs.size()));
}

const SoftwareRenderer::SizedCopy& SoftwareRenderer::Shown(const Sprite& sprite, const Texture& texture, int w, int h,
                                                           Vector2 uv0, Vector2 uv1, const uint8_t tint[4]) {
  if ((tint[0] & tint[1] & tint[2] & tint[3]) == 255) return Sized(sprite, texture, w, h, uv0, uv1);
  const TintedKey key{{&sprite, w, h, uv0, uv1}, Pack(tint[0], tint[1], tint[2], tint[3])};
  if (auto found = tinted_.find(key); found != tinted_.end()) return found->second;
  // A fade passes through many tints: the tinted copies are bounded like the untinted ones.
  if (tinted_texels_ > size_t(4) << 20) {
    tinted_.clear();
    tinted_texels_ = 0;
  }
  const SizedCopy& base = Sized(sprite, texture, w, h, uv0, uv1);
  SizedCopy& copy = tinted_[key];
  const Tint t{tint[0], tint[1], tint[2], tint[3]};
  copy.texels.resize(base.texels.size());
  for (size_t k = 0; k < base.texels.size(); ++k) {
    uint32_t se = Even(base.texels[k]), so = Odd(base.texels[k]);
    t.Apply(se, so);
    copy.texels[k] = se | (so << 8);
  }
  tinted_texels_ += copy.texels.size();
  FindRuns(copy, w, h);
  return copy;
}

bool SoftwareRenderer::DrawTurned(const DrawVertex* v, const Sprite& sprite, const Texture& texture, Color tint) {
  Vector2 uv0, uv1;
  if (!UvRect(v, uv0, uv1)) return false;
  const Vector2 p0 = ToPixels(v[0].position), p1 = ToPixels(v[1].position), p3 = ToPixels(v[3].position);
  const float side_u = std::hypot(p1.x - p0.x, p1.y - p0.y), side_v = std::hypot(p3.x - p0.x, p3.y - p0.y);
  // A copy is made of quads up to 4096 x 4096 pixels; larger ones (or sides not a number) are
  // drawn from the sprite itself.
  constexpr float kLongest = 4096.0f * 4096.0f;
  if (!(side_u <= kLongest && side_v <= kLongest)) return false;
  const int w = std::max(1, int(std::lround(side_u))), h = std::max(1, int(std::lround(side_v)));
  if (int64_t(w) * h > int64_t(4096) * 4096) return false;
  const uint8_t t[4] = {ToByte(tint.r * tint.a), ToByte(tint.g * tint.a), ToByte(tint.b * tint.a), ToByte(tint.a)};
  if (t[3] == 0) return true;
  // The tint is in the copy's texels already.
  const std::vector<uint32_t>& texels = Shown(sprite, texture, w, h, uv0, uv1, t).texels;
  // Filtered, not the nearest texel: on a turned quad a texel row crosses the pixel rows at a
  // slant, and the nearest texel would draw a straight edge as steps a whole pixel high. So that
  // the filter does not blur what the copy already holds, the quad is moved to start on a pixel
  // corner and given the copy's whole-pixel sides (less than half a pixel either way): turned by
  // a hair, each texel lands on a pixel, as an upright copy does.
  Texture sized{texels.data(), nullptr, w, h, false};
  const Vector2 q0{std::round(p0.x), std::round(p0.y)};
  const float ku = side_u > 0 ? float(w) / side_u : 0, kv = side_v > 0 ? float(h) / side_v : 0;
  const Vector2 eu{(p1.x - p0.x) * ku, (p1.y - p0.y) * ku}, ev{(p3.x - p0.x) * kv, (p3.y - p0.y) * kv};
  // The copy holds only the part shown, so the quad maps onto all of it; filtered once for
  // this place within whole pixels and kept, it is laid over the picture span by span.
  const TurnedKey key{{{&sprite, w, h, uv0, uv1}, uint32_t(t[0]) | uint32_t(t[1]) << 8 | uint32_t(t[2]) << 16 | uint32_t(t[3]) << 24}, eu, ev};
  const TurnedCopy& copy = Turned(key, sized);
  const int x0 = ToPixel(q0.x), y0 = ToPixel(q0.y);
  for (const TurnedCopy::Span& span : copy.spans) {
    const int y = y0 + span.y;
    if (y < clip_.y0 || y >= clip_.y1) continue;
    const int begin = std::max(x0 + span.x, clip_.x0), end = std::min(x0 + span.x + int(span.length), clip_.x1);
    if (begin >= end) continue;
    const uint32_t* src = &copy.texels[span.begin + size_t(begin - x0 - span.x)];
    uint8_t* out = PixelAt(begin, y);
    for (int k = 0; k < end - begin; ++k, out += 4) {
      const uint32_t texel = src[k];
      const uint32_t alpha = texel >> 24;
      if (alpha == 255) Store(out, texel);
      else if (alpha != 0) Store(out, Over(Even(texel), Odd(texel), Load(out)));
    }
  }
  return true;
}

bool SoftwareRenderer::UprightRect(const DrawVertex* v, int& x0, int& x1, int& y0, int& y1) const {
  const Vector2 p0 = ToPixels(v[0].position), p1 = ToPixels(v[1].position), p2 = ToPixels(v[2].position), p3 = ToPixels(v[3].position);
  const bool upright = p0.y == p1.y && p2.y == p3.y && p0.x == p3.x && p1.x == p2.x && p0.x < p1.x && p0.y < p3.y;
  if (!upright) return false;
  // The pixels whose centres the rectangle covers, by the same rule as the triangles.
  x0 = ToPixel(std::ceil(p0.x - 0.5f));
  x1 = ToPixel(std::ceil(p1.x - 0.5f));
  y0 = ToPixel(std::ceil(p0.y - 0.5f));
  y1 = ToPixel(std::ceil(p3.y - 0.5f));
  return true;
}

bool SoftwareRenderer::DrawUprightGlyph(const DrawVertex* v, const uint8_t* coverage, int gw, int gh, Color tint) {
  int xb, xe, yb, ye;
  Vector2 uv0, uv1;
  if (!UprightRect(v, xb, xe, yb, ye) || xe - xb != gw || ye - yb != gh) return false;
  if (!UvRect(v, uv0, uv1) || uv0 != Vector2{0, 0} || uv1 != Vector2{1, 1}) return false;
  const uint32_t ta = ToByte(tint.a);
  if (ta == 0) return true;
  const uint32_t se_full = ToByte(tint.r * tint.a) | (uint32_t(ToByte(tint.b * tint.a)) << 16);
  const uint32_t so_full = ToByte(tint.g * tint.a) | (ta << 16);
  const int x_from = std::max(xb, clip_.x0), x_to = std::min(xe, clip_.x1);
  const int y_from = std::max(yb, clip_.y0), y_to = std::min(ye, clip_.y1);
  for (int y = y_from; y < y_to; ++y) {
    const uint8_t* src = coverage + size_t(y - yb) * size_t(gw) + size_t(x_from - xb);
    uint8_t* out = PixelAt(x_from, y);
    for (int x = x_from; x < x_to; ++x, ++src, out += 4) {
      const uint32_t cov = *src;
      if (cov == 0) continue;
      if (cov == 255 && ta == 255) Store(out, se_full | (so_full << 8));
      else Store(out, Over(MulDiv255(se_full, cov), MulDiv255(so_full, cov), Load(out)));
    }
  }
  return true;
}

bool SoftwareRenderer::DrawUpright(const DrawVertex* v, const Sprite& sprite, const Texture& texture, Color tint) {
  int xb, xe, yb, ye;
  Vector2 uv0, uv1;
  if (!UprightRect(v, xb, xe, yb, ye) || !UvRect(v, uv0, uv1)) return false;
  const int w = xe - xb, h = ye - yb;
  if (w <= 0 || h <= 0) return true;
  if (int64_t(w) * h > int64_t(4096) * 4096) return false;  // absurdly large: no copy of that size

  const uint8_t tint_bytes[4] = {ToByte(tint.r * tint.a), ToByte(tint.g * tint.a), ToByte(tint.b * tint.a), ToByte(tint.a)};
  if (tint_bytes[3] == 0) return true;
  // The tint is in the copy's texels already: opaque runs are copied, the others blended.
  const SizedCopy& copy = Shown(sprite, texture, w, h, uv0, uv1, tint_bytes);
  // The part of the copy on screen, in the copy's columns.
  const int i_from = std::max(xb, clip_.x0) - xb, i_to = std::min(xe, clip_.x1) - xb;
  const int y_from = std::max(yb, clip_.y0), y_to = std::min(ye, clip_.y1);
  for (int y = y_from; y < y_to; ++y) {
    const size_t j = size_t(y - yb);
    const uint32_t* row = &copy.texels[j * size_t(w)];
    for (uint32_t r = copy.row_runs[j]; r < copy.row_runs[j + 1]; ++r) {
      const Run& run = copy.runs[r];
      const int b = std::max(int(run.begin), i_from), e = std::min(int(run.begin + run.length), i_to);
      if (b >= e) continue;
      const uint32_t* src = row + b;
      uint8_t* out = PixelAt(xb + b, y);
      const size_t n = size_t(e - b);
      if (run.opaque) {
        std::memcpy(out, src, n * 4);
        continue;
      }
      for (size_t k = 0; k < n; ++k, out += 4) Store(out, Over(Even(src[k]), Odd(src[k]), Load(out)));
    }
  }
  return true;
}

void SoftwareRenderer::FillRect(int x0, int x1, int y0, int y1, Color tint) {
  const uint32_t ta = ToByte(tint.a);
  if (ta == 0) return;
  const uint32_t tr = ToByte(tint.r * tint.a), tg = ToByte(tint.g * tint.a), tb = ToByte(tint.b * tint.a);
  x0 = std::max(x0, clip_.x0), x1 = std::min(x1, clip_.x1);
  y0 = std::max(y0, clip_.y0), y1 = std::min(y1, clip_.y1);
  if (x0 >= x1 || y0 >= y1) return;
  const size_t n = size_t(x1 - x0);
  auto row = [&](int y) { return PixelAt(x0, y); };
  if (ta == 255) {
    // One row by hand, the others copied from it.
    const uint32_t solid = Pack(tr, tg, tb, ta);
    uint8_t* first = row(y0);
    for (size_t k = 0; k < n; ++k) Store(first + k * 4, solid);
    for (int y = y0 + 1; y < y1; ++y) std::memcpy(row(y), first, n * 4);
    return;
  }
  const uint32_t se = tr | (tb << 16), so = tg | (ta << 16);
  for (int y = y0; y < y1; ++y) {
    uint8_t* out = row(y);
    for (size_t k = 0; k < n; ++k, out += 4) Store(out, Over(se, so, Load(out)));
  }
}

void SoftwareRenderer::DrawQuad(const DrawVertex* v, const Texture* texture, Color tint) {
  // Both triangles share the diagonal 0-2; the span rule below gives each pixel centre on it to
  // exactly one of them, so a translucent quad shows no seam.
  DrawTriangle(v[0], v[1], v[2], texture, tint);
  DrawTriangle(v[0], v[2], v[3], texture, tint);
}

// The tint of a quad, premultiplied, in 0..255 channels, and as lanes.
struct SoftwareRenderer::Paint {
  uint32_t r, g, b, a;
  uint32_t even, odd;  // r and b; g and a
  bool white;          // nothing to multiply a texel by
  static Paint Of(Color tint) {
    Paint p{ToByte(tint.r * tint.a), ToByte(tint.g * tint.a), ToByte(tint.b * tint.a), ToByte(tint.a), 0, 0, false};
    p.even = p.r | (p.b << 16);
    p.odd = p.g | (p.a << 16);
    p.white = (p.r & p.g & p.b & p.a) == 255;
    return p;
  }
  // A sampled texel (even lanes r and b, odd lanes g and a) tinted and put over the pixel.
  void PutTexel(uint8_t* out, uint32_t se, uint32_t so) const {
    if (!white) Tint{r, g, b, a}.Apply(se, so);
    const uint32_t alpha = so >> 16;
    if (alpha == 255) Store(out, se | (so << 8));
    else if (alpha != 0) Store(out, Over(se, so, Load(out)));
  }
};

namespace {
// One triangle set up for filling: its corners in pixels, its edges, the rows it covers, and its
// texture position as an affine function of the pixel position, in texels with 16 bits of
// fraction.
struct TriangleSpans {
  struct Corner {
    float x, y, u, v;
  };
  // Edges with their ends in a fixed order (top first, then left), so an edge shared by two
  // triangles yields bit-identical crossings in both.
  struct Edge {
    float xa, ya, xb, yb, slope;  // slope: x per row
  };
  Corner p[3];
  Edge edges[3];
  int edge_count = 0;
  int y_begin = 0, y_end = 0;
  float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0, u_origin = 0, v_origin = 0;

  // False when the triangle covers no area (degenerate, or not a number).
  bool SetUp(const Corner (&corners)[3], int texture_width, int texture_height, int clip_y0, int clip_y1) {
    for (int i = 0; i < 3; ++i) p[i] = corners[i];
    const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
    const float e2x = p[2].x - p[0].x, e2y = p[2].y - p[0].y;
    const float det = e1x * e2y - e2x * e1y;
    if (!(std::fabs(det) > 1e-9f)) return false;
    const float tw = float(texture_width) * 65536, th = float(texture_height) * 65536;
    dudx = ((p[1].u - p[0].u) * e2y - (p[2].u - p[0].u) * e1y) / det * tw;
    dudy = ((p[2].u - p[0].u) * e1x - (p[1].u - p[0].u) * e2x) / det * tw;
    dvdx = ((p[1].v - p[0].v) * e2y - (p[2].v - p[0].v) * e1y) / det * th;
    dvdy = ((p[2].v - p[0].v) * e1x - (p[1].v - p[0].v) * e2x) / det * th;
    u_origin = p[0].u * tw;
    v_origin = p[0].v * th;
    for (int i = 0; i < 3; ++i) {
      Corner a = p[i], b = p[(i + 1) % 3];
      if (a.y == b.y) continue;
      if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
      edges[edge_count++] = {a.x, a.y, b.x, b.y, (b.x - a.x) / (b.y - a.y)};
    }
    const float min_y = std::min({p[0].y, p[1].y, p[2].y}), max_y = std::max({p[0].y, p[1].y, p[2].y});
    y_begin = std::max(clip_y0, ToPixel(std::ceil(min_y - 0.5f)));
    y_end = std::min(clip_y1, ToPixel(std::ceil(max_y - 0.5f)));
    return true;
  }

  // The pixels [x_begin, x_end) of row y whose centres the triangle covers: rows cover
  // [top, bottom), columns [left, right), so a centre on an edge shared with the next triangle
  // belongs to exactly one of them.
  bool Span(int y, int clip_x0, int clip_x1, int& x_begin, int& x_end) const {
    const float yc = float(y) + 0.5f;
    float xl = INFINITY, xr = -INFINITY;
    for (int i = 0; i < edge_count; ++i) {
      const Edge& e = edges[i];
      if (yc < e.ya || yc >= e.yb) continue;
      float x = e.xa + (yc - e.ya) * e.slope;
      xl = std::min(xl, x);
      xr = std::max(xr, x);
    }
    if (!(xl < xr)) return false;
    x_begin = std::max(clip_x0, ToPixel(std::ceil(xl - 0.5f)));
    x_end = std::min(clip_x1, ToPixel(std::ceil(xr - 0.5f)));
    return x_begin < x_end;
  }

  // The texel position of the centre of pixel (x, y), minus half a texel so that the integer
  // part is the left / upper texel of the bilinear footprint. (Two compares and a conversion,
  // not llround: this runs for every row of every glyph and line.)
  void TexelAt(int x, int y, int64_t& u, int64_t& v) const {
    const float dx = float(x) + 0.5f - p[0].x, dy = float(y) + 0.5f - p[0].y;
    u = ToTexelPosition(u_origin + dudx * dx + dudy * dy) - 32768;
    v = ToTexelPosition(v_origin + dvdx * dx + dvdy * dy) - 32768;
  }
};
}  // namespace

void SoftwareRenderer::PaintSolidSpan(uint8_t* out, int n, const Paint& paint) {
  if (paint.a == 255) {
    const uint32_t solid = Pack(paint.r, paint.g, paint.b, paint.a);
    for (int k = 0; k < n; ++k, out += 4) Store(out, solid);
  } else {
    for (int k = 0; k < n; ++k, out += 4) Store(out, Over(paint.even, paint.odd, Load(out)));
  }
}

void SoftwareRenderer::PaintNearestSpan(uint8_t* out, int n, const Texture& t, const Paint& paint, int64_t u, int64_t v, int64_t du,
                                        int64_t dv) {
  for (int k = 0; k < n; ++k, out += 4, u += du, v += dv) {
    // Back up the half texel taken off the position, then the texel the centre falls in.
    const size_t tx = size_t(std::clamp<int64_t>((u + 32768) >> 16, 0, t.width - 1));
    const size_t ty = size_t(std::clamp<int64_t>((v + 32768) >> 16, 0, t.height - 1));
    const uint32_t texel = t.rgba[ty * size_t(t.width) + tx];
    if (texel != 0) paint.PutTexel(out, Even(texel), Odd(texel));
  }
}

void SoftwareRenderer::PaintBilinearSpan(uint8_t* out, int n, const Texture& t, const Paint& paint, int64_t u, int64_t v, int64_t du,
                                         int64_t dv) {
  const int w = t.width, h = t.height;
  const uint32_t* row0 = nullptr;
  const uint32_t* row1 = nullptr;
  uint32_t wy = 0;
  // The two texel rows under a texel position; an upright quad keeps them for the span.
  auto rows = [&](int64_t at) {
    const int64_t iy = at >> 16;
    wy = uint32_t((at >> 8) & 255);
    row0 = t.rgba + size_t(std::clamp<int64_t>(iy, 0, h - 1)) * size_t(w);
    row1 = t.rgba + size_t(std::clamp<int64_t>(iy + 1, 0, h - 1)) * size_t(w);
  };
  rows(v);
  for (int k = 0; k < n; ++k, out += 4, u += du, v += dv) {
    if (dv != 0) rows(v);
    const int64_t ix = u >> 16;
    const uint32_t wx = uint32_t((u >> 8) & 255);
    const size_t x0 = size_t(std::clamp<int64_t>(ix, 0, w - 1)), x1 = size_t(std::clamp<int64_t>(ix + 1, 0, w - 1));
    const uint32_t a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
    if ((a | b | c | d) == 0) continue;  // fully transparent here
    uint32_t se, so;
    if (a == b && a == c && a == d) {  // a flat area of the sprite: nothing to filter
      se = Even(a);
      so = Odd(a);
    } else {
      se = Lerp(Lerp(Even(a), Even(b), wx), Lerp(Even(c), Even(d), wx), wy);
      so = Lerp(Lerp(Odd(a), Odd(b), wx), Lerp(Odd(c), Odd(d), wx), wy);
    }
    paint.PutTexel(out, se, so);
  }
}

void SoftwareRenderer::PaintCoverageSpan(uint8_t* out, int n, const Texture& t, const Paint& paint, int64_t u, int64_t v, int64_t du,
                                         int64_t dv) {
  for (int k = 0; k < n; ++k, out += 4, u += du, v += dv) {
    // 8 bits of fraction are enough for the filter weights (arithmetic shift: floor).
    const int fx = int(std::clamp<int64_t>(u >> 8, -(int64_t(1) << 30), int64_t(1) << 30));
    const int fy = int(std::clamp<int64_t>(v >> 8, -(int64_t(1) << 30), int64_t(1) << 30));
    const uint32_t cov = SampleCoverage(t.coverage, t.width, t.height, fx, fy);
    if (cov == 0) continue;
    Store(out, Over(MulDiv255(paint.even, cov), MulDiv255(paint.odd, cov), Load(out)));
  }
}

void SoftwareRenderer::DrawTriangle(const DrawVertex& va, const DrawVertex& vb, const DrawVertex& vc,
                                    const Texture* texture, Color tint) {
  const Paint paint = Paint::Of(tint);
  if (paint.a == 0) return;
  auto corner = [&](const DrawVertex& d) {
    const Vector2 at = ToPixels(d.position);
    return TriangleSpans::Corner{at.x, at.y, d.uv.x, d.uv.y};
  };
  TriangleSpans tri;
  if (!tri.SetUp({corner(va), corner(vb), corner(vc)}, texture ? texture->width : 0, texture ? texture->height : 0, clip_.y0, clip_.y1))
    return;
  const int64_t du = ToTexelStep(tri.dudx), dv = ToTexelStep(tri.dvdx);
  for (int y = tri.y_begin; y < tri.y_end; ++y) {
    int x_begin, x_end;
    if (!tri.Span(y, clip_.x0, clip_.x1, x_begin, x_end)) continue;
    uint8_t* out = PixelAt(x_begin, y);
    const int n = x_end - x_begin;
    if (!texture) {
      PaintSolidSpan(out, n, paint);
      continue;
    }
    int64_t u, v;
    tri.TexelAt(x_begin, y, u, v);
    if (!texture->rgba) PaintCoverageSpan(out, n, *texture, paint, u, v, du, dv);
    else if (texture->nearest) PaintNearestSpan(out, n, *texture, paint, u, v, du, dv);
    else PaintBilinearSpan(out, n, *texture, paint, u, v, du, dv);
  }
}

const SoftwareRenderer::TurnedCopy& SoftwareRenderer::Turned(const TurnedKey& key, const Texture& sized) {
  auto [it, fresh] = turned_.try_emplace(key);
  if (!fresh) return it->second;
  // Kept for the turns in use; a line that swings through many would otherwise grow this
  // without end.
  if (turned_texels_ > size_t(4) << 20) {
    turned_.clear();
    turned_texels_ = 0;
    it = turned_.try_emplace(key).first;
  }
  TurnedCopy& copy = it->second;
  // The quad at the origin, filtered as DrawTriangle fills it, each span onto a clear row: what
  // a row then holds is the texel to lay over the picture there.
  const Vector2 eu = key.eu, ev = key.ev;
  const TriangleSpans::Corner c[4] = {{0, 0, 0, 0}, {eu.x, eu.y, 1, 0}, {eu.x + ev.x, eu.y + ev.y, 1, 1}, {ev.x, ev.y, 0, 1}};
  const Paint white = Paint::Of({1, 1, 1, 1});
  constexpr int kAll = 1 << 24;
  std::vector<uint32_t> row;
  for (const auto& corners : {std::array{c[0], c[1], c[2]}, std::array{c[0], c[2], c[3]}}) {
    TriangleSpans tri;
    if (!tri.SetUp({corners[0], corners[1], corners[2]}, sized.width, sized.height, -kAll, kAll)) continue;
    const int64_t du = ToTexelStep(tri.dudx), dv = ToTexelStep(tri.dvdx);
    for (int y = tri.y_begin; y < tri.y_end; ++y) {
      int x_begin, x_end;
      if (!tri.Span(y, -kAll, kAll, x_begin, x_end)) continue;
      int64_t u, v;
      tri.TexelAt(x_begin, y, u, v);
      row.assign(size_t(x_end - x_begin), 0);
      PaintBilinearSpan(reinterpret_cast<uint8_t*>(row.data()), x_end - x_begin, sized, white, u, v, du, dv);
      // Clear ends are left out.
      size_t first = 0, last = row.size();
      while (first < last && row[first] == 0) ++first;
      while (last > first && row[last - 1] == 0) --last;
      if (first == last) continue;
      copy.spans.push_back({y, x_begin + int(first), uint32_t(copy.texels.size()), uint32_t(last - first)});
      copy.texels.insert(copy.texels.end(), row.begin() + long(first), row.begin() + long(last));
    }
  }
  turned_texels_ += copy.texels.size();
  return copy;
}

namespace {
// Texts are laid out with the same fonts the glyphs are drawn with; a game's first screenshot
// installs that layout for the rest of the game (its session).
struct LayouterInstalled {
  bool done = false;
};
void InstallLayouterOnce(SceneObject& root) {
  bool& installed = Session::Get<LayouterInstalled>().done;
  if (!installed) {
    InstallSoftwareTextLayouter(&root);
    installed = true;
  }
}
}  // namespace

Result<> WriteScreenshot(SceneObject& root, Vector2 reference_size, const std::string& file) {
  InstallLayouterOnce(root);
  DrawList list;
  list.Build(root);
  SoftwareRenderer renderer(int(std::lround(reference_size.x)), int(std::lround(reference_size.y)), reference_size);
  renderer.Clear({0, 0, 0, 1});
  renderer.Draw(list, &SoftwareFonts::Shared());
  return Png::Write(file, renderer.width(), renderer.height(), renderer.pixels());
}

Result<> WriteScreenshot(SceneObject& root, Vector2 reference_size, int width, int height, const std::string& file) {
  if (width <= 0 || height <= 0) return Failure{"the picture needs a width and a height above 0"};
  InstallLayouterOnce(root);
  DrawList list;
  list.Build(root);
  const Letterbox box = Letterbox::Fit({float(width), float(height)}, reference_size);
  SoftwareRenderer renderer = SoftwareRenderer::InWindow(width, height, box);
  // As in the window: bars at the sides are black, bars above and below carry the scene's edges on.
  renderer.Clear({0, 0, 0, 1});
  if (box.BarsAboveAndBelow()) {
    const DrawList::EdgeColours edges = list.EdgeColoursOf(reference_size);
    renderer.FillBands(edges.top, edges.bottom);
  }
  renderer.Draw(list, &SoftwareFonts::Shared());
  return Png::Write(file, renderer.width(), renderer.height(), renderer.pixels());
}
