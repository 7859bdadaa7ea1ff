// The driver run one step at a time, as the web page runs it between its real frames: a command
// that runs frames stops at each wait and runs no frame itself; a query or an error ends at once.
#include <gtest/gtest.h>

#include "app/driver.h"
#include "runtime/core/debug.h"

namespace {
class DriverSteps : public testing::Test {
protected:
  DriverSteps() : session_(Options()) {
    RegisterDriverCommands();
    Debug::SetEcho(false);
    EXPECT_TRUE(session_.Start());
  }
  static SessionOptions Options() {
    SessionOptions o;
    o.assets = NUMPATH_TEST_DATA "/scenes/basic";
    o.data_dir = testing::TempDir() + "numpath-driver-steps";
    return o;
  }
  uint64_t frame() { return session_.runtime().frameCount(); }
  GameSession session_;
  LogCapture log_;
  StringDriverOutput out_;
  Driver driver_{session_, out_, log_};
};

TEST_F(DriverSteps, ACommandWaitsForEachOfItsFramesAndRunsNone) {
  struct Case {
    const char* line;
    int64_t frames;
    double seconds;
    int steps;  // waits before it ends
  } table[] = {
      {"frames 3", 3, 0, 1},
      {"wait 0.5", 0, 0.5, 1},
      {"click /Canvas/Panel/Go", 1, 0, 1},
      {"release", 1, 0, 1},
  };
  for (const Case& c : table) {
    const uint64_t before = frame();
    ASSERT_TRUE(driver_.Start(c.line));
    int steps = 0;
    while (driver_.waiting()) {
      EXPECT_EQ(driver_.wait().frames, c.frames) << c.line;
      EXPECT_EQ(driver_.wait().seconds, c.seconds) << c.line;
      ++steps;
      driver_.Continue();
    }
    EXPECT_EQ(steps, c.steps) << c.line;
    EXPECT_EQ(frame(), before) << c.line << ": the front end runs the frames, not the driver";
  }
  EXPECT_FALSE(driver_.failed()) << out_.str();
}

TEST_F(DriverSteps, QueriesAndErrorsEndInTheirFirstStep) {
  for (const char* line : {"get /Canvas/Panel", "frames many", "get /Canvas/Nowhere", "bogus", "# a comment", ""}) {
    ASSERT_TRUE(driver_.Start(line)) << line;
    EXPECT_FALSE(driver_.waiting()) << line;
  }
  EXPECT_NE(out_.str().find("get /Canvas/Panel active=1"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("error frames needs a whole number"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("error unknown command bogus"), std::string::npos) << out_.str();
  EXPECT_TRUE(driver_.failed());
  EXPECT_FALSE(driver_.Start("quit"));
}
}  // namespace
