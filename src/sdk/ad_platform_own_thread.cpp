// The advertising platform's reports on a thread of its own; see ad_platform_thread.h.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "sdk/ad_platform_thread.h"

namespace {
struct OwnThreadState final : AdPlatformThread::State {
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<std::function<void()>> tasks;
  bool busy = false;
  bool stop = false;
  std::thread thread;

  OwnThreadState() : thread([this] { Run(); }) {}

  ~OwnThreadState() override {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_all();
    thread.join();
  }

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || !tasks.empty(); });
      if (tasks.empty()) return;
      auto task = std::move(tasks.front());
      tasks.pop_front();
      busy = true;
      lock.unlock();
      task();
      lock.lock();
      busy = false;
      if (tasks.empty()) idle.notify_all();
    }
  }

  bool OnThisThread() const override { return std::this_thread::get_id() == thread.get_id(); }

  void Push(std::function<void()> task) override {
    {
      std::lock_guard lock(mutex);
      tasks.push_back(std::move(task));
    }
    wake.notify_one();
  }

  void WaitIdle() override {
    if (OnThisThread()) return;
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return tasks.empty() && !busy; });
  }
};
}  // namespace

std::unique_ptr<AdPlatformThread::State> AdPlatformThread::OwnThread() { return std::make_unique<OwnThreadState>(); }
