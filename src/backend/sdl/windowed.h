// What the app needs to start the game in a window, without seeing SDL: the window options and
// the entry point. Only the SDL backend's own sources include SDL.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Runtime;

struct WindowOptions {
  int width = 540;  // window size in screen points
  int height = 960;
  bool fullscreen = false;
  std::string title = "numpath";
  // Font files of the text chain separated by ':'; empty: the NUMPATH_FONTS setting, or else
  // the fonts fontconfig finds.
  std::string fonts;
  bool audio = true;
  // SDL's own software renderer by default: a 2D board redrawn only when it changes needs no
  // GPU, and it keeps the game far inside its memory budget (a GL driver maps tens of MB before
  // the first frame). The GPU renderer, with vsync, on request (--gpu).
  bool gpu = false;
  // Stop after this many frames (0: run until the window is closed).
  int64_t max_frames = 0;
  // Where F12 saves a PNG of the window as it is shown, asked at each press (so the app can name
  // each picture anew); an empty answer saves nothing. Then on_screenshot hears the file and
  // whether it was written.
  std::function<std::string()> screenshot_file;
  std::function<void(const std::string& file, bool saved)> on_screenshot;
  // What F2 does: the app opens its debug panel with it (the backend knows nothing of the game).
  std::function<void()> on_debug_key;
  // What Esc does: true quits at once; false leaves it to the app, which may quit later (when the
  // player confirms) through the function it is given, for as long as the window is open.
  // Without it Esc quits at once.
  std::function<bool(const std::function<void()>& quit)> on_escape;
};

// Opens the window and runs the game until the player quits; the exit status (non-zero, with
// one line saying why, when there is no display).
int RunWindowed(Runtime& runtime, const WindowOptions& options);
