#include "app/command_line.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "game/puzzles/daily_board.h"

const char* const kSessionOptionsHelp =
    "  --assets DIR   the game's assets (default: the source tree's assets/)\n"
    "  --data-dir DIR where the save file lives (default: $XDG_DATA_HOME/numpath)\n"
    "  --seed N       seed of the random source\n"
    "  --date DATE    the day the game takes for today, as YYYY-MM-DD (default: the local date)\n";

Result<bool> ReadSessionOption(int argc, char** argv, int& i, SessionOptions& options) {
  std::string_view arg = argv[i];
  if (arg != "--assets" && arg != "--data-dir" && arg != "--seed" && arg != "--date") return false;
  if (i + 1 >= argc) return Failure{std::string(arg) + " needs a value"};
  const char* value = argv[++i];
  if (arg == "--assets") {
    options.assets = value;
  } else if (arg == "--data-dir") {
    options.data_dir = value;
  } else if (arg == "--date") {
    if (!DailyBoard::Of(value)) return Failure{"--date needs a date from 2000-01-01 to 2099-12-31 as YYYY-MM-DD"};
    options.date = value;
  } else {
    uint64_t seed;
    auto [end, ec] = std::from_chars(value, value + std::strlen(value), seed);
    if (ec != std::errc() || *end) return Failure{"--seed needs a whole number"};
    options.seed = seed;
  }
  return true;
}
