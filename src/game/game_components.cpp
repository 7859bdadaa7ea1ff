#include "game/game_components.h"

#include "game/board/player_data.h"
#include "runtime/scene/scene_object.h"

void RegisterGameComponents() {}

void ConfigureGamePlatform(const std::string&) {}

void ResetGameState() { PlayerData::ResetInstance(); }

SceneObject* FindGameController(SceneObject&) { return nullptr; }
