// Reading a whole regular file of bounded size. The size is checked before anything is
// allocated, and a FIFO or a device at the path is refused rather than waited on. Text resources,
// the read-only data folder and the save file are all read through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/core/result.h"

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
