// PNG pictures through libpng's simplified API; see png.h.
#include "backend/desktop/png.h"

#include <png.h>

#include "runtime/platform/files/regular_file.h"

namespace Png {

Result<Sprite> Decode(std::string_view png, bool pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return Failure{image.message};
  // Refused before anything is decoded, and for the size alone too, so that a sprite too large is
  // never taken to be decoded later.
  if (std::string why = TooLarge(image.width, image.height); !why.empty()) {
    png_image_free(&image);
    return Failure{why};
  }
  Sprite sprite;
  sprite.width = int(image.width);
  sprite.height = int(image.height);
  if (!pixels) {
    png_image_free(&image);
    return sprite;
  }
  image.format = PNG_FORMAT_RGBA;
  sprite.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, sprite.rgba.data(), 0, nullptr)) {
    Failure why{image.message};
    png_image_free(&image);
    return why;
  }
  return sprite;
}

Result<Sprite> Read(const std::filesystem::path& file) {
  FileRead read = ReadRegularFile(file, kMaxFileBytes);
  if (!read.bytes) return Failure{read.bytes.error()};
  return Decode(*read.bytes, true);
}

Result<> Write(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return Failure{"bad image size"};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr)) return Failure{image.message};
  return {};
}

}  // namespace Png
