#include "backend/sdl/sdl_app.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "backend/desktop/png.h"
#include "backend/sdl/sdl_audio_output.h"
#include "backend/sdl/sdl_fonts.h"
#include "backend/sdl/sdl_scene_renderer.h"
#include "runtime/core/debug.h"
#include "runtime/platform/api/platform.h"
#include "runtime/platform/clipboard.h"
#include "runtime/resources/sprite.h"
#include "runtime/scene/draw_list.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/text.h"

namespace {
std::vector<std::string> SplitFiles(const std::string& list) {
  std::vector<std::string> files;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = std::min(list.find(':', start), list.size());
    if (end > start) files.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return files;
}

void MarkTextsDirty(SceneObject& o) {
  if (auto* t = o.GetComponent<Text>()) t->MarkDirty();
  for (auto& c : o.children()) MarkTextsDirty(*c);
}

// Sources already playing when the window opens (music that starts at launch) are handed to
// the device now, so they are heard.
void ReplayPlaying(SceneObject& o, AudioOutput& out) {
  if (auto* s = o.GetComponent<AudioSource>()) {
    if (s->isPlaying()) out.Play(*s);
    else if (s->isPaused()) {
      out.Play(*s);
      out.Pause(*s);
    }
  }
  for (auto& c : o.children()) ReplayPlaying(*c, out);
}
}  // namespace

SdlApp::SdlApp(Runtime& runtime)
    : runtime_(runtime), draw_list_(std::make_unique<DrawList>()), shown_list_(std::make_unique<DrawList>()) {
  fingers_.resize(PointerInput::kMaxPointers);
}

SdlApp::~SdlApp() { Close(); }

