// Starting and stopping the real game window from outside, for the checks that drive it with
// xdotool as a player would: the game runs as its own process in a folder of the check's.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace game_window {

inline int Shell(const std::string& command) { return std::system(command.c_str()); }

// Starts the game in `dir` with its save folder `data_dir` (relative to `dir`) and its pictures
// folder `dir`/pictures (where F12 saves), and waits for its window; the window's X id, or empty
// when none appeared within ten seconds.
inline std::string Start(const std::filesystem::path& dir, const std::string& data_dir) {
  const std::string command =
      "cd '" + dir.string() + "' && (SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME='" + dir.string() + "' XDG_PICTURES_DIR='" +
      (dir / "pictures").string() + "' '" NUMPATH_GAME_BINARY "' --data-dir '" + data_dir +
      "' > window.log 2>&1 & echo $! > pid) && "
      "W=$(timeout 10 xdotool search --sync --name '^numpath$' | head -1) && [ -n \"$W\" ] && echo $W > wid";
  if (Shell(command) != 0) return {};
  std::string id;
  std::ifstream(dir / "wid") >> id;
  return id;
}

// Presses F12 and waits up to five seconds for the picture it saves in the pictures folder, then
// moves it to `dir`/`name`; false when none came.
inline bool Picture(const std::filesystem::path& dir, const std::string& id, const std::string& name) {
  namespace fs = std::filesystem;
  auto pictures = [&] {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir / "pictures", ec), end; !ec && it != end; it.increment(ec)) found.push_back(it->path());
    return found;
  };
  const std::vector<fs::path> before = pictures();
  Shell("xdotool key --window " + id + " F12");
  for (int i = 0; i < 100; ++i) {
    for (const fs::path& p : pictures())
      if (std::find(before.begin(), before.end(), p) == before.end()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the writer finish
        std::error_code ec;
        fs::rename(p, dir / name, ec);
        return !ec;
      }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Quits as a player does: Esc `presses` times, each a screen back until the tier choice asks
// whether to quit, then a click on the dialog's confirm (reference pixel 500, 770 of the shipped
// scene, in the default window at three quarters); waits up to five seconds for the game to end.
// False (and the game killed) when it did not.
inline bool Quit(const std::filesystem::path& dir, const std::string& id, int presses) {
  for (int i = 0; i < presses; ++i) {
    Shell("xdotool key --window " + id + " Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  Shell("xdotool mousemove --window " + id + " 375 578 click 1");
  return Shell("cd '" + dir.string() + "' && for i in $(seq 50); do kill -0 $(cat pid) 2>/dev/null || exit 0; sleep 0.1; done; "
               "kill $(cat pid); exit 1") == 0;
}

}  // namespace game_window
