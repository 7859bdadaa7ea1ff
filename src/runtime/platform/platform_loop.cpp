// The platform loop: its clock and the steps due on it; see platform_loop.h.
#include "runtime/platform/platform_loop.h"

#include <algorithm>

#include "runtime/core/session.h"

PlatformLoop::PlatformLoop() : main_thread_id_(std::this_thread::get_id()), previous_(SessionCurrent<PlatformLoop>::Enter(this)) {}

PlatformLoop::~PlatformLoop() { SessionCurrent<PlatformLoop>::Leave(this, previous_); }

PlatformLoop* PlatformLoop::Current() { return SessionCurrent<PlatformLoop>::Get(); }

double PlatformLoop::time() const {
  std::lock_guard lock(mutex_);
  return time_;
}

uint64_t PlatformLoop::frame() const {
  std::lock_guard lock(mutex_);
  return frame_;
}

void PlatformLoop::After(const void* owner, double seconds, std::function<void()> step) {
  std::lock_guard lock(mutex_);
  steps_.push_back({owner, frame_, time_ + seconds, next_order_++, std::move(step)});
}

void PlatformLoop::CancelAll(const void* owner) {
  std::lock_guard lock(mutex_);
  std::erase_if(steps_, [owner](const Step& s) { return s.owner == owner; });
  // Steps of this frame's batch that have not run yet are dropped too.
  for (Step& s : running_)
    if (s.owner == owner) s.run = nullptr;
}

size_t PlatformLoop::PendingSteps() const {
  std::lock_guard lock(mutex_);
  return steps_.size();
}

void PlatformLoop::AdvanceClock(double dt) {
  std::lock_guard lock(mutex_);
  ++frame_;
  time_ += dt;
}

void PlatformLoop::RunDueSteps() {
  {
    std::lock_guard lock(mutex_);
    // The clock is a sum of frame steps, so a delay of exactly 60 steps of 1/60 s may land a hair
    // below its end; a microsecond of slack keeps one second at 60 frames, not 61 (as routines do).
    auto is_due = [this](const Step& s) { return frame_ > s.asked_in_frame && time_ + 1e-6 >= s.due; };
    auto split = std::stable_partition(steps_.begin(), steps_.end(), [&](const Step& s) { return !is_due(s); });
    running_.assign(std::make_move_iterator(split), std::make_move_iterator(steps_.end()));
    steps_.erase(split, steps_.end());
    std::sort(running_.begin(), running_.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
  }
  // Each runs outside the lock: a step may ask for further steps (they wait for a later frame)
  // or cancel others.
  for (size_t i = 0;; ++i) {
    std::function<void()> run;
    {
      std::lock_guard lock(mutex_);
      if (i >= running_.size()) {
        running_.clear();
        return;
      }
      run = std::move(running_[i].run);
    }
    if (run) run();
  }
}
