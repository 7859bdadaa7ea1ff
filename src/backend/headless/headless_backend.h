// The headless backend: no window and no audio device. Frames run on a fixed step of 1/60 s of
// game time, as fast as the machine allows, so a scripted run is the same on every machine.
#pragma once

#include <cstdint>

class Runtime;

class HeadlessBackend {
public:
  static constexpr double kFrameTime = 1.0 / 60.0;

  explicit HeadlessBackend(Runtime& runtime) : runtime_(runtime) {}
  void RunFrames(int64_t count);
  // Runs frames until at least `seconds` of game time have passed; returns the frames run.
  int64_t RunSeconds(double seconds);

private:
  Runtime& runtime_;
};
