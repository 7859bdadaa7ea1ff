// The simulated advertising platform's own thread; see ad_platform_thread.h.
#include "sdk/ad_platform_thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct AdPlatformThread::State {
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<std::function<void()>> tasks;
  bool busy = false;
  bool stop = false;
  std::thread thread;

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
};

AdPlatformThread::AdPlatformThread() : state_(std::make_unique<State>()) {
  state_->thread = std::thread([s = state_.get()] { s->Run(); });
}

AdPlatformThread::~AdPlatformThread() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  state_->wake.notify_all();
  state_->thread.join();
}

bool AdPlatformThread::OnThisThread() const { return std::this_thread::get_id() == state_->thread.get_id(); }

void AdPlatformThread::Push(std::function<void()> task) {
  {
    std::lock_guard lock(state_->mutex);
    state_->tasks.push_back(std::move(task));
  }
  state_->wake.notify_one();
}

void AdPlatformThread::WaitIdle() {
  if (OnThisThread()) return;
  std::unique_lock lock(state_->mutex);
  state_->idle.wait(lock, [this] { return state_->tasks.empty() && !state_->busy; });
}
