// A game session for an end-to-end test: on the shipped assets unless the options name others,
// with a data folder of its own that is empty at the start and removed with the session. The
// folder is named for the test and the process, so tests running side by side keep apart.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_session.h"

class TestGame {
public:
  explicit TestGame(const std::string& name, SessionOptions options = {})
      : folder_(std::filesystem::temp_directory_path() / ("numpath-" + name + "-" + std::to_string(::getpid()))),
        session_(WithFolder(std::move(options), folder_.path)) {}

  GameSession& session() { return session_; }
  Runtime& runtime() { return session_.runtime(); }

private:
  // Emptied when the game is made, removed after the session has gone.
  struct Folder {
    explicit Folder(std::filesystem::path p) : path(std::move(p)) { std::filesystem::remove_all(path); }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
  };
  static SessionOptions WithFolder(SessionOptions options, const std::filesystem::path& folder) {
    if (options.assets.empty()) options.assets = NUMPATH_SOURCE_DIR "/assets";
    options.data_dir = folder.string();
    return options;
  }

  Folder folder_;
  GameSession session_;
};
