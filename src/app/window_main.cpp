// numpath: the game in a desktop window, on the SDL backend. `numpath --headless ...` hands the
// rest of its command line to numpath-headless beside it, so the window program links no driver
// and the driver program no window.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/game_session.h"
#include "app/window_keys.h"
#include "backend/sdl/sdl_platform.h"
#include "backend/sdl/windowed.h"
#include "game/ads/ad_test_panel.h"
#include "runtime/platform/network_reachability.h"

namespace {
void Usage() {
  std::printf(
      "usage: numpath [--fullscreen] [--gpu] [--frames N] [--assets DIR] [--data-dir DIR] [--seed N]\n"
      "       numpath --headless ...   the same as numpath-headless ... (see numpath-headless --help)\n"
      "  --fullscreen   start in full screen (F11 switches in the window)\n"
      "  --gpu          draw with the GPU renderer (vsync) instead of SDL's software renderer\n"
      "  --frames N     quit after N frames (0: when the player quits)\n"
      "%s",
      kSessionOptionsHelp);
}

// Runs numpath-headless from this program's own folder with the other arguments; returns only
// when it cannot be started.
int RunHeadlessProgram(int argc, char** argv, int headless_at) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path program = (ec ? std::filesystem::path(argv[0]) : self).parent_path() / "numpath-headless";
  std::string name = program.string();
  std::vector<char*> args{name.data()};
  for (int i = 1; i < argc; ++i)
    if (i != headless_at) args.push_back(argv[i]);
  args.push_back(nullptr);
  ::execv(name.c_str(), args.data());
  std::fprintf(stderr, "numpath: cannot start %s: %s\n", name.c_str(), std::strerror(errno));
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--headless") return RunHeadlessProgram(argc, argv, i);

  SessionOptions options;
  options.assets = NUMPATH_DEFAULT_ASSETS;
  options.platform = [] { return std::make_unique<SdlPlatform>(); };
  WindowOptions window;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    const Result<bool> shared = ReadSessionOption(argc, argv, i, options);
    if (!shared) {
      std::fprintf(stderr, "numpath: %s\n", shared.error().c_str());
      return 2;
    }
    if (*shared) continue;  // one of the shared options, read into `options`
    if (arg == "--fullscreen") {
      window.fullscreen = true;
    } else if (arg == "--gpu") {
      window.gpu = true;
    } else if (arg == "--frames" && i + 1 < argc) {
      const char* v = argv[++i];
      auto [end, errc] = std::from_chars(v, v + std::strlen(v), window.max_frames);
      if (errc != std::errc() || *end || window.max_frames < 0) {
        std::fprintf(stderr, "numpath: --frames needs a whole number\n");
        return 2;
      }
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "numpath: unknown option %s\n", argv[i]);
      Usage();
      return 2;
    }
  }
  GameSession session(options);
  if (!session.Start()) {
    std::fprintf(stderr, "numpath: the game could not start (see the lines above)\n");
    return 1;
  }
  // In the window the network's state is the machine's own; F2 opens and closes the ad test
  // panel; Esc goes back a screen (and asks before quitting), F12 saves into the pictures folder;
  // under a video neither Esc nor F2 reaches the game.
  NetworkReachability::UseDeviceState();
  window.on_debug_key = [] { AdTestPanel::Toggle(); };
  UseGameWindowKeys(session, window);
  return RunWindowed(session.runtime(), window);
}
