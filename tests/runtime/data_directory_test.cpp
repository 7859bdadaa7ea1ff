// Where the private data directory is on a desktop: --data-dir first, then the XDG data home,
// then ~/.local/share, and nothing at all when the environment names no absolute directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "runtime/platform/data_directory.h"

namespace {

// Keeps HOME and XDG_DATA_HOME as they were around each test.
class DataDirectoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (auto& [name, value] : saved_)
      if (const char* v = std::getenv(name)) value = v;
  }
  void TearDown() override {
    for (auto& [name, value] : saved_) {
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
    }
    DataDirectory::Set({});
  }
  static void SetEnv(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  std::pair<const char*, std::optional<std::string>> saved_[2] = {{"HOME", {}}, {"XDG_DATA_HOME", {}}};
};

TEST_F(DataDirectoryTest, ResolvesFromTheSettingThenTheEnvironment) {
  struct Case {
    const char* set;
    const char* xdg;
    const char* home;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"/srv/np", "/x", "/home/u", "/srv/np"},           // --data-dir wins
      {"", "/x/data", "/home/u", "/x/data/numpath"},
      {"", nullptr, "/home/u", "/home/u/.local/share/numpath"},
      {"", "", "/home/u", "/home/u/.local/share/numpath"},    // an empty XDG_DATA_HOME is unset
      {"", "rel/data", "/home/u", "/home/u/.local/share/numpath"},  // a relative one is ignored
      {"", nullptr, nullptr, std::nullopt},                  // no device
      {"", nullptr, "", std::nullopt},
      {"", "rel", "relative/home", std::nullopt},
  };
  for (const Case& c : cases) {
    DataDirectory::Set(c.set);
    SetEnv("XDG_DATA_HOME", c.xdg);
    SetEnv("HOME", c.home);
    auto got = DataDirectory::Get();
    std::optional<std::string> got_text;
    if (got) got_text = got->string();
    EXPECT_EQ(got_text, c.expected) << "set=" << c.set << " xdg=" << (c.xdg ? c.xdg : "(unset)")
                                    << " home=" << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
