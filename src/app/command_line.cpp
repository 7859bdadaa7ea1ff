#include "app/command_line.h"

#include <charconv>
#include <cstring>
#include <string_view>

const char* const kSessionOptionsHelp =
    "  --assets DIR   the game's assets (default: the source tree's assets/)\n"
    "  --data-dir DIR where the save file lives (default: $XDG_DATA_HOME/numpath)\n"
    "  --seed N       seed of the random source\n";

Result<bool> ReadSessionOption(int argc, char** argv, int& i, SessionOptions& options) {
  std::string_view arg = argv[i];
  if (arg != "--assets" && arg != "--data-dir" && arg != "--seed") return false;
  if (i + 1 >= argc) return Failure{std::string(arg) + " needs a value"};
  const char* value = argv[++i];
  if (arg == "--assets") {
    options.assets = value;
  } else if (arg == "--data-dir") {
    options.data_dir = value;
  } else {
    uint64_t seed;
    auto [end, ec] = std::from_chars(value, value + std::strlen(value), seed);
    if (ec != std::errc() || *end) return Failure{"--seed needs a whole number"};
    options.seed = seed;
  }
  return true;
}
