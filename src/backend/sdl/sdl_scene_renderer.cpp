#include "backend/sdl/sdl_scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "backend/sdl/sdl_fonts.h"
#include "runtime/core/debug.h"
#include "runtime/scene/text.h"

// SDL_RenderGeometry, which draws every sprite, text quad and rectangle here, came with 2.0.18;
// CMakeLists.txt asks pkg-config for at least that version too.
static_assert(SDL_VERSION_ATLEAST(2, 0, 18), "the window's renderer needs SDL 2.0.18 or later (SDL_RenderGeometry)");

namespace {
Uint8 Channel(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

SdlSceneRenderer::~SdlSceneRenderer() {
  for (auto& [sprite, texture] : textures_)
    if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* SdlSceneRenderer::TextureOf(const Sprite& sprite) {
  if (auto it = textures_.find(&sprite); it != textures_.end()) return it->second;
  SDL_Texture*& t = textures_[&sprite];
  if (sprite.width <= 0 || sprite.height <= 0 || sprite.rgba.size() < size_t(sprite.width) * size_t(sprite.height) * 4)
    return t = nullptr;
  t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
  if (!t) {
    Debug::LogError("cannot make a texture of sprite " + sprite.path + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, sprite.rgba.data(), sprite.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

void SdlSceneRenderer::Flush() {
  if (!batch_indices_.empty())
    SDL_RenderGeometry(renderer_, batch_texture_, batch_vertices_.data(), int(batch_vertices_.size()), batch_indices_.data(),
                       int(batch_indices_.size()));
  batch_vertices_.clear();
  batch_indices_.clear();
}

void SdlSceneRenderer::Draw(const DrawList& list, const Letterbox& box) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // Nothing of the scene may spill onto the bars.
  const Letterbox::PixelRect scene = box.ScenePixels();
  SDL_Rect clip{scene.x0, scene.y0, scene.x1 - scene.x0, scene.y1 - scene.y0};
  SDL_RenderSetClipRect(renderer_, &clip);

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
  auto add_quad = [&](SDL_Texture* texture, const DrawVertex* v, SDL_Color color, const SDL_FRect* uv_rect, bool snap) {
    if (texture != batch_texture_) {
      Flush();
      batch_texture_ = texture;
    }
    SDL_FPoint at[4];
    for (int k = 0; k < 4; ++k) at[k] = to_output(v[k].position);
    // SDL's software renderer draws an upright quad as a scaled copy into a rectangle of whole
    // pixels, cutting its place and its size down separately: neighbouring pieces of a nine-sliced
    // image then miss a pixel between them. Its edges go to whole pixels here, by the rule the
    // headless renderer fills by (the pixels whose centres it covers), so neighbours share them.
    if (snap && at[0].y == at[1].y && at[2].y == at[3].y && at[0].x == at[3].x && at[1].x == at[2].x)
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
    for (uint32_t q = 0; q < item.quad_count; ++q) {
      const DrawVertex* v = &vertices[item.first_vertex + q * 4];
      if (item.kind == DrawItem::Kind::Image) {
        add_quad(item.sprite ? TextureOf(*item.sprite) : nullptr, v, color, nullptr, true);
        continue;
      }
      char32_t cp = codepoints[item.first_codepoint + q];
      if (cp == U'\n' || cp == U' ') continue;
      if (!fonts_ || fonts_->empty()) {
        add_quad(nullptr, v, color, nullptr, true);  // no font: the character's box
        continue;
      }
      int pixel_size = int(std::lround(float(item.text->fontSize()) * box.scale));
      SdlFonts::AtlasGlyph g = fonts_->Raster(renderer_, cp, pixel_size);
      // Glyphs keep their place: a glyph is drawn at its own size, and rounding its edges apart
      // would stretch it by a pixel.
      if (g.texture) add_quad(g.texture, v, color, &g.uv, false);
    }
  }
  Flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
}
