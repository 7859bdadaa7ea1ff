// Driver commands of the runtime itself: time, taps, object queries, the log, the clips started,
// input fields and toggles.
#include "app/driver.h"
#include "runtime/core/debug.h"
#include "runtime/scene/button.h"
#include "runtime/scene/image.h"
#include "runtime/scene/input_field.h"
#include "runtime/scene/text.h"
#include "runtime/scene/toggle.h"

namespace {

// Both are bounded (Driver::kMaxFrames, Driver::kMaxWaitSeconds): a count above the bound is an
// error, never a run that does not end or a silent run of nothing.
DriverTask Frames(Driver& d, std::string_view args) {
  long long n;
  if (!ParseInt(NextWord(args), n) || n < 0 || n > Driver::kMaxFrames)
    co_return d.Error("frames needs a whole number from 0 to " + std::to_string(Driver::kMaxFrames));
  co_await d.Frames(n);
}

DriverTask Wait(Driver& d, std::string_view args) {
  double s;
  if (!ParseDouble(NextWord(args), s) || s < 0 || s > Driver::kMaxWaitSeconds)
    co_return d.Error("wait needs a number of seconds from 0 to " + DriverFloat(Driver::kMaxWaitSeconds));
  co_await d.Seconds(s);
}

DriverTask Click(Driver& d, std::string_view args) {
  SceneObject* o = d.Resolve(args);
  if (!o) co_return;
  Runtime& rt = d.runtime();
  Vector2 at = WorldToScreen(o->transform().WorldCenter(), rt.referenceSize());
  rt.input().Down(0, at);
  rt.input().Up(0, at);
  co_await d.Frames(1);
}

void Get(Driver& d, std::string_view args) {
  SceneObject* o = d.Resolve(args);
  if (!o) return;
  StringDriverOutput line;
  line << "get " << args << " active=" << o->activeSelf() << " visible=" << o->activeInHierarchy();
  if (auto* t = o->GetComponent<Text>()) line << " text=" << DriverString(t->text());
  if (auto* f = o->GetComponent<InputField>()) line << " text=" << DriverString(f->text());
  if (auto* b = o->GetComponent<Button>()) line << " interactable=" << b->interactable;
  else if (auto* tg = o->GetComponent<Toggle>()) line << " interactable=" << tg->interactable << " on=" << tg->isOn();
  auto* img = o->GetComponent<Image>();
  if (img) line << " alpha=" << DriverFloat(img->color.a);
  if (img && img->sprite) line << " sprite=" << img->sprite->name;
  const RectTransform& rt = o->transform();
  line << " pos=" << DriverFloat(rt.localPosition.x) << "," << DriverFloat(rt.localPosition.y)
       << " scale=" << DriverFloat(rt.localScale.x) << " size=" << DriverFloat(rt.size.x) << ","
       << DriverFloat(rt.size.y);
  d.out() << line.str() << "\n";
}

void Log(Driver& d, std::string_view) {
  for (auto& l : d.log().Take()) d.out() << "log " << (l.level == LogLevel::Error ? "E " : "I ") << l.text << "\n";
}

void Sounds(Driver& d, std::string_view) {
  d.out() << "sounds";
  for (const std::string& clip : d.runtime().TakeStartedClips()) {
    std::string_view name = clip;
    if (name.starts_with("Audios/")) name.remove_prefix(7);
    d.out() << " " << name;
  }
  d.out() << "\n";
}

void Type(Driver& d, std::string_view args) {
  std::string_view path = NextWord(args);
  SceneObject* o = d.Resolve(path);
  if (!o) return;
  auto* f = o->GetComponent<InputField>();
  if (!f) return d.Error("no input field at " + std::string(path));
  f->SetText(std::string(args));
}

void ToggleCommand(Driver& d, std::string_view args) {
  std::string_view path = NextWord(args);
  std::string_view state = NextWord(args);
  if (state != "on" && state != "off") return d.Error("toggle needs on or off");
  SceneObject* o = d.Resolve(path);
  if (!o) return;
  auto* t = o->GetComponent<Toggle>();
  if (!t) return d.Error("no toggle at " + std::string(path));
  t->SetAndNotify(state == "on");
}

// `pointer down X Y`, `pointer move X Y`, `pointer up X Y`: the primary pointer at a point of
// the 720 x 1280 reference screen (origin top left, y down) through the input system, one frame
// each, so a test can hold a control or stop half way along a drag.
DriverTask Pointer(Driver& d, std::string_view args) {
  const std::string_view what = NextWord(args);
  double x, y;
  if ((what != "down" && what != "move" && what != "up") || !ParseDouble(NextWord(args), x) || !ParseDouble(NextWord(args), y) ||
      !NextWord(args).empty())
    co_return d.Error("pointer needs down, move or up and a point X Y");
  const Vector2 at{float(x), float(y)};
  PointerInput& input = d.runtime().input();
  if (what == "down") input.Down(0, at);
  else if (what == "move") input.Move(0, at);
  else input.Up(0, at);
  co_await d.Frames(1);
}

DriverTask Release(Driver& d, std::string_view) {
  d.runtime().input().InjectRelease();
  co_await d.Frames(1);
}

}  // namespace

void RegisterRuntimeDriverCommands() {
  RegisterDriverCommand("frames", Frames, {"frames N", "run N frames, each 1/60 s of game time"});
  RegisterDriverCommand("wait", Wait, {"wait S", "run frames until S seconds of game time have passed"});
  RegisterDriverCommand("click", Click, {"click PATH", "a tap at the object's centre, down and up in one frame, through the input system"});
  RegisterDriverCommand("get", Get, {"get PATH", "the object: active, visible, and its text, interactable, alpha, sprite, pos, scale, size"});
  RegisterDriverCommand("log", Log, {"log", "every log line since the previous log: log I text or log E text"});
  RegisterDriverCommand("sounds", Sounds, {"sounds", "the clips started since the previous sounds"});
  RegisterDriverCommand("type", Type, {"type PATH TEXT", "set the text of the input field at PATH"});
  RegisterDriverCommand("toggle", ToggleCommand, {"toggle PATH on|off", "set the toggle at PATH and fire its change"});
  RegisterDriverCommand("release", Release, {"release", "the release of the primary pointer alone, in the next frame"});
  RegisterDriverCommand("pointer", Pointer, {"pointer down|move|up X Y", "the primary pointer at a point of the reference screen, one frame"});
}
