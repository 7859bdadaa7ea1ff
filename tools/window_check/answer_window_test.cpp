// The answer as a player gets it in the real window, with real mouse events from the X server
// (xdotool): the answer button plays a rewarded video in front of the game and pauses it, the
// answer lights up behind it, a click on the video's close button brings the game back, and the
// lit answer drawn with the mouse wins the level. The game runs in this process, so the network
// and the advertising platform are the simulated ones every check starts with.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/game_session.h"
#include "backend/sdl/sdl_app.h"
#include "game/flow/game_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/input/pointer_input.h"
#include "sdk/ad_platform.h"

namespace {

class AnswerWindow : public testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (CTest runs this under xvfb-run)";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
    Debug::SetEcho(false);
    options.assets = NUMPATH_SOURCE_DIR "/tests/data/game";
    options.data_dir = testing::TempDir() + "numpath-answer-window-" + std::to_string(::getpid());
    session = std::make_unique<GameSession>(options);
    ASSERT_TRUE(session->Start());
    app = std::make_unique<SdlApp>(session->runtime());
    WindowOptions window;
    window.audio = false;
    window.title = "numpath answer check";
    const Result<> opened = app->Open(window);
    ASSERT_TRUE(opened) << opened.error();
    // Draw the window before xdotool looks for it.
    for (int i = 0; i < 20; ++i) app->Step();
  }
  void TearDown() override {
    app.reset();
    session.reset();
  }

  // Runs an xdotool command on the window while the window goes on with its frames, then a few
  // frames more for what the events did.
  void Xdotool(const std::string& actions) {
    std::atomic<bool> done = false;
    std::thread player([&] {
      std::system(("W=$(xdotool search --name '^numpath answer check$' | head -1) && " + actions).c_str());
      done = true;
    });
    while (!done) app->Step();
    player.join();
    for (int i = 0; i < 5; ++i) app->Step();
  }
  // Window pixels of an object's centre (the virtual display has one pixel per point).
  std::string At(const SceneObject& o) {
    const Vector2 out = app->letterbox().ToOutput(WorldToScreen(o.transform().WorldCenter(), session->runtime().referenceSize()));
    return std::to_string(int(out.x)) + " " + std::to_string(int(out.y));
  }
  void Click(const SceneObject& o) { Xdotool("xdotool mousemove --window $W " + At(o) + " click 1"); }
  // Steps the window until the condition holds, for at most `seconds` of real time.
  template <typename Condition>
  bool StepUntil(Condition holds, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!holds() && std::chrono::steady_clock::now() < until) app->Step();
    return holds();
  }
  SceneObject& Object(const std::string& path) {
    SceneObject* o = path.starts_with("/") ? session->runtime().root().Find(path.substr(1)) : session->ControllerObject().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? *o : session->runtime().root();
  }
  GameMgr& Game() { return *session->ControllerObject().GetComponent<GameMgr>(); }
  bool Lit(size_t node) { return Game().element_gos_used.at(node)->Find("IsActive")->activeSelf(); }

  SessionOptions options;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<SdlApp> app;
};

TEST_F(AnswerWindow, PayWithAVideoCloseItWithTheMouseDrawTheLitAnswerAndWin) {
  Click(Object("Choice_Hard/Easy"));
  ASSERT_TRUE(StepUntil([&] { return !Game().level_used_gos.empty(); }, 2));
  Click(*Game().level_used_gos.at(0));
  ASSERT_TRUE(StepUntil([&] { return Game().isStarGame; }, 2)) << "level 1 did not start";

  Click(Object("BG/Answer"));
  ASSERT_TRUE(StepUntil([] { return AdPlatform::Instance().VideoShowing() == "reward"; }, 3)) << "no video came";
  EXPECT_TRUE(session->runtime().paused());
  for (size_t node : {0, 1, 2, 3}) EXPECT_TRUE(Lit(node)) << "node " << node + 1 << " of the answer is lit behind the video";

  Click(Object("/AdOverlay/Close"));
  ASSERT_TRUE(StepUntil([&] { return !session->runtime().paused(); }, 2)) << "the close button did not close the video";
  EXPECT_EQ(AdPlatform::Instance().ShowingName(), "none");
  EXPECT_TRUE(Game().isStarGame);
  for (size_t node : {0, 1, 2, 3}) EXPECT_TRUE(Lit(node)) << "the answer is still lit after the tap on the close button";

  // The lit answer, drawn with the mouse: down on the start, through each node, up on the end.
  std::string drag = "xdotool mousemove --window $W " + At(*Game().element_gos_used[0]) + " mousedown 1";
  for (size_t node : {1, 2, 3}) drag += " && sleep 0.1 && xdotool mousemove --window $W " + At(*Game().element_gos_used[node]);
  Xdotool(drag + " && sleep 0.1 && xdotool mouseup 1");
  EXPECT_TRUE(StepUntil([&] { return Object("Result/Win").activeInHierarchy(); }, 2)) << "the drawn answer did not win";
}

}  // namespace
