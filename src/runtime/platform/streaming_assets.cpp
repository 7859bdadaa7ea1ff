// The read-only data folder; see streaming_assets.h.
#include "runtime/platform/streaming_assets.h"

#include <mutex>

#include "runtime/core/debug.h"
#include "runtime/platform/files/regular_file.h"
#include "runtime/resources/resources.h"

namespace {
std::mutex& folder_mutex() {
  static std::mutex m;
  return m;
}
std::filesystem::path& folder_setting() {
  static std::filesystem::path p;
  return p;
}
}  // namespace

void StreamingAssets::SetFolder(std::filesystem::path folder) {
  std::lock_guard lock(folder_mutex());
  folder_setting() = std::move(folder);
}

std::filesystem::path StreamingAssets::Folder() {
  std::lock_guard lock(folder_mutex());
  if (folder_setting().empty()) return Resources::Root() / "StreamingAssets";
  return folder_setting();
}

std::optional<std::string> StreamingAssets::LoadText(std::string_view relative_path) {
  // The same confinement as resource paths: no "..", no absolute path, no backslash.
  if (!Resources::IsSafePath(relative_path)) return std::nullopt;
  std::filesystem::path file = Folder() / std::filesystem::u8path(std::string(relative_path));
  FileRead read = ReadRegularFile(file, Resources::kMaxTextBytes);
  if (read.bytes) return std::move(*read.bytes);
  if (read.regular) Debug::LogError("read-only data file " + std::string(relative_path) + ": " + read.bytes.error());
  return std::nullopt;
}
