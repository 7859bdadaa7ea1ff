// The game in a desktop window on SDL2: the window and renderer (letterboxed portrait scene,
// sharp on high-DPI screens, F11 for full screen, Esc or closing quits, F12 saves a picture of
// the window where the app says, the app may ask before Esc quits), mouse and touch fed to
// the runtime's pointer input in reference pixels, drawing of the scene each frame paced by
// vsync, text with real fonts and sound through SDL_mixer. The app calls RunWindowed; checks
// drive an SdlApp frame by frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/common/letterbox.h"
#include "backend/sdl/windowed.h"
#include "runtime/core/result.h"

class Runtime;
class SdlFonts;
class SdlAudioOutput;
class SdlSceneRenderer;
class DrawList;

class SdlApp {
public:
  explicit SdlApp(Runtime& runtime);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // Opens the window; fails, saying why in one line, when there is no display or no renderer.
  Result<> Open(const WindowOptions& options);
  // Handles the pending events, runs one frame of the game, draws and presents it; false once
  // the player has asked to quit.
  bool Step();
  void Close();

  // The next Step keeps the drawn frame's pixels (RGBA, rows top to bottom, output pixels).
  void CaptureNextFrame() { capture_requested_ = true; }
  const std::vector<uint8_t>& capture() const { return capture_; }
  int captureWidth() const { return capture_w_; }
  int captureHeight() const { return capture_h_; }
  // The draw list of the frame shown last, and where it sat in the window.
  const DrawList& shownList() const { return *shown_list_; }
  Letterbox shownLetterbox() const { return shown_box_; }

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  Letterbox letterbox() const;
  bool vsync() const { return vsync_; }
  SdlAudioOutput* audio() const { return audio_.get(); }
  // Frames drawn and presented so far (still frames are not drawn again).
  uint64_t framesDrawn() const { return frames_drawn_; }
  // Seconds from Open to the first presented frame (0 before it).
  double firstPresentSeconds() const { return first_present_; }

private:
  void HandleEvent(const SDL_Event& e);
  Vector2 WindowPointToReference(float x, float y) const;
  void ToggleFullscreen();

  Runtime& runtime_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlFonts> fonts_;
  std::unique_ptr<SdlSceneRenderer> scene_renderer_;
  std::unique_ptr<SdlAudioOutput> audio_;
  std::unique_ptr<DrawList> draw_list_;
  // The last frame drawn; a frame whose list is the same (and the same letterbox) is not drawn
  // again, so a still screen costs almost nothing.
  std::unique_ptr<DrawList> shown_list_;
  Letterbox shown_box_;
  // Frames still to draw whatever the list says: after the window was shown, exposed or
  // resized (the back buffer may follow a new size a few frames late).
  int redraw_frames_ = 10;
  uint64_t frames_drawn_ = 0;
  bool vsync_ = false;
  bool quit_ = false;
  bool video_started_ = false;
  uint64_t last_counter_ = 0;
  uint64_t open_counter_ = 0;
  double first_present_ = 0;
  double frame_interval_ = 1.0 / 60.0;
  // Touch fingers by pointer slot: the first finger down is the primary pointer 0.
  struct Finger {
    bool down = false;
    SDL_FingerID id = 0;
  };
  std::vector<Finger> fingers_;
  bool capture_requested_ = false;
  bool save_capture_ = false;
  std::function<std::string()> screenshot_file_;
  std::function<void(const std::string&, bool)> on_screenshot_;
  std::function<void()> on_debug_key_;
  std::function<bool(const std::function<void()>&)> on_escape_;
  void SaveCapture();
  std::vector<uint8_t> capture_;
  int capture_w_ = 0, capture_h_ = 0;
};
