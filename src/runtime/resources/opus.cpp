// The length of an Ogg Opus file from two of its pages: the first (the Opus header, with the
// samples the decoder drops at the start) and the last (the granule position, the count of
// 48 kHz samples up to its end). Nothing else of the stream is read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/platform/api/platform.h"
#include "runtime/resources/audio_clip.h"

namespace {
constexpr size_t kPageHeader = 27;       // up to the segment count
constexpr size_t kLargestPage = 65307;   // a header with 255 segments of 255 bytes
constexpr double kGranuleRate = 48000;   // Opus counts in 48 kHz samples whatever it was made from

uint32_t Le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint64_t Le64(const unsigned char* p) { return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32; }

// Whether a page begins at `p` with all of its header and body inside [p, end).
bool WholePage(const unsigned char* p, const unsigned char* end) {
  if (size_t(end - p) < kPageHeader || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return false;
  const size_t segments = p[26];
  if (size_t(end - p) < kPageHeader + segments) return false;
  size_t body = 0;
  for (size_t i = 0; i < segments; ++i) body += p[kPageHeader + i];
  return size_t(end - p) >= kPageHeader + segments + body;
}
}  // namespace

namespace Opus {

Result<float> Length(const std::filesystem::path& file) {
  auto fail = [](const char* why) { return Failure{why}; };
  Result<std::unique_ptr<GameFileReader>> opened = Platform::Current().OpenGameFile(file);
  if (!opened) return fail("cannot open");
  const GameFileReader* in = opened->get();
  const uint64_t size = in->size();
  if (size < kPageHeader) return fail("not an Ogg file");
  // Whether the whole buffer was read from `at` on.
  auto read = [&](uint64_t at, std::vector<unsigned char>& out) {
    Result<size_t> got = in->ReadAt(at, out.data(), out.size());
    return got && *got == out.size();
  };

  // The first page holds the Opus header alone: "OpusHead", version, channels, pre-skip.
  std::vector<unsigned char> head(size_t(std::min<uint64_t>(size, kLargestPage)));
  if (!read(0, head)) return fail("cannot read");
  const unsigned char* first = head.data();
  if (!WholePage(first, first + head.size())) return fail("not an Ogg file");
  const size_t body = kPageHeader + first[26];
  if (first[26] == 0 || first[kPageHeader] < 19 || std::memcmp(first + body, "OpusHead", 8) != 0)
    return fail("not an Ogg Opus file");
  const uint32_t serial = Le32(first + 14);
  const unsigned pre_skip = unsigned(first[body + 10]) | unsigned(first[body + 11]) << 8;

  // The last whole page of the same stream, found from the end.
  std::vector<unsigned char> tail(size_t(std::min<uint64_t>(size, kLargestPage)));
  if (!read(size - tail.size(), tail)) return fail("cannot read");
  const unsigned char* end = tail.data() + tail.size();
  for (const unsigned char* p = end - kPageHeader; p >= tail.data(); --p) {
    if (!WholePage(p, end) || Le32(p + 14) != serial) continue;
    const uint64_t granule = Le64(p + 6);
    if (granule == ~uint64_t(0)) continue;  // a page on which no packet ends
    if (granule <= pre_skip) return fail("no sound after the pre-skip");
    return float(double(granule - pre_skip) / kGranuleRate);
  }
  return fail("no last page");
}

}  // namespace Opus
