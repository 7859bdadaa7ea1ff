// Driver scripts as editors and shells hand them over: a byte-order mark, any of the three line
// ends, control bytes in a bad line (quoted escaped), and `shot` whose file name and size cannot
// be taken for one another.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/headless_driver.h"
#include "runtime/core/debug.h"

namespace {
namespace fs = std::filesystem;

// What a whole script prints and the run's status, on the driver's small scene of its own.
struct Ran {
  std::string out;
  int status;
};
Ran RunScript(const std::string& script) {
  SessionOptions options;
  options.assets = NUMPATH_TEST_DATA "/scenes/basic";
  options.data_dir = testing::TempDir() + "numpath-driver-script";
  std::istringstream in(script);
  std::ostringstream out;
  const int status = RunHeadless(options, in, out);
  return {out.str(), status};
}

TEST(DriverScript, AByteOrderMarkAndEveryLineEndReadAsThePlainScript) {
  Debug::SetEcho(false);
  const std::string lines[] = {"get /Canvas/Panel", "frames 2", "where /Canvas/Panel/Go", "get /Canvas/Hidden/Inner Part"};
  auto joined = [&](const std::string& start, const std::string& end) {
    std::string s = start;
    for (const std::string& l : lines) s += l + end;
    return s;
  };
  const Ran plain = RunScript(joined("", "\n"));
  ASSERT_EQ(plain.status, 0) << plain.out;
  ASSERT_NE(plain.out.find("where /Canvas/Panel/Go x=360 y=540"), std::string::npos) << plain.out;
  for (const std::string& start : {std::string(), std::string("\xEF\xBB\xBF")})
    for (const char* end : {"\n", "\r\n", "\r"}) {
      const Ran ran = RunScript(joined(start, end));
      EXPECT_EQ(ran.status, 0) << ran.out;
      EXPECT_EQ(ran.out, plain.out) << "mark " << start.size() << ", line end " << std::string(end).size();
    }
  // A mark anywhere else is part of the line, and a line without any end still runs.
  EXPECT_EQ(RunScript("frames 1\n\xEF\xBB\xBF" "frames 1").out, "error unknown command \xEF\xBB\xBF" "frames\n");
}

TEST(DriverScript, ErrorLinesQuoteControlBytesEscaped) {
  Debug::SetEcho(false);
  const Ran ran = RunScript(std::string("bo\x01gus\x1b[2J\x7f\n", 12) + "get /Canvas/No\twhere\n");
  EXPECT_EQ(ran.out, "error unknown command bo\\x01gus\\x1b[2J\\x7f\nerror no object at /Canvas/No\\x09where\n");
  EXPECT_EQ(ran.status, 1);
}

TEST(DriverScript, ShotTakesOneFileNameAndAnOptionalSize) {
  Debug::SetEcho(false);
  const fs::path dir = fs::path(testing::TempDir()) / "numpath-shot-words";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::current_path(dir);
  struct Case {
    std::string args;
    std::string error;  // empty: written
    std::string file;
  };
  const Case cases[] = {
      {"plain.png", "", "plain.png"},
      {"sized.png 90 160", "", "sized.png"},
      {"\"with blanks.png\"", "", "with blanks.png"},
      {"\"with blanks 2.png\" 90 160", "", "with blanks 2.png"},
      {"\"quote\\\" and \\u00e9.png\"", "", "quote\" and \u00e9.png"},
      {"100 100", "shot takes a file name and, after it, a width and a height or nothing", ""},
      {"two words.png", "shot takes a file name and, after it, a width and a height or nothing", ""},
      {"a.png 90", "shot takes a file name and, after it, a width and a height or nothing", ""},
      {"a.png 90 160 3", "shot takes a file name and, after it, a width and a height or nothing", ""},
      {"a.png wide 160", "shot takes a file name and, after it, a width and a height or nothing", ""},
      {"a.png 0 600", "shot needs a width and a height from 1 to 8192", ""},
      {"", "shot needs a file name (a JSON string for one with blanks)", ""},
      {"\"unclosed.png 90 160", "shot needs a file name (a JSON string for one with blanks)", ""},
  };
  for (const Case& c : cases) {
    const Ran ran = RunScript("shot " + c.args + "\n");
    if (c.error.empty()) {
      EXPECT_EQ(ran.out, "") << c.args;
      EXPECT_TRUE(fs::is_regular_file(dir / c.file)) << c.args;
    } else {
      EXPECT_EQ(ran.out, "error " + c.error + "\n") << c.args;
    }
  }
  // Only the files named were written: no "100 100", no "two words.png".
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 5u);
  fs::current_path(testing::TempDir());
  fs::remove_all(dir);
}

}  // namespace
