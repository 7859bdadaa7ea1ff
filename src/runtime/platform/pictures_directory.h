// The pictures folder, where the window saves the pictures the player takes of it (F12), and a
// new file name in it for each one.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>

class PicturesDirectory {
public:
  // The current platform's (Platform::PicturesFolder: on the desktop the folder
  // `xdg-user-dir PICTURES` names); nothing when it has none. It is not created here.
  static std::optional<std::filesystem::path> Get();

  // A file in `dir` for a picture taken at `when` (local time) that does not exist yet:
  // "numpath-2025-01-02-13-45-07.png", then "...-07-2.png" and so on within the same second.
  static std::filesystem::path NewPictureFile(const std::filesystem::path& dir, std::time_t when);
};
