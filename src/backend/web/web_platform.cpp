// The page's device; see web_platform.h.
#include "backend/web/web_platform.h"

#include <cstdint>
#include <cstring>

#include "runtime/resources/sprite.h"

bool WebPlatform::HasGameFile(const std::filesystem::path& file) { return IsRegularFile(file); }

FileRead WebPlatform::ReadGameFile(const std::filesystem::path& file, size_t max_bytes) { return ReadRegularFile(file, max_bytes); }

Result<std::unique_ptr<GameFileReader>> WebPlatform::OpenGameFile(const std::filesystem::path& file) {
  return RegularFileReader::OpenGameFile(file);
}

Result<Sprite> WebPlatform::DecodePicture(std::string_view png, bool) {
  auto fail = [](const char* why) { return Failure{why}; };
  // The signature, then the IHDR chunk: length 13, "IHDR", width and height big-endian.
  constexpr size_t kHead = 24;
  if (png.size() < kHead) return fail("too short for a PNG image");
  const auto* head = reinterpret_cast<const unsigned char*>(png.data());
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(head, kSignature, 8) != 0) return fail("not a PNG image");
  if (std::memcmp(head + 12, "IHDR", 4) != 0) return fail("no image header");
  auto be32 = [](const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]); };
  const uint32_t width = be32(head + 16), height = be32(head + 20);
  if (width == 0 || height == 0) return fail("bad image size");
  if (std::string why = Png::TooLarge(width, height); !why.empty()) return Failure{why};
  Sprite sprite;
  sprite.width = int(width);
  sprite.height = int(height);
  return sprite;
}
