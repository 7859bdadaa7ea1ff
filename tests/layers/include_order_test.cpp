// The layer order holds in the sources: the table the build states has no loop, and no #include
// of src/ goes to a layer its file's layer may not use. A small tree of its own shows that the
// check names each kind of fault, by file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "include_rules.h"

namespace {
namespace fs = std::filesystem;
using layers::Layer;

std::vector<Layer> BuiltTable() {
  std::ifstream in(NUMPATH_LAYERS_FILE);
  return layers::ReadTable(in);
}

TEST(LayerOrder, TheBuildsTableHasNoLoop) {
  const std::vector<Layer> table = BuiltTable();
  ASSERT_GT(table.size(), 10u) << "no layer table at " NUMPATH_LAYERS_FILE;
  for (const std::string& problem : layers::CheckTable(table)) ADD_FAILURE() << problem;
}

// The puzzle model is plain values on the core alone, so the level tool can have it without the
// game; the board's nodes and lines know nothing of the UI, the ads or the game flow above them.
TEST(LayerOrder, TheModelStandsOnTheCoreAndTheBoardBelowTheUi) {
  const std::vector<Layer> table = BuiltTable();
  EXPECT_EQ(layers::MayUse(table, "model"), (std::set<std::string>{"core"}));
  const std::set<std::string> board = layers::MayUse(table, "board");
  EXPECT_TRUE(board.count("model"));
  for (const char* above : {"ui", "ads", "persistence", "flow", "game"}) EXPECT_FALSE(board.count(above)) << above;
}

// The statistics sit beside the save, below the game flow that records them: they know the tiers
// of the model and no board, save, screen or flow.
TEST(LayerOrder, TheStatisticsStandBesideTheSaveBelowTheFlow) {
  const std::vector<Layer> table = BuiltTable();
  const std::set<std::string> stats = layers::MayUse(table, "stats");
  EXPECT_TRUE(stats.count("model"));
  for (const char* other : {"board", "persistence", "ui", "ads", "flow", "game"}) EXPECT_FALSE(stats.count(other)) << other;
  EXPECT_TRUE(layers::MayUse(table, "flow").count("stats"));
  EXPECT_FALSE(layers::MayUse(table, "persistence").count("stats"));
}

// The generator and grader stand on the model alone, so the game and the level tool make boards
// with the same code and neither brings the other's screens or files into it.
TEST(LayerOrder, TheGeneratorStandsOnTheModelAlone) {
  const std::vector<Layer> table = BuiltTable();
  EXPECT_EQ(layers::MayUse(table, "puzzles"), (std::set<std::string>{"core", "model"}));
}

TEST(LayerOrder, EveryIncludeOfTheSourcesIsAllowed) {
  for (const layers::Violation& v : layers::CheckSources(NUMPATH_SOURCE_DIR, BuiltTable()))
    ADD_FAILURE() << layers::ToString(v);
}

// The simulated SDKs stand beside the runtime, as a real SDK would: in a folder of their own
// outside src/runtime, on the platform layer and nothing above it; every layer that reaches them
// does so through the device's screen (the shell) or the game's ad service.
TEST(LayerOrder, TheSimulatedSdksStandBesideTheRuntime) {
  const std::vector<Layer> table = BuiltTable();
  auto layer = [&](const std::string& name) -> const Layer& {
    for (const Layer& l : table)
      if (l.name == name) return l;
    static const Layer none;
    ADD_FAILURE() << "no layer " << name;
    return none;
  };
  EXPECT_EQ(layer("sdk").dir, "src/sdk");
  EXPECT_EQ(layers::MayUse(table, layer("sdk")),
            (std::set<std::string>{"core", "files", "platform", "platform_api", "resources"}));
  for (const Layer& l : table) {
    const std::set<std::string> may = layers::MayUse(table, l);
    if (!may.count("sdk")) continue;
    EXPECT_TRUE(l.name == "shell" || l.name == "ads" || may.count("shell") || may.count("ads"))
        << "layer " << l.name << " uses the simulated SDKs other than through the shell or the ad service";
  }
}

// The page is built from the layers of the same table (web/ sets the compiler and links the web
// entry of src/app), so no build file of web/ names a source or gathers those of src/ itself.
TEST(LayerOrder, ThePageIsBuiltFromTheLayersAlone) {
  for (const char* name : {"web/CMakeLists.txt", "web/toolchain.cmake"}) {
    std::ifstream in(fs::path(NUMPATH_SOURCE_DIR) / name);
    ASSERT_TRUE(in) << name;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      const std::string code = line.substr(0, line.find('#'));
      // The browser test's floor page (hello/) is the one program of its own there.
      EXPECT_FALSE(code.find(".cpp") != std::string::npos && code.find("hello/hello.cpp") == std::string::npos)
          << name << ":" << n << " names a source: " << line;
      EXPECT_FALSE(code.find("GLOB") != std::string::npos && code.find("${src}") != std::string::npos &&
                   code.find("page") == std::string::npos)
          << name << ":" << n << " gathers sources of src/: " << line;
    }
  }
}

