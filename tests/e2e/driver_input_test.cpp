// What the headless driver does with a line too long to be a command (a script that cannot be
// read at all is a command-line error: see tests/app/programs_test.cpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/headless_driver.h"

namespace fs = std::filesystem;

namespace {

SessionOptions BasicScene(const fs::path& data) {
  SessionOptions options;
  options.assets = (fs::path(NUMPATH_SOURCE_DIR) / "tests/data/scenes/basic").string();
  options.data_dir = data.string();
  return options;
}

class DriverInput : public testing::Test {
protected:
  void SetUp() override {
    data_ = fs::temp_directory_path() / ("numpath-driver-input-" + std::to_string(::getpid()));
    fs::create_directories(data_);
  }
  void TearDown() override { fs::remove_all(data_); }
  fs::path data_;
};

TEST_F(DriverInput, ALineLongerThanTheLimitIsOneErrorAndNothingOfItRuns) {
  // The long line would type into the field if any of it ran; a line of exactly the limit runs.
  const std::string type = "type /Canvas/Field ";
  std::string script = type + std::string(Driver::kMaxLineBytes - type.size() + 1, 'x') + "\n" +
                       "get /Canvas/Field/Text\n" + type + std::string(Driver::kMaxLineBytes - type.size(), 'y') + "\n" +
                       "get /Canvas/Field/Text\n";
  std::istringstream in(script);
  std::ostringstream out;
  EXPECT_EQ(RunHeadless(BasicScene(data_), in, out), 1);
  std::istringstream printed(out.str());
  std::string line;
  std::getline(printed, line);
  EXPECT_EQ(line, "error a line longer than 65536 bytes (not run)");
  std::getline(printed, line);
  EXPECT_EQ(line, "get /Canvas/Field/Text active=1 visible=1 text=\"12\" pos=0,0 scale=1 size=100,100");
  std::getline(printed, line);
  EXPECT_EQ(line.rfind("get /Canvas/Field/Text active=1 visible=1 text=\"yyyy", 0), 0u) << line.substr(0, 80);
  EXPECT_FALSE(std::getline(printed, line));
}

}  // namespace
