// A value that the advertising platform's threads and the main thread both read and write (the
// ad service's handles of loaded ads). Every access takes the value's own lock, so a report
// delivered off the main thread can never race the game.
#pragma once

#include <mutex>
#include <utility>

template <typename T>
class Guarded {
public:
  T Get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void Set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  // Empties it and returns what it held.
  T Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(value_, T{});
  }
  explicit operator bool() const {
    std::lock_guard lock(mutex_);
    return bool(value_);
  }

private:
  mutable std::mutex mutex_;
  T value_{};
};
