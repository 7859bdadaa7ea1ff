// The two desktop programs from outside, as a shell runs them: numpath-headless loads no window,
// sound or display library, rejects bad command lines with status 2, and `numpath --headless`
// is the same program as numpath-headless.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {
struct Ran {
  int status = -1;
  std::string out;
};

Ran Shell(const std::string& command) {
  Ran run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const fs::path kHeadless = NUMPATH_HEADLESS_BINARY;
const fs::path kWindow = fs::path(NUMPATH_HEADLESS_BINARY).parent_path() / "numpath";

class Programs : public testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("numpath-programs-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Script(const std::string& text) {
    fs::path file = dir_ / ("script" + std::to_string(++scripts_) + ".np");
    std::ofstream(file) << text;
    return file.string();
  }
  std::string DataDir() const { return (dir_ / "data").string(); }
  fs::path dir_;
  int scripts_ = 0;
};

TEST_F(Programs, TheHeadlessProgramLoadsNoWindowSoundOrDisplayLibrary) {
  Ran ldd = Shell("ldd '" + kHeadless.string() + "' 2>&1");
  if (ldd.out.find("not a dynamic executable") != std::string::npos) {
    // Linked statically, it loads no library at all; and none of the window's, the sound's or a
    // display's code is linked in.
    Ran nm = Shell("nm -P '" + kHeadless.string() + "' | grep -cE '^(SDL_|Mix_|TTF_|IMG_|snd_pcm_|pa_context_|XOpenDisplay|xcb_connect|wl_display_)'");
    EXPECT_EQ(nm.out, "0\n") << "the window's code in the headless program";
    return;
  }
  ASSERT_EQ(ldd.status, 0) << ldd.out;
  ASSERT_NE(ldd.out.find("libc.so"), std::string::npos) << ldd.out;
  std::regex forbidden("lib(SDL2|asound|pulse|X11|xcb|wayland|GL|EGL|vulkan|drm)[-_.a-z0-9]*\\.so");
  EXPECT_FALSE(std::regex_search(ldd.out, forbidden)) << ldd.out;
}

TEST_F(Programs, BadCommandLinesAreRefusedWithAReason) {
  struct Case {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"--seed twelve", 2, "--seed needs a whole number"},
      {"--data-dir", 2, "--data-dir needs a value"},
      {"--fly", 2, "unknown option --fly"},
      {"--script " + (dir_ / "missing.np").string(), 2, "cannot read the script " + (dir_ / "missing.np").string() + ": No such file"},
      {"--script " + dir_.string(), 2, "cannot read the script " + dir_.string() + ": it is a directory"},
      {"--script ''", 2, "--script needs a file name, not an empty one"},
  };
  for (const Case& c : cases) {
    Ran run = Shell("'" + kHeadless.string() + "' " + c.args + " 2>&1 </dev/null");
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
  }
}

TEST_F(Programs, TheWindowProgramRunsTheHeadlessDriverWhenAsked) {
  if (!fs::exists(kWindow)) GTEST_SKIP() << "built without the window program";
  const std::string good = Script("frames 2\nstate\nclick Choice_Hard/Easy\nframes 30\nlevels\n");
  const std::string bad = Script("state\nfly away\n");
  for (const std::string& script : {good, bad}) {
    const std::string args = " --script '" + script + "' --data-dir '" + DataDir() + "' --seed 3";
    Ran direct = Shell("'" + kHeadless.string() + "'" + args);
    Ran through = Shell("'" + kWindow.string() + "' --headless" + args);
    EXPECT_EQ(through.status, direct.status) << script;
    EXPECT_EQ(through.out, direct.out) << script;
    EXPECT_NE(direct.out.find("state tier=0"), std::string::npos) << direct.out;
  }
  EXPECT_EQ(Shell("'" + kWindow.string() + "' --headless --script '" + bad + "' --data-dir '" + DataDir() + "'").status, 1);
}
}  // namespace
