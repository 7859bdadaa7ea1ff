// The simulated advertising platform's own thread: it runs the reports of requests whose delivery
// flag is false, one after the other in the order they were handed over. It is the only piece of
// the platform that makes a thread, so a front end without threads can put another in its place.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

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
  bool OnThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};
