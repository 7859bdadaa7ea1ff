// UTF-16 little-endian text without a byte-order mark: the encoding of the progress text inside
// the save file. Used by the save file's encoder and its strict reader.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/result.h"

class Utf16Text {
public:
  // Two bytes per UTF-16 code unit, low byte first; characters beyond U+FFFF become surrogate
  // pairs. Nothing when the input is not valid UTF-8.
  static std::optional<std::vector<uint8_t>> Encode(std::string_view utf8);

  // Strict: an odd byte count and unpaired surrogates are errors, never replaced or dropped, so a
  // damaged file is recognised as damaged instead of read as some other progress. The text comes
  // back as UTF-8.
  static Result<std::string> Decode(std::span<const uint8_t> bytes);
};
