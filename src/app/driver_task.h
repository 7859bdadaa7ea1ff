// A driver command that runs frames as it goes: a coroutine that hands control back with
// `co_await d.Frames(n)` or `co_await d.Seconds(s)`. Whoever runs the driver then runs those
// frames (at once on the headless fixed step, or the page's next real frames) and resumes it, so
// one command's steps (a drag's press, moves and lift) fall in the frames they belong to on every
// front end.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "runtime/routines/coroutine.h"

class DriverTask {
public:
  // What the command waits for before its next step.
  struct Wait {
    int64_t frames = 0;  // this many frames, each 1/60 s on the fixed step
    double seconds = 0;  // or frames until this much game time has passed
  };

  struct promise_type {
    Wait wait;
    std::exception_ptr error;
    DriverTask get_return_object() { return DriverTask(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::suspend_always await_transform(Wait w) {
      wait = w;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  DriverTask() = default;
  explicit DriverTask(Handle h) : handle_(h) {}
  DriverTask(DriverTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  DriverTask& operator=(DriverTask&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~DriverTask() {
    if (handle_) handle_.destroy();
  }

  // Runs the command to its next wait or its end; true once it has ended. What it threw is
  // thrown again here.
  bool Resume() {
    if (done()) return true;
    handle_.resume();
    if (handle_.promise().error) std::rethrow_exception(std::exchange(handle_.promise().error, {}));
    return done();
  }
  bool done() const { return !handle_ || handle_.done(); }
  Wait wait() const { return handle_ ? handle_.promise().wait : Wait{}; }

private:
  Handle handle_;
};
