// The game runtime: the stage (the scene root, its routines and its audio output) with the frame
// loop, pointer input, the game's clock and the platform's loop (its clock, its delayed steps and
// the main-thread queue). One is current in a session at a time (Runtime::Current()); the game's
// code reaches time, input and routines through it. It is the top of the runtime: it may use every layer
// below (see docs/architecture.md), and the scene's components reach it only as their Stage.
//
// One frame, in this order (from the second frame on, the work that waited for the first frame
// to be out runs before it all, see Stage::AfterFirstFrame: the first frame is drawn by then):
//   1. the platform's clock advances by the time step, and so does the game's unless paused;
//   2. queued pointer events are handled (enter, click; the primary release is noted);
//   3. behaviours, in hierarchy order: creation for those just found active, then the first
//      frame handler (first frame) or the frame handler (every later frame);
//   4. routines whose wait has ended resume, in the order they were started; then the
//      platform's steps that are due;
//   5. grid layouts place their children; animators and audio sources advance;
//   6. work posted to the main-thread queue runs;
//   7. the primary-release flag is cleared.
//
// While paused under a cover (a full-screen advertisement in front of the game, as another
// screen is in front of it on a phone) the game stands still: its clock, frame count, behaviours,
// routines, animators and sounds do not advance, and pointer events go to the cover alone, so
// the game sees no enter, no click and no primary release; the device takes the sound too, so the
// game's music and sounds are paused on the audio output and heard again, from where they stood,
// when it goes on (Stage::HoldSound). Only steps 1 (the platform's clock),
// 2 (for the cover) and the platform's steps run. The main-thread queue waits too: the platform's
// reports are handed to the game, in the order they were made, once it goes on. A pause that
// begins during a frame holds from the next one, but the queue stops at once, so no report after
// the one that put the cover up runs under it.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "runtime/input/pointer_input.h"
#include "runtime/platform/main_thread_queue.h"
#include "runtime/platform/platform_loop.h"
#include "runtime/scene/audio_source.h"
#include "runtime/scene/stage.h"

class Behaviour;

class Runtime : public Stage {
public:
  explicit Runtime(Vector2 reference_size = {720, 1280});
  ~Runtime() override;

  static Runtime* Current();

  void Frame(double dt);
  // The first frame is out (drawn): the work that waited for it runs now; before the first frame
  // it does nothing. Frame() calls it first thing, so that work runs at the start of the second
  // frame at the latest; a driver runs it before each command (Stage::RunAfterFirstFrame), and
  // the runtime's end runs what is left.
  void FirstFrameOut();

  double time() const { return time_; }
  double deltaTime() const { return dt_; }
  uint64_t frameCount() const { return frame_count_; }

  PointerInput& input() { return input_; }
  PlatformLoop& platformLoop() { return platform_; }
  MainThreadQueue& mainThread() { return platform_.mainThread(); }
  std::thread::id mainThreadId() const { return platform_.mainThreadId(); }

  // Pauses the game (and holds its sound) under `cover` (an object of this scene, drawn above the
  // game) until Resume; a second pause only changes the cover.
  void PauseUnder(SceneObject& cover);
  void Resume();
  bool paused() const { return cover_ != nullptr; }
  SceneObject* cover() const { return cover_; }

  Vector2 referenceSize() const { return reference_size_; }

private:
  PointerInput input_;
  PlatformLoop platform_;
  SceneObject* cover_ = nullptr;
  Vector2 reference_size_;
  Runtime* previous_ = nullptr;
  double time_ = 0;
  double dt_ = 0;
  uint64_t frame_count_ = 0;
  // What one frame runs, gathered in one walk of the scene; the vectors keep their capacity.
  struct FrameSet {
    std::vector<Behaviour*> behaviours;
    std::vector<class GridLayout*> grids;
    std::vector<class Animator*> animators;
    std::vector<AudioSource*> sources;
    void Collect(SceneObject& root);
    void Walk(SceneObject& o, bool active);
  } frame_;
};

// Game time, as the frame loop counts it.
struct Time {
  static double time() { return Runtime::Current() ? Runtime::Current()->time() : 0; }
  static double deltaTime() { return Runtime::Current() ? Runtime::Current()->deltaTime() : 0; }
  static uint64_t frameCount() { return Runtime::Current() ? Runtime::Current()->frameCount() : 0; }
};
