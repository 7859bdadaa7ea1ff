// PNG pictures through libpng on the desktop: a game file's picture decoded from its bytes (its
// size alone, or its pixels too), and pictures read from and written to files: the screenshots,
// the window's pictures, the level tool's and the asset generator's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "runtime/core/result.h"
#include "runtime/resources/sprite.h"

namespace Png {
// The picture `png` holds: its size, and its pixels when `pixels` is true; refused when TooLarge.
Result<Sprite> Decode(std::string_view png, bool pixels);
// The picture in a file (of at most kMaxFileBytes).
Result<Sprite> Read(const std::filesystem::path& file);
Result<> Write(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);
}  // namespace Png
