// A game file open for reading pieces of it at given places: what a reader of a header (a
// sprite's size, a clip's length) needs, a few bytes of the file and not all of it. The current
// platform (runtime/platform/api/platform.h) opens it from wherever the front end keeps the
// game's files; a regular file on disk is one (RegularFileReader).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/core/result.h"

class GameFileReader {
public:
  virtual ~GameFileReader() = default;
  // The size of the file when it was opened.
  virtual uint64_t size() const = 0;
  // Up to `n` bytes from `offset` on: how many there were, fewer at the end of the file.
  virtual Result<size_t> ReadAt(uint64_t offset, void* out, size_t n) const = 0;
};
