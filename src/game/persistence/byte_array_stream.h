// The record stream that wraps the save file's bytes: the published [MS-NRBF] binary format,
// reduced to the one layout the save uses (stream header, one array of bytes, message end).
// Used by the save file's encoder and its strict reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/result.h"

class ByteArrayStream {
public:
  // Stream header (17 bytes), array record (10 bytes), the elements, message end (1 byte).
  static constexpr size_t kOverhead = 28;

  // The stream holding `bytes` as its root object: bytes.size() + 28 bytes.
  static std::vector<uint8_t> Write(std::span<const uint8_t> bytes);

  // Reads exactly the layout Write produces and refuses anything else with the reason: a short
  // stream, an unexpected record type or version, object ids that do not match, an element count
  // that is negative or larger than the bytes that follow (checked before anything is touched),
  // a missing message end, and bytes after it.
  // The elements come back as a view into the stream.
  static Result<std::span<const uint8_t>> Read(std::span<const uint8_t> stream);
};
