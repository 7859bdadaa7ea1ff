// Work posted from other threads (the advertising platform's reports) to run on the main thread
// at the end of the next frame.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

class MainThreadQueue {
public:
  void Post(std::function<void()> task);
  // Runs everything posted so far, in posting order; tasks posted while it runs wait for the
  // next call. When `hold` is given and says so before a task, that task and the ones after it
  // stay queued, in order, for a later call.
  void Drain(const std::function<bool()>& hold = {});
  size_t Pending() const;

private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};
