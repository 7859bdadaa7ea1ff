// The page's text font as the text layouter sees it: each character's advance and the line's
// metrics, measured by the browser once per character and size. A character's box is its advance
// wide and the line's ascent to descent high, so the canvas draws it from the pen position on the
// baseline with the same font, falling back per character as the browser does (Chinese included).
#pragma once

#include <cstdint>
#include <unordered_map>

#include "runtime/scene/glyph_layout.h"

class SceneObject;

class WebFonts final : public GlyphMetrics {
public:
  LineMetrics Line(int font_size) override;
  GlyphBox Glyph(char32_t codepoint, int font_size) override;
};

// Lays every text out with the page's font; texts below `root` are rebuilt at once.
void InstallWebTextLayouter(WebFonts& fonts, SceneObject& root);
