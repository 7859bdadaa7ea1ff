// File access: what a bounded read of a path finds (nothing, something that is not a regular
// file, a file too large, the file's bytes), which its callers turn into "missing", "damaged" or
// the text; and the folder and free name the save service asks for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/platform/files/atomic_file.h"
#include "runtime/platform/files/regular_file.h"

namespace {
namespace fs = std::filesystem;

TEST(RegularFileRead, TellsWhatIsAtThePath) {
  const fs::path dir = fs::temp_directory_path() / ("numpath-files-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "ten") << "0123456789";
  std::ofstream(dir / "empty");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

  struct Case {
    const char* path;
    size_t limit;
    bool missing, regular, too_large;
    const char* bytes;  // nullptr when there are none
    const char* error;
  };
  const Case cases[] = {
      {"ten", 10, false, true, false, "0123456789", ""},
      {"empty", 10, false, true, false, "", ""},
      {"ten", 9, false, true, true, nullptr, "it is 10 bytes, more than the 9 it may have"},
      {"nothing", 10, true, false, false, nullptr, "no such file"},
      {"ten/below", 10, true, false, false, nullptr, "no such file"},  // a file on the way
      {"folder", 10, false, false, false, nullptr, "it is not a regular file"},
      {"fifo", 10, false, false, false, nullptr, "it is not a regular file"},  // refused, not waited on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
    const FileRead read = ReadRegularFile(dir / c.path, c.limit);
    EXPECT_EQ(read.missing, c.missing);
    EXPECT_EQ(read.regular, c.regular);
    EXPECT_EQ(read.too_large, c.too_large);
    ASSERT_EQ(bool(read.bytes), c.bytes != nullptr) << read.bytes.error();
    if (c.bytes) {
      EXPECT_EQ(*read.bytes, c.bytes);
    }
    EXPECT_EQ(read.bytes.error(), c.error);
  }
  fs::remove_all(dir);
}

TEST(AtomicFile, AFileMovedAsideNeverGoesOverAnother) {
  const fs::path dir = fs::temp_directory_path() / ("numpath-names-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ASSERT_EQ(AtomicFile::MakeFolder(dir / "a" / "b").value(), true);  // made, with the folder above it
  EXPECT_EQ(AtomicFile::MakeFolder(dir / "a" / "b").value(), false);  // there already
  std::ofstream(dir / "file") << "in the way";
  EXPECT_FALSE(AtomicFile::MakeFolder(dir / "file" / "below"));

  std::ofstream(dir / "save") << "damaged";
  std::ofstream(dir / "save.old") << "an earlier one";
  fs::create_symlink(dir / "gone", dir / "save.old-2");  // a link that leads nowhere is something too
  const Result<fs::path> moved = AtomicFile::MoveToFreeName(dir / "save", (dir / "save.old").string());
  ASSERT_TRUE(moved) << moved.error();
  EXPECT_EQ(*moved, dir / "save.old-3");
  EXPECT_FALSE(AtomicFile::AnythingAt(dir / "save"));
  EXPECT_TRUE(AtomicFile::AnythingAt(dir / "save.old-2"));
  EXPECT_EQ(ReadRegularFile(*moved, 100).bytes.value(), "damaged");
  EXPECT_EQ(ReadRegularFile(dir / "save.old", 100).bytes.value(), "an earlier one");

  const Result<fs::path> nothing = AtomicFile::MoveToFreeName(dir / "save", (dir / "elsewhere").string());
  EXPECT_FALSE(nothing);
  EXPECT_FALSE(nothing.error().empty());
  fs::remove_all(dir);
}

}  // namespace
