#include "backend/headless/software_renderer.h"

#include <algorithm>
#include <cmath>

#include "backend/headless/software_fonts.h"
#include "runtime/resources/sprite.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace {
struct Rgba {
  float r, g, b, a;  // premultiplied
};

float Byte(uint8_t v) { return float(v) * (1.0f / 255.0f); }
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Bilinear sample at texture coordinates (u, v), edges clamped. Colours are interpolated
// premultiplied so transparent texels do not bleed their colour into the edge.
Rgba SampleRgba(const uint8_t* data, int w, int h, float u, float v) {
  float tx = u * float(w) - 0.5f, ty = v * float(h) - 0.5f;
  float fx0 = std::floor(tx), fy0 = std::floor(ty);
  float fx = tx - fx0, fy = ty - fy0;
  int x0 = std::clamp(int(fx0), 0, w - 1), x1 = std::clamp(int(fx0) + 1, 0, w - 1);
  int y0 = std::clamp(int(fy0), 0, h - 1), y1 = std::clamp(int(fy0) + 1, 0, h - 1);
  auto texel = [&](int x, int y) {
    const uint8_t* p = data + (size_t(y) * size_t(w) + size_t(x)) * 4;
    float a = Byte(p[3]);
    return Rgba{Byte(p[0]) * a, Byte(p[1]) * a, Byte(p[2]) * a, a};
  };
  Rgba t00 = texel(x0, y0), t10 = texel(x1, y0), t01 = texel(x0, y1), t11 = texel(x1, y1);
  auto mix = [&](float a, float b, float c, float d) {
    float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
  };
  return {mix(t00.r, t10.r, t01.r, t11.r), mix(t00.g, t10.g, t01.g, t11.g), mix(t00.b, t10.b, t01.b, t11.b),
          mix(t00.a, t10.a, t01.a, t11.a)};
}

float SampleCoverage(const uint8_t* data, int w, int h, float u, float v) {
  float tx = u * float(w) - 0.5f, ty = v * float(h) - 0.5f;
  float fx0 = std::floor(tx), fy0 = std::floor(ty);
  float fx = tx - fx0, fy = ty - fy0;
  int x0 = std::clamp(int(fx0), 0, w - 1), x1 = std::clamp(int(fx0) + 1, 0, w - 1);
  int y0 = std::clamp(int(fy0), 0, h - 1), y1 = std::clamp(int(fy0) + 1, 0, h - 1);
  auto at = [&](int x, int y) { return Byte(data[size_t(y) * size_t(w) + size_t(x)]); };
  float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
  float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
  return top + (bottom - top) * fy;
}
}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height, Vector2 reference)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      scale_x_(reference.x > 0 ? float(width_) / reference.x : 1),
      scale_y_(reference.y > 0 ? float(height_) / reference.y : 1),
      half_reference_{reference.x / 2, reference.y / 2},
      pixels_(size_t(width_) * size_t(height_) * 4, 0) {}

