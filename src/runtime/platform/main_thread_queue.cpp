#include "runtime/platform/main_thread_queue.h"

#include <utility>

void MainThreadQueue::Post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

void MainThreadQueue::Drain(const std::function<bool()>& hold) {
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(tasks_);
  }
  while (!tasks.empty()) {
    if (hold && hold()) {
      // What was held goes back in front of anything posted meanwhile, so the order stays.
      std::lock_guard lock(mutex_);
      tasks.insert(tasks.end(), std::make_move_iterator(tasks_.begin()), std::make_move_iterator(tasks_.end()));
      tasks_.swap(tasks);
      return;
    }
    std::function<void()> task = std::move(tasks.front());
    tasks.pop_front();
    task();
  }
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}
