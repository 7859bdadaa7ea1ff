#include "app/game_session.h"

#include <filesystem>

#include "game/game_components.h"
#include "runtime/core/debug.h"
#include "runtime/core/random.h"
#include "runtime/platform/api/platform.h"
#include "runtime/platform/local_date.h"
#include "runtime/resources/resources.h"
#include "runtime/scene/scene_loader.h"
#include "runtime/shell/ad_overlay.h"

GameSession::GameSession(SessionOptions options) : options_(std::move(options)) {
  if (options_.platform) Platform::Install(options_.platform());
  Resources::SetRoot(options_.assets);
  if (options_.seed) Random::Seed(*options_.seed);
  if (options_.date) LocalDate::Fix(*options_.date);
  ConfigureGamePlatform(options_.data_dir);
  RegisterGameComponents();
  runtime_ = std::make_unique<Runtime>();
  ad_overlay_ = std::make_unique<AdOverlay>(*runtime_);
}

GameSession::~GameSession() {
  Session::Use own(state_);
  // The overlay stops listening to the platform before the scene it draws in goes.
  ad_overlay_.reset();
  runtime_.reset();
}

std::function<void()> GameSession::GameKey(std::function<void()> key) {
  return [this, key = std::move(key)] {
    if (GameGetsKeys()) key();
  };
}

bool GameSession::Start() {
  std::filesystem::path scene = std::filesystem::path(options_.assets) / options_.scene;
  SceneLoadResult result = LoadSceneFile(scene.string(), runtime_->root());
  if (!result) {
    Debug::LogError(options_.scene + ": " + result.error());
    return false;
  }
  if (!GameStarted(runtime_->root())) {
    Debug::LogError(options_.scene + ": the game controller did not start");
    return false;
  }
  return true;
}

SceneObject& GameSession::ControllerObject() {
  if (SceneObject* o = FindGameController(runtime_->root())) return *o;
  return runtime_->root();
}
