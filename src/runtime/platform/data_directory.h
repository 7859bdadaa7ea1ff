// The application's private data directory, where the game keeps files of its own (the save).
// The app sets it from --data-dir; otherwise it is the one the platform gives (on the desktop the
// per-user data directory).
// Having none at all is the "no device" case of whoever stores data there.
#pragma once

#include <filesystem>
#include <optional>

class DataDirectory {
public:
  // Sets the directory for the current session; an empty path goes back to the platform default.
  static void Set(std::filesystem::path path);

  // The directory set with Set, else the current platform's (Platform::DataFolder); nothing when
  // it has none. The directory is not created here: the user
  // creates it when it first needs it, so it can tell (and say) that it did.
  static std::optional<std::filesystem::path> Get();
};
