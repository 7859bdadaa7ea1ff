#include "app/window_keys.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

#include "app/back_key.h"
#include "app/game_session.h"
#include "backend/sdl/windowed.h"
#include "game/ui/tips_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/platform/api/platform.h"
#include "runtime/platform/pictures_directory.h"

namespace {
TipsMgr* Tips(GameSession& session) {
  std::vector<TipsMgr*> found;
  session.runtime().root().GetComponentsInChildren(found, true);
  return found.empty() ? nullptr : found.front();
}

std::string NewPictureFile() {
  std::optional<std::filesystem::path> dir = PicturesDirectory::Get();
  if (!dir) {
    Debug::LogError("no pictures folder: neither XDG_PICTURES_DIR nor HOME names one");
    return {};
  }
  std::error_code ec;
  std::filesystem::create_directories(*dir, ec);
  if (ec) {
    Debug::LogError("cannot make the pictures folder " + dir->string() + ": " + ec.message());
    return {};
  }
  return PicturesDirectory::NewPictureFile(*dir, std::chrono::system_clock::to_time_t(Platform::Current().Now())).string();
}
}  // namespace

std::string PictureSavedTip(const std::string& file, const std::string& home) {
  const std::filesystem::path path(file);
  std::string folder = path.parent_path().string();
  if (!home.empty() && (folder == home || folder.starts_with(home + "/"))) folder = "~" + folder.substr(home.size());
  // A folder too long for the tip's line keeps its last folders after an ellipsis (or, when its
  // last folder alone is too long, its last bytes from the start of a character).
  constexpr size_t kFolderBytes = 40;
  if (folder.size() > kFolderBytes) {
    size_t from = folder.size() - kFolderBytes;
    if (size_t slash = folder.find('/', from); slash != std::string::npos && slash + 1 < folder.size()) from = slash;
    else
      while (from < folder.size() && (static_cast<unsigned char>(folder[from]) & 0xC0) == 0x80) ++from;
    folder = "…" + folder.substr(from);
  }
  return "截图已保存到 " + folder + "\n" + path.filename().string();
}

void UseGameWindowKeys(GameSession& session, WindowOptions& window) {
  // Esc is the back key; under a video it is the video's, and it ignores it.
  window.on_escape = [&session](const std::function<void()>& quit) {
    if (session.GameGetsKeys()) PressBackKey(session.runtime().root(), quit);
    return false;
  };
  if (window.on_debug_key) window.on_debug_key = session.GameKey(std::move(window.on_debug_key));
  window.screenshot_file = NewPictureFile;
  window.on_screenshot = [&session](const std::string& file, bool saved) {
    const char* home = std::getenv("HOME");
    std::string tip = saved ? PictureSavedTip(file, home ? home : "") : "截图保存失败";
    session.runtime().mainThread().Post([&session, tip = std::move(tip)] {
      if (TipsMgr* tips = Tips(session)) tips->ShowErrorMes(tip);
    });
  };
}
