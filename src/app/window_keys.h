// What the window's keys do in the game: Esc is the back key (back_key.h: one screen back, and
// on the tier choice the game's own dialog asks before it quits), and F12 saves
// its picture in the per-user pictures folder under the time it was taken, with a tip that says
// where. While a full-screen video shows, it takes the game's keys as it takes every touch, as a
// phone's back key goes to the ad in front: Esc and the debug key do nothing, and closing the
// video is the close button's alone. The window's own keys (F11, F12) still work; the tip after
// F12 reaches the game through the main-thread queue, so under a video it waits for the game to
// go on.
#pragma once

#include <string>

class GameSession;
struct WindowOptions;

// Sets on_escape, screenshot_file and on_screenshot of the window's options for the session, and
// keeps the on_debug_key already set from the game while a video shows.
void UseGameWindowKeys(GameSession& session, WindowOptions& window);

// The tip after F12: the folder (the home folder as "~") on one line, the file on the next.
std::string PictureSavedTip(const std::string& file, const std::string& home);
