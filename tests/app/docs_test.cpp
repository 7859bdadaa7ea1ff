// The contributors' notes in docs/ say what the program has: every command the driver's `help`
// lists is in the driver's reference, and every object the game controller needs from
// the scene is named in the scene's contract, so neither note falls behind the code.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_driver.h"
#include "game/flow/game_mgr.h"
#include "runtime/core/debug.h"

namespace {

std::string Note(const std::string& name) {
  std::ifstream in(NUMPATH_SOURCE_DIR "/docs/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The command names `help` prints, one a line: "help USAGE -- WHAT".
std::vector<std::string> DriverCommands() {
  SessionOptions options;
  options.assets = NUMPATH_TEST_DATA "/scenes/basic";
  options.data_dir = testing::TempDir() + "numpath-docs";
  std::istringstream in("help\n");
  std::ostringstream out;
  EXPECT_EQ(RunHeadless(options, in, out), 0) << out.str();
  std::vector<std::string> names;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first, name;
    if (words >> first >> name && first == "help") names.push_back(name);
  }
  return names;
}

TEST(Docs, TheDriversReferenceHasEveryCommand) {
  Debug::SetEcho(false);
  const std::string reference = Note("driver.md");
  ASSERT_FALSE(reference.empty());
  const std::vector<std::string> names = DriverCommands();
  ASSERT_GT(names.size(), 20u);
  for (const std::string& name : names)
    EXPECT_TRUE(reference.find("`" + name + " ") != std::string::npos || reference.find("`" + name + "`") != std::string::npos)
        << "docs/driver.md does not say " << name;
}

TEST(Docs, TheSceneContractNamesEveryObjectTheGameNeeds) {
  const std::string contract = Note("scene.md");
  ASSERT_FALSE(contract.empty());
  for (const std::string& path : GameMgr::SceneContract()) {
    // A path in full, or below its parent's name once that has been written out: `…/Level/Text`.
    const size_t cut = path.rfind('/', path.rfind('/') - 1);
    const std::string shortened = cut == std::string::npos ? path : "…" + path.substr(cut);
    const bool named = contract.find("`" + path + "`") != std::string::npos ||
                       contract.find("`" + shortened + "`") != std::string::npos;
    EXPECT_TRUE(named) << "docs/scene.md does not name " << path;
  }
}

}  // namespace
