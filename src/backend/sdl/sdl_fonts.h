// The window's text fonts on SDL_ttf: a chain of font files with a font chosen per character
// (the first that has the glyph), metrics for the text layouter at the texts' own sizes, and
// glyphs rasterised once per character and pixel size into atlas textures that the scene
// renderer draws with SDL_RenderGeometry.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/scene/glyph_layout.h"

class SdlFonts final : public GlyphMetrics {
public:
  // Where a rasterised glyph sits: its atlas texture and its rectangle there in texels.
  struct AtlasGlyph {
    SDL_Texture* texture = nullptr;  // nullptr: nothing to draw (a space)
    SDL_FRect uv;                    // normalised texture coordinates of the glyph's bitmap
    int width = 0, height = 0;       // the bitmap's size in pixels
    int left = 0, top = 0;           // its top-left corner from the pen on the baseline (y up)
  };

  explicit SdlFonts(std::vector<std::string> files);
  ~SdlFonts() override;
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  bool empty() const { return files_.empty(); }
  const std::vector<std::string>& files() const { return files_; }

  LineMetrics Line(int font_size) override;
  GlyphBox Glyph(char32_t codepoint, int font_size) override;

  // The glyph rasterised at pixel_size (the text's size times the window's scale, for sharp
  // text), made on first use. Atlas textures are made on `renderer`.
  AtlasGlyph Raster(SDL_Renderer* renderer, char32_t codepoint, int pixel_size);
  // Drops every atlas (the window's scale changed, or the renderer is going away).
  void ClearAtlas();
  size_t atlasPages() const { return pages_.size(); }

private:
  struct Chain {
    std::vector<TTF_Font*> fonts;  // one per file that opened, in chain order
  };
  // The chain set to a pixel size. One font object per file serves every size: a face per
  // size would hold the large CJK font's tables many times over.
  Chain& At(int size);
  TTF_Font* FontFor(Chain& chain, char32_t codepoint);

  struct Page {
    SDL_Texture* texture = nullptr;
    int shelf_y = 0, shelf_x = 0, shelf_h = 0;
  };
  bool Place(SDL_Renderer* renderer, int w, int h, Page*& page, SDL_Rect& rect);

  std::vector<std::string> files_;
  Chain chain_;
  int chain_size_ = 0;
  std::map<int, LineMetrics> lines_;
  std::unordered_map<uint64_t, GlyphBox> boxes_;
  std::unordered_map<uint64_t, AtlasGlyph> raster_;
  std::vector<Page> pages_;
};

// Lays every text out with these fonts' metrics (the default layout stays when there are none).
void InstallSdlTextLayouter(SdlFonts& fonts);
