// The per-user pictures folder and new picture names in it; see pictures_directory.h.
#include "runtime/platform/pictures_directory.h"

#include <sstream>
#include <string>
#include <string_view>

#include "runtime/core/trim.h"
#include "runtime/platform/environment.h"
#include "runtime/platform/files/regular_file.h"

namespace {
// XDG_PICTURES_DIR of a user-dirs file: lines NAME="VALUE" where VALUE is absolute or starts with
// $HOME (the only variable the file may use). A file larger than any such file is not read.
std::optional<std::filesystem::path> FromUserDirsFile(const std::filesystem::path& file, const std::optional<std::filesystem::path>& home) {
  FileRead read = ReadRegularFile(file, 64 * 1024);
  if (!read.bytes) return std::nullopt;
  std::istringstream in(*read.bytes);
  std::optional<std::filesystem::path> found;
  for (std::string line; std::getline(in, line);) {
    std::string_view l = Trim(line);
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    if (!l.starts_with(key)) continue;
    l.remove_prefix(key.size());
    if (l.size() >= 2 && l.front() == '"' && l.back() == '"') l = l.substr(1, l.size() - 2);
    std::string value;
    if (l.starts_with("$HOME") || l.starts_with("${HOME}")) {
      if (!home) continue;
      l.remove_prefix(l.starts_with("$HOME") ? 5 : 7);
      value = home->string() + std::string(l);
    } else {
      value = std::string(l);
    }
    std::filesystem::path p(value);
    if (p.is_absolute()) found = p.lexically_normal();  // the last line that names it counts
  }
  return found;
}
}  // namespace

std::optional<std::filesystem::path> PicturesDirectory::Get() {
  const std::optional<std::filesystem::path> home = AbsoluteFromEnv("HOME");
  std::optional<std::filesystem::path> config = AbsoluteFromEnv("XDG_CONFIG_HOME");
  if (!config && home) config = *home / ".config";
  if (config)
    if (auto named = FromUserDirsFile(*config / "user-dirs.dirs", home)) return named;
  if (auto variable = AbsoluteFromEnv("XDG_PICTURES_DIR")) return variable;
  if (home) return *home / "Pictures";
  return std::nullopt;
}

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
