// What the window's keys do in the game: Esc during play asks first with the game's own
// confirmation dialog (confirm quits, cancel goes on; elsewhere Esc quits at once), and F12 saves
// its picture in the per-user pictures folder under the time it was taken, with a tip that says
// where.
#pragma once

#include <string>

class GameSession;
struct WindowOptions;

// Sets on_escape, screenshot_file and on_screenshot of the window's options for the session.
void UseGameWindowKeys(GameSession& session, WindowOptions& window);

// The tip after F12: the folder (the home folder as "~") on one line, the file on the next.
std::string PictureSavedTip(const std::string& file, const std::string& home);
