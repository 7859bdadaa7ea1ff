#include "runtime/scene/glyph_layout.h"

#include <vector>

#include "runtime/scene/scene_object.h"

void LayoutGlyphs(const Text& text, TextMesh& mesh, GlyphMetrics& metrics) {
  const std::u32string cps = DecodeUtf8(text.shownText());
  const int size = text.fontSize();
  if (size <= 0) return;
  const LineMetrics line = metrics.Line(size);
  const float line_step = line.line_height * text.lineSpacing;

  // Each character's box once; line widths (the sum of advances) for the horizontal anchor.
  std::vector<GlyphBox> boxes(cps.size());
  std::vector<float> widths{0};
  for (size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] == U'\n') {
      widths.push_back(0);
      continue;
    }
    boxes[i] = metrics.Glyph(cps[i], size);
    widths.back() += boxes[i].advance;
  }

  const RectTransform& rt = text.gameObject().transform();
  const Vector2 lo = rt.RectMin(), hi = rt.RectMax();
  const int anchor = int(text.alignment());
  const int column = anchor % 3, row = anchor / 3;
  // The block runs from the first line's ascent to the last line's descent.
  const float block = (line.ascent - line.descent) + line_step * float(widths.size() - 1);
  const float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + block) / 2 : lo.y + block;
  auto line_start = [&](size_t l) {
    float w = widths[l];
    return column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - w) / 2 : hi.x - w;
  };

  mesh.vertices.reserve(cps.size() * 4);
  mesh.codepoints.reserve(cps.size());
  size_t line_index = 0;
  float pen = line_start(0);
  float baseline = top - line.ascent;
  auto quad = [&](float x0, float y0, float x1, float y1, char32_t c) {
    mesh.vertices.push_back({{x0, y0, 0}, {0, 0}, text.color});
    mesh.vertices.push_back({{x1, y0, 0}, {1, 0}, text.color});
    mesh.vertices.push_back({{x1, y1, 0}, {1, 1}, text.color});
    mesh.vertices.push_back({{x0, y1, 0}, {0, 1}, text.color});
    mesh.codepoints.push_back(c);
  };
  for (size_t i = 0; i < cps.size(); ++i) {
    char32_t c = cps[i];
    if (c == U'\n') {
      // A line feed keeps its place in the mesh (the quad count matches the characters) but
      // covers nothing: zero width at the end of its line.
      quad(pen, baseline + line.ascent, pen, baseline + line.descent, c);
      ++line_index;
      pen = line_start(line_index);
      baseline -= line_step;
      continue;
    }
    const GlyphBox& g = boxes[i];
    quad(pen + g.left, baseline + g.top, pen + g.right, baseline + g.bottom, c);
    pen += g.advance;
  }
}
