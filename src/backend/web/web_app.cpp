#include "backend/web/web_app.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "backend/web/browser.h"
#include "backend/web/web_audio_output.h"
#include "backend/web/web_fonts.h"
#include "backend/web/web_scene_renderer.h"
#include "runtime/core/session.h"
#include "runtime/platform/clipboard.h"
#include "runtime/platform/network_reachability.h"
#include "runtime/scene/draw_list.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/text.h"

namespace {

// The corner that holds no control on any screen, and how long a press there must last.
constexpr float kCornerSize = 120;
constexpr double kLongPressSeconds = 1.0;
constexpr float kLongPressSlack = 24;  // reference pixels a finger may wander while holding
}  // namespace

WebApp::WebApp(Runtime& runtime, WebOptions options)
    : runtime_(runtime),
      options_(std::move(options)),
      reference_(runtime.referenceSize()),
      fonts_(std::make_unique<WebFonts>()),
      renderer_(std::make_unique<WebSceneRenderer>(*fonts_)),
      audio_(std::make_unique<WebAudioOutput>()),
      list_(std::make_unique<DrawList>()),
      shown_(std::make_unique<DrawList>()),
      slots_(PointerInput::kMaxPointers, -1) {
  InstallWebTextLayouter(*fonts_, runtime_.root());
  runtime_.SetAudioOutput(audio_.get());
  Clipboard::SetWriter([](const std::string& text) { return numpath_browser_copy(text.c_str()) != 0; });
  SessionCurrent<WebApp>::Enter(this);
}

WebApp::~WebApp() {
  SessionCurrent<WebApp>::Leave(this, nullptr);
  Clipboard::SetWriter(nullptr);
  if (runtime_.audioOutput() == audio_.get()) runtime_.SetAudioOutput(nullptr);
  Text::SetLayouter(nullptr);
}

WebApp* WebApp::Current() { return SessionCurrent<WebApp>::Get(); }

int WebApp::lastQuads() const { return renderer_->quadCount(); }

void WebApp::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  redraw_ = true;
}

void WebApp::Step(double dt) {
  runtime_.Frame(dt);
  ++frames_run_;
  if (corner_press_ && (corner_held_ += dt) >= kLongPressSeconds) {
    corner_press_ = false;
    if (options_.on_debug_key) options_.on_debug_key();
  }
  list_->Build(runtime_.root());
}

// A stalled page (a hidden tab, a debugger) counts as one long frame of at most 0.1 s rather
// than a jump that skips the game ahead.
void WebApp::Prepare(double dt) {
  if (prepared_) return;
  dt = std::clamp(dt, 0.0, 0.1);
  Step(dt);
  prepared_ = dt;
}

void WebApp::Frame(double dt) {
  if (prepared_) {
    // The game's part of this frame ran already, with its own time step.
    dt = *prepared_;
    prepared_.reset();
  } else {
    dt = std::clamp(dt, 0.0, 0.1);
    Step(dt);
  }
  if (redraw_ || !list_->SameAs(*shown_)) {
    Draw();
    std::swap(list_, shown_);
    redraw_ = false;
  }
  if (options_.after_frame) options_.after_frame(dt);
}

void WebApp::Draw() {
  if (width_ <= 0 || height_ <= 0) return;
  const double start = emscripten_get_now();
  const Letterbox box = letterbox();
  renderer_->Build(*list_, box);
  renderer_->Draw(box);
  last_draw_ms_ = emscripten_get_now() - start;
  max_draw_ms_ = std::max(max_draw_ms_, last_draw_ms_);
  ++frames_drawn_;
}

void WebApp::Redraw() {
  std::swap(list_, shown_);
  Draw();
  std::swap(list_, shown_);
}

int WebApp::Slot(int id, bool primary, bool down) {
  auto held = std::find(slots_.begin(), slots_.end(), id);
  if (held != slots_.end()) return int(held - slots_.begin());
  if (!down) return -1;
  // The primary pointer is pointer 0; other fingers take the lowest free slot after it, and
  // fingers beyond the last slot are ignored.
  auto free = primary ? slots_.begin() : std::find(slots_.begin() + 1, slots_.end(), -1);
  if (free == slots_.end() || *free != -1) return -1;
  *free = id;
  return int(free - slots_.begin());
}

void WebApp::Pointer(int phase, int id, bool primary, float x, float y) {
  const int slot = Slot(id, primary, phase == 0);
  if (slot < 0) return;
  const Letterbox box = letterbox();
  const Vector2 at = box.ToReference({x, y});
  PointerInput& input = runtime_.input();
  if (phase == 0) {
    input.Down(slot, at);
    if (slot == 0 && at.x < kCornerSize && at.y > reference_.y - kCornerSize && box.Inside(at)) {
      corner_press_ = true;
      corner_held_ = 0;
      corner_at_ = at;
    }
  } else if (phase == 1) {
    input.Move(slot, at);
    if (slot == 0 && corner_press_ && std::hypot(at.x - corner_at_.x, at.y - corner_at_.y) > kLongPressSlack) corner_press_ = false;
  } else {
    input.Up(slot, at);
    slots_[size_t(slot)] = -1;
    if (slot == 0) corner_press_ = false;
  }
}

