// The device's screen around the game, for the simulated advertising platform: a full-screen ad
// (rewarded, full-screen or interstitial video) is drawn at /AdOverlay in front of everything,
// with its countdown and its close button at /AdOverlay/Close, and the game is paused under it
// as a phone pauses a game behind another screen; a banner or feed ad sits at /AdBanner at the
// bottom and pauses nothing. The window and the headless driver both install one per session.
//
// The shell sits above the scene and the platform: the platform tells it what shows, it builds
// the scene objects and sets the runtime's pause. Its countdown runs on the platform's clock,
// which goes on while the game is paused.
#pragma once

class Runtime;
class SceneObject;
class Text;

class AdOverlay {
public:
  // Listens to the platform for the life of this object; destroy it before the runtime.
  explicit AdOverlay(Runtime& runtime);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

private:
  // Brings the screen in line with what the platform shows.
  void Update();
  SceneObject& Video();
  SceneObject& Banner();
  void TickCountdown();

  Runtime& runtime_;
  SceneObject* video_ = nullptr;
  SceneObject* banner_ = nullptr;
  Text* countdown_ = nullptr;
  bool ticking_ = false;
};
