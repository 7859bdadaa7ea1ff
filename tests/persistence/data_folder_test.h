// A test fixture with a data folder of its own below a fresh temporary root
// (ROOT/share/numpath), a game session on it that a test can restart as a new process would,
// and the log lines the game wrote. The folder is made writable again and removed afterwards,
// whatever a test did to its permissions.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/core/debug.h"
#include "runtime/core/session.h"
#include "runtime/platform/data_directory.h"

class DataFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    Debug::SetEcho(false);
    char tmpl[] = "/tmp/numpath-data-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    dir_ = root_ / "share" / "numpath";
    Restart();
  }
  void TearDown() override {
    game_.reset();
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
    Debug::SetEcho(true);
  }

  // A new process: a game of its own (new single instances) on the same data folder; the files
  // stay.
  void Restart() {
    game_.reset();
    game_ = std::make_unique<Session>();
    DataDirectory::Set(dir_);
  }

  // The names in the data folder, sorted (none while it does not exist).
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The lines of one level the game has logged since the last call.
  std::vector<std::string> LogLines(LogLevel level) {
    std::vector<std::string> lines;
    for (auto& l : log_.Take())
      if (l.level == level) lines.push_back(l.text);
    return lines;
  }

  std::filesystem::path root_, dir_;
  std::unique_ptr<Session> game_;
  LogCapture log_;
};
