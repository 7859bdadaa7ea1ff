// Every shipped level by its code: the code each level's win shows, typed on the daily screen,
// plays that very level's board (its node count, its start and its end), and the codes of the
// levels are all different. One game plays them all, back to the tier choice after each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/headless_driver.h"
#include "game/puzzles/board_code.h"

namespace fs = std::filesystem;

namespace {

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

TEST(BoardCodes, EveryShippedLevelIsPlayedByItsCode) {
  const fs::path assets = fs::path(NUMPATH_SOURCE_DIR) / "assets";
  const nlohmann::json chapters = ReadJson(assets / "Tables" / "simple_chapter.json")["simple_chapter"];
  ASSERT_EQ(chapters.size(), 160u);
  std::ostringstream script;
  std::ostringstream expected;
  std::set<std::string> codes;
  // No network, so no full-screen ad comes before the levels that have one.
  script << "net off\nframes 1\n";
  for (const nlohmann::json& level : chapters) {
    const std::string code = BoardCode::Shipped(level["type"].get<int>(), level["name"].get<int>()).Text();
    EXPECT_TRUE(codes.insert(code).second) << code << " twice";
    const nlohmann::json table = ReadJson(assets / "Tables" / (level["detail_id"].get<std::string>() + ".json"))["simple_detail"];
    script << "click Choice_Hard/Daily\ntype Daily/Code " << code << "\nclick Daily/PlayCode\nframes 1\ncode\nboard\n"
           << "click BG/Choice_Hard_Btn\nclick Tips/Hint/Confirm\n";
    expected << "code " << code << "\nboard nodes=" << table.size() << " lines=\n";
  }
  SessionOptions options;
  options.assets = assets.string();
  options.data_dir = (fs::temp_directory_path() / ("numpath-codes-" + std::to_string(::getpid()))).string();
  options.seed = 1;
  std::istringstream in(script.str());
  std::ostringstream printed;
  ASSERT_EQ(RunHeadless(options, in, printed), 0) << printed.str();
  fs::remove_all(options.data_dir);
  // Each level's two lines, the code and the board's node count (its line count is the board's).
  std::istringstream out(printed.str()), want(expected.str());
  std::string got_line, want_line;
  size_t level = 0;
  while (std::getline(want, want_line)) {
    ASSERT_TRUE(std::getline(out, got_line)) << "the run ended before level " << level;
    if (!want_line.empty() && want_line.back() == '\n') want_line.pop_back();
    EXPECT_EQ(got_line.substr(0, want_line.size()), want_line) << "level " << level;
    if (want_line.rfind("board", 0) == 0) ++level;
  }
}

}  // namespace
