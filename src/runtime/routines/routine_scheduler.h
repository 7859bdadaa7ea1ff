// Runs every started routine: resumes each in the frame its wait ends, in the order they were
// started. Stopping a routine that is running its own step (a routine that stops or restarts
// itself) only marks it; it is destroyed safely once that step has yielded.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/routines/routine.h"

class RoutineScheduler {
public:
  ~RoutineScheduler();

  // Starts the routine under (owner, name), first stopping one that runs under that key; the
  // first step runs before this returns.
  void Start(const void* owner, std::string name, Routine routine);
  void Stop(const void* owner, std::string_view name);
  void StopAll(const void* owner);
  bool IsRunning(const void* owner, std::string_view name) const;
  size_t Count() const;

  // Resumes the routines whose wait has ended, given the frame number and the game time.
  void Tick(uint64_t frame, double time);

  // The clock the awaiters read: the current session's frame number and game time (set by the
  // runtime before any routine runs).
  struct Clock {
    uint64_t frame = 0;
    double time = 0;
  };
  static void SetClock(uint64_t frame, double time) { CurrentClock() = {frame, time}; }
  static Clock& CurrentClock();

private:
  struct Entry {
    const void* owner;
    std::string name;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
  void Step(Entry& e);
  void Sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  int ticking_ = 0;  // while a tick walks the entries, none is destroyed
};
