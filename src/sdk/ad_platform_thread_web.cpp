// The advertising platform's "thread" where a program has no threads (the web page): what is
// handed over runs on the main loop, in the order it came, in the next frame of the platform's
// clock, or at once when someone waits for it (lockstep). While it runs it counts as the
// platform's thread, so a report waiting for itself still returns at once.
#include <deque>

#include "runtime/platform/platform_loop.h"
#include "sdk/ad_platform_thread.h"

struct AdPlatformThread::State {
  std::deque<std::function<void()>> tasks;
  bool running = false;
  bool scheduled = false;

  void RunAll() {
    if (running) return;
    running = true;
    while (!tasks.empty()) {
      auto task = std::move(tasks.front());
      tasks.pop_front();
      task();
    }
    running = false;
  }
};

AdPlatformThread::AdPlatformThread() : state_(std::make_unique<State>()) {}

AdPlatformThread::~AdPlatformThread() {
  if (PlatformLoop* loop = PlatformLoop::Current()) loop->CancelAll(this);
  state_->RunAll();
}

bool AdPlatformThread::OnThisThread() const { return state_->running; }

void AdPlatformThread::Push(std::function<void()> task) {
  state_->tasks.push_back(std::move(task));
  if (state_->scheduled) return;
  PlatformLoop* loop = PlatformLoop::Current();
  if (!loop) return state_->RunAll();
  state_->scheduled = true;
  loop->After(this, 0, [this] {
    state_->scheduled = false;
    state_->RunAll();
  });
}

void AdPlatformThread::WaitIdle() { state_->RunAll(); }
