#include "backend/headless/software_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

#include "runtime/core/debug.h"
#include "runtime/platform/api/platform.h"
#include "runtime/scene/scene_object.h"

struct SoftwareFonts::Library {
  FT_Library ft = nullptr;
};

namespace {
FT_Face Face(void* f) { return static_cast<FT_Face>(f); }
float Px(FT_Pos v) { return float(v) / 64.0f; }
}  // namespace

SoftwareFonts::SoftwareFonts(const std::vector<std::string>& files) : lib_(std::make_unique<Library>()) {
  if (FT_Init_FreeType(&lib_->ft) != 0) {
    Debug::LogError("FreeType could not start; texts are drawn as boxes");
    lib_->ft = nullptr;
    return;
  }
  for (const std::string& file : files) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib_->ft, file.c_str(), 0, &face) != 0) {
      Debug::LogError("cannot read font " + file);
      continue;
    }
    faces_.push_back(face);
  }
}

SoftwareFonts::~SoftwareFonts() {
  for (void* f : faces_) FT_Done_Face(Face(f));
  if (lib_->ft) FT_Done_FreeType(lib_->ft);
}

SoftwareFonts& SoftwareFonts::Shared() {
  static SoftwareFonts fonts(Platform::Current().FontFiles());
  return fonts;
}

LineMetrics SoftwareFonts::Line(int size) {
  if (auto it = lines_.find(size); it != lines_.end()) return it->second;
  LineMetrics m{0.8f * float(size), -0.2f * float(size), 1.2f * float(size)};
  if (!faces_.empty() && size > 0 && FT_Set_Pixel_Sizes(Face(faces_[0]), 0, FT_UInt(size)) == 0) {
    const FT_Size_Metrics& sm = Face(faces_[0])->size->metrics;
    m = {Px(sm.ascender), Px(sm.descender), Px(sm.height)};
  }
  lines_[size] = m;
  return m;
}

const SoftwareFonts::RasterGlyph& SoftwareFonts::Rasterise(char32_t cp, int size) {
  uint64_t key = (uint64_t(uint32_t(size)) << 32) | uint32_t(cp);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  RasterGlyph& g = glyphs_[key];
  if (faces_.empty() || size <= 0) {
    // No font: a box of the default layout's proportions, drawn as a solid block.
    float advance = cp < 0x80 ? 0.5f * float(size) : float(size);
    g.box = {advance, 0.1f * advance, 0.9f * advance, 0.7f * float(size), 0};
    if (cp != U' ') {
      g.width = g.height = 1;
      g.coverage = {255};
    }
    return g;
  }
  FT_Face face = Face(faces_[0]);
  for (void* f : faces_)
    if (FT_Get_Char_Index(Face(f), FT_ULong(cp)) != 0) {
      face = Face(f);
      break;
    }
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0 ||
      FT_Load_Char(face, FT_ULong(cp), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
    return g;
  FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.box.advance = Px(slot->advance.x);
  g.box.left = float(slot->bitmap_left);
  g.box.right = g.box.left + float(bm.width);
  g.box.top = float(slot->bitmap_top);
  g.box.bottom = g.box.top - float(bm.rows);
  if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0) {
    g.width = int(bm.width);
    g.height = int(bm.rows);
    g.coverage.resize(size_t(g.width) * size_t(g.height));
    for (int y = 0; y < g.height; ++y)
      std::memcpy(&g.coverage[size_t(y) * size_t(g.width)], bm.buffer + std::ptrdiff_t(y) * bm.pitch, size_t(g.width));
  }
  return g;
}

namespace {
void MarkTextsDirty(SceneObject& o) {
  if (auto* t = o.GetComponent<Text>()) t->MarkDirty();
  for (auto& c : o.children()) MarkTextsDirty(*c);
}
}  // namespace

void InstallSoftwareTextLayouter(SceneObject* root) {
  SoftwareFonts& fonts = SoftwareFonts::Shared();
  if (fonts.empty()) return;
  Text::SetLayouter([&fonts](const Text& text, TextMesh& mesh) { LayoutGlyphs(text, mesh, fonts); });
  if (root) MarkTextsDirty(*root);
}
