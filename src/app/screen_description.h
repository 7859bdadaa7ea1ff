// What the game's screen shows, in words, for a screen reader: the page puts it in its live
// region whenever it changes, and the driver's `screen` prints it. The screen in front (a
// dialog, the help, the result, the play screen, a level list, the tier choice) in the words
// the scene shows; on the play screen the level, the start and target numbers and, while a
// path is drawn, the value worked out so far.
#pragma once

#include <string>

class SceneObject;

// `controller` is the game controller's object; empty when no screen of the game is shown.
std::string DescribeScreen(SceneObject& controller);
