// Sprites where the backend decodes PNG files itself (the browser, on the web page): a sprite is
// read for its size alone, from the file's header, and its pixels are left to the backend, which
// draws the same file by the sprite's path. A file that is not a PNG image is refused as libpng
// would refuse it.
#include <cstdint>
#include <cstring>

#include "runtime/platform/files/regular_file.h"
#include "runtime/resources/sprite.h"

namespace Png {

Result<Sprite> Read(const std::filesystem::path& file) {
  auto fail = [](const char* why) { return Failure{why}; };
  Result<RegularFileReader> in = RegularFileReader::Open(file);
  if (!in) return fail("cannot open the file");
  // The signature, then the IHDR chunk: length 13, "IHDR", width and height big-endian.
  unsigned char head[24];
  if (Result<size_t> got = in->ReadAt(0, head, sizeof head); !got || *got != sizeof head) return fail("too short for a PNG image");
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(head, kSignature, 8) != 0) return fail("not a PNG image");
  if (std::memcmp(head + 12, "IHDR", 4) != 0) return fail("no image header");
  auto be32 = [](const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]); };
  const uint32_t width = be32(head + 16), height = be32(head + 20);
  if (width == 0 || height == 0) return fail("bad image size");
  if (std::string why = TooLarge(width, height); !why.empty()) return Failure{why};
  Sprite sprite;
  sprite.width = int(width);
  sprite.height = int(height);
  return sprite;
}

Result<Sprite> ReadSize(const std::filesystem::path& file) { return Read(file); }

}  // namespace Png
