// The bytes of the save file "PlayerData.data": the progress as compact JSON, encoded UTF-16LE
// without a byte-order mark, wrapped as the one byte array of a record stream. SaveDate writes
// and reads the file through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/result.h"

class PlayerData;

class SaveFile {
public:
  // Larger than any progress could make it (each cleared level costs a few bytes); a larger
  // file is refused before it is read into memory.
  static constexpr size_t kMaxBytes = 1 << 20;

  // Why a file of `bytes` is no save ("1048577 bytes, more than a save can be (1048576)"), or
  // empty when it is at most kMaxBytes. The reader refuses such a file and the writer never
  // writes one.
  static std::string TooLarge(size_t bytes);

  static std::vector<uint8_t> Encode(const PlayerData& data);

  // Reads a whole file into `out` (a fresh record, so missing keys keep fresh values); fails with
  // why the bytes are not a save the game wrote.
  static Result<> Decode(std::span<const uint8_t> file, PlayerData& out);
};
