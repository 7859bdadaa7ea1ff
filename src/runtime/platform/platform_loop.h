// The main loop as the platform layer sees it: a clock of its own that runs on in every frame,
// also while the game is paused under a full-screen advertisement; steps that run on that clock
// after a delay; and the main-thread queue that hands other threads' work to the main thread.
// The scene runtime owns one, makes it the current session's and advances it every frame; platform
// code reaches it through PlatformLoop::Current() and needs nothing of the scene.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/platform/main_thread_queue.h"

class PlatformLoop {
public:
  // Becomes the current session's loop until it is destroyed (the one current before comes back
  // then).
  PlatformLoop();
  ~PlatformLoop();
  PlatformLoop(const PlatformLoop&) = delete;
  PlatformLoop& operator=(const PlatformLoop&) = delete;

  static PlatformLoop* Current();

  // Seconds and frames of this clock since the loop was made.
  double time() const;
  uint64_t frame() const;
  std::thread::id mainThreadId() const { return main_thread_id_; }
  bool OnMainThread() const { return std::this_thread::get_id() == main_thread_id_; }
  MainThreadQueue& mainThread() { return main_thread_; }

  // Runs `step` on the main thread in the first frame at which `seconds` of this clock have
  // passed, and never in the frame it was asked in; steps due in the same frame run in the order
  // they were asked. Any thread may ask.
  void After(const void* owner, double seconds, std::function<void()> step);
  // Drops every step of the owner that has not run yet.
  void CancelAll(const void* owner);
  size_t PendingSteps() const;

  // Called by the runtime: the clock at the start of a frame, then the steps that are due.
  void AdvanceClock(double dt);
  void RunDueSteps();

private:
  struct Step {
    const void* owner;
    uint64_t asked_in_frame;
    double due;
    uint64_t order;
    std::function<void()> run;
  };
  mutable std::mutex mutex_;
  std::vector<Step> steps_;
  std::vector<Step> running_;  // the steps due in the frame being run
  uint64_t next_order_ = 0;
  double time_ = 0;
  uint64_t frame_ = 0;
  std::thread::id main_thread_id_;
  MainThreadQueue main_thread_;
  PlatformLoop* previous_ = nullptr;
};
