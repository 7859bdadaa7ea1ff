// The game's screens as `shot` draws them, compared with reference pictures kept in
// tests/data/shots: the tier choice, the easy level list, the first easy board with a path
// drawn, the help, a path half drawn, the win and the loss panels (their animations played
// out), a level list part played, the ad test panel, and some as windows show them: the level
// list in a wide window with black bars at its sides, the board and the win panel on a phone's
// tall screen with the bands above and below in the scene's own edge colours, the ad test panel
// and the answer's video in front of the board at the window's default size, the loss panel on a
// small phone; the tip for the answer without a network over the first board, as a window and on
// a phone; the answer in its order, the challenge's clock and a challenge run's end, each at two
// sizes; the statistics screen of a player with a month of daily boards and thirty challenge
// runs, at the default size, in a wide window and on the month before; and the board of a day:
// the daily screen (its calendar and code field) and the day's win, each at two sizes. A change
// to the scene, the renderer or the fonts that moves what a player sees
// shows up here, over the whole screen or in any small part of it (one digit of a text).
// NUMPATH_UPDATE_SHOTS=1 writes the references anew (look at them before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/headless_driver.h"
#include "backend/desktop/png.h"
#include "game/model/calendar_date.h"
#include "game/stats/statistics_record.h"
#include "progress_file.h"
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
// What a player has done by 2026-12-25: levels of each tier, thirty challenge runs of all
// heights, a streak of the last five days, a day in December played later from the calendar
// and days of November.
std::string PlayedStatistics() {
  StatisticsRecord r;
  r.tiers[0] = {42, 57, 3};
  r.tiers[1] = {17, 31, 6};
  r.tiers[2] = {88, 120, 0};
  for (int32_t i = 0; i < 33; ++i) r.AddRun((i * 7) % 19 + (i == 20 ? 30 : 0));
  auto day = [](const char* date) { return *CalendarDate::DayNumber(date); };
  for (const char* date : {"2026-11-02", "2026-11-03", "2026-11-17", "2026-11-30", "2026-12-01", "2026-12-02",
                           "2026-12-03", "2026-12-09", "2026-12-21", "2026-12-22", "2026-12-23", "2026-12-24",
                           "2026-12-25"})
    r.AddDailyWin(day(date), 75, true);
  r.AddDailyWin(day("2026-12-14"), 120, false);
  return r.Encode();
}

std::string Repeated(const std::string& lines, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += lines;
  return all;
}
}  // namespace

