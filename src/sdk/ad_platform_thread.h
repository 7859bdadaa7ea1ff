// The simulated advertising platform's own thread: it runs the reports of requests whose delivery
// flag is false, one after the other in the order they were handed over. It is the only piece of
// the platform that makes a thread; where the program may run none (Platform::HasThreads: the
// page), the main loop runs them in its place.
#pragma once

#include <functional>
#include <memory>
#include <utility>

class AdPlatformThread {
public:
  // A thread of its own, or the main loop's queue, as the current platform allows.
  AdPlatformThread();
  // Finishes what was handed over, then ends the thread.
  ~AdPlatformThread();
  AdPlatformThread(const AdPlatformThread&) = delete;
  AdPlatformThread& operator=(const AdPlatformThread&) = delete;

  void Push(std::function<void()> task) { state_->Push(std::move(task)); }
  // Waits until everything handed over has run; at once when called from the thread itself (a
  // report waiting for itself would never end).
  void WaitIdle() { state_->WaitIdle(); }
  bool OnThisThread() const { return state_->OnThisThread(); }

  // What runs the reports: a thread and its queue (ad_platform_own_thread.cpp), or a queue the
  // main loop runs (ad_platform_loop_queue.cpp). Its destructor finishes what was handed over.
  struct State {
    virtual ~State() = default;
    virtual void Push(std::function<void()> task) = 0;
    virtual void WaitIdle() = 0;
    virtual bool OnThisThread() const = 0;
  };
  static std::unique_ptr<State> OwnThread();
  static std::unique_ptr<State> LoopQueue();

private:
  std::unique_ptr<State> state_;
};
