// Work posted from other threads (the advertising platform's reports) to run on the main thread
// at the end of the next frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

class MainThreadQueue {
public:
  void Post(std::function<void()> task);
  // Runs everything posted so far, in posting order; tasks posted while it runs wait for the
  // next call.
  void Drain();
  size_t Pending() const;

private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};
