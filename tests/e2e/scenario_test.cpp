// Runs every scenario script under tests/scenarios through the headless driver, in-process, and
// checks what it prints. A scenario is a driver script whose comments carry its expectations:
//   #! assets DIR      assets root, relative to the source tree (default: assets)
//   #! seed N          seed of the random source
//   #! status N        the exit status the run must end with (default 0)
//   #> LINE            LINE must be printed, after the line matched by the previous "#>"
// Each scenario gets a fresh, empty data directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless_driver.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> Scenarios() {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(fs::path(NUMPATH_SOURCE_DIR) / "tests/scenarios"))
    if (entry.path().extension() == ".np") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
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
  int expected_status = 0;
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
      else FAIL() << "unknown directive " << key;
    } else if (line.rfind("#> ", 0) == 0) {
      expected.push_back(line.substr(3));
    }
  }
  fs::path data = fs::temp_directory_path() / ("numpath-scenario-" + GetParam() + "-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  options.data_dir = data.string();

  std::istringstream input(script.str());
  std::ostringstream output;
  int status = RunHeadless(options, input, output);
  fs::remove_all(data);

  std::vector<std::string> printed;
  std::istringstream out(output.str());
  while (std::getline(out, line)) printed.push_back(line);
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < printed.size() && printed[at] != want) ++at;
    ASSERT_LT(at, printed.size()) << "expected, in order: " << want << "\n--- printed ---\n" << output.str();
    ++at;
  }
  EXPECT_EQ(status, expected_status) << output.str();
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, testing::ValuesIn(Scenarios()),
                         [](const auto& info) { return info.param; });
}  // namespace
