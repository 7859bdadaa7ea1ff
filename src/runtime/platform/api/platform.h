// What the runtime asks of the device it runs on: the data and pictures folders, the game's files
// (the assets, by path) and their pictures decoded, the font files texts are drawn with, whether
// the network is there, the clock, and whether the program may run threads of its own. Each front
// end has its implementation in its backend (the headless driver, the window, the page), which its
// entry installs on the game's session; a phone's reads its files from the app package. Every read
// of a game file goes through the current one, and nothing in the runtime or the game picks a
// front end's piece by itself.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/result.h"
#include "runtime/platform/files/game_file_reader.h"
#include "runtime/platform/files/regular_file.h"

struct Sprite;

class Platform {
public:
  virtual ~Platform() = default;

  // The application's private data folder (where the save goes) when the game is given none;
  // nothing when the device has none. It is not created here.
  virtual std::optional<std::filesystem::path> DataFolder() = 0;
  // The folder the player's pictures of the game go to; nothing when there is none. Not created.
  virtual std::optional<std::filesystem::path> PicturesFolder() = 0;

  // Whether a game file is at the path.
  virtual bool HasGameFile(const std::filesystem::path& file) = 0;
  // A whole game file of at most `max_bytes`, as a bounded read of a regular file gives it.
  virtual FileRead ReadGameFile(const std::filesystem::path& file, size_t max_bytes) = 0;
  // A game file open for reading pieces of it (a clip's or a picture's header).
  virtual Result<std::unique_ptr<GameFileReader>> OpenGameFile(const std::filesystem::path& file) = 0;
  // A PNG picture from its bytes: its size alone (`pixels` false) or its pixels too. A front end
  // that draws pictures from their files itself (the page) reads the size and gives no pixels.
  virtual Result<Sprite> DecodePicture(std::string_view png, bool pixels) = 0;

  // The font files texts are laid out and drawn with, first choice first; empty where the front
  // end has fonts of its own (the page's) or none can be found.
  virtual std::vector<std::string> FontFiles() = 0;
  // Whether the device can reach the internet now.
  virtual bool NetworkReachable() = 0;
  // The wall clock.
  virtual std::chrono::system_clock::time_point Now() = 0;
  // Whether the program may start threads of its own (the page has none).
  virtual bool HasThreads() const = 0;

  // The current session's platform, else the program's (SetProgramDefault). Using it with
  // neither is a fault of the program, which stops with a line saying so.
  static Platform& Current();
  // `platform` is the current session's from now on, for as long as the session lives.
  static void Install(std::unique_ptr<Platform> platform);
  // The platform of every session that has none installed: a test program's or a tool's, which
  // runs no front end. The program keeps it for as long as it runs; nullptr forgets it.
  static void SetProgramDefault(Platform* platform);
};
