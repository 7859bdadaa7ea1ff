// Reading text resources: which file a path names (extensions in order, only regular files) and
// that the whole file comes back byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"

namespace {

namespace fs = std::filesystem;

class ResourceText : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("numpath-text-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Resources::SetRoot(dir_);
  }
  void TearDown() override {
    Resources::SetRoot(".");
    fs::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  fs::path dir_;
};

TEST_F(ResourceText, ExtensionsAreTriedInOrderAndOnlyRegularFilesCount) {
  Write("both.json", "json");
  Write("both.txt", "txt");
  Write("plain.txt", "txt");
  Write("bare", "bare");
  fs::create_directories(dir_ / "folder.json");
  Write("folder.txt", "beside the folder");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.json").c_str(), 0600), 0);
  Write("pipe.txt", "beside the pipe");

  struct Case { const char* path; std::optional<std::string> text; };
  const Case cases[] = {
      {"both", "json"},
      {"plain", "txt"},
      {"bare", "bare"},
      {"folder", "beside the folder"},
      {"pipe", "beside the pipe"},  // and reading does not wait for a writer
      {"missing", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
}

TEST_F(ResourceText, WholeFileComesBackByteForByte) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += char(i * 7 % 256);
  Write("big.json", big);
  Write("empty.json", "");
  EXPECT_EQ(Resources::LoadText("big"), big);
  EXPECT_EQ(Resources::LoadText("empty"), std::string());
}

TEST_F(ResourceText, FilesLargerThanTheLimitAreRefusedWithAnErrorLine) {
  LogCapture log;
  Write("big.json", std::string(100, 'x'));
  Write("big.txt", "not tried: the larger file is the answer");
  // A file that reports no size (as the kernel's own files do) is read up to the limit only.
  fs::create_symlink("/proc/self/maps", dir_ / "endless.json");
  EXPECT_EQ(Resources::LoadText("big", 100), std::string(100, 'x'));
  EXPECT_EQ(Resources::LoadText("big", 99), std::nullopt);
  EXPECT_EQ(Resources::LoadText("endless", 64), std::nullopt);
  EXPECT_TRUE(Resources::LoadText("endless", size_t(1) << 20).has_value());
  auto lines = log.Take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "text resource big.json: it is 100 bytes, more than the 99 it may have");
  EXPECT_EQ(lines[1].text, "text resource endless.json: it holds more than the 64 bytes it may have");
}

TEST_F(ResourceText, RegularFileThatCannotBeOpenedIsNotPassedOver) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind this user";
  Write("locked.json", "{}");
  Write("locked.txt", "other");
  fs::permissions(dir_ / "locked.json", fs::perms::none);
  EXPECT_EQ(Resources::LoadText("locked"), std::nullopt);
}

}  // namespace
