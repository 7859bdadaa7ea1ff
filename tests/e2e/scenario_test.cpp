// Runs every scenario script under tests/scenarios through the headless driver program
// (numpath-headless) and checks what it prints; and runs them in this process too, games one
// after another and side by side, each printing what a process of its own prints. A scenario is
// a driver script whose comments carry its expectations:
//   #! assets DIR      assets root, relative to the source tree (default: assets)
//   #! seed N          seed of the random source (default 1, so every run draws alike)
//   #! status N        the exit status the run must end with (default 0)
//   #! progress easy=1,2 medium= hard= record=N
//                      a save file with this progress, written by the game's own save service
//                      before the run
//   #! saved easy=1,2 medium= hard= record=N
//                      what the save file must hold after the run, as the game reads it back
//   #! statistics TEXT the statistics file holds this text before the run
//   #! without PATH    the assets with the object at PATH (from the scene's root, "/Canvas/...")
//                      left out of their scene: a scene that lacks part of the game's contract,
//                      made from the one the game ships so that it cannot drift from it
//   #> LINE            LINE must be printed, after the line matched by the previous "#>"
// Each scenario gets a fresh, empty data directory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/headless_driver.h"
#include "progress_file.h"
#include "game/board/player_data.h"
#include "game/persistence/save_date.h"
#include "runtime/core/debug.h"
#include "runtime/core/session.h"
#include "runtime/platform/data_directory.h"

namespace fs = std::filesystem;

