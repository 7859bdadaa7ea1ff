// What the app needs to know of the game to start it: the scene-file names of the game's
// components, the platform settings, and where the game controller sits. The game's state (its
// single instances, the ad platform, the settings) is the current session's
// (runtime/core/session.h) and goes with it: a new session starts a game from nothing.
#pragma once

#include <string>

class SceneObject;

// Registers every game component that a scene file can name ("GameMgr", "TipsMgr", ...).
void RegisterGameComponents();
// The private data directory for the save ("" for the platform default), in the current session.
void ConfigureGamePlatform(const std::string& data_dir);
// The object carrying the game controller, if the scene has one.
SceneObject* FindGameController(SceneObject& root);
// False when the scene's game controller could not start (its scene contract incomplete).
bool GameStarted(SceneObject& root);
