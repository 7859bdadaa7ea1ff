// The save file's record stream; see byte_array_stream.h.
#include "game/persistence/byte_array_stream.h"

namespace {
// Record types and the primitive type of the array, as the format numbers them.
constexpr uint8_t kSerializedStreamHeader = 0x00;
constexpr uint8_t kArraySinglePrimitive = 0x0F;
constexpr uint8_t kMessageEnd = 0x0B;
constexpr uint8_t kPrimitiveByte = 0x02;

constexpr int32_t kRootId = 1;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;

// Field offsets.
constexpr size_t kRootIdAt = 1, kHeaderIdAt = 5, kMajorAt = 9, kMinorAt = 13;
constexpr size_t kArrayRecordAt = 17, kObjectIdAt = 18, kLengthAt = 22, kPrimitiveAt = 26;
constexpr size_t kElementsAt = 27;

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
  auto u = uint32_t(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(u >> shift));
}

int32_t Int32At(std::span<const uint8_t> s, size_t at) {
  uint32_t u = uint32_t(s[at]) | (uint32_t(s[at + 1]) << 8) | (uint32_t(s[at + 2]) << 16) |
               (uint32_t(s[at + 3]) << 24);
  return int32_t(u);
}

std::string Field(const char* name, size_t at, int64_t found, int64_t expected) {
  return std::string(name) + " at offset " + std::to_string(at) + " is " + std::to_string(found) + ", expected " +
         std::to_string(expected);
}
}  // namespace

std::vector<uint8_t> ByteArrayStream::Write(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> out;
  out.reserve(bytes.size() + kOverhead);
  out.push_back(kSerializedStreamHeader);
  PutInt32(out, kRootId);
  PutInt32(out, kHeaderId);
  PutInt32(out, kMajorVersion);
  PutInt32(out, kMinorVersion);
  out.push_back(kArraySinglePrimitive);
  PutInt32(out, kRootId);  // the array is the root object
  PutInt32(out, int32_t(bytes.size()));
  out.push_back(kPrimitiveByte);
  out.insert(out.end(), bytes.begin(), bytes.end());
  out.push_back(kMessageEnd);
  return out;
}

ByteArrayStream::Contents ByteArrayStream::Read(std::span<const uint8_t> s) {
  Contents r;
  if (s.size() < kOverhead) {
    r.error = "stream is " + std::to_string(s.size()) + " bytes, shorter than the " + std::to_string(kOverhead) +
              " of an empty byte array";
    return r;
  }
  if (s[0] != kSerializedStreamHeader) {
    r.error = Field("record type", 0, s[0], kSerializedStreamHeader) + " (stream header)";
    return r;
  }
  const int32_t root = Int32At(s, kRootIdAt);
  if (root != kRootId) {
    r.error = Field("root object id", kRootIdAt, root, kRootId);
    return r;
  }
  if (int32_t v = Int32At(s, kHeaderIdAt); v != kHeaderId) {
    r.error = Field("header id", kHeaderIdAt, v, kHeaderId);
    return r;
  }
  if (int32_t v = Int32At(s, kMajorAt); v != kMajorVersion) {
    r.error = Field("major version", kMajorAt, v, kMajorVersion);
    return r;
  }
  if (int32_t v = Int32At(s, kMinorAt); v != kMinorVersion) {
    r.error = Field("minor version", kMinorAt, v, kMinorVersion);
    return r;
  }
  if (s[kArrayRecordAt] != kArraySinglePrimitive) {
    r.error = Field("record type", kArrayRecordAt, s[kArrayRecordAt], kArraySinglePrimitive) +
              " (array of one primitive type)";
    return r;
  }
  if (int32_t id = Int32At(s, kObjectIdAt); id != root) {
    r.error = Field("array object id", kObjectIdAt, id, root) + " (the root object id)";
    return r;
  }
  if (s[kPrimitiveAt] != kPrimitiveByte) {
    r.error = Field("primitive type", kPrimitiveAt, s[kPrimitiveAt], kPrimitiveByte) + " (Byte)";
    return r;
  }
  // The count is compared with what is left before it is used for anything.
  const int32_t length = Int32At(s, kLengthAt);
  const size_t left = s.size() - kOverhead;
  if (length < 0) {
    r.error = "array length at offset " + std::to_string(kLengthAt) + " is negative (" + std::to_string(length) + ")";
    return r;
  }
  if (size_t(length) > left) {
    r.error = "array length " + std::to_string(length) + " is larger than the " + std::to_string(left) +
              " bytes the stream holds for it";
    return r;
  }
  const size_t end_at = kElementsAt + size_t(length);
  if (s[end_at] != kMessageEnd) {
    r.error = Field("record type", end_at, s[end_at], kMessageEnd) + " (message end)";
    return r;
  }
  if (end_at + 1 != s.size()) {
    r.error = std::to_string(s.size() - end_at - 1) + " bytes after the message end";
    return r;
  }
  r.elements = s.subspan(kElementsAt, size_t(length));
  return r;
}
