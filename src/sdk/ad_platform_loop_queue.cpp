// The advertising platform's "thread" where a program has no threads (the page): what is handed
// over runs on the main loop, in the order it came, in the next frame of the platform's clock, or
// at once when someone waits for it (lockstep). While it runs it counts as the platform's thread,
// so a report waiting for itself still returns at once.
#include <deque>

#include "runtime/platform/platform_loop.h"
#include "sdk/ad_platform_thread.h"

namespace {
struct LoopQueueState final : AdPlatformThread::State {
  std::deque<std::function<void()>> tasks;
  bool running = false;
  bool scheduled = false;

  ~LoopQueueState() override {
    if (PlatformLoop* loop = PlatformLoop::Current()) loop->CancelAll(this);
    RunAll();
  }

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

  bool OnThisThread() const override { return running; }

  void Push(std::function<void()> task) override {
    tasks.push_back(std::move(task));
    if (scheduled) return;
    PlatformLoop* loop = PlatformLoop::Current();
    if (!loop) return RunAll();
    scheduled = true;
    loop->After(this, 0, [this] {
      scheduled = false;
      RunAll();
    });
  }

  void WaitIdle() override { RunAll(); }
};
}  // namespace

std::unique_ptr<AdPlatformThread::State> AdPlatformThread::LoopQueue() { return std::make_unique<LoopQueueState>(); }
