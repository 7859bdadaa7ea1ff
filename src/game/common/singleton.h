// Single-instance holders. Singleton<T> holds a plain object behind a lock of its own per held
// type; PlayerData, SaveDate and AudioMgr are held this way. SimpleSingle<T> is the same
// without the lock. (The scene-component holders are in mono_singleton.h.)
#pragma once

#include <memory>
#include <mutex>

template <typename T>
class Singleton {
public:
  static T& Instance() {
    std::lock_guard lock(mutex_);
    if (!instance_) instance_.reset(new T());
    return *instance_;
  }
  // Drops the instance so the next access creates a fresh one (tests, and a driver run that
  // starts a new game in the same process).
  static void ResetInstance() {
    std::lock_guard lock(mutex_);
    instance_.reset();
  }

protected:
  Singleton() = default;

private:
  static inline std::mutex mutex_;
  static inline std::unique_ptr<T> instance_;
};

template <typename T>
class SimpleSingle {
public:
  static T& Instance() {
    if (!instance_) instance_.reset(new T());
    return *instance_;
  }

private:
  static inline std::unique_ptr<T> instance_;
};
