#include <png.h>

#include <cstdio>
#include <memory>

#include "runtime/resources/sprite.h"

namespace Png {

Result<Sprite> Read(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return Failure{image.message};
  if (std::string why = TooLarge(image.width, image.height); !why.empty()) {
    png_image_free(&image);
    return Failure{why};
  }
  image.format = PNG_FORMAT_RGBA;
  Sprite sprite;
  sprite.width = int(image.width);
  sprite.height = int(image.height);
  sprite.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, sprite.rgba.data(), 0, nullptr)) {
    Failure why{image.message};
    png_image_free(&image);
    return why;
  }
  return sprite;
}

Result<Sprite> ReadSize(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return Failure{image.message};
  // Refused here, as Read refuses it, so that a sprite too large is never taken to be decoded
  // later.
  if (std::string why = TooLarge(image.width, image.height); !why.empty()) {
    png_image_free(&image);
    return Failure{why};
  }
  Sprite sprite;
  sprite.width = int(image.width);
  sprite.height = int(image.height);
  png_image_free(&image);
  return sprite;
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
