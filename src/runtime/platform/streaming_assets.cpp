// The read-only data folder; see streaming_assets.h.
#include "runtime/platform/streaming_assets.h"

#include <mutex>

#include "runtime/core/debug.h"
#include "runtime/core/session.h"
#include "runtime/platform/api/platform.h"
#include "runtime/resources/resources.h"

namespace {
// The folder set for the current session.
struct Setting {
  std::mutex mutex;
  std::filesystem::path folder;
};
}  // namespace

void StreamingAssets::SetFolder(std::filesystem::path folder) {
  Setting& s = Session::Get<Setting>();
  std::lock_guard lock(s.mutex);
  s.folder = std::move(folder);
}

std::filesystem::path StreamingAssets::Folder() {
  Setting& s = Session::Get<Setting>();
  std::lock_guard lock(s.mutex);
  if (s.folder.empty()) return Resources::Root() / "StreamingAssets";
  return s.folder;
}

std::optional<std::string> StreamingAssets::LoadText(std::string_view relative_path) {
  // The same confinement as resource paths: no "..", no absolute path, no backslash.
  if (!Resources::IsSafePath(relative_path)) return std::nullopt;
  std::filesystem::path file = Folder() / std::filesystem::u8path(std::string(relative_path));
  FileRead read = Platform::Current().ReadGameFile(file, Resources::kMaxTextBytes);
  if (read.bytes) return std::move(*read.bytes);
  if (read.regular) Debug::LogError("read-only data file " + std::string(relative_path) + ": " + read.bytes.error());
  return std::nullopt;
}
