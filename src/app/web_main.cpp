// The game on a web page: the session with its assets and its save in the page's file system
// (the save directory kept in IndexedDB), on the web backend's real frames, and the driver's
// command interpreter offered to the page (window.numpath), each command run between frames.
#include <memory>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "app/driver.h"
#include "app/game_session.h"
#include "backend/web/web_app.h"
#include "game/ads/ad_test_panel.h"
#include "game/ui/tips_mgr.h"
#include "runtime/core/debug.h"

namespace {
// Where the page puts the assets and the kept data directory in its file system.
constexpr const char* kAssets = "/assets";
constexpr const char* kDataDir = "/data";
// Said once, at the start, when the browser keeps nothing (a private window without IndexedDB).
constexpr const char* kNotKeptTip = "此浏览器不能保存进度，本次进度不会保留";

struct Page {
  LogCapture log;  // from the very start, so `log` reports the start-up lines too
  std::unique_ptr<GameSession> session;
  std::unique_ptr<WebApp> app;
  std::ostringstream out;
  std::unique_ptr<Driver> driver;
  // The wait of the driver command running: frames still to run, or game time still to pass.
  DriverTask::Wait left;
  bool tip_pending = false;
};
Page* page = nullptr;

// A driver command line from the page, started between frames: 0 when it has ended, 1 while it
// waits for frames (AfterFrame goes on with it), 2 for quit.
int RunCommand(const std::string& line) {
  Driver& driver = *page->driver;
  if (driver.waiting()) {
    driver.Error("a command is still running");
    return 0;
  }
  if (!driver.Start(line)) return 2;
  // A wait for nothing (`frames 0`) goes on at once.
  while (driver.waiting() && driver.wait().frames <= 0 && driver.wait().seconds <= 0) driver.Continue();
  page->left = driver.wait();
  return driver.waiting() ? 1 : 0;
}

std::string TakeOutput() {
  std::string printed = page->out.str();
  page->out.str("");
  return printed;
}

void AfterFrame(double dt) {
  if (page->tip_pending) {
    page->tip_pending = false;
    if (TipsMgr* tips = MonoSingleton<TipsMgr>::Instance()) tips->ShowErrorMes(kNotKeptTip);
  }
  Driver& driver = *page->driver;
  if (!driver.waiting()) return;
  DriverTask::Wait& left = page->left;
  if (left.frames > 0) --left.frames;
  else left.seconds -= dt;
  if (left.frames > 0 || left.seconds > 1e-9) return;
  driver.Continue();
  if (driver.waiting()) left = driver.wait();
}
}  // namespace

int main(int argc, char** argv) {
  Debug::SetEcho(true);
  page = new Page;  // lives as long as the page
  SessionOptions options;
  options.assets = kAssets;
  options.data_dir = kDataDir;
  // The page passes ?seed=N as --seed N.
  for (int i = 1; i < argc; ++i) {
    const Result<bool> shared = ReadSessionOption(argc, argv, i, options);
    if (!shared || !*shared)
      Debug::LogError("the page's setting " + std::string(argv[i]) + " is not used: " + shared.error());
  }
  RegisterDriverCommands();
  page->session = std::make_unique<GameSession>(options);
  WebOptions web;
  web.on_debug_key = page->session->GameKey([] { AdTestPanel::Toggle(); });  // not under a video
  web.after_frame = AfterFrame;
  web.run_command = RunCommand;
  web.command_waiting = [] { return page->driver->waiting(); };
  web.take_output = TakeOutput;
  page->app = std::make_unique<WebApp>(page->session->runtime(), std::move(web));
  page->driver = std::make_unique<Driver>(*page->session, page->out, page->log);
  if (!page->session->Start()) {
    WebApp::ShowPageError("游戏无法启动 (the game could not start): see the browser's console");
    return 1;
  }
  page->tip_pending = !WebApp::StorageKept();
  return 0;  // the page's frames go on
}