const std::string& WebApp::TakeOutput(int channel) {
  output_ = options_.take_output ? options_.take_output(channel) : std::string();
  return output_;
}

bool WebApp::StorageKept() { return numpath_browser_storage_kept() != 0; }

void WebApp::ShowPageError(const std::string& text) { numpath_browser_fail(text.c_str()); }

void WebApp::Announce(const std::string& text) { numpath_browser_announce(text.c_str()); }

void WebApp::Key(std::string_view key) {
  if (key == "F2" && options_.on_debug_key) options_.on_debug_key();
}

// --- What the page calls ---

extern "C" {
EMSCRIPTEN_KEEPALIVE void numpath_web_frame(double dt) {
  if (WebApp* app = WebApp::Current()) app->Frame(dt);
}
EMSCRIPTEN_KEEPALIVE void numpath_web_prepare(double dt) {
  if (WebApp* app = WebApp::Current()) app->Prepare(dt);
}
EMSCRIPTEN_KEEPALIVE void numpath_web_resize(int width, int height) {
  if (WebApp* app = WebApp::Current()) app->Resize(width, height);
}
EMSCRIPTEN_KEEPALIVE void numpath_web_pointer(int phase, int id, int primary, double x, double y) {
  if (WebApp* app = WebApp::Current()) app->Pointer(phase, id, primary != 0, float(x), float(y));
}
EMSCRIPTEN_KEEPALIVE void numpath_web_key(const char* key) {
  WebApp* const app = WebApp::Current();
  if (app && key) app->Key(key);
}
// The browser's word on the network (navigator.onLine and its online / offline events).
EMSCRIPTEN_KEEPALIVE void numpath_web_online(int online) { NetworkReachability::Set(online != 0); }
EMSCRIPTEN_KEEPALIVE double numpath_web_redraw() {
  WebApp* const app = WebApp::Current();
  if (!app) return 0;
  app->Redraw();
  return app->lastDrawMs();
}
// The driver's commands on the live page, each script on a channel of its own: a channel opened,
// a line started on it between frames (0 ended, 1 waiting for frames, 2 quit; the line's bytes
// on the program's heap, or null for a line longer than the driver reads, with its length),
// whether its command still waits, what it printed (valid until the next call), the channel
// closed. The page copies a line to the heap only when it is no longer than numpath_driver_max_line.
EMSCRIPTEN_KEEPALIVE int numpath_driver_open() {
  WebApp* const app = WebApp::Current();
  return app && app->options().open_channel ? app->options().open_channel() : -1;
}
EMSCRIPTEN_KEEPALIVE int numpath_driver_start(int channel, const char* line, double length) {
  WebApp* const app = WebApp::Current();
  if (!app || !app->options().run_command || !(length >= 0)) return 0;
  return app->options().run_command(channel, line, size_t(length));
}
EMSCRIPTEN_KEEPALIVE int numpath_driver_waiting(int channel) {
  WebApp* const app = WebApp::Current();
  return app && app->options().command_waiting && app->options().command_waiting(channel) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* numpath_driver_output(int channel) {
  WebApp* const app = WebApp::Current();
  return app ? app->TakeOutput(channel).c_str() : "";
}
EMSCRIPTEN_KEEPALIVE void numpath_driver_close(int channel) {
  WebApp* const app = WebApp::Current();
  if (app && app->options().close_channel) app->options().close_channel(channel);
}
EMSCRIPTEN_KEEPALIVE double numpath_driver_max_line() {
  WebApp* const app = WebApp::Current();
  return app ? double(app->options().max_line_bytes) : 0;
}
// The page's storage: a save that could not be kept (the page tries again later), a damaged
// record moved aside.
EMSCRIPTEN_KEEPALIVE void numpath_web_save_not_kept() {
  WebApp* const app = WebApp::Current();
  if (app && app->options().on_save_not_kept) app->options().on_save_not_kept();
}
EMSCRIPTEN_KEEPALIVE void numpath_web_storage_error(const char* what) {
  WebApp* const app = WebApp::Current();
  if (app && what && app->options().on_storage_error) app->options().on_storage_error(what);
}
// Figures for the page's `stats`: frames run, frames drawn, quads of the last, milliseconds of
// the last drawing and of the longest.
EMSCRIPTEN_KEEPALIVE double numpath_web_stat(int which) {
  WebApp* const app = WebApp::Current();
  if (!app) return 0;
  switch (which) {
    case 0: return double(app->framesRun());
    case 1: return double(app->framesDrawn());
    case 2: return double(app->lastQuads());
    case 3: return app->lastDrawMs();
    case 4: return app->maxDrawMs();
    default: return 0;
  }
}
}
