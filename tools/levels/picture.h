// Pictures of boards as the player sees them: the board container, node and line templates of the
// game's own scene file, laid out by the game's Element and Line components and drawn by the
// headless software renderer with the game's fonts, so a label reads exactly as on the screen.
// `render` writes one board, `sheet` a contact sheet of a tier.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/model/chaper.h"
#include "game/model/detail.h"
#include "runtime/core/result.h"

namespace levels {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom

  Result<> WritePng(const std::filesystem::path& file) const;
};

class BoardPainter {
public:
  // The size of one board picture at zoom 1, in pixels of the 720-wide reference screen: the
  // board container with a strip above it for the caption.
  static constexpr int kWidth = 720, kHeight = 1000;

  // Reads the scene file of the assets root (its board container and templates) and points the
  // resources at that root; fails, saying why, when the scene lacks them or they do not load.
  static Result<BoardPainter> Load(const std::filesystem::path& assets);

  // One board at `zoom` times the reference size, under its caption. With `show_answer` the
  // answer's nodes are marked and its path lit, as when the player has drawn it.
  Picture Draw(const Chaper& level, const Details& table, bool show_answer, double zoom, const std::string& caption) const;

  struct Board {
    Chaper level;
    Details table;
    std::string caption;
  };
  // A contact sheet: the boards in the order given, `columns` a row, each under its caption.
  Picture Sheet(const std::vector<Board>& boards, bool show_answer, int columns, double zoom) const;

private:
  std::string board_json_;  // the scene text of one board picture: backdrop, board, caption
};

}  // namespace levels
