// The game's screens in the real window, drawn by SDL's software renderer (the window's default)
// at many window sizes, odd ones and a letterboxed one among them: no nine-sliced box shows a
// seam at the joins of its pieces. The seams are looked for as the headless renderer's test does.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_driver.h"
#include "backend/sdl/sdl_app.h"
#include "render/seam_finder.h"
#include "runtime/core/debug.h"

namespace {
void Steps(SdlApp& app, int n) {
  for (int i = 0; i < n; ++i) ASSERT_TRUE(app.Step());
}
}  // namespace

TEST(GameWindow, NoScreenShowsASeamAtAnyWindowSize) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (CTest runs this under xvfb-run)";
  Debug::SetEcho(false);
  RegisterHeadlessDriverCommands();
  LogCapture log;
  SessionOptions options;
  options.assets = NUMPATH_SOURCE_DIR "/tests/data/game";
  options.data_dir = testing::TempDir() + "numpath-window-seams-" + std::to_string(::getpid());
  GameSession session(options);
  ASSERT_TRUE(session.Start());
  SdlApp app(session.runtime());
  WindowOptions window;
  window.audio = false;
  const Result<> opened = app.Open(window);
  ASSERT_TRUE(opened) << opened.error();
  std::ostringstream printed;
  Driver driver(session, printed, log);
  FixedStepFrames frames(session.runtime());
  const std::pair<const char*, const char*> screens[] = {
      {"tier choice", "frames 2"},
      {"level list", "click Choice_Hard/Easy\nframes 2"},
      {"board with a path", "level 1\nenter 1\nenter 2\nframes 2"},
      {"dialog", "click Fight/Close\nframes 2"},
      {"win", "click Tips/Hint/Cancel\ndrag 1 2 3 4\nframes 2"},
  };
  const SDL_Point sizes[] = {{540, 960}, {541, 963}, {719, 1279}, {800, 600}, {361, 641}};
  for (const auto& [screen, commands] : screens) {
    std::istringstream lines(commands);
    for (std::string line; std::getline(lines, line);) driver.RunLine(line, frames);
    ASSERT_FALSE(driver.failed()) << screen << ": " << printed.str();
    for (SDL_Point size : sizes) {
      SDL_SetWindowSize(app.window(), size.x, size.y);
      // The back buffer follows a resize a few frames late.
      for (int i = 0; i < 60 && app.letterbox().scale != Letterbox::Fit({float(size.x), float(size.y)}, {720, 1280}).scale; ++i)
        Steps(app, 1);
      Steps(app, 3);
      app.CaptureNextFrame();
      Steps(app, 1);
      ASSERT_EQ(app.captureWidth(), size.x) << screen;
      ASSERT_EQ(app.captureHeight(), size.y) << screen;
      std::vector<seams::Seam> found =
          seams::Find(app.shownList(), {app.capture(), app.captureWidth(), app.captureHeight()}, app.shownLetterbox());
      EXPECT_TRUE(found.empty()) << screen << " at " << size.x << "x" << size.y << ": " << found.size() << " seam pixels, the first at "
                                 << found[0].x << "," << found[0].y << " in the box at " << found[0].box_x << "," << found[0].box_y;
    }
  }
}
