// The command line as a user runs it: help, check on good and broken sets, solve, pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "backend/desktop/png.h"
#include "commands.h"
#include "runtime/resources/sprite.h"

namespace levels {
namespace {

const std::string kAssets = std::string(NUMPATH_SOURCE_DIR) + "/assets";

struct Result {
  int status;
  std::string out, err;
};
Result Command(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunCommand(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(Commands, HelpAndBadCommandLines) {
  Result help = Command({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("numpath-levels check [--assets DIR]"), std::string::npos);
  EXPECT_EQ(Command({"frobnicate"}).status, 2);
  EXPECT_EQ(Command({"check", "--bogus"}).status, 2);
  EXPECT_EQ(Command({"generate", "--seed", "12x"}).status, 2);
  EXPECT_EQ(Command({"sheet", "9", "/tmp/x.png"}).status, 2);
  EXPECT_EQ(Command({"sheet", "hard", "/tmp/x.png", "--levels", "40-21"}).status, 2);
}

TEST(Commands, CheckPassesTheShippedSetAndNamesProblemsOfABrokenOne) {
  Result good = Command({"check", "--assets", kAssets});
  EXPECT_EQ(good.status, 0) << good.out;
  EXPECT_NE(good.out.find("ok: 160 levels, no problems"), std::string::npos) << good.out;
  EXPECT_NE(good.out.find("hard 81-100"), std::string::npos);
  EXPECT_NE(good.out.find("challenge, quick player (1 s a partial path + 5 s a level)"), std::string::npos);
  // Every strategy's effort on every level, under its name and unit.
  EXPECT_NE(good.out.find("effort by strategy (p partial paths, c complete paths)"), std::string::npos);
  EXPECT_NE(good.out.find("  backward p"), std::string::npos);

  // The hand-made test tables name node tables that do not exist and have one level a tier.
  Result bad = Command({"check", "--assets", std::string(NUMPATH_SOURCE_DIR) + "/tests/data/tables"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("table \"easy_b\": 没有该文件,请检查配置表"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("hard tier is not exactly the names 1 to 100"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("FAILED"), std::string::npos);

  Result missing = Command({"check", "--assets", "/nonexistent"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("chapter table \"Tables/simple_chapter\": 没有该文件,请检查配置表"), std::string::npos);
}

TEST(Commands, SolveShowsTheWinningPathWithItsTrace) {
  Result r = Command({"solve", "easy_a", "--assets", std::string(NUMPATH_SOURCE_DIR) + "/tests/data/tables"});
  EXPECT_EQ(r.status, 0) << r.err;
  // start 3, x-4, end -12: 3 -> -12 -> 0
  EXPECT_NE(r.out.find("1 winning paths"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("path 1,2,3:  3 -> 3  x-4 -> -12  =-12 -> 0"), std::string::npos) << r.out;
  // The figures the level is graded on: a single way across, taken at once, by every strategy;
  // the test tables hold no hard tier to scale a consensus by.
  EXPECT_NE(r.out.find("greedy player: wins\neffort: 2 partial paths\nnear misses: 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  backward          2.0 p\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  paths             1.0 c\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("consensus: unknown"), std::string::npos) << r.out;
  // A shipped level is measured against the shipped hard tier.
  Result shipped = Command({"solve", "hard_050", "--assets", kAssets});
  EXPECT_EQ(shipped.status, 0) << shipped.err;
  EXPECT_NE(shipped.out.find("consensus: "), std::string::npos) << shipped.out;
  EXPECT_NE(shipped.out.find("partial paths of the middle player)"), std::string::npos) << shipped.out;
  EXPECT_EQ(Command({"solve", "not_json", "--assets", std::string(NUMPATH_SOURCE_DIR) + "/tests/data/tables"}).status, 1);
}

TEST(Commands, RenderAndSheetWritePictures) {
  auto dir = std::filesystem::temp_directory_path() / ("numpath_levels_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Result board = Command({"render", "hard_100", (dir / "board.png").string(), "--answer", "--assets", kAssets});
  ASSERT_EQ(board.status, 0) << board.err;
  auto picture = Png::Read(dir / "board.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 720);
  EXPECT_EQ(picture->height, 1000);
  Result sheet = Command({"sheet", "easy", (dir / "easy.png").string(), "--assets", kAssets});
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  EXPECT_NE(sheet.out.find("(30 boards)"), std::string::npos);
  EXPECT_TRUE(Png::Read(dir / "easy.png"));
  Result band = Command({"sheet", "hard", (dir / "band.png").string(), "--levels", "21-40", "--order", "consensus",
                         "--assets", kAssets});
  ASSERT_EQ(band.status, 0) << band.err;
  EXPECT_NE(band.out.find("(20 boards)"), std::string::npos);
  EXPECT_EQ(Command({"sheet", "hard", (dir / "x.png").string(), "--order", "size"}).status, 2);
  // Pictures need the game's scene: a tables folder without one is refused, with the reason.
  Result bare = Command({"render", "easy_a", (dir / "bare.png").string(), "--assets", std::string(NUMPATH_SOURCE_DIR) + "/tests/data/tables"});
  EXPECT_EQ(bare.status, 1);
  EXPECT_NE(bare.err.find("cannot read the scene file"), std::string::npos) << bare.err;
  // A scene whose board does not load (a node template with a component nobody knows) is
  // refused with the loader's reason, not drawn from missing templates.
  const auto broken = dir / "broken";
  std::filesystem::copy(std::string(NUMPATH_SOURCE_DIR) + "/tests/data/tables", broken, std::filesystem::copy_options::recursive);
  std::ofstream(broken / "scene.json")
      << R"({"name": "Game", "children": [{"name": "Elements", "children": [{"name": "Element", "components": [{"type": "Nonesuch"}]}]},)"
         R"( {"name": "Lines", "children": [{"name": "Line"}]}]})";
  Result unloadable = Command({"render", "easy_a", (dir / "broken.png").string(), "--assets", broken.string()});
  EXPECT_EQ(unloadable.status, 1);
  EXPECT_NE(unloadable.err.find("unknown component type \"Nonesuch\""), std::string::npos) << unloadable.err;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace levels