// A tree of three runtime layers, a game layer on them and one SDL layer, written to a temporary
// folder.
class SmallTree : public testing::Test {
protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("numpath-layers-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    std::istringstream table(
        "# layer folder platform uses\n"
        "core src/rt/core -\n"
        "scene src/rt/scene - core\n"
        "input src/rt/input - scene\n"
        "game src/game - input\n"
        "sdl src/sdl sdl core\n"
        "headless src/backend/headless - core\n");
    table_ = layers::ReadTable(table);
    Write("src/rt/core/math.h", "");
    Write("src/rt/scene/object.h", "");
    Write("src/rt/input/pointer.h", "");
    Write("src/game/flow.h", "");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((root_ / file).parent_path());
    std::ofstream(root_ / file) << text;
  }
  std::vector<std::string> Found() {
    std::vector<std::string> out;
    for (const layers::Violation& v : layers::CheckSources(root_, table_)) out.push_back(layers::ToString(v));
    return out;
  }

  fs::path root_;
  std::vector<Layer> table_;
};

TEST_F(SmallTree, NamesEachForbiddenIncludeByFileAndLine) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    const char* found;  // the one violation, or "" for none
  };
  const Case cases[] = {
      {"its own layer", "src/rt/scene/a.cpp", "#include \"rt/scene/object.h\"\n", ""},
      {"a layer it uses", "src/rt/scene/a.cpp", "#include \"rt/core/math.h\"\n", ""},
      {"a layer below the one it uses", "src/game/a.cpp", "#include \"rt/core/math.h\"\n", ""},
      {"beside itself", "src/rt/scene/a.cpp", "#include \"object.h\"\n", ""},
      {"the standard library and other libraries", "src/rt/core/a.cpp", "#include <vector>\n#include <png.h>\n", ""},
      {"SDL in the SDL layer", "src/sdl/a.cpp", "#include <SDL.h>\n#include <SDL_ttf.h>\n", ""},
      {"a commented-out include", "src/rt/core/a.cpp", "// #include \"rt/input/pointer.h\"\n", ""},
      {"a layer above", "src/rt/scene/a.cpp", "\n#include \"rt/input/pointer.h\"\n",
       "src/rt/scene/a.cpp:2: includes \"rt/input/pointer.h\" of layer input, which layer scene may not use (it may "
       "use core)"},
      {"a layer above, by a relative path", "src/rt/core/a.h", "#  include \"../input/pointer.h\"\n",
       "src/rt/core/a.h:1: includes \"../input/pointer.h\" of layer input, which layer core may not use (it may use "
       "nothing)"},
      {"a layer beside", "src/sdl/a.cpp", "#include \"game/flow.h\"\n",
       "src/sdl/a.cpp:1: includes \"game/flow.h\" of layer game, which layer sdl may not use (it may use core)"},
      {"a file that is not there", "src/game/a.cpp", "#include \"rt/core/gone.h\"\n",
       "src/game/a.cpp:1: includes \"rt/core/gone.h\", which is no file of src/"},
      {"SDL outside the SDL layer", "src/game/a.cpp", "#include <SDL_mixer.h>\n",
       "src/game/a.cpp:1: includes <SDL_mixer.h>; only the SDL layer includes SDL"},
      {"the browser outside the browser layer", "src/game/a.cpp", "int x = EM_ASM_INT({ return 1; });\n",
       "src/game/a.cpp:1: calls the browser (EM_ASM_INT); only the browser layer may"},
      {"a file in no layer's folder", "src/tools/a.cpp", "", "src/tools/a.cpp: is in no layer's folder"},
      {"the device implemented in a backend", "src/backend/headless/a.h", "class HeadlessPlatform final : public DesktopPlatform {};\n", ""},
      {"the device implemented outside the backends", "src/rt/core/a.h", "\nstruct FilePlatform : Platform {};\n",
       "src/rt/core/a.h:2: implements the device (Platform); only a backend may"},
      {"a front end's piece by its name", "src/rt/core/png_web.cpp", "",
       "src/rt/core/png_web.cpp: is named as a front end's piece; the front end's platform chooses it, not its name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.file, c.text);
    const std::vector<std::string> expected = *c.found ? std::vector<std::string>{c.found} : std::vector<std::string>{};
    EXPECT_EQ(Found(), expected);
    fs::remove(root_ / c.file);
  }
}

TEST(LayerTable, ALoopOrAnUnknownLayerIsNamed) {
  std::istringstream text(
      "a src/a - b\n"
      "b src/b - c\n"
      "c src/c - a\n"
      "d src/d - nowhere\n");
  const std::vector<std::string> problems = layers::CheckTable(layers::ReadTable(text));
  EXPECT_EQ(problems, (std::vector<std::string>{"layer d uses nowhere, which is no layer",
                                                "layer a uses itself through its uses (a loop)",
                                                "layer b uses itself through its uses (a loop)",
                                                "layer c uses itself through its uses (a loop)"}));
}

}  // namespace
