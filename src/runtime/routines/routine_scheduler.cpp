#include "runtime/routines/routine_scheduler.h"

#include <algorithm>

#include "runtime/core/debug.h"
#include "runtime/core/session.h"

RoutineScheduler::Clock& RoutineScheduler::CurrentClock() { return Session::Get<Clock>(); }

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e->handle) e->handle.destroy();
}

void RoutineScheduler::Start(const void* owner, std::string name, Routine routine) {
  Stop(owner, name);
  Routine::Handle h = routine.Release();
  if (!h) return;
  entries_.push_back(std::make_unique<Entry>(Entry{owner, std::move(name), h}));
  // The entry is registered before its first step, so a routine that stops itself right away
  // is found. entries_ may grow while it runs; hold the entry by its stable address.
  Entry* e = entries_.back().get();
  Step(*e);
  Sweep();
}

void RoutineScheduler::Stop(const void* owner, std::string_view name) {
  for (auto& e : entries_)
    if (!e->stopped && e->owner == owner && e->name == name) e->stopped = true;
  Sweep();
}

void RoutineScheduler::StopAll(const void* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->stopped = true;
  Sweep();
}

bool RoutineScheduler::IsRunning(const void* owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](auto& e) { return !e->stopped && e->owner == owner && e->name == name; });
}

size_t RoutineScheduler::Count() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->stopped; }));
}

void RoutineScheduler::Step(Entry& e) {
  e.running = true;
  e.handle.promise().wait = Routine::promise_type::Wait::None;
  e.handle.resume();
  e.running = false;
  auto& p = e.handle.promise();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& ex) {
      Debug::LogError("routine " + e.name + " failed: " + ex.what());
    } catch (...) {
      Debug::LogError("routine " + e.name + " failed");
    }
    p.error = nullptr;
    e.stopped = true;
  }
  if (e.handle.done()) e.stopped = true;
}

void RoutineScheduler::Sweep() {
  // A routine in the middle of its own step is never destroyed here; it is swept after it yields.
  if (ticking_) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
    if (!e->stopped || e->running) return false;
    e->handle.destroy();
    return true;
  });
}

void RoutineScheduler::Tick(uint64_t frame, double time) {
  SetClock(frame, time);
  ++ticking_;
  // Routines started during this tick are not resumed in it: their wait began in this frame.
  size_t n = entries_.size();
  std::vector<Entry*> due;
  due.reserve(n);
  for (size_t i = 0; i < n; ++i) due.push_back(entries_[i].get());
  for (Entry* e : due) {
    // Entries are only destroyed in Sweep, which this loop does not run until the end.
    if (e->stopped) continue;
    auto& p = e->handle.promise();
    bool ready = false;
    switch (p.wait) {
      case Routine::promise_type::Wait::None: ready = true; break;
      case Routine::promise_type::Wait::Frame: ready = frame > p.wait_frame; break;
      // The clock is a sum of frame steps, so a wait of exactly 60 steps of 1/60 s may land a
      // hair below its end; a microsecond of slack keeps one second at 60 frames, not 61.
      case Routine::promise_type::Wait::Seconds: ready = frame > p.wait_frame && time + 1e-6 >= p.wait_until; break;
    }
    if (ready) Step(*e);
  }
  --ticking_;
  Sweep();
}
