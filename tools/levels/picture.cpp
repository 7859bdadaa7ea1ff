// Board pictures; see picture.h.
#include "picture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "game/board/board_area.h"
#include "game/board/number_list.h"
#include "game/board/tools.h"
#include "checker.h"
#include "game/board/board.h"
#include "runtime/resources/sprite.h"

namespace levels {
namespace {

// A 5 x 7 font of the glyphs a board label needs; each row is five bits, the top bit leftmost.
struct Glyph {
  uint8_t rows[7];
};
const std::map<std::string, Glyph>& Font() {
  static const std::map<std::string, Glyph> font = {
      {"0", {{0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}}, {"1", {{0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}}},
      {"2", {{0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}}, {"3", {{0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}}},
      {"4", {{0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}}, {"5", {{0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}}},
      {"6", {{0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}}, {"7", {{0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}}},
      {"8", {{0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}}, {"9", {{0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}}},
      {"+", {{0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}}, {"-", {{0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}},
      {"x", {{0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}}}, {"÷", {{0x00, 0x04, 0x00, 0x1F, 0x00, 0x04, 0x00}}},
      {"=", {{0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}}}, {"?", {{0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}}},
  };
  return font;
}

// The glyphs of a UTF-8 text, one per code point; unknown ones become "?".
std::vector<std::string> Glyphs(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    std::string g = text.substr(i, len);
    out.push_back(Font().count(g) ? g : "?");
    i += len;
  }
  return out;
}

Color Mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1}; }

const Color kBackground{0.09f, 0.10f, 0.12f, 1};
const Color kArea{0.16f, 0.18f, 0.22f, 1};
const Color kLine{0.55f, 0.58f, 0.64f, 1};
const Color kAnswer{1.0f, 0.78f, 0.2f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kBlack{0, 0, 0, 1};

}  // namespace

Canvas::Canvas(int width, int height, Color background)
    : width_(width), height_(height), rgba_(size_t(width) * size_t(height) * 4) {
  for (size_t i = 0; i < rgba_.size(); i += 4) {
    rgba_[i] = uint8_t(std::lround(background.r * 255));
    rgba_[i + 1] = uint8_t(std::lround(background.g * 255));
    rgba_[i + 2] = uint8_t(std::lround(background.b * 255));
    rgba_[i + 3] = 255;
  }
}

void Canvas::Blend(int x, int y, Color c, double coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  coverage = std::min(1.0, coverage) * c.a;
  uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  const float channels[3] = {c.r, c.g, c.b};
  for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::lround(p[k] + (channels[k] * 255 - p[k]) * coverage));
}

void Canvas::Rect(double x0, double y0, double x1, double y1, Color c) {
  for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
    for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) Blend(x, y, c, 1);
}

void Canvas::Disc(double cx, double cy, double radius, Color c) { Ring(cx, cy, radius / 2, radius, c); }

void Canvas::Ring(double cx, double cy, double radius, double width, Color c) {
  // Pixels whose centre lies within width / 2 of the circle of the given radius, smoothed over
  // one pixel at both edges.
  double outer = radius + width / 2, inner = radius - width / 2;
  for (int y = int(cy - outer - 1); y <= int(cy + outer + 1); ++y)
    for (int x = int(cx - outer - 1); x <= int(cx + outer + 1); ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      double coverage = std::clamp(outer - d + 0.5, 0.0, 1.0) * std::clamp(d - inner + 0.5, 0.0, 1.0);
      if (inner <= 0) coverage = std::clamp(outer - d + 0.5, 0.0, 1.0);
      Blend(x, y, c, coverage);
    }
}

void Canvas::Segment(double x0, double y0, double x1, double y1, double width, Color c) {
  double half = width / 2;
  double minx = std::min(x0, x1) - half - 1, maxx = std::max(x0, x1) + half + 1;
  double miny = std::min(y0, y1) - half - 1, maxy = std::max(y0, y1) + half + 1;
  double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = int(miny); y <= int(maxy); ++y)
    for (int x = int(minx); x <= int(maxx); ++x) {
      double px = x + 0.5 - x0, py = y + 0.5 - y0;
      double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
      double d = std::hypot(px - t * dx, py - t * dy);
      Blend(x, y, c, std::clamp(half - d + 0.5, 0.0, 1.0));
    }
}

int Canvas::TextWidth(const std::string& text) {
  auto glyphs = Glyphs(text);
  return glyphs.empty() ? 0 : int(glyphs.size()) * 6 - 1;
}

void Canvas::Text(double cx, double cy, const std::string& text, double pixel, Color c) {
  auto glyphs = Glyphs(text);
  double left = cx - TextWidth(text) * pixel / 2.0, top = cy - 7 * pixel / 2.0;
  for (size_t g = 0; g < glyphs.size(); ++g) {
    const Glyph& glyph = Font().at(glyphs[g]);
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (glyph.rows[row] & (0x10 >> col)) {
          double x = left + (double(g) * 6 + col) * pixel, y = top + row * pixel;
          Rect(x, y, x + pixel, y + pixel, c);
        }
  }
}

void Canvas::Blit(const Canvas& other, int x, int y) {
  for (int row = 0; row < other.height_; ++row)
    for (int col = 0; col < other.width_; ++col) {
      int tx = x + col, ty = y + row;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      std::copy_n(&other.rgba_[(size_t(row) * size_t(other.width_) + size_t(col)) * 4], 4,
                  &rgba_[(size_t(ty) * size_t(width_) + size_t(tx)) * 4]);
    }
}

bool Canvas::WritePng(const std::filesystem::path& file, std::string* error) const {
  return Png::Write(file, width_, height_, rgba_, error);
}

Canvas DrawBoard(const Chaper& level, const Details& table, double ppu, bool show_answer) {
  const double margin = 20;
  const double area_w = BoardArea::kMaxX - BoardArea::kMinX, area_h = BoardArea::kMaxY - BoardArea::kMinY;
  Canvas canvas(int(std::ceil((area_w + 2 * margin) * ppu)), int(std::ceil((area_h + 2 * margin) * ppu)), kBackground);
  // Board units to pixels: x to the right, y up as on screen.
  auto px = [&](double x) { return (x - BoardArea::kMinX + margin) * ppu; };
  auto py = [&](double y) { return (BoardArea::kMaxY - y + margin) * ppu; };
  canvas.Rect(px(BoardArea::kMinX), py(BoardArea::kMaxY), px(BoardArea::kMaxX), py(BoardArea::kMinY), kArea);

  const puzzle::Board board = puzzle::Board::Build(table.simple_detail);
  std::set<int> answer;
  if (show_answer)
    for (int32_t n : NumberList::ReadAnswerIds(level.answer_ids, int32_t(board.nodes.size())).numbers) answer.insert(n - 1);
  const double size = BoardArea::kNodeSize * std::max(level.scale, 1) / 100.0;
  const double line_width = std::max(1.0, 10.0 * size / BoardArea::kNodeSize * ppu);
  for (auto [a, b] : board.lines) {
    Point pa = Centre(board.nodes[size_t(a)], level), pb = Centre(board.nodes[size_t(b)], level);
    bool lit = answer.count(a) && answer.count(b);
    canvas.Segment(px(double(pa.x)), py(double(pa.y)), px(double(pb.x)), py(double(pb.y)), line_width * (lit ? 1.4 : 1),
                   lit ? kAnswer : kLine);
  }
  for (size_t i = 0; i < board.nodes.size(); ++i) {
    const Detail& d = board.nodes[i];
    Point p = Centre(d, level);
    double x = px(double(p.x)), y = py(double(p.y)), r = size * 0.46 * ppu;
    Color fill = Tools::GetElementColor(d.type);
    canvas.Disc(x, y, r, fill);
    // Start and end nodes are black: a white ring tells them apart, two rings mark the end.
    if (d.type == ElementType::起点 || d.type == ElementType::终点) canvas.Ring(x, y, r * 0.88, std::max(1.0, r * 0.06), kWhite);
    if (d.type == ElementType::终点) canvas.Ring(x, y, r * 0.74, std::max(1.0, r * 0.06), kWhite);
    if (answer.count(int(i))) canvas.Ring(x, y, r + std::max(2.0, r * 0.08), std::max(2.0, r * 0.12), kAnswer);
    std::string label = puzzle::LookOf(d).count.value_or("?");
    int width = Canvas::TextWidth(label);
    // The label as large as fits the disc (inside the rings of start and end nodes).
    double room = d.type == ElementType::起点 || d.type == ElementType::终点 ? 1.3 * r : 1.6 * r;
    double pixel = std::min(room / std::max(width, 1), 0.9 * r / 7);
    Color ink = d.type == ElementType::除法 ? kBlack : kWhite;
    if (pixel >= 0.75) canvas.Text(x, y, label, std::max(pixel, 1.0), ink);
  }
  return canvas;
}

Canvas DrawSheet(const std::vector<std::pair<Chaper, Details>>& boards, bool show_answer) {
  const double ppu = 0.3;
  const int columns = 10, label = 22;
  Canvas sample = DrawBoard(Chaper{}, Details{}, ppu, false);
  const int cell_w = sample.width() + 8, cell_h = sample.height() + label + 8;
  const int rows = std::max(1, int((boards.size() + columns - 1) / columns));
  Canvas sheet(columns * cell_w + 8, rows * cell_h + 8, Mix(kBackground, kBlack, 0.5f));
  for (size_t k = 0; k < boards.size(); ++k) {
    int x = 8 + int(k % columns) * cell_w, y = 8 + int(k / columns) * cell_h;
    sheet.Text(x + sample.width() / 2.0, y + label / 2.0, std::to_string(boards[k].first.name), 2, kWhite);
    sheet.Blit(DrawBoard(boards[k].first, boards[k].second, ppu, show_answer), x, y + label);
  }
  return sheet;
}

}  // namespace levels
