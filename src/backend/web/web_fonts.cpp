#include "backend/web/web_fonts.h"

#include "backend/web/browser.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace {
// One measurement per character and size for the run of the page (the page's font does not
// change under it).
std::unordered_map<uint64_t, float>& advances() {
  static std::unordered_map<uint64_t, float> a;
  return a;
}
std::unordered_map<int, LineMetrics>& lines() {
  static std::unordered_map<int, LineMetrics> l;
  return l;
}

void MarkTextsDirty(SceneObject& o) {
  if (auto* t = o.GetComponent<Text>()) t->MarkDirty();
  for (auto& c : o.children()) MarkTextsDirty(*c);
}
}  // namespace

LineMetrics WebFonts::Line(int font_size) {
  auto [it, added] = lines().try_emplace(font_size);
  if (added) {
    float m[3] = {0, 0, 0};
    numpath_browser_line_metrics(font_size, m);
    it->second = {m[0], m[1], m[2]};
  }
  return it->second;
}

GlyphBox WebFonts::Glyph(char32_t codepoint, int font_size) {
  const uint64_t key = uint64_t(codepoint) << 32 | uint32_t(font_size);
  auto [it, added] = advances().try_emplace(key);
  if (added) it->second = float(numpath_browser_advance(uint32_t(codepoint), font_size));
  const LineMetrics line = Line(font_size);
  return {it->second, 0, it->second, line.ascent, line.descent};
}

void InstallWebTextLayouter(WebFonts& fonts, SceneObject& root) {
  Text::SetLayouter([&fonts](const Text& text, TextMesh& mesh) { LayoutGlyphs(text, mesh, fonts); });
  MarkTextsDirty(root);
}
