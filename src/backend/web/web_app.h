// The game on a web page. The page's requestAnimationFrame drives the frames: each runs the game
// with the real time since the last one and redraws the canvas when the picture changed (or the
// canvas did). The portrait scene is letterboxed into the canvas, whose pixels are the device's
// own (sharp at any device pixel ratio) and follow the page's size and the phone's turns. Pointer
// events (touch, mouse, pen) reach the runtime in reference pixels, the primary pointer as
// pointer 0; a long press in the bottom-left corner, like F2, is the debug key. Sound goes
// through Web Audio and text through the page's fonts. The page (browser.js and the files of
// page/) calls in through the functions at the end of web_app.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/common/letterbox.h"

class Runtime;
class DrawList;
class WebFonts;
class WebSceneRenderer;
class WebAudioOutput;

struct WebOptions {
  // What F2 or the long press in the corner does (the app opens its debug panel).
  std::function<void()> on_debug_key;
  // Runs after every frame, once it is drawn, with the frame's time step (the driver goes on
  // between frames here).
  std::function<void(double dt)> after_frame;
  // What the page's window.numpath runs, on channels of their own so that one script's wait
  // holds up no other: a new channel; a command line started on it between frames (0 when it
  // has ended, 1 while it waits for frames, 2 for quit), given as its bytes (null when the page
  // did not copy a line longer than the driver reads) and their count; whether the channel's
  // command still waits; what it printed since the last time asked; the channel closed.
  std::function<int()> open_channel;
  std::function<int(int channel, const char* line, size_t length)> run_command;
  std::function<bool(int channel)> command_waiting;
  std::function<std::string(int channel)> take_output;
  std::function<void(int channel)> close_channel;
  // The longest line the driver reads: the page copies no longer one into the program.
  size_t max_line_bytes = 0;
  // The page could not keep the save in the browser's storage (it tries again), or moved a
  // damaged record of it aside: the game says so.
  std::function<void()> on_save_not_kept;
  std::function<void(const std::string& what)> on_storage_error;
};

class WebApp {
public:
  // Installs the page's fonts and sound on the runtime; make it before the scene is loaded, so
  // texts are laid out and sources heard with them from the start.
  WebApp(Runtime& runtime, WebOptions options);
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // The current session's app (the page calls in through it), or nullptr.
  static WebApp* Current();

  // One frame of `dt` seconds of real time: the game, then the canvas when its picture changed.
  void Frame(double dt);
  // Runs the game's part of the next frame now, with `dt` seconds, and lays out what it shows
  // (the texts measured in the page's fonts), so that the next Frame only draws it: the page
  // runs the first frame so, in two tasks, neither of which holds the page as long as one would.
  void Prepare(double dt);
  // The canvas is now width x height device pixels.
  void Resize(int width, int height);
  // A pointer event at canvas pixel (x, y): phase 0 down, 1 move, 2 up (or cancelled).
  void Pointer(int phase, int id, bool primary, float x, float y);
  void Key(std::string_view key);
  // Draws the current frame again (figures of the drawing's cost).
  void Redraw();

  // Whether the page keeps the data directory across visits (IndexedDB is there).
  static bool StorageKept();
  // Replaces the page with one message (the game cannot go on).
  static void ShowPageError(const std::string& text);
  // Puts what the screen shows, in words, in the page's live region, for screen readers.
  static void Announce(const std::string& text);

  // For the page's window.numpath and its storage (see WebOptions).
  const WebOptions& options() const { return options_; }
  const std::string& TakeOutput(int channel);

  Letterbox letterbox() const { return Letterbox::Fit({float(width_), float(height_)}, reference_); }
  uint64_t framesRun() const { return frames_run_; }
  uint64_t framesDrawn() const { return frames_drawn_; }
  double lastDrawMs() const { return last_draw_ms_; }
  double maxDrawMs() const { return max_draw_ms_; }
  int lastQuads() const;

private:
  // The game's part of a frame: the runtime's frame and the list of what it shows.
  void Step(double dt);
  void Draw();
  int Slot(int id, bool primary, bool down);

  Runtime& runtime_;
  WebOptions options_;
  Vector2 reference_;
  std::unique_ptr<WebFonts> fonts_;
  std::unique_ptr<WebSceneRenderer> renderer_;
  std::unique_ptr<WebAudioOutput> audio_;
  std::unique_ptr<DrawList> list_, shown_;
  int width_ = 0, height_ = 0;
  bool redraw_ = true;
  // The time step of a frame whose game part Prepare has run, while it waits to be drawn.
  std::optional<double> prepared_;
  uint64_t frames_run_ = 0, frames_drawn_ = 0;
  double last_draw_ms_ = 0, max_draw_ms_ = 0;
  // Browser pointer ids by runtime pointer slot (-1: free); the primary pointer is slot 0.
  std::vector<int> slots_;
  std::string output_;  // the driver's last answer, while the page reads it
  // A press of the primary pointer held still in the bottom-left corner, and for how long.
  bool corner_press_ = false;
  double corner_held_ = 0;
  Vector2 corner_at_;
};
