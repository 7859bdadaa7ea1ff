// The log capture: every line while it lives by default, or only the latest lines it was made to
// keep between takes (the driver's capture, so a session nobody asks keeps no growing record).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runtime/core/debug.h"

namespace {

std::vector<std::string> Texts(const std::vector<LogCapture::Line>& lines) {
  std::vector<std::string> texts;
  for (const LogCapture::Line& l : lines) texts.push_back((l.level == LogLevel::Error ? "E " : "I ") + l.text);
  return texts;
}

TEST(LogCapture, KeepsTheLatestLinesItWasMadeToKeepOldestFirst) {
  Debug::SetEcho(false);
  struct Case {
    size_t keep;
    std::vector<std::string> taken;
  };
  const Case cases[] = {
      {std::numeric_limits<size_t>::max(), {"I 0", "E 1", "I 2", "E 3", "I 4"}},
      {5, {"I 0", "E 1", "I 2", "E 3", "I 4"}},
      {3, {"I 2", "E 3", "I 4"}},
      {1, {"I 4"}},
      {0, {}},
  };
  for (const Case& c : cases) {
    LogCapture log(c.keep);
    // Twice: what a take leaves is room for the full count again.
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 5; ++i) Debug::Write(i % 2 ? LogLevel::Error : LogLevel::Info, std::to_string(i));
      EXPECT_EQ(log.Contains(LogLevel::Info, "0"), c.keep >= 5) << c.keep;
      EXPECT_EQ(log.Contains(LogLevel::Info, "4"), c.keep >= 1) << c.keep;
      EXPECT_EQ(Texts(log.Take()), c.taken) << c.keep << " round " << round;
      EXPECT_TRUE(log.Take().empty());
    }
  }
  Debug::SetEcho(true);
}

}  // namespace
