// Text layout from real font metrics: backends with fonts (the SDL window, the software renderer
// for screenshots) give each character's advance and bitmap box, and this turns a Text into its
// mesh: one quad per character of the content, line feeds included as zero-width quads, in text
// order, placed by the text's alignment anchor inside its rectangle.
#pragma once

#include "runtime/scene/text.h"

// Metrics in units of the text's local space at the text's font size, y up, relative to the pen
// position on the baseline.
struct GlyphBox {
  float advance = 0;
  // The rectangle the glyph's bitmap covers; uv (0,0) is its top-left, (1,1) its bottom-right.
  float left = 0, right = 0, top = 0, bottom = 0;
};

struct LineMetrics {
  float ascent = 0;       // baseline to the top of the line, positive
  float descent = 0;      // baseline to the bottom of the line, negative
  float line_height = 0;  // baseline to baseline
};

class GlyphMetrics {
public:
  virtual ~GlyphMetrics() = default;
  virtual LineMetrics Line(int font_size) = 0;
  virtual GlyphBox Glyph(char32_t codepoint, int font_size) = 0;
};

// Lays out `text` into `mesh` (which the caller has emptied).
void LayoutGlyphs(const Text& text, TextMesh& mesh, GlyphMetrics& metrics);
