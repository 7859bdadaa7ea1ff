// The private data directory; see data_directory.h.
#include "runtime/platform/data_directory.h"

#include <mutex>
#include <string>

#include "runtime/platform/environment.h"

namespace {
std::mutex& setting_mutex() {
  static std::mutex m;
  return m;
}
std::filesystem::path& setting() {
  static std::filesystem::path p;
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
