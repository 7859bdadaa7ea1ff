// The device as the desktop's front ends see it (the headless driver's, the window's): the game's
// files on disk, their pictures decoded by libpng, the per-user data and pictures folders of the
// XDG base directory rules, the font files fontconfig finds, the machine's own network state and
// clock, and threads. Each desktop front end's platform is one of these (HeadlessPlatform,
// SdlPlatform); a test program or a tool without a front end runs on one as it is.
#pragma once

#include "runtime/platform/api/platform.h"

class DesktopPlatform : public Platform {
public:
  // $XDG_DATA_HOME/numpath, else ~/.local/share/numpath; nothing when neither variable gives an
  // absolute path.
  std::optional<std::filesystem::path> DataFolder() override;
  // The folder `xdg-user-dir PICTURES` names: XDG_PICTURES_DIR of the user's user-dirs file
  // ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), else the variable
  // XDG_PICTURES_DIR itself, else ~/Pictures; nothing when none of them gives an absolute path.
  std::optional<std::filesystem::path> PicturesFolder() override;

  bool HasGameFile(const std::filesystem::path& file) override;
  FileRead ReadGameFile(const std::filesystem::path& file, size_t max_bytes) override;
  Result<std::unique_ptr<GameFileReader>> OpenGameFile(const std::filesystem::path& file) override;
  Result<Sprite> DecodePicture(std::string_view png, bool pixels) override;

  // The chain of FontFiles::Chain().
  std::vector<std::string> FontFiles() override;
  // An interface other than the loopback is up and carries a route.
  bool NetworkReachable() override;
  std::chrono::system_clock::time_point Now() override;
  bool HasThreads() const override { return true; }
};
