// Where the private data directory is on a desktop: --data-dir first, then the XDG data home,
// then ~/.local/share, and nothing at all when the environment names no absolute directory. And
// the pictures folder the window saves into, as the user's XDG user-dirs file names it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "runtime/platform/data_directory.h"
#include "runtime/platform/pictures_directory.h"

#include <filesystem>
#include <fstream>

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
    tzset();
  }
  static void SetEnv(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  std::pair<const char*, std::optional<std::string>> saved_[5] = {
      {"HOME", {}}, {"XDG_DATA_HOME", {}}, {"XDG_CONFIG_HOME", {}}, {"XDG_PICTURES_DIR", {}}, {"TZ", {}}};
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

TEST_F(DataDirectoryTest, ThePicturesFolderIsTheOneTheUserDirsFileNames) {
  namespace fs = std::filesystem;
  const fs::path home = fs::path(testing::TempDir()) / ("numpath-home-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home / ".config");
  fs::create_directories(home / "other");
  const std::string h = home.string();
  struct Case {
    const char* file;       // ~/.config/user-dirs.dirs (nullptr: none)
    const char* config;     // XDG_CONFIG_HOME below the home folder (nullptr: unset)
    const char* variable;   // XDG_PICTURES_DIR
    std::string expected;
  };
  const Case cases[] = {
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", nullptr, "/v", h + "/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/pictures\"\n", nullptr, nullptr, "/srv/pictures"},
      {"  XDG_PICTURES_DIR=\"${HOME}/Fotos\"\r\n", nullptr, nullptr, h + "/Fotos"},
      {"XDG_PICTURES_DIR=\"pictures\"\n", nullptr, "/v/pictures", "/v/pictures"},  // a relative one is ignored
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr, nullptr, h + "/Pictures"},
      {nullptr, nullptr, "/v/pictures", "/v/pictures"},
      {nullptr, nullptr, "relative", h + "/Pictures"},
      {nullptr, nullptr, nullptr, h + "/Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "other", nullptr, h + "/Pictures"},  // XDG_CONFIG_HOME has none
  };
  for (const Case& c : cases) {
    fs::remove(home / ".config/user-dirs.dirs");
    if (c.file) std::ofstream(home / ".config/user-dirs.dirs") << c.file;
    SetEnv("HOME", h.c_str());
    SetEnv("XDG_CONFIG_HOME", c.config ? (home / c.config).string().c_str() : nullptr);
    SetEnv("XDG_PICTURES_DIR", c.variable);
    auto got = PicturesDirectory::Get();
    EXPECT_EQ(got ? got->string() : "(none)", c.expected) << (c.file ? c.file : "(no file)");
  }
  SetEnv("HOME", nullptr);
  SetEnv("XDG_CONFIG_HOME", nullptr);
  SetEnv("XDG_PICTURES_DIR", nullptr);
  EXPECT_FALSE(PicturesDirectory::Get()) << "no home and no variable: no folder";

  // Named after the time it was taken; a second picture within the same second gets a number.
  SetEnv("TZ", "UTC");
  tzset();
  const std::time_t when = 1735787045;  // 2025-01-02 03:04:05 UTC
  EXPECT_EQ(PicturesDirectory::NewPictureFile(home, when), home / "numpath-2025-01-02-03-04-05.png");
  std::ofstream(home / "numpath-2025-01-02-03-04-05.png") << "x";
  EXPECT_EQ(PicturesDirectory::NewPictureFile(home, when), home / "numpath-2025-01-02-03-04-05-2.png");
  fs::remove_all(home);
}

}  // namespace
