// One run of the game: its session (all the state of the game: the single instances, the ad
// platform, the settings, the runtime now running; see runtime/core/session.h), the runtime, the
// assets root, the save directory, the random seed, the game's components registered and the
// scene loaded, and the device's screen around it (the advertising platform's overlay, which
// pauses the game under a full-screen ad). Every front end's entry starts the game through it,
// and a test may run one game after another, or two side by side, in one process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/session.h"
#include "runtime/loop/runtime.h"

class AdOverlay;
class Platform;

struct SessionOptions {
  std::string assets;    // the assets root (scene.json, Tables/, Elements/, Audios/)
  std::string data_dir;  // the application's private data directory; empty for the default
  std::optional<uint64_t> seed;
  std::optional<std::string> date;  // the day taken for today (YYYY-MM-DD); else the local date
  std::string scene = "scene.json";  // scene file below the assets root
  bool echo = false;  // the driver prints each command ("> frames 3") before what it prints
  // The front end's device (runtime/platform/api/platform.h), made for the game and installed on
  // its session: each front end's entry names its own. None: the program's (a test's, a tool's).
  std::function<std::unique_ptr<Platform>()> platform;
};

class GameSession {
public:
  // Begins the game's session, which is current from here on (see Session).
  explicit GameSession(SessionOptions options);
  // Ends it: the scene, then the game's state, with this game's session current meanwhile.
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
  // This game's state; Session::Use makes it current, for two games run side by side.
  Session& state() { return state_; }

private:
  SessionOptions options_;
  Session state_;  // first made and last gone: everything below keeps its state in it
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<AdOverlay> ad_overlay_;
};
