// What the back key does in the game (Esc in the window, `back` in the headless driver): the
// screen in front goes back one by the button a player would press there. The dialog cancels,
// the ad test panel and the help close, a result panel goes back to the list, the board asks
// before it leaves for the list, the list goes back to the tier choice; on the tier choice the
// game's own dialog asks before the game ends, and only its confirm calls `quit`.
#pragma once

#include <functional>

class SceneObject;

void PressBackKey(SceneObject& root, std::function<void()> quit);