Result<> SdlApp::Open(const WindowOptions& options) {
  auto fail = [&](std::string why) -> Result<> {
    Close();
    return Failure{std::move(why)};
  };
  open_counter_ = SDL_GetPerformanceCounter();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");  // linear filtering of scaled sprites and glyphs
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
#if defined(__linux__) && !defined(__ANDROID__)
  // On the Linux desktop a window needs an X11 or Wayland display; asking SDL without one only
  // makes the display libraries print their own complaints before the answer is known.
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER"))
    return fail("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("no display to open a window on: ") + SDL_GetError());
  video_started_ = true;
  // What the game copies goes to the desktop's clipboard while the window is open.
  Clipboard::SetWriter([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
  // With no display SDL falls back to its invisible "offscreen" driver; a window nobody can see
  // is no window, unless that driver was asked for by name.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(requested && *requested))
    return fail("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one)");
  // Without the GPU renderer the window surface must not go through GL either, or the GL driver
  // is loaded all the same.
  if (!options.gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(options.width, 1),
                             std::max(options.height, 1), flags);
  if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  if (options.gpu) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) return fail(std::string("cannot draw in the window: ") + SDL_GetError());
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
    frame_interval_ = 1.0 / mode.refresh_rate;

  std::vector<std::string> files = options.fonts.empty() ? Platform::Current().FontFiles() : SplitFiles(options.fonts);
  fonts_ = std::make_unique<SdlFonts>(std::move(files));
  if (fonts_->empty()) Debug::LogError("no usable text font; texts are drawn as boxes");
  InstallSdlTextLayouter(*fonts_);
  MarkTextsDirty(runtime_.root());
  scene_renderer_ = std::make_unique<SdlSceneRenderer>(renderer_, fonts_.get());

  if (options.audio) {
    audio_ = std::make_unique<SdlAudioOutput>();
    if (audio_->available()) {
      runtime_.SetAudioOutput(audio_.get());
      ReplayPlaying(runtime_.root(), *audio_);
    } else {
      audio_.reset();
    }
  }
  screenshot_file_ = options.screenshot_file;
  on_screenshot_ = options.on_screenshot;
  on_debug_key_ = options.on_debug_key;
  on_escape_ = options.on_escape;
  last_counter_ = 0;
  quit_ = false;
  redraw_frames_ = 10;
  return {};
}

void SdlApp::Close() {
  if (video_started_) Clipboard::SetWriter(nullptr);
  if (audio_) {
    if (runtime_.audioOutput() == audio_.get()) runtime_.SetAudioOutput(nullptr);
    audio_.reset();
  }
  if (fonts_) {
    // The layouter refers to these fonts; texts go back to the default layout without them.
    Text::SetLayouter(nullptr);
    MarkTextsDirty(runtime_.root());
  }
  scene_renderer_.reset();
  fonts_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (TTF_WasInit()) TTF_Quit();
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  video_started_ = false;
}

Letterbox SdlApp::letterbox() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Letterbox::Fit({float(w), float(h)}, runtime_.referenceSize());
}

Vector2 SdlApp::WindowPointToReference(float x, float y) const {
  // Events come in window points; on a high-DPI screen the output has more pixels than that.
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  Vector2 output{x * float(ow) / float(std::max(ww, 1)), y * float(oh) / float(std::max(wh, 1))};
  return letterbox().ToReference(output);
}

void SdlApp::ToggleFullscreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlApp::HandleEvent(const SDL_Event& e) {
  PointerInput& input = runtime_.input();
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      else redraw_frames_ = 10;  // shown, exposed, resized, moved to another screen: draw it again
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      redraw_frames_ = 10;
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      // Esc: the app may ask first (the game does during play) and quit later through the function.
      if (e.key.keysym.sym == SDLK_ESCAPE && (!on_escape_ || on_escape_([this] { quit_ = true; }))) quit_ = true;
      else if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
      else if (e.key.keysym.sym == SDLK_F2 && on_debug_key_) on_debug_key_();
      else if (e.key.keysym.sym == SDLK_F12) capture_requested_ = save_capture_ = true;
      break;
    // The left mouse button is the primary pointer. Mouse events SDL makes up from touches are
    // left out: the touch itself is handled below.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        input.Down(0, WindowPointToReference(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
        input.Move(0, WindowPointToReference(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        input.Up(0, WindowPointToReference(float(e.button.x), float(e.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions are fractions of the window.
      int ww = 1, wh = 1;
      SDL_GetWindowSize(window_, &ww, &wh);
      Vector2 ref = WindowPointToReference(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
      auto slot = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.down && f.id == e.tfinger.fingerId; });
      if (e.type == SDL_FINGERDOWN) {
        if (slot != fingers_.end()) break;
        // The lowest free slot: the first finger on the screen is the primary pointer.
        slot = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.down; });
        if (slot == fingers_.end()) break;  // more fingers than pointers: the extra ones are ignored
        *slot = {true, e.tfinger.fingerId};
        input.Down(int(slot - fingers_.begin()), ref);
      } else if (slot != fingers_.end()) {
        int pointer = int(slot - fingers_.begin());
        if (e.type == SDL_FINGERMOTION) {
          input.Move(pointer, ref);
        } else {
          slot->down = false;
          input.Up(pointer, ref);
        }
      }
      break;
    }
    default:
      break;
  }
}

bool SdlApp::Step() {
  if (!renderer_) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  if (quit_) return false;

  const uint64_t now = SDL_GetPerformanceCounter();
  const double freq = double(SDL_GetPerformanceFrequency());
  // Game time follows the clock, but a stall (a dragged window, a debugger) counts as one long
  // frame of at most 0.1 s rather than a jump that skips the game ahead.
  double dt = last_counter_ ? std::clamp(double(now - last_counter_) / freq, 0.0, 0.1) : frame_interval_;
  last_counter_ = now;
  runtime_.Frame(dt);

  draw_list_->Build(runtime_.root());
  const Letterbox box = letterbox();
  const bool same_box = box.scale == shown_box_.scale && box.offset == shown_box_.offset;
  if (!same_box) redraw_frames_ = std::max(redraw_frames_, 10);
  if (redraw_frames_ > 0 || capture_requested_ || !draw_list_->SameAs(*shown_list_)) {
    scene_renderer_->Draw(*draw_list_, box);
    if (capture_requested_) {
      capture_requested_ = false;
      SDL_GetRendererOutputSize(renderer_, &capture_w_, &capture_h_);
      capture_.assign(size_t(capture_w_) * size_t(capture_h_) * 4, 0);
      if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, capture_.data(), capture_w_ * 4) != 0) {
        Debug::LogError(std::string("cannot read the window's pixels: ") + SDL_GetError());
        capture_.clear();
        capture_w_ = capture_h_ = 0;
      }
      // The window is opaque whatever the back buffer's alpha says.
      for (size_t i = 3; i < capture_.size(); i += 4) capture_[i] = 255;
      if (save_capture_) SaveCapture();
      save_capture_ = false;
    }
    SDL_RenderPresent(renderer_);
    ++frames_drawn_;
    if (first_present_ == 0) first_present_ = double(SDL_GetPerformanceCounter() - open_counter_) / freq;
    std::swap(draw_list_, shown_list_);
    shown_box_ = box;
    if (redraw_frames_ > 0) --redraw_frames_;
  }

  // Vsync makes the present wait for the screen. Where it does not (no vsync, a hidden window,
  // a virtual display, a still frame that was not drawn) the rest of the frame is waited out,
  // waking at once for input.
  double spent = double(SDL_GetPerformanceCounter() - now) / freq;
  double left = frame_interval_ - spent;
  if (left > 0.002) SDL_WaitEventTimeout(nullptr, int(left * 1000));
  return !quit_;
}

void SdlApp::SaveCapture() {
  const std::string file = screenshot_file_ ? screenshot_file_() : std::string();
  bool saved = false;
  std::string why = capture_.empty() ? "the window's pixels could not be read" : "there is no folder to save it in";
  if (!file.empty() && !capture_.empty()) {
    const Result<> written = Png::Write(file, capture_w_, capture_h_, capture_);
    saved = written.ok();
    why = written.error();
  }
  if (saved) Debug::Log("window screenshot saved to " + file);
  else Debug::LogError("cannot save the window screenshot: " + why);
  if (on_screenshot_) on_screenshot_(file, saved);
}

int RunWindowed(Runtime& runtime, const WindowOptions& options) {
  SdlApp app(runtime);
  if (const Result<> opened = app.Open(options); !opened) {
    std::fprintf(stderr,
                 "numpath: %s. Run without a window with `numpath --headless --script FILE`, or in a virtual display with "
                 "`xvfb-run -a ./play`.\n",
                 opened.error().c_str());
    return 1;
  }
  for (int64_t frames = 0; options.max_frames <= 0 || frames < options.max_frames; ++frames)
    if (!app.Step()) break;
  app.Close();
  return 0;
}
