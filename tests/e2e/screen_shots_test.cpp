// The game's screens as `shot` draws them, compared with reference pictures kept in
// tests/data/shots: the tier choice, the easy level list, the first easy board with a path
// drawn, the help, a path half drawn, the win and the loss panels (their animations played
// out), a level list part played, the ad test panel, and two as windows show them: the level
// list in a wide window with bars, and the answer's video in front of the board at the window's
// default size. A change to the scene, the renderer or the fonts that moves what a player sees
// shows up here, over the whole screen or in any small part of it (one digit of a text).
// NUMPATH_UPDATE_SHOTS=1 writes the references anew (look at them before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/headless_driver.h"
#include "backend/desktop/png.h"
#include "runtime/resources/sprite.h"

namespace fs = std::filesystem;

namespace {
// How far a drawn picture is from its reference. Over the whole picture: the mean channel
// difference, and the share of pixels off by more than a quarter of the range in some channel
// ("far"). And locally, where one changed word or digit hides in a whole screen's average: the
// largest share of far pixels in any 32 x 32 tile.
struct Difference {
  double mean = 255;
  double far_share = 1;
  double worst_tile = 1;
  int tile_x = 0, tile_y = 0;  // the top left corner of that tile
};

constexpr int kFar = 64;
constexpr int kTile = 32;

Difference Compare(const Sprite& a, const Sprite& b) {
  Difference d;
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return d;
  const int columns = (a.width + kTile - 1) / kTile, rows = (a.height + kTile - 1) / kTile;
  std::vector<int> far_in_tile(size_t(columns * rows), 0);
  double sum = 0;
  size_t far = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const size_t p = (size_t(y) * size_t(a.width) + size_t(x)) * 4;
      int worst = 0;
      for (size_t c = 0; c < 3; ++c) {
        const int diff = std::abs(int(a.rgba[p + c]) - int(b.rgba[p + c]));
        sum += diff;
        worst = std::max(worst, diff);
      }
      if (worst > kFar) {
        ++far;
        ++far_in_tile[size_t((y / kTile) * columns + x / kTile)];
      }
    }
  const size_t pixels = size_t(a.width) * size_t(a.height);
  d.mean = sum / double(pixels * 3);
  d.far_share = double(far) / double(pixels);
  d.worst_tile = 0;
  for (int ty = 0; ty < rows; ++ty)
    for (int tx = 0; tx < columns; ++tx) {
      // A tile cut by the right or lower edge counts its own pixels only.
      const int w = std::min(kTile, a.width - tx * kTile), h = std::min(kTile, a.height - ty * kTile);
      const double share = double(far_in_tile[size_t(ty * columns + tx)]) / double(w * h);
      if (share > d.worst_tile) d = {d.mean, d.far_share, share, tx * kTile, ty * kTile};
    }
  return d;
}
}  // namespace

TEST(ScreenShots, TheGameLooksAsItsReferencePictures) {
  fs::path out = fs::temp_directory_path() / ("numpath-shots-" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  auto shot = [&](const char* name) { return "shot " + (out / name).string() + "\n"; };
  struct Run {
    const char* assets;  // below the source tree
    std::string script;
  };
  const Run runs[] = {
      {"assets", "frames 2\n" + shot("tier_choice.png") + "click Choice_Hard/Easy\nframes 2\n" + shot("level_list.png") +
                     "level 1\nframes 2\nenter 2\nenter 3\nframes 30\n" + shot("board.png") + "click Fight/Help\nframes 2\n" +
                     shot("help.png") + "click Explain/Close\nrelease\ndrag 2 3 1\nframes 60\n" + shot("result_win.png") +
                     "ads panel on\nframes 2\n" + shot("ad_panel.png")},
      // The small test tables: a level that can be lost, and a list with one level won.
      // Half way through drawing a path (the band to the pointer, the value so far), then a path lost.
      {"tests/data/game", "frames 2\nclick Choice_Hard/Easy\nlevel 1\npointer down 110 680\npointer move 360 480\n"
                          "pointer move 430 700\nframes 30\n" + shot("drawing.png") +
                              "pointer up 430 700\ndrag 1 3 4\nframes 60\n" + shot("result_lose.png") +
                              "click Result/Lose/Btns/Restar\ndrag 1 2 3 4\nclick Result/Win/Btns/Close\nframes 2\n" +
                              shot("level_list_played.png") +
                              // As windows show them: a wide one with bars, and the default one with the
                              // answer's video in front of the board.
                              "shot " + (out / "level_list_800x600.png").string() + " 800 600\n" +
                              "level 2\nclick BG/Answer\nwait 1\nshot " + (out / "answer_video_540x960.png").string() + " 540 960\n"},
  };
  for (const Run& run : runs) {
    SessionOptions options;
    options.assets = fs::path(NUMPATH_SOURCE_DIR) / run.assets;
    options.data_dir = (out / "data" / run.assets).string();
    options.seed = 1;
    std::istringstream script(run.script);
    std::ostringstream printed;
    ASSERT_EQ(RunHeadless(options, script, printed), 0) << printed.str();
  }

  const bool update = std::getenv("NUMPATH_UPDATE_SHOTS") != nullptr;
  const fs::path references = fs::path(NUMPATH_TEST_DATA) / "shots";
  for (const char* name : {"tier_choice.png", "level_list.png", "board.png", "help.png", "result_win.png", "ad_panel.png",
                           "drawing.png", "result_lose.png", "level_list_played.png", "level_list_800x600.png", "answer_video_540x960.png"}) {
    if (update) fs::copy_file(out / name, references / name, fs::copy_options::overwrite_existing);
    auto drawn = Png::Read(out / name);
    auto reference = Png::Read(references / name);
    ASSERT_TRUE(drawn) << name;
    ASSERT_TRUE(reference) << "no reference picture " << (references / name) << "; NUMPATH_UPDATE_SHOTS=1 writes it";
    Difference d = Compare(*drawn, *reference);
    // Text edges may move a little with another version of the fonts; the screen may not. Runs
    // on one machine draw the same pixels; a digit changed in a text sets about a fifth of its
    // tile far off, a text moved by a pixel more.
    EXPECT_LT(d.mean, 2.0) << name << " (kept in " << out << ")";
    EXPECT_LT(d.far_share, 0.01) << name << " (kept in " << out << ")";
    EXPECT_LT(d.worst_tile, 0.05) << name << ": the tile at " << d.tile_x << "," << d.tile_y << " (kept in " << out << ")";
  }
  if (!HasFailure()) fs::remove_all(out);
}
