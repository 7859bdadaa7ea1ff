// The advertising platform's full-screen ads and banners drawn as scene content, and the pause
// under a full-screen one; see ad_overlay.h.
#include "runtime/shell/ad_overlay.h"

#include <cmath>
#include <string>

#include "sdk/ad_platform.h"
#include "runtime/resources/resources.h"
#include "runtime/scene/button.h"
#include "runtime/scene/image.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/text.h"

namespace {
Text& Label(SceneObject& parent, const char* name, const std::string& text, int size, Vector3 pos, Vector2 box) {
  SceneObject& t = parent.AddChild(name);
  t.transform().localPosition = pos;
  t.transform().size = box;
  Text& c = t.AddComponent<Text>();
  c.SetText(text);
  c.SetFontSize(size);
  c.color = Color{1, 1, 1, 1};
  return c;
}
}  // namespace

AdOverlay::AdOverlay(Runtime& runtime) : runtime_(runtime) {
  AdPlatform::Instance().SetScreenListener([this] { Update(); });
  Update();
}

AdOverlay::~AdOverlay() {
  AdPlatform::Instance().SetScreenListener({});
  runtime_.platformLoop().CancelAll(this);
  if (video_ && runtime_.cover() == video_) runtime_.Resume();
}

SceneObject& AdOverlay::Video() {
  if (video_) return *video_;
  SceneObject& root = runtime_.root();
  const Vector2 screen = root.transform().size;
  SceneObject& o = root.AddChild("AdOverlay");
  o.transform().size = screen;
  // The ad covers the game: its backdrop takes every touch.
  o.AddComponent<Image>().color = Color{0, 0, 0, 0.92f};
  Label(o, "Label", "广告", 48, {}, {screen.x, 120});
  countdown_ = &Label(o, "Countdown", "", 32, {-screen.x / 2 + 80, screen.y / 2 - 70, 0}, {120, 64});
  SceneObject& close = o.AddChild("Close");
  close.transform().size = {72, 72};
  close.transform().localPosition = {screen.x / 2 - 70, screen.y / 2 - 70, 0};
  Image& x = close.AddComponent<Image>();
  x.sprite = Resources::LoadSprite("Elements/ui_close");
  if (!x.sprite) x.color = Color{0.8f, 0.2f, 0.2f, 1};
  close.AddComponent<Button>().AddListener([] { AdPlatform::Instance().CloseShowing(); });
  video_ = &o;
  return o;
}

SceneObject& AdOverlay::Banner() {
  if (banner_) return *banner_;
  SceneObject& root = runtime_.root();
  const Vector2 screen = root.transform().size;
  SceneObject& o = root.AddChild("AdBanner");
  o.transform().size = {screen.x, 112};
  o.transform().localPosition = {0, -screen.y / 2 + 56, 0};
  o.AddComponent<Image>().color = Color{0.12f, 0.16f, 0.22f, 0.95f};
  Label(o, "Label", "广告", 28, {}, {screen.x, 112});
  banner_ = &o;
  return o;
}

void AdOverlay::Update() {
  AdPlatform& platform = AdPlatform::Instance();
  const bool video = !platform.VideoShowing().empty();
  const bool banner = platform.InlineShowing();
  if (banner) Banner().SetActive(true);
  else if (banner_) banner_->SetActive(false);
  if (video) {
    SceneObject& o = Video();
    // In front of whatever the scene gained since (a banner included).
    o.SetAsLastSibling();
    o.SetActive(true);
    runtime_.PauseUnder(o);
    TickCountdown();
  } else if (video_) {
    video_->SetActive(false);
    if (runtime_.cover() == video_) runtime_.Resume();
  }
}

void AdOverlay::TickCountdown() {
  if (!video_ || !video_->activeSelf()) {
    ticking_ = false;
    return;
  }
  const double left = AdPlatform::Instance().VideoSecondsLeft();
  countdown_->SetText(left > 0 ? std::to_string(int(std::ceil(left))) : "");
  // Once a frame on the platform's clock, the one that runs while the game is paused.
  if (!ticking_) {
    ticking_ = true;
    runtime_.platformLoop().After(this, 0, [this] {
      ticking_ = false;
      TickCountdown();
    });
  }
}
