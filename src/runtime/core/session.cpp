// The state of one game and the current session; see session.h.
#include "runtime/core/session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<Session*> current{nullptr};
std::atomic<size_t> next_slot{0};

// The sessions there are, in the order they began: when the current one ends, the latest of the
// others is current again, whatever order they end in.
struct Live {
  std::mutex mutex;
  std::vector<Session*> sessions;
};
Live& live() {
  static Live l;
  return l;
}
}  // namespace

Session::Session() {
  Live& l = live();
  std::lock_guard lock(l.mutex);
  l.sessions.push_back(this);
  current = this;
}

Session::~Session() {
  // Its own state goes while it is current, so what a destructor reaches is this session's.
  Session* const before = current.exchange(this);
  for (;;) {
    Made made{};
    {
      std::lock_guard lock(mutex_);
      if (made_.empty()) break;
      made = made_.back();
      made_.pop_back();
    }
    // Outside the lock: a destructor may reach the session's other state, or make more of it
    // (which this loop then destroys too).
    made.destroy(slots_[made.slot].exchange(nullptr));
  }
  Live& l = live();
  std::lock_guard lock(l.mutex);
  std::erase(l.sessions, this);
  Session* const latest = l.sessions.empty() ? nullptr : l.sessions.back();
  current = before == this || !std::count(l.sessions.begin(), l.sessions.end(), before) ? latest : before;
}

Session* Session::Current() { return current.load(); }

Session::Use::Use(Session& session) : previous_(current.exchange(&session)) {}
Session::Use::~Use() { current = previous_; }

size_t Session::NewSlot() {
  const size_t slot = next_slot++;
  if (slot >= kSlots) {
    std::fputs("numpath: more kinds of state than a session has room for (Session::kSlots)\n", stderr);
    std::abort();
  }
  return slot;
}

Session& Session::Required() {
  Session* s = current.load();
  if (!s) {
    std::fputs("numpath: the state of a game was used with no session current (make a Session first)\n", stderr);
    std::abort();
  }
  return *s;
}

void* Session::Keep(size_t slot, void* made, void (*destroy)(void*)) {
  void* there;
  {
    std::lock_guard lock(mutex_);
    there = slots_[slot].load(std::memory_order_acquire);
    if (!there) {
      slots_[slot].store(made, std::memory_order_release);
      made_.push_back({slot, destroy});
      return made;
    }
  }
  destroy(made);
  return there;
}