void SoftwareRenderer::Clear(Color c) {
  const uint8_t px[4] = {ToByte(c.r * c.a), ToByte(c.g * c.a), ToByte(c.b * c.a), ToByte(c.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, &pixels_[i]);
}

std::array<uint8_t, 4> SoftwareRenderer::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void SoftwareRenderer::Draw(const DrawList& list, SoftwareFonts* fonts) {
  const auto& vertices = list.vertices();
  const auto& codepoints = list.codepoints();
  for (const DrawItem& item : list.items()) {
    for (uint32_t q = 0; q < item.quad_count; ++q) {
      const DrawVertex* v = &vertices[item.first_vertex + q * 4];
      if (item.kind == DrawItem::Kind::Image) {
        const Sprite* s = item.sprite;
        if (s && s->width > 0 && s->height > 0 && s->rgba.size() >= size_t(s->width) * size_t(s->height) * 4) {
          Texture t{s->rgba.data(), s->width, s->height, 4};
          DrawQuad(v, &t, item.color);
        } else {
          DrawQuad(v, nullptr, item.color);
        }
        continue;
      }
      char32_t cp = codepoints[item.first_codepoint + q];
      if (cp == U'\n' || cp == U' ') continue;
      if (!fonts || fonts->empty()) {
        DrawQuad(v, nullptr, item.color);  // no font: the character's box
        continue;
      }
      const SoftwareFonts::RasterGlyph& g = fonts->Rasterise(cp, item.text->fontSize());
      if (g.width == 0 || g.height == 0) continue;
      Texture t{g.coverage.data(), g.width, g.height, 1};
      DrawQuad(v, &t, item.color);
    }
  }
}

void SoftwareRenderer::DrawQuad(const DrawVertex* v, const Texture* texture, Color tint) {
  // Both triangles share the diagonal 0-2; the span rule below gives each pixel centre on it to
  // exactly one of them, so a translucent quad shows no seam.
  DrawTriangle(v[0], v[1], v[2], texture, tint);
  DrawTriangle(v[0], v[2], v[3], texture, tint);
}

void SoftwareRenderer::DrawTriangle(const DrawVertex& va, const DrawVertex& vb, const DrawVertex& vc,
                                    const Texture* texture, Color tint) {
  struct P {
    float x, y, u, v;
  };
  auto to_pixels = [&](const DrawVertex& d) {
    return P{(d.position.x + half_reference_.x) * scale_x_, (half_reference_.y - d.position.y) * scale_y_, d.uv.x, d.uv.y};
  };
  const P p[3] = {to_pixels(va), to_pixels(vb), to_pixels(vc)};
  const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
  const float e2x = p[2].x - p[0].x, e2y = p[2].y - p[0].y;
  const float det = e1x * e2y - e2x * e1y;
  if (!(std::fabs(det) > 1e-9f)) return;  // degenerate (or not a number): covers no area
  // Texture coordinates are an affine function of the pixel position over the triangle.
  const float dudx = ((p[1].u - p[0].u) * e2y - (p[2].u - p[0].u) * e1y) / det;
  const float dudy = ((p[2].u - p[0].u) * e1x - (p[1].u - p[0].u) * e2x) / det;
  const float dvdx = ((p[1].v - p[0].v) * e2y - (p[2].v - p[0].v) * e1y) / det;
  const float dvdy = ((p[2].v - p[0].v) * e1x - (p[1].v - p[0].v) * e2x) / det;

  // Edges with their ends in a fixed order (top first, then left), so an edge shared by two
  // triangles yields bit-identical crossings in both.
  struct Edge {
    float xa, ya, xb, yb;
  };
  Edge edges[3];
  int edge_count = 0;
  for (int i = 0; i < 3; ++i) {
    P a = p[i], b = p[(i + 1) % 3];
    if (a.y == b.y) continue;
    if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
    edges[edge_count++] = {a.x, a.y, b.x, b.y};
  }
  const float min_y = std::min({p[0].y, p[1].y, p[2].y}), max_y = std::max({p[0].y, p[1].y, p[2].y});
  const int y_begin = std::max(0, int(std::ceil(min_y - 0.5f)));
  const int y_end = std::min(height_, int(std::ceil(max_y - 0.5f)));

  const float tint_premul[3] = {tint.r * tint.a, tint.g * tint.a, tint.b * tint.a};
  for (int y = y_begin; y < y_end; ++y) {
    const float yc = float(y) + 0.5f;
    float xl = INFINITY, xr = -INFINITY;
    for (int i = 0; i < edge_count; ++i) {
      const Edge& e = edges[i];
      if (yc < e.ya || yc >= e.yb) continue;  // rows cover [top, bottom)
      float x = e.xa + (yc - e.ya) * (e.xb - e.xa) / (e.yb - e.ya);
      xl = std::min(xl, x);
      xr = std::max(xr, x);
    }
    if (!(xl < xr)) continue;
    // Columns cover [left, right): a centre on a right edge belongs to the next triangle.
    const int x_begin = std::max(0, int(std::ceil(xl - 0.5f)));
    const int x_end = std::min(width_, int(std::ceil(xr - 0.5f)));
    uint8_t* out = &pixels_[(size_t(y) * size_t(width_) + size_t(std::max(x_begin, 0))) * 4];
    for (int x = x_begin; x < x_end; ++x, out += 4) {
      Rgba s;
      if (!texture) {
        s = {tint_premul[0], tint_premul[1], tint_premul[2], tint.a};
      } else {
        const float dx = float(x) + 0.5f - p[0].x, dy = yc - p[0].y;
        const float u = p[0].u + dudx * dx + dudy * dy, v = p[0].v + dvdx * dx + dvdy * dy;
        if (texture->channels == 4) {
          Rgba t = SampleRgba(texture->data, texture->width, texture->height, u, v);
          s = {t.r * tint_premul[0], t.g * tint_premul[1], t.b * tint_premul[2], t.a * tint.a};
        } else {
          float cov = SampleCoverage(texture->data, texture->width, texture->height, u, v);
          s = {tint_premul[0] * cov, tint_premul[1] * cov, tint_premul[2] * cov, tint.a * cov};
        }
      }
      if (s.a <= 0) continue;
      const float keep = 1 - s.a;
      out[0] = ToByte(s.r + Byte(out[0]) * keep);
      out[1] = ToByte(s.g + Byte(out[1]) * keep);
      out[2] = ToByte(s.b + Byte(out[2]) * keep);
      out[3] = ToByte(s.a + Byte(out[3]) * keep);
    }
  }
}

bool WriteScreenshot(SceneObject& root, Vector2 reference_size, const std::string& file, std::string* error) {
  // Texts are laid out with the same fonts the glyphs are drawn with; the first screenshot
  // installs that layout for the rest of the run.
  static bool layouter_installed = false;
  if (!layouter_installed) {
    InstallSoftwareTextLayouter(&root);
    layouter_installed = true;
  }
  DrawList list;
  list.Build(root);
  SoftwareRenderer renderer(int(std::lround(reference_size.x)), int(std::lround(reference_size.y)), reference_size);
  renderer.Clear({0, 0, 0, 1});
  renderer.Draw(list, &SoftwareFonts::Shared());
  return Png::Write(file, renderer.width(), renderer.height(), renderer.pixels(), error);
}
