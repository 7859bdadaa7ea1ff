// The stage: the scene's root and what its components need of whoever runs them, namely their
// creation (held back while a scene file is being built), the routines they start and where
// their sounds go (and whether the device has taken the sound from them). One is current in a
// session at a time (Stage::Current()); the game runtime (runtime/loop/runtime.h) is one. Components reach it
// here because the frame loop's layer sits above theirs.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/routines/routine_scheduler.h"
#include "runtime/scene/audio_source.h"
#include "runtime/scene/scene_object.h"

class Behaviour;

class Stage {
public:
  // The root is `size` large: the reference screen the scene is laid out for.
  explicit Stage(Vector2 size);
  virtual ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  static Stage* Current();

  // The scene root: an unnamed object that holds the top-level objects ("Canvas", ...).
  SceneObject& root() { return *root_; }

  // While a scene is being built, creation handlers wait; EndLoad runs them in hierarchy order
  // and starts the sources that play on their own.
  void BeginLoad() { defer_creation_ = true; }
  void EndLoad();
  // A script was attached: it is created now when its object is active and nothing is loading.
  void BehaviourAttached(Behaviour& b);

  RoutineScheduler& routines() { return routines_; }

  // Work that the first frame shows nothing of (a first save, the sweep of a crash's leftovers,
  // a table no screen of the start shows) waits until that frame is out, so the game's start is
  // no longer than its first screen needs: it runs on the current stage when its owner says the
  // frame is out (RunAfterFirstFrame), in the order given, or at once where no stage runs. The
  // stage's owner runs what is left when it ends.
  static void AfterFirstFrame(std::function<void()> work);
  void RunAfterFirstFrame();

  AudioOutput* audioOutput() const { return audio_output_; }
  void SetAudioOutput(AudioOutput* output) { audio_output_ = output; }
  // While the sound is held (another screen in front of the game has taken it, as a video does
  // on a phone) the output is told to pause every source that plays, and a source started or
  // resumed meanwhile stays silent; when it is given back, every source that plays is heard again
  // from where it stood. The sources' own state (playing, paused, their clip time) does not
  // change, so a source the game paused (the music switched off) stays paused.
  void HoldSound(bool held);
  bool soundHeld() const { return sound_held_; }
  // Resource paths of the clips started since the last call: the latest kMaxStartedClips of
  // them, so a session nobody asks (a game played for hours) keeps no growing record.
  static constexpr size_t kMaxStartedClips = 1024;
  std::vector<std::string> TakeStartedClips();
  void RecordClipStarted(const std::string& path);

protected:
  void Create(Behaviour& b);
  // Destroys the scene while everything the stage's owner holds still stands: behaviours stop
  // their routines and sources their sounds through Current() as they go.
  void DestroyScene() { root_.reset(); }

private:
  std::unique_ptr<SceneObject> root_;
  RoutineScheduler routines_;
  AudioOutput* audio_output_ = nullptr;
  std::deque<std::string> started_clips_;
  std::vector<std::function<void()>> after_first_frame_;
  Stage* previous_ = nullptr;
  bool defer_creation_ = false;
  bool sound_held_ = false;
};
