// The game on a web page: the session with its assets and its save in the page's file system
// (the save directory kept in IndexedDB), on the web backend's real frames, what the screen
// shows said to the page's live region as it changes, and the driver's command interpreter
// offered to the page (window.numpath), each command run between frames, each script of the
// page on a channel of its own.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/driver.h"
#include "app/game_session.h"
#include "app/screen_description.h"
#include "backend/web/web_app.h"
#include "backend/web/web_platform.h"
#include "game/ads/ad_test_panel.h"
#include "game/flow/game_mgr.h"
#include "game/ui/tips_mgr.h"
#include "runtime/core/debug.h"

namespace {
// Where the page puts the assets and the kept data directory in its file system.
constexpr const char* kAssets = "/assets";
constexpr const char* kDataDir = "/data";
// Said once, at the start, when the browser keeps nothing (a private window without IndexedDB).
constexpr const char* kNotKeptTip = "此浏览器不能保存进度，本次进度不会保留";
// Said once, the first time the browser refuses to keep a save (the page goes on trying).
constexpr const char* kSaveFailedTip = "进度暂时无法保存，游戏会继续尝试";

// One script of the page's window.numpath: its own interpreter on the live game, what it
// printed, and the wait of its command running (frames still to run, or game time to pass).
struct Channel {
  Channel(GameSession& session, LogCapture& log) : driver(session, out, log) {}
  StringDriverOutput out;
  Driver driver;
  DriverTask::Wait left;
};

struct Page {
  LogCapture log{Driver::kKeptLogLines};  // from the very start, so `log` reports the start-up lines too
  std::unique_ptr<GameSession> session;
  std::unique_ptr<WebApp> app;
  std::map<int, std::unique_ptr<Channel>> channels;
  int next_channel = 1;
  bool tip_pending = false;
  bool save_tip_said = false;
  std::string announced;  // what the live region says now
  std::string board_code;  // from the page's link (#board=CODE), played after the first frame
};
Page* page = nullptr;

Channel* Find(int channel) {
  auto it = page->channels.find(channel);
  return it == page->channels.end() ? nullptr : it->second.get();
}

// A driver command line from the page, started between frames on its channel: 0 when it has
// ended, 1 while it waits for frames (AfterFrame goes on with it), 2 for quit. A line longer than
// the driver reads arrives as its length alone and is refused as the desktop refuses it.
int RunCommand(int id, const char* line, size_t length) {
  Channel* channel = Find(id);
  if (!channel) return 0;
  Driver& driver = channel->driver;
  if (driver.waiting()) {
    driver.Error("a command is still running");
    return 0;
  }
  if (!line || length > Driver::kMaxLineBytes) {
    driver.RefuseLongLine();
    return 0;
  }
  if (!driver.Start(std::string_view(line, length))) return 2;
  // A wait for nothing (`frames 0`) goes on at once.
  while (driver.waiting() && driver.wait().frames <= 0 && driver.wait().seconds <= 0) driver.Continue();
  channel->left = driver.wait();
  return driver.waiting() ? 1 : 0;
}

std::string TakeOutput(int id) {
  Channel* channel = Find(id);
  if (!channel) return {};
  return channel->out.Take();
}

void AfterFrame(double dt) {
  // A link to a board: played once the first frame has shown the tier choice, as if its code had
  // been typed there (a refused code is a tip over the tier choice).
  if (!page->board_code.empty()) {
    if (GameMgr* mgr = page->session->ControllerObject().GetComponent<GameMgr>()) mgr->PlayCode(page->board_code);
    page->board_code.clear();
  }
  if (page->tip_pending) {
    page->tip_pending = false;
    if (TipsMgr* tips = MonoSingleton<TipsMgr>::Instance()) tips->ShowErrorMes(kNotKeptTip);
  }
  if (std::string words = DescribeScreen(page->session->ControllerObject()); words != page->announced) {
    page->announced = std::move(words);
    WebApp::Announce(page->announced);
  }
  // Every channel's wait counts this frame: a long wait on one holds up no other.
  for (auto& [id, channel] : page->channels) {
    Driver& driver = channel->driver;
    if (!driver.waiting()) continue;
    DriverTask::Wait& left = channel->left;
    if (left.frames > 0) --left.frames;
    else left.seconds -= dt;
    if (left.frames > 0 || left.seconds > 1e-9) continue;
    driver.Continue();
    if (driver.waiting()) left = driver.wait();
  }
}

void SaveNotKept() {
  Debug::LogError("the browser could not keep the save; the page tries again later, and the progress stays in this page");
  if (page->save_tip_said) return;
  page->save_tip_said = true;
  if (TipsMgr* tips = MonoSingleton<TipsMgr>::Instance()) tips->ShowErrorMes(kSaveFailedTip);
}
}  // namespace

int main(int argc, char** argv) {
  Debug::SetEcho(true);
  page = new Page;  // lives as long as the page
  SessionOptions options;
  options.assets = kAssets;
  options.data_dir = kDataDir;
  options.platform = [] { return std::make_unique<WebPlatform>(); };
  // The page passes ?seed=N as --seed N.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--board" && i + 1 < argc) {
      page->board_code = argv[++i];
      continue;
    }
    const Result<bool> shared = ReadSessionOption(argc, argv, i, options);
    if (!shared || !*shared)
      Debug::LogError("the page's setting " + std::string(argv[i]) + " is not used: " + shared.error());
  }
  page->session = std::make_unique<GameSession>(options);
  WebOptions web;
  web.on_debug_key = page->session->GameKey([] { AdTestPanel::Toggle(); });  // not under a video
  web.after_frame = AfterFrame;
  // The driver's commands are registered when the page first asks for them, not before the
  // game's first frame.
  web.open_channel = [] {
    RegisterDriverCommands();
    const int id = page->next_channel++;
    page->channels[id] = std::make_unique<Channel>(*page->session, page->log);
    return id;
  };
  web.run_command = RunCommand;
  web.command_waiting = [](int id) { return Find(id) && Find(id)->driver.waiting(); };
  web.take_output = TakeOutput;
  web.close_channel = [](int id) { page->channels.erase(id); };
  web.max_line_bytes = Driver::kMaxLineBytes;
  web.on_save_not_kept = SaveNotKept;
  web.on_storage_error = [](const std::string& what) { Debug::LogError(what); };
  page->app = std::make_unique<WebApp>(page->session->runtime(), std::move(web));
  if (!page->session->Start()) {
    WebApp::ShowPageError("游戏无法启动 (the game could not start): see the browser's console");
    return 1;
  }
  page->tip_pending = !WebApp::StorageKept();
  return 0;  // the page's frames go on
}
