// The simulated advertising platform's own thread: it runs the reports of requests whose delivery
// flag is false, one after the other in the order they were handed over. It is the only piece of
// the platform that makes a thread, so a front end without threads can put another in its place.
#pragma once

#include <functional>
#include <memory>

class AdPlatformThread {
public:
  AdPlatformThread();
  // Finishes what was handed over, then ends the thread.
  ~AdPlatformThread();
  AdPlatformThread(const AdPlatformThread&) = delete;
  AdPlatformThread& operator=(const AdPlatformThread&) = delete;

  void Push(std::function<void()> task);
  // Waits until everything handed over has run; at once when called from the thread itself (a
  // report waiting for itself would never end).
  void WaitIdle();
  bool OnThisThread() const;

private:
  // A thread and its queue (ad_platform_thread.cpp), or where there are no threads, a queue the
  // main loop runs (ad_platform_thread_web.cpp).
  struct State;
  std::unique_ptr<State> state_;
};
