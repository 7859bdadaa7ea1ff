#include <cstdint>
#include <cstring>

#include "runtime/platform/api/platform.h"
#include "runtime/resources/audio_clip.h"

namespace Wav {

Result<float> Length(const std::filesystem::path& file) {
  auto fail = [](const char* why) { return Failure{why}; };
  Result<std::unique_ptr<GameFileReader>> opened = Platform::Current().OpenGameFile(file);
  if (!opened) return fail("cannot open");
  const GameFileReader* in = opened->get();
  // Whether `n` bytes at `at` were read; `at` moves past them.
  uint64_t at = 0;
  auto read = [&](void* out, size_t n) {
    Result<size_t> got = in->ReadAt(at, out, n);
    at += n;
    return got && *got == n;
  };
  char riff[12];
  if (!read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    return fail("not a RIFF WAVE file");
  uint32_t byte_rate = 0;
  auto le32 = [](const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; };
  for (;;) {
    unsigned char header[8];
    if (!read(header, 8)) return fail("no data chunk");
    uint32_t size = le32(header + 4);
    if (std::memcmp(header, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !read(fmt, 16)) return fail("short fmt chunk");
      byte_rate = le32(fmt + 8);
      at += uint64_t(size) - 16 + (size & 1);
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (byte_rate == 0) return fail("data before fmt");
      return float(double(size) / double(byte_rate));
    } else {
      at += uint64_t(size) + (size & 1);
    }
  }
}

}  // namespace Wav
