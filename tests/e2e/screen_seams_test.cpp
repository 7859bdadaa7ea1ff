// Every screen of the game drawn as windows of many sizes show it (odd ones and a letterboxed one
// among them): no nine-sliced box shows a seam at the joins of its pieces.
#include <gtest/gtest.h>

#include <sstream>

#include "../render/seam_finder.h"
#include "app/headless_driver.h"
#include "backend/headless/software_fonts.h"
#include "runtime/core/debug.h"

namespace {

const Vector2 kWindows[] = {{540, 960}, {541, 963}, {719, 1279}, {720, 1280}, {1080, 1920}, {800, 600}, {361, 641}};

TEST(Seams, NoScreenShowsOneAtAnyWindowSize) {
  Debug::SetEcho(false);
  RegisterHeadlessDriverCommands();
  LogCapture log;
  SessionOptions options;
  options.assets = NUMPATH_TEST_DATA "/game";
  options.data_dir = testing::TempDir() + "numpath-seams-" + std::to_string(::getpid());
  options.seed = 1;
  GameSession session(options);
  ASSERT_TRUE(session.Start());
  InstallSoftwareTextLayouter(&session.runtime().root());
  StringDriverOutput printed;
  Driver driver(session, printed, log);
  FixedStepFrames frames(session.runtime());
  // Each screen, and the commands that lead from the one before to it.
  const std::pair<const char*, const char*> screens[] = {
      {"tier choice", "frames 2"},
      {"a tip", "click Choice_Hard/Medium\nframes 10"},
      {"level list", "click Choice_Hard/Easy\nframes 2"},
      {"board with a path", "level 1\nenter 1\nenter 2\nframes 2"},
      {"help", "click Fight/Help\nframes 2"},
      {"dialog", "click Explain/Close\nclick Fight/Close\nframes 2"},
      {"win", "click Tips/Hint/Cancel\ndrag 1 2 3 4\nframes 2"},
      {"loss", "click Result/Win/Btns/Next\ndrag 1 2 3 4\nclick Result/Win/Btns/Next\ndrag 1 2 3 4\nframes 2"},
  };
  for (const auto& [screen, commands] : screens) {
    std::istringstream lines(commands);
    for (std::string line; std::getline(lines, line);) driver.RunLine(line, frames);
    ASSERT_FALSE(driver.failed()) << screen << ": " << printed.str();
    for (Vector2 window : kWindows)
      EXPECT_EQ(seams::InHeadlessWindow(session.runtime().root(), session.runtime().referenceSize(), window), "") << screen;
  }
}

}  // namespace
