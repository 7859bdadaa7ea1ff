// One run of the game: the runtime, the assets root, the save directory, the random seed, the
// game's components registered and the scene loaded, and the device's screen around it (the
// advertising platform's overlay, which pauses the game under a full-screen ad). The windowed
// game and the headless driver both start through it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/loop/runtime.h"

class AdOverlay;

struct SessionOptions {
  std::string assets;    // the assets root (scene.json, Tables/, Elements/, Audios/)
  std::string data_dir;  // the application's private data directory; empty for the default
  std::optional<uint64_t> seed;
  std::string scene = "scene.json";  // scene file below the assets root
  bool echo = false;  // the driver prints each command ("> frames 3") before what it prints
};

class GameSession {
public:
  explicit GameSession(SessionOptions options);
  ~GameSession();

  // Loads the scene; false (with the reason in the log) when it cannot be used.
  bool Start();

  Runtime& runtime() { return *runtime_; }
  // Whether a key reaches the game now: not while a full-screen video shows (the game is paused
  // under it), as the video takes every key (back, the debug key) with every touch.
  bool GameGetsKeys() const { return !runtime_->paused(); }
  // `key` as a key of the game: it does nothing while the game gets no keys.
  std::function<void()> GameKey(std::function<void()> key);
  // The object that carries the game controller, or the scene root when there is none; driver
  // paths are relative to it.
  SceneObject& ControllerObject();
  const SessionOptions& options() const { return options_; }

private:
  SessionOptions options_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<AdOverlay> ad_overlay_;
};
