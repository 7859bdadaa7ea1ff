// An image: its resource name, size and RGBA pixels (8 bits a channel, rows top to bottom).
// Backends make their textures from these pixels once, keyed by the sprite's address. A sprite
// the resources read from a file has only its size at first; its pixels are decoded the first
// time a backend asks for them (Pixels), so one no frame draws costs no decoding.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/result.h"

struct Sprite {
  std::string name;  // the last piece of the resource path ("1001" for "Elements/1001")
  std::string path;  // the resource path
  int width = 0;
  int height = 0;
  mutable std::vector<uint8_t> rgba;  // filled by Pixels() when `undecoded` is set

  // The PNG file whose pixels are still to be decoded (set by the resources), empty otherwise.
  mutable std::filesystem::path undecoded;
  // The pixels, decoded on the first call when the sprite has an undecoded file: empty (and
  // an error line in the log) when that file cannot be decoded at the sprite's size.
  const std::vector<uint8_t>& Pixels() const;
};

// The bounds of the PNG pictures read, whoever decodes them (the current platform).
namespace Png {
// The largest image read, checked against the size its header gives before anything is
// decoded (a few hundred bytes of PNG can claim a picture of gigabytes): at most 4096 pixels a
// side and 16 MiB of pixels once decoded, many times any sprite or screen of the game.
inline constexpr uint32_t kMaxSide = 4096;
inline constexpr size_t kMaxDecodedBytes = size_t(16) << 20;
// Why an image of that size is not read, or empty when it may be.
inline std::string TooLarge(uint32_t width, uint32_t height) {
  if (width <= kMaxSide && height <= kMaxSide && size_t(width) * size_t(height) * 4 <= kMaxDecodedBytes) return {};
  return "the image is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
         std::to_string(kMaxSide) + " a side or " + std::to_string(kMaxDecodedBytes >> 20) + " MiB decoded";
}
// The largest PNG file read: twice the largest picture decoded, far above what its compression
// of any picture within the bounds above can come to.
inline constexpr size_t kMaxFileBytes = 2 * kMaxDecodedBytes;
}  // namespace Png