namespace {
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs numpath-headless over a script file with the session's options; its exit status, and
// what it printed in `printed`.
int RunProgram(const SessionOptions& options, const fs::path& script, std::string& printed) {
  std::string command = Quoted(NUMPATH_HEADLESS_BINARY) + " --script " + Quoted(script.string()) + " --assets " +
                        Quoted(options.assets) + " --data-dir " + Quoted(options.data_dir);
  if (options.seed) command += " --seed " + std::to_string(*options.seed);
  if (options.echo) command += " --echo";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  printed.clear();
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) printed.append(buffer, n);
  int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Scenarios() {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(fs::path(NUMPATH_SOURCE_DIR) / "tests/scenarios"))
    if (entry.path().extension() == ".np") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The progress in the save file of a data directory, as the game reads it back at its next
// start: "easy=... medium=... hard=... record=N" (the driver's `progress` line).
std::string ReadProgress(SessionOptions options) {
  if (!fs::exists(fs::path(options.data_dir) / "PlayerData.data")) return "no save file";
  options.echo = false;
  const fs::path script = fs::path(options.data_dir).parent_path() / (fs::path(options.data_dir).filename().string() + ".progress.np");
  std::ofstream(script) << "progress\n";
  std::string line;
  RunProgram(options, script, line);
  fs::remove(script);
  const std::string prefix = "progress ";
  if (line.rfind(prefix, 0) != 0) return "unreadable: " + line;
  line = line.substr(prefix.size());
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

// A folder removed with everything in it when the last holder lets it go.
struct TempFolder {
  explicit TempFolder(fs::path p) : path(std::move(p)) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// The assets at `assets` with the objects at `paths` left out of their scene: every other file
// the same (linked), the scene written without them. Fails the test naming a path it cannot find.
std::shared_ptr<TempFolder> AssetsWithout(const fs::path& assets, const std::vector<std::string>& paths,
                                          const std::string& name) {
  auto folder = std::make_shared<TempFolder>(fs::temp_directory_path() /
                                             ("numpath-scenario-" + name + "-" + std::to_string(::getpid()) + "-assets"));
  for (const auto& entry : fs::directory_iterator(assets))
    if (entry.path().filename() != "scene.json") fs::create_symlink(fs::absolute(entry.path()), folder->path / entry.path().filename());
  std::ifstream in(assets / "scene.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (const std::string& path : paths) {
    // The path's first piece names the scene file's own top object.
    nlohmann::json* parent = nullptr;
    nlohmann::json* at = nullptr;
    size_t index = 0;
    std::istringstream pieces(path.substr(path.rfind("/", 0) == 0 ? 1 : 0));
    std::string top;
    if (std::getline(pieces, top, '/') && scene.value("name", "") == top) at = &scene;
    for (std::string piece; at && std::getline(pieces, piece, '/');) {
      nlohmann::json* found = nullptr;
      if (at->contains("children"))
        for (size_t k = 0; k < (*at)["children"].size(); ++k)
          if ((*at)["children"][k].value("name", "") == piece) {
            found = &(*at)["children"][k];
            index = k;
            break;
          }
      parent = at;
      at = found;
    }
    if (!at || !parent) {
      ADD_FAILURE() << "the shipped scene has no object at " << path;
      continue;
    }
    (*parent)["children"].erase(index);
  }
  std::ofstream(folder->path / "scene.json") << scene.dump(1);
  return folder;
}

// A scenario's script and what its directives say, with a fresh, empty data directory (holding
// the progress the script starts from, when it names one).
struct Script {
  fs::path file;
  std::string text;
  SessionOptions options;
  int expected_status = 0;
  std::string progress, saved, statistics;
  std::vector<std::string> expected;
  std::shared_ptr<TempFolder> edited_assets;  // where a `without` directive made them
};

Script Read(const std::string& name) {
  Script s;
  s.file = fs::path(NUMPATH_SOURCE_DIR) / "tests/scenarios" / (name + ".np");
  std::ifstream in(s.file);
  EXPECT_TRUE(in) << s.file;
  std::stringstream text;
  text << in.rdbuf();
  s.text = text.str();
  s.options.assets = (fs::path(NUMPATH_SOURCE_DIR) / "assets").string();
  s.options.seed = 1;
  std::vector<std::string> without;
  std::string line;
  std::istringstream lines(s.text);
  while (std::getline(lines, line)) {
    if (line.rfind("#! ", 0) == 0) {
      std::istringstream directive(line.substr(3));
      std::string key, value;
      directive >> key >> value;
      if (key == "assets") s.options.assets = (fs::path(NUMPATH_SOURCE_DIR) / value).string();
      else if (key == "seed") s.options.seed = std::stoull(value);
      else if (key == "status") s.expected_status = std::stoi(value);
      else if (key == "progress") s.progress = line.substr(3 + 9);
      else if (key == "saved") s.saved = line.substr(3 + 6);
      else if (key == "without") without.push_back(line.substr(3 + 8));
      else if (key == "statistics") s.statistics = line.substr(3 + 11);
      else ADD_FAILURE() << "unknown directive " << key;
    } else if (line.rfind("#> ", 0) == 0) {
      s.expected.push_back(line.substr(3));
    }
  }
  if (!without.empty()) {
    s.edited_assets = AssetsWithout(s.options.assets, without, name);
    s.options.assets = s.edited_assets->path.string();
  }
  s.options.data_dir = (fs::temp_directory_path() / ("numpath-scenario-" + name + "-" + std::to_string(::getpid()))).string();
  return s;
}

// Empties the script's data directory and writes the progress and the statistics it starts from.
void FreshData(const Script& s) {
  fs::remove_all(s.options.data_dir);
  fs::create_directories(s.options.data_dir);
  if (!s.progress.empty()) progress_file::Write(s.progress, s.options.data_dir);
  if (!s.statistics.empty()) std::ofstream(fs::path(s.options.data_dir) / "Statistics.json") << s.statistics;
}

// The bytes of the save file in the data directory, or "no save file".
std::string SaveBytes(const SessionOptions& options) {
  std::ifstream in(fs::path(options.data_dir) / "PlayerData.data", std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::string("no save file");
}

class Scenario : public testing::TestWithParam<std::string> {};

TEST_P(Scenario, PrintsWhatItExpects) {
  Script s = Read(GetParam());
  FreshData(s);
  s.options.echo = std::getenv("NUMPATH_SCENARIO_PRINT") != nullptr;
  std::string output;
  int status = RunProgram(s.options, s.file, output);
  // NUMPATH_SCENARIO_PRINT=1 shows what a scenario printed, for writing its expectations.
  if (std::getenv("NUMPATH_SCENARIO_PRINT")) std::cout << output << std::flush;
  std::string on_disk = s.saved.empty() ? "" : ReadProgress(s.options);
  fs::remove_all(s.options.data_dir);
  if (!s.saved.empty()) {
    EXPECT_EQ(on_disk, s.saved) << "the save file after the run";
  }

  std::vector<std::string> printed;
  std::istringstream out(output);
  std::string line;
  while (std::getline(out, line)) printed.push_back(line);
  size_t at = 0;
  for (const std::string& want : s.expected) {
    while (at < printed.size() && printed[at] != want) ++at;
    ASSERT_LT(at, printed.size()) << "expected, in order: " << want << "\n--- printed ---\n" << output;
    ++at;
  }
  EXPECT_EQ(status, s.expected_status) << output;
}

// Games one after another in this process: the scenario run twice here, each time a game of its
// own on a fresh data directory, the second after a game that touched every kind of state it
// touches, prints exactly what the program prints in a process of its own, and leaves the same
// save file.
TEST_P(Scenario, AGameAfterAnotherInOneProcessPrintsWhatAProcessOfItsOwnPrints) {
  Script s = Read(GetParam());
  s.options.echo = true;
  FreshData(s);
  std::string alone;
  const int alone_status = RunProgram(s.options, s.file, alone);
  const std::string alone_save = SaveBytes(s.options);
  for (int game = 1; game <= 2; ++game) {
    SCOPED_TRACE("game " + std::to_string(game) + " of this process");
    FreshData(s);
    std::istringstream in(s.text);
    std::ostringstream out;
    EXPECT_EQ(RunHeadless(s.options, in, out), alone_status);
    EXPECT_EQ(out.str(), alone);
    EXPECT_EQ(SaveBytes(s.options), alone_save);
  }
  fs::remove_all(s.options.data_dir);
}

// Two games side by side in this process, a line of one and then a line of the other, each with
// its own session current while it runs: each prints what it prints in a process of its own, and
// leaves the same save file.
TEST(GamesSideBySide, EachPrintsWhatAProcessOfItsOwnPrints) {
  struct Game {
    Game(const Script& s, LogCapture& log)
        : script(s), session(s.options), started(session.Start()), frames(session.runtime()), driver(session, out, log) {}
    Script script;
    GameSession session;
    bool started;
    FixedStepFrames frames;
    StringDriverOutput out;
    Driver driver;
  };
  RegisterHeadlessDriverCommands();
  // A challenge run on a seed of its own, and a rewarded video that pauses its game.
  const char* names[] = {"game_challenge", "game_answer_video"};
  std::vector<std::string> alone, alone_saves;
  LogCapture log;  // neither script asks for the log, which is the process's
  std::vector<std::unique_ptr<Game>> games;
  for (const char* name : names) {
    Script s = Read(name);
    s.options.echo = true;
    FreshData(s);
    RunProgram(s.options, s.file, alone.emplace_back());
    alone_saves.push_back(SaveBytes(s.options));
    FreshData(s);
    games.push_back(std::make_unique<Game>(s, log));
    ASSERT_TRUE(games.back()->started) << name;
  }
  std::vector<std::vector<std::string>> lines(games.size());
  for (size_t g = 0; g < games.size(); ++g) {
    std::istringstream in(games[g]->script.text);
    for (std::string line; std::getline(in, line);) lines[g].push_back(line);
  }
  for (size_t i = 0; i < std::max(lines[0].size(), lines[1].size()); ++i)
    for (size_t g = 0; g < games.size(); ++g) {
      if (i >= lines[g].size()) continue;
      Session::Use current(games[g]->session.state());
      games[g]->driver.RunLine(lines[g][i], games[g]->frames);
    }
  for (size_t g = 0; g < games.size(); ++g) {
    SCOPED_TRACE(names[g]);
    EXPECT_EQ(games[g]->out.str(), alone[g]);
    EXPECT_EQ(SaveBytes(games[g]->script.options), alone_saves[g]);
    fs::remove_all(games[g]->script.options.data_dir);
  }
  games.clear();  // the first ends while the second is current
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, testing::ValuesIn(Scenarios()),
                         [](const auto& p) { return p.param; });
}  // namespace
