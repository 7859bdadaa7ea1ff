// The page's device: the game's files in the page's own file system (the first pack unpacked into
// it), their pictures drawn by the browser from the same files (a sprite is read here for its
// size alone), the fonts of the page, no data folder but the one the entry names (kept in
// IndexedDB) and no pictures folder, the browser's word on the network (passed on with
// NetworkReachability::Set as it changes) and no threads.
#pragma once

#include "runtime/platform/api/platform.h"

class WebPlatform final : public Platform {
public:
  std::optional<std::filesystem::path> DataFolder() override { return std::nullopt; }
  std::optional<std::filesystem::path> PicturesFolder() override { return std::nullopt; }

  bool HasGameFile(const std::filesystem::path& file) override;
  FileRead ReadGameFile(const std::filesystem::path& file, size_t max_bytes) override;
  Result<std::unique_ptr<GameFileReader>> OpenGameFile(const std::filesystem::path& file) override;
  // The size from the file's header, checked as libpng checks it; never the pixels.
  Result<Sprite> DecodePicture(std::string_view png, bool pixels) override;

  std::vector<std::string> FontFiles() override { return {}; }
  // Asked all the same (the browser's word comes with Set), the page counts as reachable, as a
  // session starts.
  bool NetworkReachable() override { return true; }
  std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
  bool HasThreads() const override { return false; }
};
