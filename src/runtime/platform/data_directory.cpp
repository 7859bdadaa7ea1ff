// The private data directory; see data_directory.h.
#include "runtime/platform/data_directory.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace {
std::mutex& setting_mutex() {
  static std::mutex m;
  return m;
}
std::filesystem::path& setting() {
  static std::filesystem::path p;
  return p;
}

// An environment variable that names an absolute directory. Relative values are ignored, as
// the XDG base directory rules ask, so the save never lands beside wherever the game was started.
std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  std::filesystem::path p(value);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}
}  // namespace

void DataDirectory::Set(std::filesystem::path path) {
  std::lock_guard lock(setting_mutex());
  setting() = std::move(path);
}

std::optional<std::filesystem::path> DataDirectory::Get() {
  {
    std::lock_guard lock(setting_mutex());
    if (!setting().empty()) return setting();
  }
  if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME")) return *xdg / "numpath";
  if (auto home = AbsoluteFromEnv("HOME")) return *home / ".local" / "share" / "numpath";
  return std::nullopt;
}
