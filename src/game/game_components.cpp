#include "game/game_components.h"

#include "game/board/player_data.h"
#include "game/persistence/save_date.h"
#include "game/ui/audio_mgr.h"
#include "game/ui/text_spacing.h"
#include "runtime/platform/data_directory.h"
#include "runtime/scene/component_registry.h"
#include "runtime/scene/scene_object.h"

void RegisterGameComponents() {
  RegisterTextSpacing();
}

void ConfigureGamePlatform(const std::string& data_dir) { DataDirectory::Set(data_dir); }

void ResetGameState() {
  PlayerData::ResetInstance();
  SaveDate::ResetInstance();
  AudioMgr::ResetInstance();
}

SceneObject* FindGameController(SceneObject&) { return nullptr; }
