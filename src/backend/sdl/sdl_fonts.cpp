#include "backend/sdl/sdl_fonts.h"

#include <algorithm>

#include "runtime/core/debug.h"

namespace {
constexpr int kPageSize = 1024;
uint64_t Key(char32_t cp, int size) { return (uint64_t(uint32_t(size)) << 32) | uint32_t(cp); }
}  // namespace

SdlFonts::SdlFonts(std::vector<std::string> files) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Debug::LogError(std::string("SDL_ttf could not start: ") + TTF_GetError());
    return;
  }
  // Keep only files that open, so an unreadable one is reported once.
  for (std::string& f : files) {
    if (TTF_Font* font = TTF_OpenFont(f.c_str(), 16)) {
      chain_.fonts.push_back(font);
      files_.push_back(std::move(f));
    } else {
      Debug::LogError("cannot read font " + f + ": " + TTF_GetError());
    }
  }
  chain_size_ = 16;
}

SdlFonts::~SdlFonts() {
  ClearAtlas();
  for (TTF_Font* f : chain_.fonts) TTF_CloseFont(f);
}

SdlFonts::Chain& SdlFonts::At(int size) {
  if (size != chain_size_) {
    for (TTF_Font* f : chain_.fonts) TTF_SetFontSize(f, size);
    chain_size_ = size;
  }
  return chain_;
}

TTF_Font* SdlFonts::FontFor(Chain& chain, char32_t cp) {
  for (TTF_Font* f : chain.fonts)
    if (TTF_GlyphIsProvided32(f, Uint32(cp))) return f;
  // None has it: the first font's missing-glyph box shows that something is there.
  return chain.fonts.empty() ? nullptr : chain.fonts.front();
}

LineMetrics SdlFonts::Line(int size) {
  size = std::max(size, 1);
  if (auto it = lines_.find(size); it != lines_.end()) return it->second;
  Chain& chain = At(size);
  LineMetrics m{0.8f * float(size), -0.2f * float(size), 1.2f * float(size)};
  if (!chain.fonts.empty()) {
    TTF_Font* f = chain.fonts.front();
    m = {float(TTF_FontAscent(f)), float(TTF_FontDescent(f)), float(TTF_FontLineSkip(f))};
  }
  return lines_[size] = m;
}

GlyphBox SdlFonts::Glyph(char32_t cp, int size) {
  size = std::max(size, 1);
  uint64_t key = Key(cp, size);
  if (auto it = boxes_.find(key); it != boxes_.end()) return it->second;
  GlyphBox box{cp < 0x80 ? 0.5f * float(size) : float(size), 0, 0, 0, 0};
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_Font* f = FontFor(At(size), cp); f && TTF_GlyphMetrics32(f, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance) == 0)
    box = {float(advance), float(minx), float(maxx), float(maxy), float(miny)};
  boxes_[key] = box;
  return box;
}

bool SdlFonts::Place(SDL_Renderer* renderer, int w, int h, Page*& page, SDL_Rect& rect) {
  if (w > kPageSize || h > kPageSize) return false;
  auto fits = [&](Page& p) {
    if (p.shelf_x + w > kPageSize) {  // next shelf
      p.shelf_y += p.shelf_h;
      p.shelf_x = 0;
      p.shelf_h = 0;
    }
    if (p.shelf_y + h > kPageSize) return false;
    rect = {p.shelf_x, p.shelf_y, w, h};
    p.shelf_x += w;
    p.shelf_h = std::max(p.shelf_h, h);
    return true;
  };
  if (!pages_.empty() && fits(pages_.back())) {
    page = &pages_.back();
    return true;
  }
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
  if (!t) {
    Debug::LogError(std::string("cannot make a glyph atlas: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // A new page starts transparent, so the padding around every glyph samples as nothing.
  // (In strips, so clearing needs no page-sized buffer.)
  constexpr int kStrip = 32;
  std::vector<uint8_t> clear(size_t(kPageSize) * kStrip * 4, 0);
  for (int y = 0; y < kPageSize; y += kStrip) {
    SDL_Rect strip{0, y, kPageSize, kStrip};
    SDL_UpdateTexture(t, &strip, clear.data(), kPageSize * 4);
  }
  pages_.push_back({t, 0, 0, 0});
  page = &pages_.back();
  return fits(*page);
}

SdlFonts::AtlasGlyph SdlFonts::Raster(SDL_Renderer* renderer, char32_t cp, int pixel_size) {
  pixel_size = std::clamp(pixel_size, 1, 512);
  uint64_t key = Key(cp, pixel_size);
  if (auto it = raster_.find(key); it != raster_.end()) return it->second;
  AtlasGlyph& out = raster_[key];
  TTF_Font* font = FontFor(At(pixel_size), cp);
  if (!font) return out;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance) == 0) {
    out.left = minx;
    out.top = maxy;
  }
  SDL_Surface* s = TTF_RenderGlyph32_Blended(font, Uint32(cp), SDL_Color{255, 255, 255, 255});
  if (!s) return out;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return out;
  // The bitmap is cut to its ink, which is the box the layout gave the glyph (from the same
  // font's metrics at the text's own size).
  auto alpha = [&](int x, int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch);
    return uint8_t(row[x] >> 24);
  };
  int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      if (alpha(x, y)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 >= x0 && y1 >= y0) {
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    Page* page = nullptr;
    SDL_Rect rect;
    // One transparent texel around each glyph keeps linear filtering from picking up a neighbour.
    if (Place(renderer, w + 2, h + 2, page, rect)) {
      std::vector<uint8_t> pixels(size_t(w + 2) * size_t(h + 2) * 4, 0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t* p = &pixels[(size_t(y + 1) * size_t(w + 2) + size_t(x + 1)) * 4];
          p[0] = p[1] = p[2] = 255;
          p[3] = alpha(x0 + x, y0 + y);
        }
      SDL_UpdateTexture(page->texture, &rect, pixels.data(), (w + 2) * 4);
      out.texture = page->texture;
      out.uv = {float(rect.x + 1) / kPageSize, float(rect.y + 1) / kPageSize, float(w) / kPageSize, float(h) / kPageSize};
      out.width = w;
      out.height = h;
    }
  }
  SDL_FreeSurface(argb);
  return out;
}

void SdlFonts::ClearAtlas() {
  for (Page& p : pages_) SDL_DestroyTexture(p.texture);
  pages_.clear();
  raster_.clear();
}

void InstallSdlTextLayouter(SdlFonts& fonts) {
  if (fonts.empty()) return;
  Text::SetLayouter([&fonts](const Text& text, TextMesh& mesh) { LayoutGlyphs(text, mesh, fonts); });
}
