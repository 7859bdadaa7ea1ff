// The private data directory; see data_directory.h.
#include "runtime/platform/data_directory.h"

#include <mutex>
#include <string>

#include "runtime/core/session.h"
#include "runtime/platform/api/platform.h"

namespace {
// The directory set for the current session.
struct Setting {
  std::mutex mutex;
  std::filesystem::path path;
};
}  // namespace

void DataDirectory::Set(std::filesystem::path path) {
  Setting& s = Session::Get<Setting>();
  std::lock_guard lock(s.mutex);
  s.path = std::move(path);
}

std::optional<std::filesystem::path> DataDirectory::Get() {
  {
    Setting& s = Session::Get<Setting>();
    std::lock_guard lock(s.mutex);
    if (!s.path.empty()) return s.path;
  }
  return Platform::Current().DataFolder();
}
