// The state of one game, kept for as long as the game runs. Whatever the runtime and the game
// keep from one call to the next (the random source, the resources' root and what was decoded
// under it, the platform's settings, the runtime now running, how texts are laid out, the
// simulated advertising platform, the game's single instances) lives in a session: each part
// keeps its own in an object of a type of its own, which the session makes at its first use and
// destroys when it ends, the latest made first. Nothing of it outlives the session, so the next game in the same
// process, or the next test, starts from nothing, and no list of what to reset is kept anywhere.
//
// Each front end's entry holds one (in its GameSession); a test, a tool or a benchmark makes its
// own. One session is current at a time: a new one is current from its start, and when it ends
// the latest one still there is current again. Session::Use makes another one current for a
// while, so two games can run side by side, each step of each with its own current. Every thread
// sees the same current session, so a report that the advertising platform's own thread runs
// reaches the game current at that moment: games side by side keep the platform's lockstep (a
// step waits for the reports it asked for), as they do by default.
//
// What the program wires once stays outside, being the program's and no game's: the component
// names a scene file may use, the driver's commands, the log's listeners.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class Session {
public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The current session; nullptr when there is none.
  static Session* Current();

  // The current session's T, made by `make` (returning a std::unique_ptr<T>) at its first use.
  // Using the state of a session while none is current is a fault of the program, which stops
  // with a line saying so. Two threads asking at once for a T not made yet may both make one;
  // the first kept is the one both get, and the other is destroyed.
  template <typename T, typename Make>
  static T& Get(Make make) {
    return *static_cast<T*>(Required().Slot(SlotOf<T>(), [&make] { return static_cast<void*>(make().release()); },
                                            [](void* p) { delete static_cast<T*>(p); }));
  }
  template <typename T>
  static T& Get() {
    return Get<T>([] { return std::make_unique<T>(); });
  }
  // The current session's T if it has been made; nullptr otherwise, and when no session is current.
  template <typename T>
  static T* Find() {
    Session* s = Current();
    return s ? static_cast<T*>(s->slots_[SlotOf<T>()].load(std::memory_order_acquire)) : nullptr;
  }

  // Makes `session` current until the scope ends, then the one current before.
  class Use {
  public:
    explicit Use(Session& session);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

  private:
    Session* previous_;
  };

private:
  template <typename T>
  friend class SessionValue;

  // Every type kept in sessions, and every SessionValue, has a slot number of its own, the same
  // in every session.
  static constexpr size_t kSlots = 128;
  static size_t NewSlot();
  template <typename T>
  static size_t SlotOf() {
    static const size_t slot = NewSlot();
    return slot;
  }
  static Session& Required();
  // The object in `slot`, made (outside the session's lock, as making one may use another) when
  // there is none.
  template <typename Make>
  void* Slot(size_t slot, Make make, void (*destroy)(void*)) {
    if (void* there = slots_[slot].load(std::memory_order_acquire)) return there;
    return Keep(slot, make(), destroy);
  }
  void* Keep(size_t slot, void* made, void (*destroy)(void*));

  struct Made {
    size_t slot;
    void (*destroy)(void*);
  };
  std::array<std::atomic<void*>, kSlots> slots_{};
  std::mutex mutex_;
  std::vector<Made> made_;  // in the order the objects were made
};

// The one T now running in the current session, for a class whose objects make themselves
// current while they live and hand the place back to the one before them when they go (the
// runtime, its stage, its platform loop, the web page's app).
template <typename T>
class SessionCurrent {
public:
  // The current one; nullptr when there is none, or no session.
  static T* Get() {
    const Slot* s = Session::Find<Slot>();
    return s ? s->now : nullptr;
  }
  // `object` is current from now on; returns the one that was before it.
  static T* Enter(T* object) {
    Slot& s = Session::Get<Slot>();
    T* const before = s.now;
    s.now = object;
    return before;
  }
  // `object` goes: when it is still the current one, `before` is again; false when it was not.
  static bool Leave(const T* object, T* before) {
    Slot* s = Session::Find<Slot>();
    if (!s || s->now != object) return false;
    s->now = before;
    return true;
  }

private:
  struct Slot {
    T* now = nullptr;
  };
};

// A value of which each session has its own, for a static member that its class reads and writes
// as a plain value: `static inline SessionValue<bool> callbackOnMainThread{true};`. Each session's
// starts at the value given here. Reads and writes are atomic, as other threads may ask.
template <typename T>
class SessionValue {
public:
  explicit SessionValue(T initial) : initial_(initial), slot_(Session::NewSlot()) {}
  SessionValue(const SessionValue&) = delete;
  SessionValue& operator=(const SessionValue&) = delete;

  T load() const { return Value().load(); }
  operator T() const { return load(); }
  SessionValue& operator=(T value) {
    Value().store(value);
    return *this;
  }

private:
  std::atomic<T>& Value() const {
    return *static_cast<std::atomic<T>*>(Session::Required().Slot(
        slot_, [this] { return static_cast<void*>(new std::atomic<T>(initial_)); },
        [](void* p) { delete static_cast<std::atomic<T>*>(p); }));
  }

  const T initial_;
  const size_t slot_;
};
