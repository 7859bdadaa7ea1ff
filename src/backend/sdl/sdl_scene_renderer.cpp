#include "backend/sdl/sdl_scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "backend/sdl/sdl_fonts.h"
#include "runtime/core/debug.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

// SDL_RenderGeometry, which draws every sprite, text quad and rectangle here, came with 2.0.18;
// CMakeLists.txt asks pkg-config for at least that version too.
static_assert(SDL_VERSION_ATLEAST(2, 0, 18), "the window's renderer needs SDL 2.0.18 or later (SDL_RenderGeometry)");

namespace {

// A quad whose sides lie along pixel rows and columns.
bool Upright(const SDL_FPoint (&at)[4]) {
  return at[0].y == at[1].y && at[2].y == at[3].y && at[0].x == at[3].x && at[1].x == at[2].x;
}

// A glyph drawn pixel for pixel: its bitmap at its own size, from the pen position and the
// baseline of the glyph's box in the layout, each on a whole pixel. Every glyph of a line shares
// that baseline row, so a run of text keeps one baseline and one glyph size whatever rounding
// the boxes' own edges would take (`scale` is output pixels per local unit of the text).
void PlaceGlyph(SDL_FPoint (&at)[4], const GlyphBox& box, float scale, const SdlFonts::AtlasGlyph& glyph) {
  const float left = std::min(at[0].x, at[1].x), top = std::min(at[0].y, at[3].y);
  const float x0 = std::round(left - box.left * scale) + float(glyph.left);
  const float y0 = std::round(top + box.top * scale) - float(glyph.top);
  const float x1 = x0 + float(glyph.width), y1 = y0 + float(glyph.height);
  for (SDL_FPoint& p : at) p = {p.x == left ? x0 : x1, p.y == top ? y0 : y1};
}

Uint8 Channel(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// How far from a quarter turn a quad must be turned to count as turned: nearer, its edges lie
// along pixel rows and columns to well under a pixel, and it is drawn as an upright one.
constexpr double kLeastTurnDegrees = 0.01;
// The most pixels of the box around a turned quad that a turned copy is made of (16 MB);
// larger ones are drawn as triangles.
constexpr int64_t kMostTurnedPixels = int64_t(4096) * 1024;
}  // namespace

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer, SdlFonts* fonts) : renderer_(renderer), fonts_(fonts) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlSceneRenderer::~SdlSceneRenderer() {
  for (auto& [sprite, texture] : textures_)
    if (texture) SDL_DestroyTexture(texture);
  for (const Turned& t : turned_) SDL_DestroyTexture(t.texture);
}

