// numpath-headless: the real game without a window or audio device, driven by driver commands
// from a script or standard input. It links only the headless backend: no SDL, sound or window
// library is loaded, so it starts in a few milliseconds on any machine.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/headless_driver.h"
#include "backend/headless/headless_platform.h"

namespace {
void Usage() {
  std::printf(
      "usage: numpath-headless [--script FILE] [--echo] [--assets DIR] [--data-dir DIR] [--seed N]\n"
      "                       [--date YYYY-MM-DD]\n"
      "  runs the game without a window or sound, reading driver commands from FILE (standard\n"
      "  input without --script); see tests/scenarios/*.np for examples. One `frames` runs at\n"
      "  most 1000000 frames and one `wait` at most 10000 seconds; more is an error\n"
      "  --script FILE  the driver commands to run\n"
      "  --echo         print each command before its output\n"
      "%s",
      kSessionOptionsHelp);
}
}  // namespace

int main(int argc, char** argv) {
  SessionOptions options;
  options.assets = NUMPATH_DEFAULT_ASSETS;
  options.platform = [] { return std::make_unique<HeadlessPlatform>(); };
  std::string script;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    const Result<bool> shared = ReadSessionOption(argc, argv, i, options);
    if (!shared) {
      std::fprintf(stderr, "numpath-headless: %s\n", shared.error().c_str());
      return 2;
    }
    if (*shared) continue;  // one of the shared options, read into `options`
    if (arg == "--script") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "numpath-headless: --script needs a value\n");
        return 2;
      }
      script = argv[++i];
      // An empty name would read standard input, as no --script does: a script variable left
      // empty by mistake must not hang a run waiting for input.
      if (script.empty()) {
        std::fprintf(stderr, "numpath-headless: --script needs a file name, not an empty one\n");
        return 2;
      }
    } else if (arg == "--echo") {
      options.echo = true;
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "numpath-headless: unknown option %s\n", argv[i]);
      Usage();
      return 2;
    }
  }
  return RunHeadless(options, script);
}