TEST(ScreenShots, TheGameLooksAsItsReferencePictures) {
  fs::path out = fs::temp_directory_path() / ("numpath-shots-" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  auto shot = [&](const char* name) { return "shot " + (out / name).string() + "\n"; };
  auto sized = [&](const char* name, int w, int h) {
    return "shot " + (out / name).string() + " " + std::to_string(w) + " " + std::to_string(h) + "\n";
  };
  struct Run {
    const char* assets;  // below the source tree
    std::string script;
    std::string progress = "";    // the save the run starts from
    std::string statistics = "";  // the statistics file the run starts from
  };
  const Run runs[] = {
      {"assets", "frames 2\n" + shot("tier_choice.png") + "click Choice_Hard/Easy\nframes 2\n" + shot("level_list.png") +
                     "level 1\nframes 2\nenter 2\nenter 3\nframes 30\n" + shot("board.png") + sized("board_390x844.png", 390, 844) +
                     "click Fight/Help\nframes 2\n" + shot("help.png") + "click Explain/Close\nrelease\ndrag 2 3 1\nframes 60\n" +
                     shot("result_win.png") + sized("result_win_390x844.png", 390, 844) + "ads panel on\nframes 2\n" +
                     shot("ad_panel.png") + sized("ad_panel_540x960.png", 540, 960)},
      // The small test tables: a level that can be lost, and a list with one level won.
      // Half way through drawing a path (the band to the pointer, the value so far), then a path lost.
      {"tests/data/game", "frames 2\nclick Choice_Hard/Easy\nlevel 1\npointer down 110 680\npointer move 360 480\n"
                          "pointer move 430 700\nframes 30\n" + shot("drawing.png") +
                              "pointer up 430 700\ndrag 1 3 4\nframes 60\n" + shot("result_lose.png") +
                              sized("result_lose_360x640.png", 360, 640) +
                              "click Result/Lose/Btns/Restar\ndrag 1 2 3 4\nclick Result/Win/Btns/Close\nframes 2\n" +
                              shot("level_list_played.png") +
                              // As windows show them: a wide one with bars, and the default one with the
                              // answer's video in front of the board.
                              "shot " + (out / "level_list_800x600.png").string() + " 800 600\n" +
                              "level 2\nclick BG/Answer\nwait 1\nshot " + (out / "answer_video_540x960.png").string() + " 540 960\n"},
      {"assets", "date 2026-12-25\nframes 2\nclick Choice_Hard/Stats\nframes 2\n" + shot("statistics.png") + "shot " +
                     (out / "statistics_1280x720.png").string() + " 1280 720\nclick Stats/Daily/Prev\nframes 2\nshot " +
                     (out / "statistics_november_540x960.png").string() + " 540 960\n",
       "", PlayedStatistics()},
      // The board of a day (the runs take 2026-12-25 for today): the daily screen with a code
      // typed, the day's win with its code, time and streak, and the daily screen with the day
      // solved, each at two sizes.
      {"assets", "frames 2\nclick Choice_Hard/Daily\ntype Daily/Code P00MACZ\nframes 2\n" + shot("daily.png") +
                     "click Daily/Play\nwait 83\ndrag 4 7 9 10 1 8 3 11\nframes 60\n" + shot("daily_win.png") + "shot " +
                     (out / "daily_win_540x960.png").string() + " 540 960\nclick Result/Win/Btns/Close\nframes 2\nshot " +
                     (out / "daily_solved_1000x700.png").string() + " 1000 700\n"},
      // The tip for the answer without a network, fully shown, clear of the start and the end.
      {"assets", "frames 2\nclick Choice_Hard/Easy\nlevel 1\nframes 2\nnet off\nclick BG/Answer\nwait 1\n" + shot("tip_offline.png") +
                     sized("tip_offline_390x844.png", 390, 844) + "net on\n"},
      // The answer in its order on easy 14, at two sizes.
      {"assets", "frames 1\nclick Choice_Hard/Easy\nlevel 14\nclick BG/Answer\nwait 1\nclick /AdOverlay/Close\nframes 30\n" +
                     shot("answer_order.png") + sized("answer_order_390x844.png", 390, 844),
       "easy=1,2,3,4,5,6,7,8,9,10,11,12,13"},
      // The challenge's clock below a board, at two sizes (no ad load answered: a full-screen video
      // would come when its thread reports).
      {"assets", "ads silent\nframes 1\nclick Choice_Hard/Hard\nclick Choice_Level/HardChaper_Info/StarHardGame\nframes 30\n" +
                     shot("challenge_clock.png") + sized("challenge_clock_360x640.png", 360, 640),
       "medium=1,2,3,4,5,6,7,8,9,10"},
      // A challenge run's end: one level won, the next lost.
      {"tests/data/game", "ads silent\nframes 1\nclick Choice_Hard/Hard\nclick Choice_Level/HardChaper_Info/StarHardGame\ndrag 1 2 3\n"
                          "click Result/Win/Btns/Next\ndrag 1 4 3\nframes 60\n" + shot("challenge_end.png") +
                              sized("challenge_end_390x844.png", 390, 844),
       "medium=1,2,3,4,5,6,7,8,9,10 record=7"},
      // The hundredth win of a run, which offers the way back (no ad answers: a video would pause
      // the run).
      {"tests/data/game", "ads silent\nframes 1\nclick Choice_Hard/Hard\nclick Choice_Level/HardChaper_Info/StarHardGame\n" +
                              Repeated("drag 1 2 3\nclick Result/Win/Btns/Next\n", 99) + "drag 1 2 3\nframes 60\n" +
                              shot("challenge_won.png") + sized("challenge_won_360x640.png", 360, 640),
       "medium=1,2,3,4,5,6,7,8,9,10"},
  };
  int run_number = 0;
  for (const Run& run : runs) {
    SessionOptions options;
    options.assets = fs::path(NUMPATH_SOURCE_DIR) / run.assets;
    options.data_dir = (out / "data" / std::to_string(run_number++)).string();
    if (!run.progress.empty()) progress_file::Write(run.progress, options.data_dir);
    options.seed = 1;
    if (!run.statistics.empty()) {
      fs::create_directories(options.data_dir);
      std::ofstream(fs::path(options.data_dir) / "Statistics.json") << run.statistics;
    }
    options.date = "2026-12-25";
    std::istringstream script(run.script);
    std::ostringstream printed;
    ASSERT_EQ(RunHeadless(options, script, printed), 0) << printed.str();
  }

  const bool update = std::getenv("NUMPATH_UPDATE_SHOTS") != nullptr;
  const fs::path references = fs::path(NUMPATH_TEST_DATA) / "shots";
  for (const char* name : {"tier_choice.png", "level_list.png", "board.png", "board_390x844.png", "help.png", "result_win.png",
                           "result_win_390x844.png", "ad_panel.png", "ad_panel_540x960.png", "drawing.png", "result_lose.png",
                           "level_list_played.png", "level_list_800x600.png", "answer_video_540x960.png", "tip_offline.png",
                           "tip_offline_390x844.png", "statistics.png", "statistics_1280x720.png",
                           "statistics_november_540x960.png", "daily.png", "daily_win.png", "daily_win_540x960.png",
                           "daily_solved_1000x700.png", "result_lose_360x640.png", "answer_order.png",
                           "answer_order_390x844.png", "challenge_clock.png", "challenge_clock_360x640.png",
                           "challenge_end.png", "challenge_end_390x844.png", "challenge_won.png",
                           "challenge_won_360x640.png"}) {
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
