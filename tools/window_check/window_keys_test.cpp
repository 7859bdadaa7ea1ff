// The window's keys on the real game, in a window of the virtual display: Esc goes back a
// screen (the board asks before it leaves for the list, the list goes back to the tier choice)
// and on the tier choice asks with the game's own dialog (cancel stays, confirm quits); F2 opens
// and closes the ad test panel every time, after its own close button too; and F12 saves its picture into the pictures folder (made when missing) under the time it was
// taken, never into the current folder, with a tip that says where. Under a video Esc and the
// debug key do nothing, F12 still saves and its tip waits for the game to go on.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/headless_driver.h"
#include "app/window_keys.h"
#include "backend/sdl/sdl_app.h"
#include "game/ads/ad_test_panel.h"
#include "game/ui/tips_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/scene/text.h"

namespace fs = std::filesystem;

namespace {
void Press(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

struct WindowedGame {
  LogCapture log;
  SessionOptions options;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<SdlApp> app;
  StringDriverOutput printed;
  std::unique_ptr<Driver> driver;
  std::unique_ptr<FixedStepFrames> frames;
  int debug_keys = 0;  // F2 presses that reached the game

  // `debug_key` is what F2 does; by default it is counted.
  explicit WindowedGame(const fs::path& dir, std::function<void()> debug_key = {}) {
    Debug::SetEcho(false);
    RegisterHeadlessDriverCommands();
    options.assets = NUMPATH_SOURCE_DIR "/tests/data/game";
    options.data_dir = (dir / "data").string();
    session = std::make_unique<GameSession>(options);
    EXPECT_TRUE(session->Start());
    app = std::make_unique<SdlApp>(session->runtime());
    WindowOptions window;
    window.audio = false;
    window.on_debug_key = debug_key ? std::move(debug_key) : [this] { ++debug_keys; };
    UseGameWindowKeys(*session, window);
    const Result<> opened = app->Open(window);
    EXPECT_TRUE(opened) << opened.error();
    driver = std::make_unique<Driver>(*session, printed, log);
    frames = std::make_unique<FixedStepFrames>(session->runtime());
  }
  ~WindowedGame() {
    app.reset();
    session.reset();
  }
  // Frames of the window; false once it quits. An event pushed while SDL's poll has already
  // ended its pass over the queue waits for the next frame, so a key takes up to two.
  bool Steps(int n) {
    for (int i = 0; i < n; ++i)
      if (!app->Step()) return false;
    return true;
  }
  void Run(const std::string& commands) {
    std::istringstream lines(commands);
    for (std::string line; std::getline(lines, line);) driver->RunLine(line, *frames);
    EXPECT_FALSE(driver->failed()) << printed.str();
  }
  std::string Dialog() {
    SceneObject* hint = session->ControllerObject().Find("Tips/Hint");
    if (!hint || !hint->activeSelf()) return "(hidden)";
    return hint->Find("Des")->GetComponent<Text>()->text();
  }
  TipsMgr* Tips() { return session->ControllerObject().Find("Tips")->GetComponent<TipsMgr>(); }
};
}  // namespace

TEST(WindowKeys, EscGoesBackAScreenAsksBeforeQuittingAndF12SavesIntoThePicturesFolder) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (CTest runs this under xvfb-run)";
  const fs::path dir = fs::path(testing::TempDir()) / ("numpath-window-keys-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "config");
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);  // no user-dirs file there
  setenv("XDG_PICTURES_DIR", (dir / "pictures").c_str(), 1);
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  {
    WindowedGame game(dir);
    game.Run("frames 1\nclick Choice_Hard/Easy\nlevel 1");
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(game.Steps(2)) << "Esc during play does not quit";
    EXPECT_EQ(game.Dialog(), "确定要退出当前关卡吗？");
    game.Run("click Tips/Hint/Cancel");
    EXPECT_TRUE(game.Steps(1));
    EXPECT_EQ(game.Dialog(), "(hidden)");
    game.Run("state");
    EXPECT_NE(game.printed.str().find("playing=1"), std::string::npos) << "cancel goes on";

    game.Tips()->TakeShownTips();
    Press(SDLK_F12);
    ASSERT_TRUE(game.Steps(3));  // the key, the picture, the tip in the frame after
    std::vector<fs::path> pictures;
    for (auto& e : fs::directory_iterator(dir / "pictures")) pictures.push_back(e.path());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(pictures[0].filename().string().starts_with("numpath-20")) << pictures[0];
    EXPECT_EQ(pictures[0].extension(), ".png");
    for (auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".png") << "nothing in the current folder";
    const std::vector<std::string> tips = game.Tips()->TakeShownTips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "截图已保存到 " + (dir / "pictures").string() + "\n" + pictures[0].filename().string());

