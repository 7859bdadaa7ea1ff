#include <png.h>

#include <cstdio>
#include <memory>

#include "runtime/resources/sprite.h"

namespace Png {

std::optional<Sprite> Read(const std::filesystem::path& file, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    if (error) *error = image.message;
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  Sprite sprite;
  sprite.width = int(image.width);
  sprite.height = int(image.height);
  sprite.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, sprite.rgba.data(), 0, nullptr)) {
    if (error) *error = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return sprite;
}

bool Write(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
           std::string* error) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    if (error) *error = "bad image size";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr)) {
    if (error) *error = image.message;
    return false;
  }
  return true;
}

}  // namespace Png
