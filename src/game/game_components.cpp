#include "game/game_components.h"

#include "game/ads/ads_components.h"
#include "game/board/board_picture.h"
#include "game/board/path_feedback.h"
#include "game/flow/game_mgr.h"
#include "game/ui/text_spacing.h"
#include "runtime/platform/data_directory.h"
#include "runtime/scene/component_registry.h"
#include "runtime/scene/scene_object.h"

void RegisterGameComponents() {
  ComponentRegistry::RegisterPlain<GameMgr>("GameMgr");
  ComponentRegistry::RegisterPlain<PathFeedback>("PathFeedback");
  ComponentRegistry::RegisterPlain<BoardPicture>("BoardPicture");
  RegisterTextSpacing();
  RegisterTipsAndAdsComponents();
}

void ConfigureGamePlatform(const std::string& data_dir) { DataDirectory::Set(data_dir); }

bool GameStarted(SceneObject& root) {
  // A scene without a controller (the runtime's own test scenes) has no game to start.
  SceneObject* o = FindGameController(root);
  return !o || o->GetComponent<GameMgr>()->sceneComplete;
}

SceneObject* FindGameController(SceneObject& root) {
  std::vector<GameMgr*> controllers;
  root.GetComponentsInChildren(controllers, true);
  return controllers.empty() ? nullptr : &controllers.front()->gameObject();
}