    Press(SDLK_ESCAPE);
    EXPECT_TRUE(game.Steps(2));
    game.Run("click Tips/Hint/Confirm");
    EXPECT_TRUE(game.Steps(1)) << "leaving the level is not leaving the game";
    EXPECT_TRUE(game.session->ControllerObject().Find("Choice_Level")->activeSelf());
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(game.Steps(2));
    EXPECT_TRUE(game.session->ControllerObject().Find("Choice_Hard")->activeSelf()) << "the list goes back to the tiers";
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(game.Steps(2)) << "Esc on the tier choice asks first";
    EXPECT_EQ(game.Dialog(), "确定要退出游戏吗？");
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(game.Steps(2)) << "Esc on the dialog cancels it";
    EXPECT_EQ(game.Dialog(), "(hidden)");
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(game.Steps(2));
    game.Run("click Tips/Hint/Confirm");
    EXPECT_FALSE(game.Steps(1)) << "confirm quits";
  }
  fs::current_path(before);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_PICTURES_DIR");
  fs::remove_all(dir);
}

TEST(WindowKeys, UnderAVideoEscAndTheDebugKeyDoNothingAndF12StillSaves) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (CTest runs this under xvfb-run)";
  const fs::path dir = fs::path(testing::TempDir()) / ("numpath-window-keys-video-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "config");
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("XDG_PICTURES_DIR", (dir / "pictures").c_str(), 1);
  {
    WindowedGame game(dir);
    game.Run("frames 1\nclick Choice_Hard/Easy\nlevel 1\nclick BG/Answer\nwait 1");
    ASSERT_TRUE(game.session->runtime().paused()) << "the answer's video shows";
    game.Tips()->TakeShownTips();
    Press(SDLK_ESCAPE);
    Press(SDLK_F2);
    Press(SDLK_F12);
    ASSERT_TRUE(game.Steps(3)) << "Esc under a video does not quit";
    EXPECT_EQ(game.Dialog(), "(hidden)") << "no dialog behind the video";
    EXPECT_EQ(game.debug_keys, 0);
    EXPECT_TRUE(game.session->runtime().paused()) << "Esc does not close the video either";
    size_t pictures = 0;
    for (auto& e : fs::directory_iterator(dir / "pictures")) pictures += e.path().extension() == ".png";
    EXPECT_EQ(pictures, 1u) << "F12 is the window's and still saves";
    EXPECT_TRUE(game.Tips()->TakeShownTips().empty()) << "the tip waits for the game";

    game.Run("click /AdOverlay/Close");
    EXPECT_TRUE(game.Steps(1));
    EXPECT_EQ(game.Tips()->TakeShownTips().size(), 1u) << "the tip once the game goes on";
    Press(SDLK_ESCAPE);
    Press(SDLK_F2);
    ASSERT_TRUE(game.Steps(2));
    EXPECT_EQ(game.Dialog(), "确定要退出当前关卡吗？") << "after the video Esc goes back again";
    EXPECT_EQ(game.debug_keys, 1);
  }
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_PICTURES_DIR");
  fs::remove_all(dir);
}

TEST(WindowKeys, F2OpensAndClosesTheAdTestPanelEveryTime) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (CTest runs this under xvfb-run)";
  const fs::path dir = fs::path(testing::TempDir()) / ("numpath-window-f2-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  {
    WindowedGame game(dir, [] { AdTestPanel::Toggle(); });
    SceneObject* panel = game.session->runtime().root().Find("Canvas/Container");
    ASSERT_NE(panel, nullptr);
    game.Run("frames 1");
    // F2, F2; F2 and the panel's own close button; F2, F2 again.
    const struct {
      const char* how;
      bool shown;
    } steps[] = {{"F2", true}, {"F2", false}, {"F2", true}, {"close", false}, {"F2", true}, {"F2", false}};
    for (const auto& step : steps) {
      if (std::string(step.how) == "F2") Press(SDLK_F2);
      else game.Run("click /Canvas/Container/Close");
      ASSERT_TRUE(game.Steps(2));
      EXPECT_EQ(panel->activeSelf(), step.shown) << "after " << step.how;
    }
  }
  fs::remove_all(dir);
}

TEST(WindowKeys, ThePictureTipShowsTheHomeFolderAsATildeAndShortensALongFolder) {
  EXPECT_EQ(PictureSavedTip("/home/ada/Pictures/numpath-2025-01-02-03-04-05.png", "/home/ada"),
            "截图已保存到 ~/Pictures\nnumpath-2025-01-02-03-04-05.png");
  EXPECT_EQ(PictureSavedTip("/home/adam/p.png", "/home/ada"), "截图已保存到 /home/adam\np.png");
  EXPECT_EQ(PictureSavedTip("/srv/p.png", ""), "截图已保存到 /srv\np.png");
  // A long folder keeps its last folders; a long last folder its last characters, whole.
  EXPECT_EQ(PictureSavedTip("/tmp/a-rather-long-folder-name/for-pictures-of-the-game/and-more/p.png", ""),
            "截图已保存到 …/for-pictures-of-the-game/and-more\np.png");
  std::string chinese;
  for (int i = 0; i < 10; ++i) chinese += "截图";
  EXPECT_EQ(PictureSavedTip("/srv/" + chinese + "/p.png", ""), "截图已保存到 …图截图截图截图截图截图截图\np.png");
}
