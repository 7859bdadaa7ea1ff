// The shipped game in its real window, driven from outside like a player: xdotool clicks "Easy"
// on the tier choice, F12 saves what the window shows, and each picture is compared with what
// the headless driver's `shot` draws for the same moment. The two renderers must agree, and
// the picture after the click must be the level list, not the tier choice any more.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "backend/desktop/png.h"
#include "game_window.h"
#include "runtime/resources/sprite.h"

namespace fs = std::filesystem;

namespace {
using game_window::Shell;

// How far a window picture is from a headless one scaled to the window's size: the mean
// absolute channel difference (0..255) and the share of pixels off by more than a quarter.
struct Difference {
  double mean = 255;
  double far_share = 1;
};

Difference Compare(const Sprite& window, const Sprite& headless) {
  Difference d;
  if (window.width <= 0 || headless.width <= 0) return d;
  const float sx = float(headless.width) / float(window.width), sy = float(headless.height) / float(window.height);
  double sum = 0;
  size_t far = 0;
  for (int y = 0; y < window.height; ++y)
    for (int x = 0; x < window.width; ++x) {
      // Box average of the headless pixels under this window pixel.
      int x0 = int(float(x) * sx), x1 = std::max(x0 + 1, int(float(x + 1) * sx));
      int y0 = int(float(y) * sy), y1 = std::max(y0 + 1, int(float(y + 1) * sy));
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        double acc = 0;
        int n = 0;
        for (int yy = y0; yy < y1 && yy < headless.height; ++yy)
          for (int xx = x0; xx < x1 && xx < headless.width; ++xx, ++n)
            acc += headless.rgba[(size_t(yy) * size_t(headless.width) + size_t(xx)) * 4 + size_t(c)];
        int h = n ? int(acc / n + 0.5) : 0;
        int w = window.rgba[(size_t(y) * size_t(window.width) + size_t(x)) * 4 + size_t(c)];
        sum += std::abs(h - w);
        worst = std::max(worst, std::abs(h - w));
      }
      if (worst > 64) ++far;
    }
  d.mean = sum / (double(window.width) * window.height * 3);
  d.far_share = double(far) / (double(window.width) * window.height);
  return d;
}
}  // namespace

TEST(GameWindow, ClickingEasyShowsTheLevelListAsTheHeadlessDriverDrawsIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (CTest runs this under xvfb-run)";
  if (Shell("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  // The pictures stay in the build tree after the run, for whoever wants to look.
  fs::path dir = NUMPATH_GAME_WINDOW_DIR;
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string game = NUMPATH_GAME_BINARY;

  // The same two moments drawn headless.
  {
    std::ofstream script(dir / "shots.np");
    script << "frames 10\nshot " << (dir / "headless_choice.png").string() << "\nclick Choice_Hard/Easy\nframes 60\nshot "
           << (dir / "headless_levels.png").string() << "\n";
  }
  ASSERT_EQ(Shell("'" NUMPATH_HEADLESS_BINARY "' --data-dir '" + (dir / "data_headless").string() + "' --script '" +
                (dir / "shots.np").string() + "' >/dev/null"),
            0);

  // The window: wait for it, picture, click where "Easy" is (reference pixel 360, 490 of the
  // shipped scene; the default window shows the scene at three quarters), picture, quit.
  const std::string window_id = game_window::Start(dir, "data_window");
  ASSERT_FALSE(window_id.empty()) << "the window did not appear";
  auto shot = [&](const std::string& name) { return game_window::Picture(dir, window_id, name); };
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(shot("window_choice.png"));
  Shell("xdotool mousemove --window " + window_id + " 270 367 click 1");
  // F12's tip ("截图已保存到 …") lasts 2.6 s; the list is pictured once it has gone, as the
  // headless picture has none.
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  ASSERT_TRUE(shot("window_levels.png"));
  // Esc: the list goes back to the tier choice, which asks; its confirm quits.
  EXPECT_TRUE(game_window::Quit(dir, window_id, 2)) << "the game did not quit by Esc and the dialog's confirm";

  auto load = [&](const char* name) {
    auto s = Png::Read(dir / name);
    EXPECT_TRUE(s) << name;
    return s ? *s : Sprite{};
  };
  Sprite wc = load("window_choice.png"), wl = load("window_levels.png");
  Sprite hc = load("headless_choice.png"), hl = load("headless_levels.png");
  EXPECT_EQ(wc.width, 540);
  EXPECT_EQ(wc.height, 960);

  Difference same_choice = Compare(wc, hc), same_levels = Compare(wl, hl), changed = Compare(wl, hc);
  std::printf("choice: mean %.2f far %.4f; levels: mean %.2f far %.4f; levels against choice: mean %.2f far %.4f\n",
              same_choice.mean, same_choice.far_share, same_levels.mean, same_levels.far_share, changed.mean, changed.far_share);
  // Same moment: the window and the headless picture agree but for text edges and filtering.
  EXPECT_LT(same_choice.mean, 4);
  EXPECT_LT(same_choice.far_share, 0.02);
  EXPECT_LT(same_levels.mean, 4);
  EXPECT_LT(same_levels.far_share, 0.02);
  // After the click the window no longer shows the tier choice.
  EXPECT_GT(changed.far_share, 0.1);
  std::printf("pictures kept in %s\n", dir.string().c_str());
}
