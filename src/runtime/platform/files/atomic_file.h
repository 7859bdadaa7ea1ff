// Replacing a small file so that a crash or power loss at any moment leaves either the old or
// the new contents, never a mix or a truncated file. The save service writes the save file
// through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "runtime/core/result.h"

class AtomicFile {
public:
  // Writes `bytes` to a new file beside `path`, flushes it to the disk, renames it over `path`
  // and flushes the directory. On failure the old file is untouched and the temporary file is
  // gone.
  static Result<> Replace(const std::filesystem::path& path, std::span<const uint8_t> bytes);

  // Removes temporary files that an interrupted Replace of `path` left behind.
  static void RemoveLeftovers(const std::filesystem::path& path);

  // The name prefix of the temporary files beside `path` ("PlayerData.data.tmp-").
  static std::string TempPrefix(const std::filesystem::path& path);
};
