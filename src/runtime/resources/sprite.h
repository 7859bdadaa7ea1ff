// A decoded image: its resource name and RGBA pixels (8 bits a channel, rows top to bottom).
// Backends make their textures from these pixels once, keyed by the sprite's address.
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
  std::vector<uint8_t> rgba;
};

// PNG files through libpng: reading sprites, and writing screenshots and tool pictures.
namespace Png {
Result<Sprite> Read(const std::filesystem::path& file);
Result<> Write(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);
}  // namespace Png
