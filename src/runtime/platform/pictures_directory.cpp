// The pictures folder and new picture names in it; see pictures_directory.h.
#include "runtime/platform/pictures_directory.h"

#include <string>

#include "runtime/platform/api/platform.h"

std::optional<std::filesystem::path> PicturesDirectory::Get() { return Platform::Current().PicturesFolder(); }

std::filesystem::path PicturesDirectory::NewPictureFile(const std::filesystem::path& dir, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  const std::string base = std::string("numpath-") + stamp;
  std::filesystem::path file = dir / (base + ".png");
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n) file = dir / (base + "-" + std::to_string(n) + ".png");
  return file;
}
