// The level tool's board pictures against the game itself: the tenth easy board with its answer
// drawn, shot by the headless game after the first nine are won, and drawn by `render --answer`,
// agree pixel for pixel over the board area, labels and all.
#include <gtest/gtest.h>

#include <sstream>

#include <unistd.h>

#include "app/headless_driver.h"
#include "asset_tables.h"
#include "backend/desktop/png.h"
#include "game/board/reade_data.h"
#include "game/puzzles/checker.h"
#include "picture.h"
#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"
#include "runtime/resources/sprite.h"

namespace levels {
namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(NUMPATH_SOURCE_DIR) / "assets";

// The answer of a shipped easy level as node numbers in path order.
std::vector<int> Answer(int name) {
  SetCheck check = CheckAssets(kAssets);
  for (const auto& l : check.levels)
    if (l.level.type == 0 && l.level.name == name) {
      std::vector<int> path;
      for (int n : l.answer_path) path.push_back(n + 1);
      return path;
    }
  return {};
}

TEST(Pictures, ABoardIsDrawnAsTheGameDrawsIt) {
  Debug::SetEcho(false);
  const fs::path dir = fs::temp_directory_path() / ("numpath-levels-pictures-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ostringstream script;
  // No full-screen video comes between the levels: the simulated platform fails every load.
  script << "ads error\nframes 1\nclick Choice_Hard/Easy\nlevel 1\nframes 2\n";
  for (int level = 1; level <= 9; ++level) {
    script << "drag";
    for (int n : Answer(level)) script << ' ' << n;
    script << "\nclick Result/Win/Btns/Next\nframes 2\n";
  }
  for (int n : Answer(10)) script << "enter " << n << "\n";
  // Long enough for the pop of each node that joined the path to have played out.
  script << "frames 30\nshot " << (dir / "game.png").string() << "\n";
  SessionOptions options;
  options.assets = kAssets.string();
  options.data_dir = (dir / "data").string();
  options.seed = 1;
  std::istringstream in(script.str());
  std::ostringstream printed;
  ASSERT_EQ(RunHeadless(options, in, printed), 0) << printed.str();

  const Result<BoardPainter> painter = BoardPainter::Load(kAssets);
  ASSERT_TRUE(painter) << painter.error();
  Resources::SetRoot(kAssets);
  auto chapters = ReadeData::ReadeJson<Chapers>("simple_chapter");
  ASSERT_TRUE(chapters);
  const Chaper& level = *std::find_if(chapters->simple_chapter.begin(), chapters->simple_chapter.end(),
                                      [](const Chaper& c) { return c.type == 0 && c.name == 10; });
  auto table = ReadeData::ReadeJson<Details>(level.detail_id);
  ASSERT_TRUE(table);
  const Picture tool = painter->Draw(level, *table, true, 1.0, "");
  auto game = Png::Read(dir / "game.png");
  ASSERT_TRUE(game);
  ASSERT_EQ(game->width, tool.width);

  // The board container's middle is 160 px lower on the game's 1280-high screen than in the
  // 1000-high picture; compare the board area, away from the play screen's buttons.
  double sum = 0;
  size_t pixels = 0, far = 0;
  for (int y = 70; y < 970; ++y)
    for (int x = 0; x < tool.width; ++x) {
      const uint8_t* a = &tool.rgba[(size_t(y) * size_t(tool.width) + size_t(x)) * 4];
      const uint8_t* b = &game->rgba[(size_t(y + 160) * size_t(game->width) + size_t(x)) * 4];
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(int(a[c]) - int(b[c]));
        sum += d;
        worst = std::max(worst, d);
      }
      far += worst > 64;
      ++pixels;
    }
  EXPECT_LT(sum / double(pixels * 3), 1.0) << "kept in " << dir;
  EXPECT_LT(double(far) / double(pixels), 0.002) << "kept in " << dir;
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace levels
