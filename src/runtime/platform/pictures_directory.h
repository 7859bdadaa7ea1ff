// The per-user pictures folder of the desktop, where the window saves the pictures the player
// takes of it (F12), and a new file name in it for each one.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>

class PicturesDirectory {
public:
  // The folder `xdg-user-dir PICTURES` names: XDG_PICTURES_DIR of the user's user-dirs file
  // ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), else the variable
  // XDG_PICTURES_DIR itself, else ~/Pictures; nothing when none of them gives an absolute path.
  // It is not created here.
  static std::optional<std::filesystem::path> Get();

  // A file in `dir` for a picture taken at `when` (local time) that does not exist yet:
  // "numpath-2025-01-02-13-45-07.png", then "...-07-2.png" and so on within the same second.
  static std::filesystem::path NewPictureFile(const std::filesystem::path& dir, std::time_t when);
};
