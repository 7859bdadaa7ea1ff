// Single-instance holders. Singleton<T> holds a plain object behind a lock of its own per held
// type; PlayerData, SaveDate and AudioMgr are held this way. SimpleSingle<T> is the same
// without the lock. The instance is the current game's: it is kept in the current session
// (runtime/core/session.h), made at the first access, and goes when the session ends, so each
// game, and each test, has its own. (The scene-component holders are in mono_singleton.h.)
#pragma once

#include <memory>
#include <mutex>

#include "runtime/core/session.h"

template <typename T>
class Singleton {
public:
  static T& Instance() {
    std::lock_guard lock(mutex_);
    return Session::Get<T>([] { return std::unique_ptr<T>(new T()); });
  }

protected:
  Singleton() = default;

private:
  static inline std::mutex mutex_;
};

template <typename T>
class SimpleSingle {
public:
  static T& Instance() {
    return Session::Get<T>([] { return std::unique_ptr<T>(new T()); });
  }
};
