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

Result<std::span<const uint8_t>> ByteArrayStream::Read(std::span<const uint8_t> s) {
  if (s.size() < kOverhead) {
    return Failure{"stream is " + std::to_string(s.size()) + " bytes, shorter than the " + std::to_string(kOverhead) +
              " of an empty byte array"};
  }
  if (s[0] != kSerializedStreamHeader) {
    return Failure{Field("record type", 0, s[0], kSerializedStreamHeader) + " (stream header)"};
  }
  const int32_t root = Int32At(s, kRootIdAt);
  if (root != kRootId) {
    return Failure{Field("root object id", kRootIdAt, root, kRootId)};
  }
  if (int32_t v = Int32At(s, kHeaderIdAt); v != kHeaderId) {
    return Failure{Field("header id", kHeaderIdAt, v, kHeaderId)};
  }
  if (int32_t v = Int32At(s, kMajorAt); v != kMajorVersion) {
    return Failure{Field("major version", kMajorAt, v, kMajorVersion)};
  }
  if (int32_t v = Int32At(s, kMinorAt); v != kMinorVersion) {
    return Failure{Field("minor version", kMinorAt, v, kMinorVersion)};
  }
  if (s[kArrayRecordAt] != kArraySinglePrimitive) {
    return Failure{Field("record type", kArrayRecordAt, s[kArrayRecordAt], kArraySinglePrimitive) +
              " (array of one primitive type)"};
  }
  if (int32_t id = Int32At(s, kObjectIdAt); id != root) {
    return Failure{Field("array object id", kObjectIdAt, id, root) + " (the root object id)"};
  }
  if (s[kPrimitiveAt] != kPrimitiveByte) {
    return Failure{Field("primitive type", kPrimitiveAt, s[kPrimitiveAt], kPrimitiveByte) + " (Byte)"};
  }
  // The count is compared with what is left before it is used for anything.
  const int32_t length = Int32At(s, kLengthAt);
  const size_t left = s.size() - kOverhead;
  if (length < 0) {
    return Failure{"array length at offset " + std::to_string(kLengthAt) + " is negative (" + std::to_string(length) + ")"};
  }
  if (size_t(length) > left) {
    return Failure{"array length " + std::to_string(length) + " is larger than the " + std::to_string(left) +
              " bytes the stream holds for it"};
  }
  const size_t end_at = kElementsAt + size_t(length);
  if (s[end_at] != kMessageEnd) {
    return Failure{Field("record type", end_at, s[end_at], kMessageEnd) + " (message end)"};
  }
  if (end_at + 1 != s.size()) {
    return Failure{std::to_string(s.size() - end_at - 1) + " bytes after the message end"};
  }
  return s.subspan(kElementsAt, size_t(length));
}
