// Runs every scenario script under tests/scenarios through the headless driver program
// (numpath-headless) and checks what it prints. A scenario is a driver script whose comments carry its expectations:
//   #! assets DIR      assets root, relative to the source tree (default: assets)
//   #! seed N          seed of the random source (default 1, so every run draws alike)
//   #! status N        the exit status the run must end with (default 0)
//   #! progress easy=1,2 medium= hard= record=N
//                      a save file with this progress, written by the game's own save service
//                      before the run
//   #! saved easy=1,2 medium= hard= record=N
//                      what the save file must hold after the run, as the game reads it back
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
#include <sstream>

#include "app/game_session.h"
#include "game/board/player_data.h"
#include "game/persistence/save_date.h"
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

std::vector<int32_t> Numbers(const std::string& list) {
  std::vector<int32_t> out;
  std::istringstream in(list);
  std::string piece;
  while (std::getline(in, piece, ','))
    if (!piece.empty()) out.push_back(std::stoi(piece));
  return out;
}

// "easy=1,2,3 medium= hard= record=4", saved the way the game saves, by a game of its own.
void WriteProgress(const std::string& text, const fs::path& dir) {
  Session game;
  PlayerData& p = PlayerData::Instance();
  std::istringstream in(text);
  std::string field;
  while (in >> field) {
    auto eq = field.find('=');
    std::string key = field.substr(0, eq), value = field.substr(eq + 1);
    if (key == "easy") p.chaper_easy = Numbers(value);
    else if (key == "medium") p.chaper_medium = Numbers(value);
    else if (key == "hard") p.chaper_hard = Numbers(value);
    else if (key == "record") p.max_chaper_hard_count = std::stoi(value);
  }
  DataDirectory::Set(dir);
  SaveDate::Instance().SavePlayerDate();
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

class Scenario : public testing::TestWithParam<std::string> {};

TEST_P(Scenario, PrintsWhatItExpects) {
  fs::path file = fs::path(NUMPATH_SOURCE_DIR) / "tests/scenarios" / (GetParam() + ".np");
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  std::stringstream script;
  script << in.rdbuf();

  SessionOptions options;
  options.assets = (fs::path(NUMPATH_SOURCE_DIR) / "assets").string();
  options.seed = 1;
  int expected_status = 0;
  std::string progress, saved;
  std::vector<std::string> expected;
  std::string line;
  std::istringstream lines(script.str());
  while (std::getline(lines, line)) {
    if (line.rfind("#! ", 0) == 0) {
      std::istringstream directive(line.substr(3));
      std::string key, value;
      directive >> key >> value;
      if (key == "assets") options.assets = (fs::path(NUMPATH_SOURCE_DIR) / value).string();
      else if (key == "seed") options.seed = std::stoull(value);
      else if (key == "status") expected_status = std::stoi(value);
      else if (key == "progress") progress = line.substr(3 + 9);
      else if (key == "saved") saved = line.substr(3 + 6);
      else FAIL() << "unknown directive " << key;
    } else if (line.rfind("#> ", 0) == 0) {
      expected.push_back(line.substr(3));
    }
  }
  fs::path data = fs::temp_directory_path() / ("numpath-scenario-" + GetParam() + "-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  options.data_dir = data.string();
  if (!progress.empty()) WriteProgress(progress, data);

  options.echo = std::getenv("NUMPATH_SCENARIO_PRINT") != nullptr;
  std::string output;
  int status = RunProgram(options, file, output);
  // NUMPATH_SCENARIO_PRINT=1 shows what a scenario printed, for writing its expectations.
  if (std::getenv("NUMPATH_SCENARIO_PRINT")) std::cout << output << std::flush;
  std::string on_disk = saved.empty() ? "" : ReadProgress(options);
  fs::remove_all(data);
  if (!saved.empty()) {
    EXPECT_EQ(on_disk, saved) << "the save file after the run";
  }

  std::vector<std::string> printed;
  std::istringstream out(output);
  while (std::getline(out, line)) printed.push_back(line);
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < printed.size() && printed[at] != want) ++at;
    ASSERT_LT(at, printed.size()) << "expected, in order: " << want << "\n--- printed ---\n" << output;
    ++at;
  }
  EXPECT_EQ(status, expected_status) << output;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, testing::ValuesIn(Scenarios()),
                         [](const auto& p) { return p.param; });
}  // namespace
