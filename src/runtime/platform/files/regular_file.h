// Reading a whole regular file of bounded size, or pieces of one. The size is checked before
// anything is allocated, and a FIFO or a device at the path is refused rather than waited on.
// Text resources, the read-only data folder and the save file are all read through it, and the
// headers of sprites and clips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "runtime/core/result.h"
#include "runtime/platform/files/file_descriptor.h"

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

// A regular file open for reading at given places: for a reader of a header (a sprite's size, a
// clip's length) that needs a few bytes of the file, not all of it.
class RegularFileReader {
public:
  // The file at the path, or why not: "cannot open it: ...", "it is not a regular file".
  static Result<RegularFileReader> Open(const std::filesystem::path& path);
  // The size the file reported when it was opened.
  uint64_t size() const { return size_; }
  // Up to `n` bytes from `offset` on: how many there were, fewer at the end of the file.
  Result<size_t> ReadAt(uint64_t offset, void* out, size_t n) const;

private:
  RegularFileReader(FileDescriptor fd, uint64_t size) : fd_(std::move(fd)), size_(size) {}
  FileDescriptor fd_;
  uint64_t size_ = 0;
};
