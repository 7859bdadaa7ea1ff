// The sprite designs, drawn from strokes and discs. Node icons are bold white glyphs with a
// faint soft shadow so they stay legible on the light yellow node as well as on black; the
// UI pieces are plain white so the scene can tint them.
#include "sprite_designs.h"

#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace sprites {
using canvas::Point;
using canvas::Shape;

namespace {
Picture Draw(int w, int h, const Shape& shape, double softness, const canvas::Shadow* shadow = nullptr) {
  return {w, h, canvas::Render(w, h, shape, softness, shadow)};
}

constexpr double kStroke = 9;  // half width of the node glyph strokes on the 128 px icon
constexpr Point kMid{64, 64};
}  // namespace

Picture NodeIcon(const std::string& name) {
  using namespace canvas;
  Shape glyph;
  if (name == "1000") {
    // Start and end: a target, a ring round a dot.
    glyph = Union({Ring(kMid, 36, 8), Circle(kMid, 14)});
  } else if (name == "1001") {
    glyph = Union({Segment({64, 30}, {64, 98}, kStroke), Segment({30, 64}, {98, 64}, kStroke)});
  } else if (name == "1002") {
    glyph = Segment({30, 64}, {98, 64}, kStroke);
  } else if (name == "1003") {
    glyph = Union({Segment({40, 40}, {88, 88}, kStroke), Segment({88, 40}, {40, 88}, kStroke)});
  } else if (name == "1004") {
    glyph = Union({Segment({30, 64}, {98, 64}, kStroke), Circle({64, 36}, 10), Circle({64, 92}, 10)});
  } else {
    return {};
  }
  const Shadow shadow{{0, 3}, 5, 0.28};
  return Draw(128, 128, glyph, 1.4, &shadow);
}

Picture Ui(const std::string& name) {
  using namespace canvas;
  if (name == "ui_round") {
    // Fills the whole square so nine-slicing with 16 px borders keeps the corners intact.
    return Draw(64, 64, Box({32, 32}, {32, 32}, 16), 1.0);
  }
  if (name == "ui_circle") return Draw(128, 128, Circle({64, 64}, 63), 1.0);
  // The marker ring round a node on the path: open in the middle so the node shows through.
  if (name == "ui_ring") return Draw(128, 128, Ring({64, 64}, 56, 7), 1.0);
  if (name == "ui_lock") {
    const Shape shackle = Union({Arc({48, 36}, 15, 5, 0, 180), Segment({33, 36}, {33, 48}, 5),
                                 Segment({63, 36}, {63, 48}, 5)});
    const Shape body = Box({48, 64}, {26, 20}, 7);
    const Shape keyhole = Union({Circle({48, 60}, 6), Segment({48, 60}, {48, 72}, 3)});
    return Draw(96, 96, Union({shackle, Subtract(body, keyhole)}), 1.2);
  }
  if (name == "ui_check") {
    return Draw(96, 96, Union({Segment({20, 50}, {39, 69}, 7.5), Segment({39, 69}, {76, 28}, 7.5)}), 1.2);
  }
  if (name == "ui_line") {
    // The line runs along the height and is stretched; only the two long sides are softened,
    // and the outer columns are clear so neighbouring pixels never bleed in when scaled. A solid
    // core with a fainter edge either side: a dim link (a fifth of the opacity) reads as its thin
    // core, a lit one as the whole, heavier width.
    std::vector<uint8_t> core = canvas::Render(16, 64, Box({8, 32}, {4.0, 1000}, 0), 1.5);
    const std::vector<uint8_t> edge = canvas::Render(16, 64, Box({8, 32}, {6.4, 1000}, 0), 1.5);
    for (size_t i = 3; i < core.size(); i += 4) core[i] = std::max(core[i], uint8_t(edge[i] * 0.5 + 0.5));
    return {16, 64, core};
  }
  if (name == "ui_music") {
    // Two beamed eighth notes.
    const Shape heads = Union({Ellipse({30, 70}, {12, 8.5}, 25), Ellipse({66, 62}, {12, 8.5}, 25)});
    const Shape stems = Union({Segment({40.5, 67}, {40.5, 24}, 2.8), Segment({76.5, 59}, {76.5, 16}, 2.8)});
    const Shape beam = Polygon({{37.7, 16}, {79.3, 8}, {79.3, 20}, {37.7, 28}});
    return Draw(96, 96, Union({heads, stems, beam}), 1.2);
  }
  if (name == "ui_help") {
    // A question mark from strokes: the hook, the stem coming down from it, and the dot.
    const Shape hook = Arc({48, 34}, 16, 6, -40, 190);
    const Shape stem = Union({Segment({60.3, 44.3}, {48, 55}, 6), Segment({48, 55}, {48, 61}, 6)});
    return Draw(96, 96, Union({hook, stem, Circle({48, 77}, 6.5)}), 1.2);
  }
  if (name == "ui_close") {
    return Draw(96, 96, Union({Segment({28, 28}, {68, 68}, 7), Segment({68, 28}, {28, 68}, 7)}), 1.2);
  }
  if (name == "ui_bulb") {
    // Glass with a filament cut out of it, a tapering neck and a screw base of two bands.
    const Shape glass = Union({Circle({48, 36}, 24), Polygon({{32, 50}, {64, 50}, {58, 64}, {38, 64}})});
    // Two support wires rise from the neck and the filament loops between their tops.
    const Shape filament = Union({Arc({48, 42}, 6, 2.2, 180, 360), Segment({42, 42}, {42, 59}, 2.2),
                                  Segment({54, 42}, {54, 59}, 2.2)});
    const Shape base = Union({Box({48, 70.5}, {11, 3}, 2.5), Box({48, 78}, {10, 3}, 2.5),
                              Segment({44, 84.5}, {52, 84.5}, 3)});
    return Draw(96, 96, Union({Subtract(glass, filament), base}), 1.2);
  }
  if (name == "ui_star") {
    // A five-pointed star, point up: the win panel's celebration.
    std::vector<Point> points;
    for (int k = 0; k < 10; ++k) {
      const double radius = k % 2 == 0 ? 42.0 : 17.5;
      const double angle = (-90.0 + 36.0 * k) * 3.14159265358979323846 / 180.0;
      points.push_back({48 + radius * std::cos(angle), 52 + radius * std::sin(angle)});
    }
    return Draw(96, 96, Polygon(points), 1.2);
  }
  return {};
}

}  // namespace sprites
