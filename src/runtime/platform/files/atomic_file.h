// Replacing a small file so that a crash or power loss at any moment leaves either the old or
// the new contents, never a mix or a truncated file; and the rest of what a file that must never
// be lost needs of the file system: its folder made, and the file moved aside, never over another
// one. The save service keeps the save file through it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "runtime/core/result.h"

class AtomicFile {
public:
  // Writes `bytes` to a new file beside `path`, flushes it to the disk, renames it over `path`
  // and flushes the directory. On failure the old file is untouched and the temporary file is
  // gone. The temporary file is named for this process and locked while it is written, so
  // another process saving to the same path never takes it for a leftover.
  static Result<> Replace(const std::filesystem::path& path, std::span<const uint8_t> bytes);

  // Removes temporary files that an interrupted Replace of `path` left behind: those nobody
  // holds locked, so the temporary of a save another process is writing stays.
  static void RemoveLeftovers(const std::filesystem::path& path);

  // The name prefix of the temporary files beside `path` ("PlayerData.data.tmp-"), before the
  // process number, a dash and six characters of mkstemp's.
  static std::string TempPrefix(const std::filesystem::path& path);

  // Whether anything is at the path: a file, a folder, or a link (even one that leads nowhere).
  static bool AnythingAt(const std::filesystem::path& path);

  // Makes the folder and the folders above it: true when it made the folder, false when a folder
  // (or a link to one) was there already; fails with the system's reason otherwise.
  static Result<bool> MakeFolder(const std::filesystem::path& folder);

  // Renames `path` to `base`, or, when something is at that name, to the first of "base-2" up to
  // "base-999" at which nothing is: never over another file. Gives the name taken, or why not
  // ("no free name beside it", or the system's reason for the rename).
  static Result<std::filesystem::path> MoveToFreeName(const std::filesystem::path& path, const std::string& base);

  // Moves a file that cannot be read out of the way, to "<path>.damaged-<now in UTC>"
  // ("PlayerData.data.damaged-20260101T120000Z"; `now` is the device's clock) or the first free
  // name after it, never over an earlier one: each may be somebody's only copy. Gives the name
  // taken, or why not.
  static Result<std::filesystem::path> MoveAsideDamaged(const std::filesystem::path& path,
                                                        std::chrono::system_clock::time_point now);
};
