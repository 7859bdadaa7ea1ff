// The font chain of the software renderer, on FreeType: glyph metrics for the text layouter and
// glyph coverage bitmaps for drawing, each rasterised once per character and size. Headless
// runs lay out and draw text with it so a screenshot shows what the window shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/scene/glyph_layout.h"

class SoftwareFonts final : public GlyphMetrics {
public:
  struct RasterGlyph {
    GlyphBox box;
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;  // width * height, rows top to bottom
  };

  // Opens the given files; those FreeType cannot read are left out with a log line.
  explicit SoftwareFonts(const std::vector<std::string>& files);
  ~SoftwareFonts() override;
  SoftwareFonts(const SoftwareFonts&) = delete;
  SoftwareFonts& operator=(const SoftwareFonts&) = delete;

  // The chain of the platform current at the first use (Platform::FontFiles), opened then.
  static SoftwareFonts& Shared();

  bool empty() const { return faces_.empty(); }
  LineMetrics Line(int font_size) override;
  GlyphBox Glyph(char32_t codepoint, int font_size) override { return Rasterise(codepoint, font_size).box; }
  // The glyph at a pixel size, from the first font of the chain that has it (the first font's
  // missing-glyph box when none has).
  const RasterGlyph& Rasterise(char32_t codepoint, int font_size);

private:
  struct Library;
  std::unique_ptr<Library> lib_;
  std::vector<void*> faces_;  // FT_Face, kept opaque so FreeType stays out of this header
  std::unordered_map<uint64_t, RasterGlyph> glyphs_;
  std::unordered_map<int, LineMetrics> lines_;
};

// Makes every text lay out with the software fonts (nothing changes when no font was found).
// Texts below `root` are marked for a rebuild so their meshes follow at once.
void InstallSoftwareTextLayouter(class SceneObject* root = nullptr);
