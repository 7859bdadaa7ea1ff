#include "backend/web/web_scene_renderer.h"

#include <cmath>
#include <utility>

#include "backend/web/browser.h"
#include "backend/web/web_fonts.h"
#include "runtime/scene/text.h"

namespace {
// The canvas' height in pixels: the letterbox centres the scene in it.
float CanvasHeight(const Letterbox& box) { return std::round(2 * box.offset.y + box.reference.y * box.scale); }
}  // namespace

int WebSceneRenderer::SpriteId(const Sprite& sprite) {
  auto [it, added] = sprite_ids_.try_emplace(&sprite, int(sprite_ids_.size()) + 1);
  if (added) numpath_browser_sprite(it->second, sprite.path.c_str());
  return it->second;
}

void WebSceneRenderer::Build(const DrawList& list, const Letterbox& box) {
  rows_.clear();
  const Vector2 half{box.reference.x / 2, box.reference.y / 2};
  auto to_canvas = [&](Vector2 world) {
    return Vector2{box.offset.x + (world.x + half.x) * box.scale, box.offset.y + (half.y - world.y) * box.scale};
  };
  const auto& vertices = list.vertices();
  const auto& codepoints = list.codepoints();
  // Bars above and below carry the scene's edges on: the band below in the bottom edge's colour,
  // the band above in the top edge's. Where the scene's first quad is an opaque backdrop over all
  // of it, the bands are all that is drawn besides; otherwise the bottom edge's colour fills the
  // whole canvas under the scene. (Bars at the sides are the page's black.)
  if (box.BarsAboveAndBelow()) {
    const DrawList::EdgeColours edges = list.EdgeColoursOf(box.reference);
    const Letterbox::PixelRect scene = box.ScenePixels();
    const float w = float(scene.x1 - scene.x0), h = CanvasHeight(box);
    bool backdrop = false;
    if (!list.items().empty()) {
      const DrawItem& first = list.items().front();
      if (first.kind == DrawItem::Kind::Image && !first.sprite && first.quad_count == 1 && first.color.a >= 1) {
        const DrawVertex* v = &vertices[first.first_vertex];
        const Vector2 tl = to_canvas(v[0].position), tr = to_canvas(v[1].position), bl = to_canvas(v[3].position);
        backdrop = tl.y == tr.y && tl.x == bl.x && tl.x <= float(scene.x0) && tl.y <= float(scene.y0) &&
                   tr.x >= float(scene.x1) && bl.y >= float(scene.y1);
      }
    }
    const float below = backdrop ? float(scene.y1) : 0;
    const Color& b = edges.bottom;
    rows_.insert(rows_.end(), {kRect, 0, b.r, b.g, b.b, 1, 0, below, w, below, 0, h, 0, 0, 0, 0});
    const Color& t = edges.top;
    rows_.insert(rows_.end(), {kRect, 0, t.r, t.g, t.b, 1, 0, 0, w, 0, 0, float(scene.y0), 0, 0, 0, 0});
  }
  for (const DrawItem& item : list.items()) {
    // Fonts are measured at the text's own size; the same ratio places the baseline in the quad.
    LineMetrics line;
    if (item.kind == DrawItem::Kind::Text && item.text) line = fonts_.Line(item.text->fontSize());
    for (uint32_t q = 0; q < item.quad_count; ++q) {
      const DrawVertex* v = &vertices[item.first_vertex + q * 4];
      const Vector2 tl = to_canvas(v[0].position), tr = to_canvas(v[1].position), bl = to_canvas(v[3].position);
      float kind = kRect, id = 0, e0 = 0, e1 = 0, e2 = 0, e3 = 0;
      if (item.kind == DrawItem::Kind::Image) {
        if (item.sprite) {
          kind = kSprite;
          id = float(SpriteId(*item.sprite));
          e0 = v[0].uv.x, e1 = v[0].uv.y, e2 = v[2].uv.x, e3 = v[2].uv.y;
        }
      } else {
        const char32_t cp = codepoints[item.first_codepoint + q];
        const float box_height = line.ascent - line.descent;
        if (cp == U'\n' || cp == U' ' || !item.text || box_height <= 0) continue;
        kind = kGlyph;
        id = float(cp);
        const float shown = std::hypot(bl.x - tl.x, bl.y - tl.y);  // the quad's height in pixels
        e0 = float(item.text->fontSize()) * shown / box_height;
        e1 = shown * line.ascent / box_height;
      }
      const Color& c = item.color;
      rows_.insert(rows_.end(), {kind, id, c.r, c.g, c.b, c.a, tl.x, tl.y, tr.x, tr.y, bl.x, bl.y, e0, e1, e2, e3});
    }
  }
}

void WebSceneRenderer::Draw(const Letterbox& box) const {
  const Letterbox::PixelRect scene = box.ScenePixels();
  // With bands above and below, the page draws the whole height (the bands are quads of the frame).
  const int y0 = box.BarsAboveAndBelow() ? 0 : scene.y0, y1 = box.BarsAboveAndBelow() ? int(CanvasHeight(box)) : scene.y1;
  numpath_browser_draw(rows_.data(), quadCount(), scene.x0, y0, scene.x1 - scene.x0, y1 - y0);
}
