// Resumable routines on C++20 coroutines. A routine's first step runs at once, inside the call
// that starts it; `co_await NextFrame{}` goes on in the next frame, `co_await WaitSeconds{s}` in
// the first frame at which s seconds of game time have passed. Routines are started and stopped
// by name on a Behaviour (see Behaviour::StartRoutine).
#pragma once

#include "runtime/routines/coroutine.h"
#include <exception>
#include <cstdint>
#include <utility>

struct NextFrame {};
struct WaitSeconds {
  float seconds;
};

class Routine {
public:
  struct promise_type {
    enum class Wait { None, Frame, Seconds };
    Wait wait = Wait::None;
    uint64_t wait_frame = 0;   // the frame in which it suspended
    double wait_until = 0;     // game time to reach, for Seconds
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitSeconds w);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return bool(handle_); }

private:
  Handle handle_;
};
