// The read-only data folder; see streaming_assets.h.
#include "runtime/platform/streaming_assets.h"

#include <fstream>
#include <mutex>
#include <sstream>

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
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}