SDL_Texture* SdlSceneRenderer::TextureOf(const Sprite& sprite) {
  if (auto it = textures_.find(&sprite); it != textures_.end()) return it->second;
  SDL_Texture*& t = textures_[&sprite];
  const std::vector<uint8_t>& rgba = sprite.Pixels();
  if (sprite.width <= 0 || sprite.height <= 0 || rgba.size() < size_t(sprite.width) * size_t(sprite.height) * 4)
    return t = nullptr;
  t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
  if (!t) {
    Debug::LogError("cannot make a texture of sprite " + sprite.path + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, rgba.data(), sprite.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // as the app's hint asks, for any SDL_Renderer
  return t;
}

bool SdlSceneRenderer::DrawTurned(const Sprite& sprite, const SDL_FPoint* at, const DrawVertex* v, SDL_Color color) {
  // The quad must be a turned rectangle (or a mirrored one) showing the whole sprite: its first
  // side along u, its second along v.
  const float ux = at[1].x - at[0].x, uy = at[1].y - at[0].y, vx = at[3].x - at[0].x, vy = at[3].y - at[0].y;
  const double side_u = std::hypot(double(ux), double(uy)), side_v = std::hypot(double(vx), double(vy));
  if (!(side_u >= 0.5 && side_v >= 0.5 && side_u <= 4096 && side_v <= 4096)) return false;
  if (std::abs(double(ux) * vx + double(uy) * vy) > 1e-3 * side_u * side_v) return false;  // not square-cornered
  if (!(std::abs(at[0].x + ux + vx - at[2].x) <= 0.01f && std::abs(at[0].y + uy + vy - at[2].y) <= 0.01f)) return false;
  constexpr float kWhole[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int k = 0; k < 4; ++k)
    if (v[k].uv.x != kWhole[k][0] || v[k].uv.y != kWhole[k][1]) return false;
  const double degrees = std::atan2(double(uy), double(ux)) * 180.0 / std::numbers::pi;
  if (std::abs(degrees / 90.0 - std::round(degrees / 90.0)) * 90.0 < kLeastTurnDegrees) return false;

  // The pixels it may touch, with one to spare around for the soft edge.
  const float min_x = std::min({at[0].x, at[1].x, at[2].x, at[3].x}), max_x = std::max({at[0].x, at[1].x, at[2].x, at[3].x});
  const float min_y = std::min({at[0].y, at[1].y, at[2].y, at[3].y}), max_y = std::max({at[0].y, at[1].y, at[2].y, at[3].y});
  if (max_x <= float(clip_.x) || min_x >= float(clip_.x + clip_.w) || max_y <= float(clip_.y) || min_y >= float(clip_.y + clip_.h))
    return true;  // nothing of it on the screen
  const int x0 = int(std::floor(min_x)) - 1, y0 = int(std::floor(min_y)) - 1;
  const int64_t box_w = int64_t(std::ceil(max_x)) + 1 - x0, box_h = int64_t(std::ceil(max_y)) + 1 - y0;
  if (box_w * box_h > int64_t(kMostTurnedPixels)) return false;

  // The same sprite in the same tint at the same place within whole pixels (anywhere on the
  // screen): the copy made for an earlier frame or quad.
  Turned key{&sprite, color, {}, int(box_w), int(box_h), nullptr, frame_};
  for (int k = 0; k < 4; ++k) key.corners[k] = {at[k].x - float(x0), at[k].y - float(y0)};
  auto same = [&](const Turned& t) {
    if (t.sprite != key.sprite || t.w != key.w || t.h != key.h || t.color.r != color.r || t.color.g != color.g ||
        t.color.b != color.b || t.color.a != color.a)
      return false;
    for (int k = 0; k < 4; ++k)
      if (t.corners[k].x != key.corners[k].x || t.corners[k].y != key.corners[k].y) return false;
    return true;
  };
  auto found = std::find_if(turned_.begin(), turned_.end(), same);
  if (found == turned_.end()) {
    key.texture = MakeTurned(sprite, key);
    if (!key.texture) return false;
    turned_.push_back(key);
    found = turned_.end() - 1;
  }
  found->frame = frame_;
  Flush();  // what came before goes first
  // Drawn at its own size on whole pixels, SDL copies it pixel for pixel.
  const SDL_Rect place{x0, y0, found->w, found->h};
  return SDL_RenderCopy(renderer_, found->texture, nullptr, &place) == 0;
}

SDL_Texture* SdlSceneRenderer::MakeTurned(const Sprite& sprite, const Turned& t) {
  // First the sprite at the quad's size in whole pixels, tinted, its colours weighted by their
  // opacity (so that filtering does not bleed the colour of clear texels), filtered from the
  // sprite's texels; then each pixel of the box samples that copy, filtered, where its centre
  // falls on the turned quad, clear beyond the copy's edge: a soft edge a pixel wide.
  const SDL_FPoint* c = t.corners;
  const double ux = c[1].x - c[0].x, uy = c[1].y - c[0].y, vx = c[3].x - c[0].x, vy = c[3].y - c[0].y;
  const int w = std::max(1, int(std::lround(std::hypot(ux, uy)))), h = std::max(1, int(std::lround(std::hypot(vx, vy))));
  const float tint[4] = {t.color.r / 255.0f, t.color.g / 255.0f, t.color.b / 255.0f, t.color.a / 255.0f};
  std::vector<float> copy(size_t(w) * size_t(h) * 4);
  const int sw = sprite.width, sh = sprite.height;
  const std::vector<uint8_t>& rgba = sprite.Pixels();
  auto texel = [&](int x, int y, int k) {
    return float(rgba[(size_t(std::clamp(y, 0, sh - 1)) * size_t(sw) + size_t(std::clamp(x, 0, sw - 1))) * 4 + size_t(k)]);
  };
  for (int j = 0; j < h; ++j) {
    const float sy = (float(j) + 0.5f) * float(sh) / float(h) - 0.5f;
    const int ty = int(std::floor(sy));
    const float fy = sy - float(ty);
    for (int i = 0; i < w; ++i) {
      const float sx = (float(i) + 0.5f) * float(sw) / float(w) - 0.5f;
      const int tx = int(std::floor(sx));
      const float fx = sx - float(tx);
      float px[4] = {};
      const int xs[2] = {tx, tx + 1}, ys[2] = {ty, ty + 1};
      const float wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy};
      for (int b = 0; b < 2; ++b)
        for (int a = 0; a < 2; ++a) {
          const float weight = wx[a] * wy[b], alpha = texel(xs[a], ys[b], 3) / 255.0f;
          for (int k = 0; k < 3; ++k) px[k] += weight * alpha * texel(xs[a], ys[b], k) / 255.0f;
          px[3] += weight * alpha;
        }
      float* out = &copy[(size_t(j) * size_t(w) + size_t(i)) * 4];
      for (int k = 0; k < 4; ++k) out[k] = px[k] * tint[k] * (k < 3 ? tint[3] : 1.0f);
    }
  }
  // Box pixel centre p: copy position s = (p - c0).u / |u|^2 * w - 1/2 (t likewise along v).
  const double su = double(w) / (ux * ux + uy * uy), sv = double(h) / (vx * vx + vy * vy);
  std::vector<uint32_t> pixels(size_t(t.w) * size_t(t.h), 0);
  for (int y = 0; y < t.h; ++y) {
    const double py = y + 0.5 - c[0].y;
    // Along the row s and t change by ds and dt a pixel; only where both lie within a pixel of
    // the copy is anything drawn.
    const double s0 = ((0.5 - c[0].x) * ux + py * uy) * su - 0.5, ds = ux * su;
    const double t0 = ((0.5 - c[0].x) * vx + py * vy) * sv - 0.5, dt = vx * sv;
    double lo = 0, hi = t.w - 1;
    auto limit = [&](double start, double step, double low, double high) {
      if (std::abs(step) < 1e-12) {
        if (start <= low || start >= high) hi = -1;
        return;
      }
      double a = (low - start) / step, b = (high - start) / step;
      if (a > b) std::swap(a, b);
      lo = std::max(lo, std::ceil(a)), hi = std::min(hi, std::floor(b));
    };
    limit(s0, ds, -1, w);
    limit(t0, dt, -1, h);
    if (!(lo <= hi)) continue;
    for (int x = int(lo); x <= int(hi); ++x) {
      const double s = s0 + ds * x, tt = t0 + dt * x;
      const int ix = int(std::floor(s)), iy = int(std::floor(tt));
      const float fx = float(s - ix), fy = float(tt - iy);
      float px[4] = {};
      for (int b = 0; b < 2; ++b)
        for (int a = 0; a < 2; ++a) {
          const int qx = ix + a, qy = iy + b;
          if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
          const float weight = (a ? fx : 1 - fx) * (b ? fy : 1 - fy);
          const float* q = &copy[(size_t(qy) * size_t(w) + size_t(qx)) * 4];
          for (int k = 0; k < 4; ++k) px[k] += weight * q[k];
        }
      if (px[3] <= 0.5f / 255.0f) continue;
      // SDL blends straight colours: the weighting comes off again.
      const auto byte = [](float value) { return uint32_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
      pixels[size_t(y) * size_t(t.w) + size_t(x)] =
          byte(px[3]) << 24 | byte(px[0] / px[3]) << 16 | byte(px[1] / px[3]) << 8 | byte(px[2] / px[3]);
    }
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
  if (!texture) {
    Debug::LogError("cannot make a texture of turned sprite " + sprite.path + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(texture, nullptr, pixels.data(), t.w * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

void SdlSceneRenderer::Flush() {
  if (!batch_indices_.empty())
    SDL_RenderGeometry(renderer_, batch_texture_, batch_vertices_.data(), int(batch_vertices_.size()), batch_indices_.data(),
                       int(batch_indices_.size()));
  batch_vertices_.clear();
  batch_indices_.clear();
}

void SdlSceneRenderer::Draw(const DrawList& list, const Letterbox& box) {
  ++frame_;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Letterbox::PixelRect scene = box.ScenePixels();
  // Bars at the sides stay black; bars above and below carry the scene's edges on.
  if (box.BarsAboveAndBelow()) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const DrawList::EdgeColours edges = list.EdgeColoursOf(box.reference);
    const SDL_Rect above{0, 0, w, scene.y0}, below{0, scene.y1, w, h - scene.y1};
    SDL_SetRenderDrawColor(renderer_, Channel(edges.top.r), Channel(edges.top.g), Channel(edges.top.b), 255);
    SDL_RenderFillRect(renderer_, &above);
    SDL_SetRenderDrawColor(renderer_, Channel(edges.bottom.r), Channel(edges.bottom.g), Channel(edges.bottom.b), 255);
    SDL_RenderFillRect(renderer_, &below);
  }
  // Nothing of the scene may spill onto the bars.
  clip_ = {scene.x0, scene.y0, scene.x1 - scene.x0, scene.y1 - scene.y0};
  SDL_RenderSetClipRect(renderer_, &clip_);

  if (fonts_ && raster_scale_ != box.scale) {
    // Glyphs are rasterised at the size they are shown; a new scale needs new ones.
    fonts_->ClearAtlas();
    raster_scale_ = box.scale;
  }
  const Vector2 half{box.reference.x / 2, box.reference.y / 2};
  auto to_output = [&](Vector2 world) {
    return SDL_FPoint{box.offset.x + (world.x + half.x) * box.scale, box.offset.y + (half.y - world.y) * box.scale};
  };
  const auto& vertices = list.vertices();
  const auto& codepoints = list.codepoints();
  batch_texture_ = nullptr;
  // `glyph` (with its box in the layout and the text's output pixels per local unit): a glyph
  // drawn pixel for pixel.
  struct PixelGlyph {
    const SdlFonts::AtlasGlyph* glyph;
    GlyphBox box;
    float scale;
  };
  auto add_quad = [&](SDL_Texture* texture, const DrawVertex* v, SDL_Color color, const SDL_FRect* uv_rect, bool snap,
                      const Sprite* sprite = nullptr, const PixelGlyph* glyph = nullptr) {
    SDL_FPoint at[4];
    for (int k = 0; k < 4; ++k) at[k] = to_output(v[k].position);
    if (glyph && Upright(at)) PlaceGlyph(at, glyph->box, glyph->scale, *glyph->glyph);
    // SDL's software renderer draws the triangles of a turned quad with the nearest texel, so a
    // link almost level shows steps a whole pixel high along its edges. A turned image of one
    // piece is drawn there as a turned copy instead, which SDL filters. (The pieces of a turned
    // nine-sliced image stay triangles: turned one by one, each placed on whole pixels, they
    // would not meet.)
    if (sprite && texture && software_ && DrawTurned(*sprite, at, v, color)) return;
    if (texture != batch_texture_) {
      Flush();
      batch_texture_ = texture;
    }
    // SDL's software renderer draws an upright quad as a scaled copy into a rectangle of whole
    // pixels, cutting its place and its size down separately: neighbouring pieces of a nine-sliced
    // image then miss a pixel between them. Its edges go to whole pixels here, by the rule the
    // headless renderer fills by (the pixels whose centres it covers), so neighbours share them.
    if (snap && Upright(at))
      for (SDL_FPoint& p : at) p = {std::ceil(p.x - 0.5f), std::ceil(p.y - 0.5f)};
    int base = int(batch_vertices_.size());
    for (int k = 0; k < 4; ++k) {
      SDL_FPoint uv{v[k].uv.x, v[k].uv.y};
      if (uv_rect) uv = {uv_rect->x + uv.x * uv_rect->w, uv_rect->y + uv.y * uv_rect->h};
      batch_vertices_.push_back({at[k], color, uv});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) batch_indices_.push_back(base + i);
  };

  for (const DrawItem& item : list.items()) {
    SDL_Color color{Channel(item.color.r), Channel(item.color.g), Channel(item.color.b), Channel(item.color.a)};
    // A text shown at the size its glyphs are rasterised at (not being scaled) draws every glyph
    // of it pixel for pixel, sharp, and never dropped by SDL's software renderer, which cuts a
    // copy's place and size down separately and so loses a stroke thinner than a pixel (the
    // hyphen of small text). A text being scaled stretches every glyph to its box. The choice is
    // the text's, not each glyph's, so no run mixes the two.
    int pixel_size = 0;
    float text_scale = 0;
    bool pixel_for_pixel = false;
    if (item.kind != DrawItem::Kind::Image && item.text) {
      const float font_size = float(item.text->fontSize());
      pixel_size = int(std::lround(font_size * box.scale));
      text_scale = item.text->gameObject().transform().lossyScale().x * box.scale;
      pixel_for_pixel = std::abs(font_size * text_scale - float(pixel_size)) <= 0.5f;
    }
    for (uint32_t q = 0; q < item.quad_count; ++q) {
      const DrawVertex* v = &vertices[item.first_vertex + q * 4];
      if (item.kind == DrawItem::Kind::Image) {
        add_quad(item.sprite ? TextureOf(*item.sprite) : nullptr, v, color, nullptr, true, item.quad_count == 1 ? item.sprite : nullptr);
        continue;
      }
      char32_t cp = codepoints[item.first_codepoint + q];
      if (cp == U'\n' || cp == U' ') continue;
      if (!fonts_ || fonts_->empty() || !item.text) {
        add_quad(nullptr, v, color, nullptr, true);  // no font: the character's box
        continue;
      }
      SdlFonts::AtlasGlyph g = fonts_->Raster(renderer_, cp, pixel_size);
      if (!g.texture) continue;
      if (!pixel_for_pixel) {
        add_quad(g.texture, v, color, &g.uv, false);
        continue;
      }
      const PixelGlyph pixel{&g, fonts_->Glyph(cp, item.text->fontSize()), text_scale};
      add_quad(g.texture, v, color, &g.uv, false, nullptr, &pixel);
    }
  }
  Flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Turned copies this frame did not show go.
  std::erase_if(turned_, [&](const Turned& t) {
    if (t.frame == frame_) return false;
    SDL_DestroyTexture(t.texture);
    return true;
  });
}
