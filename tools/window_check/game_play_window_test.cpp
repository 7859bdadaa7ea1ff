// The shipped game played in its real window from outside, as a person would: xdotool opens the
// easy list, drags through the first level's answer, and the test then checks the save file
// under --data-dir holds the win. Where the nodes are on screen comes from the game itself: the
// same level is laid out headless first and its node centres are read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/game_session.h"
#include "game_window.h"
#include "game/model/number_list.h"
#include "game/board/reade_data.h"
#include "game/flow/game_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/input/pointer_input.h"

namespace fs = std::filesystem;

namespace {
using game_window::Shell;

std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  return out;
}

// Reference-pixel centres of the answer nodes of easy level 1, in answer order.
std::vector<Vector2> AnswerCentres(const fs::path& data_dir) {
  Debug::SetEcho(false);
  SessionOptions options;
  options.assets = NUMPATH_SOURCE_DIR "/assets";
  options.data_dir = data_dir.string();
  GameSession session(options);
  EXPECT_TRUE(session.Start());
  Runtime& rt = session.runtime();
  rt.Frame(1.0 / 60);
  auto* mgr = session.ControllerObject().GetComponent<GameMgr>();
  mgr->OnClickEasy();
  rt.Frame(1.0 / 60);
  PointerInput::DeliverClick(*mgr->level_used_gos.at(0));
  rt.Frame(1.0 / 60);
  std::vector<Vector2> centres;
  const Chaper* level = nullptr;
  for (const Chaper& c : mgr->Chapters())
    if (c.type == 0 && c.name == 1) level = &c;
  EXPECT_NE(level, nullptr);
  if (!level) return centres;
  for (int32_t n : NumberList::ReadAnswerIds(level->answer_ids, int32_t(mgr->element_gos_used.size())).numbers)
    centres.push_back(WorldToScreen(mgr->element_gos_used[size_t(n - 1)]->transform().WorldCenter(), rt.referenceSize()));
  return centres;
}
}  // namespace

TEST(GameWindow, DraggingTheFirstAnswerWinsAndSavesTheWin) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (CTest runs this under xvfb-run)";
  if (Shell("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  fs::path dir = fs::path(NUMPATH_GAME_WINDOW_DIR) / "play";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<Vector2> path = AnswerCentres(dir / "layout");
  ASSERT_GE(path.size(), 2u);

  const std::string wid = game_window::Start(dir, "data");
  ASSERT_FALSE(wid.empty()) << "the window did not appear";
  // The default window shows the 720 x 1280 scene at three quarters, without bars.
  auto at = [](Vector2 p) { return std::to_string(int(p.x * 0.75f)) + " " + std::to_string(int(p.y * 0.75f)); };
  auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  pause(500);
  Shell("xdotool mousemove --window " + wid + " " + at({360, 490}) + " click 1");  // 简单
  pause(500);
  Shell("xdotool mousemove --window " + wid + " " + at({96, 316}) + " click 1");  // level 1
  pause(500);
  Shell("xdotool mousemove --window " + wid + " " + at(path[0]) + " mousedown 1");
  for (size_t i = 1; i < path.size(); ++i) {
    pause(120);
    // Two steps per link, so the pointer crosses the way a finger does.
    Vector2 mid{(path[i - 1].x + path[i].x) / 2, (path[i - 1].y + path[i].y) / 2};
    Shell("xdotool mousemove --window " + wid + " " + at(mid));
    pause(60);
    Shell("xdotool mousemove --window " + wid + " " + at(path[i]));
  }
  pause(120);
  Shell("xdotool mouseup 1");
  pause(600);
  // Esc: the win panel goes back to the list, the list to the tier choice, which asks; its
  // confirm quits.
  EXPECT_TRUE(game_window::Quit(dir, wid, 3)) << "the game did not quit by Esc and the dialog's confirm";

  // The save file, read by the game itself.
  std::string progress = Capture("printf 'progress\\n' | '" NUMPATH_HEADLESS_BINARY "' --data-dir '" + (dir / "data").string() + "'");
  EXPECT_EQ(progress, "progress easy=1 medium= hard= record=0\n");
}
