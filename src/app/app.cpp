#include "app/app.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/game_session.h"
#include "app/headless_driver.h"
#include "runtime/core/debug.h"
#ifdef NUMPATH_HAVE_SDL
#include "backend/sdl/windowed.h"
#include "game/ads/ad_test_panel.h"
#include "runtime/platform/network_reachability.h"
#endif

namespace {
void Usage() {
  std::puts(
      "usage: numpath [--fullscreen] [--gpu] [--assets DIR] [--data-dir DIR] [--seed N]\n"
      "       numpath --headless [--script FILE] [--assets DIR] [--data-dir DIR] [--seed N]\n"
      "  --headless     run without a window or sound, reading driver commands from FILE\n"
      "                 (standard input without --script)\n"
      "  --assets DIR   the game's assets (default: the source tree's assets/)\n"
      "  --data-dir DIR where the save file lives (default: $XDG_DATA_HOME/numpath)\n"
      "  --seed N       seed of the random source\n"
      "  --fullscreen   start in full screen (F11 switches in the window)\n"
      "  --gpu          draw with the GPU renderer (vsync) instead of SDL's software renderer\n"
      "  --echo         the headless driver prints each command before its output");
}
}  // namespace

int RunApp(int argc, char** argv) {
  SessionOptions options;
  options.assets = NUMPATH_DEFAULT_ASSETS;
  bool headless = false;
  bool fullscreen = false;
  bool gpu = false;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "numpath: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--fullscreen") {
      fullscreen = true;
    } else if (arg == "--gpu") {
      gpu = true;
    } else if (arg == "--echo") {
      options.echo = true;
    } else if (arg == "--script" || arg == "--assets" || arg == "--data-dir" || arg == "--seed") {
      const char* v = value(argv[i]);
      if (!v) return 2;
      if (arg == "--script") script = v;
      else if (arg == "--assets") options.assets = v;
      else if (arg == "--data-dir") options.data_dir = v;
      else {
        uint64_t seed;
        auto [p, ec] = std::from_chars(v, v + std::strlen(v), seed);
        if (ec != std::errc() || *p) {
          std::fprintf(stderr, "numpath: --seed needs a whole number\n");
          return 2;
        }
        options.seed = seed;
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
  if (headless) return RunHeadless(options, script);
#ifdef NUMPATH_HAVE_SDL
  GameSession session(options);
  if (!session.Start()) {
    std::fprintf(stderr, "numpath: the game could not start (see the lines above)\n");
    return 1;
  }
  // In the window the network's state is the machine's own; F2 opens the ad test panel.
  NetworkReachability::UseDeviceState();
  WindowOptions window;
  window.fullscreen = fullscreen;
  window.gpu = gpu;
  window.on_debug_key = [] { AdTestPanel::Toggle(); };
  return RunWindowed(session.runtime(), window);
#else
  std::fprintf(stderr, "numpath: built without a window backend; run it with --headless\n");
  return 2;
#endif
}
