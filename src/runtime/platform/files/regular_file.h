// Reading a whole regular file of bounded size, or pieces of one. The size is checked before
// anything is allocated, and a FIFO or a device at the path is refused rather than waited on.
// The desktop's and the page's platforms read the game's files through it, and the save service
// the save file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "runtime/core/result.h"
#include "runtime/platform/files/file_descriptor.h"
#include "runtime/platform/files/game_file_reader.h"

struct FileRead {
  bool missing = false;    // nothing is at the path (or a folder on the way is a file)
  bool regular = false;    // a regular file is at the path, whether or not it could be read
  bool too_large = false;  // refused for its size
  uint64_t size = 0;       // the size the file reported
  // The whole file, or why not: "cannot open it: …", "it is not a regular file",
  // "it is 100 bytes, more than the 99 it may have", "cannot read it: …".
  Result<std::string> bytes = Failure{"no such file"};
};

// A file that reports no size (some special files do) is read until its end, up to the limit.
FileRead ReadRegularFile(const std::filesystem::path& path, size_t max_bytes);
// Whether a regular file (or a link to one) is at the path.
bool IsRegularFile(const std::filesystem::path& path);

// A regular file open for reading at given places: for a reader of a header (a sprite's size, a
// clip's length) that needs a few bytes of the file, not all of it.
class RegularFileReader final : public GameFileReader {
public:
  // The file at the path, or why not: "cannot open it: ...", "it is not a regular file".
  static Result<RegularFileReader> Open(const std::filesystem::path& path);
  // The same, held as the game file reader a platform gives.
  static Result<std::unique_ptr<GameFileReader>> OpenGameFile(const std::filesystem::path& path);
  // The size the file reported when it was opened.
  uint64_t size() const override { return size_; }
  // Up to `n` bytes from `offset` on: how many there were, fewer at the end of the file.
  Result<size_t> ReadAt(uint64_t offset, void* out, size_t n) const override;

private:
  RegularFileReader(FileDescriptor fd, uint64_t size) : fd_(std::move(fd)), size_(size) {}
  FileDescriptor fd_;
  uint64_t size_ = 0;
};
