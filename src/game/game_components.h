// What the app needs to know of the game to start it: the scene-file names of the game's
// components, the platform settings, the reset of the single-instance state between runs, and
// where the game controller sits.
#pragma once

#include <string>

class SceneObject;

// Registers every game component that a scene file can name ("GameMgr", "TipsMgr", ...).
void RegisterGameComponents();
// The private data directory for the save ("" for the platform default).
void ConfigureGamePlatform(const std::string& data_dir);
// Drops the single instances (player record, save service, sound service) so a new session
// starts fresh in the same process.
void ResetGameState();
// The object carrying the game controller, if the scene has one.
SceneObject* FindGameController(SceneObject& root);
// False when the scene's game controller could not start (its scene contract incomplete).
bool GameStarted(SceneObject& root);
