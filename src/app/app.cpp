#include "app/app.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/game_session.h"
#include "app/headless_driver.h"

namespace {
void Usage() {
  std::puts(
      "usage: numpath [--assets DIR] [--data-dir DIR] [--seed N]\n"
      "       numpath --headless [--script FILE] [--assets DIR] [--data-dir DIR] [--seed N]\n"
      "  --headless     run without a window or sound, reading driver commands from FILE\n"
      "                 (standard input without --script)\n"
      "  --assets DIR   the game's assets (default: the source tree's assets/)\n"
      "  --data-dir DIR where the save file lives (default: $XDG_DATA_HOME/numpath)\n"
      "  --seed N       seed of the random source\n"
      "  --echo         the headless driver prints each command before its output");
}
}  // namespace

int RunApp(int argc, char** argv) {
  SessionOptions options;
  options.assets = NUMPATH_DEFAULT_ASSETS;
  bool headless = false;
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
  std::puts("numpath: the window is not built yet; running the headless driver on standard input");
  return RunHeadless(options, script);
}
