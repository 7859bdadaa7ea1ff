// Pictures of boards: one board as the player sees it (discs in the node colours with their
// labels, the lines between them), or a contact sheet of a whole tier, written as PNG files, so
// a level set can be looked at rather than read as JSON.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/board/chaper.h"
#include "game/board/detail.h"
#include "runtime/core/math.h"

namespace levels {

class Canvas {
public:
  Canvas(int width, int height, Color background);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& rgba() const { return rgba_; }

  void Rect(double x0, double y0, double x1, double y1, Color c);
  void Disc(double cx, double cy, double radius, Color c);
  void Ring(double cx, double cy, double radius, double width, Color c);
  void Segment(double x0, double y0, double x1, double y1, double width, Color c);
  // Text in the built-in digit-and-sign font, centred on (cx, cy), each font pixel `pixel` wide.
  void Text(double cx, double cy, const std::string& text, double pixel, Color c);
  static int TextWidth(const std::string& text);  // in font pixels
  void Blit(const Canvas& other, int x, int y);
  bool WritePng(const std::filesystem::path& file, std::string* error) const;

private:
  void Blend(int x, int y, Color c, double coverage);
  int width_, height_;
  std::vector<uint8_t> rgba_;
};

// One board at `pixels_per_unit` of the node container's units; the answer's nodes and lines
// are marked when `show_answer` is set.
Canvas DrawBoard(const Chaper& level, const Details& table, double pixels_per_unit, bool show_answer);

// A contact sheet: the boards of one tier in level order, ten a row, each under its number.
Canvas DrawSheet(const std::vector<std::pair<Chaper, Details>>& boards, bool show_answer);

}  // namespace levels
