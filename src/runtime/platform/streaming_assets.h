// The application's folder of read-only data files that ship beside the resources (on Android
// the packaged assets, on the desktop a folder). Text files are read from it by relative path;
// a path that would leave the folder finds nothing, like a resource path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class StreamingAssets {
public:
  // Sets the folder for the current session; an empty path goes back to the default, the
  // "StreamingAssets" folder below the resources' root (followed whenever that root changes).
  static void SetFolder(std::filesystem::path folder);
  static std::filesystem::path Folder();

  // The text of the file at the relative path (with its extension), or nothing when the path is
  // unsafe or no such file can be read.
  static std::optional<std::string> LoadText(std::string_view relative_path);
};
