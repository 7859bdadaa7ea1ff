// Single-instance holders for scene components. MonoSingleton<T> hands out the one T of the
// scene: the held component while it exists, else an active T found in the scene, else a new
// object "<T's name><Singleton>" below the scene root that carries a new T. The holder's own
// creation handling registers the component; a T that replaces OnCreate is found by the search.
// SimpleSingleMono<T> registers, at its creation, the first T found in the scene. What either
// holds is the current game's, kept in the current session (runtime/core/session.h).
#pragma once

#include <string>
#include <vector>

#include "runtime/core/session.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/stage.h"

template <typename T>
class MonoSingleton : public Behaviour {
public:
  static T* Instance() {
    if (T* held = Session::Get<Held>().component) return held;
    Stage* rt = Stage::Current();
    if (!rt) return nullptr;
    std::vector<T*> found;
    rt->root().GetComponentsInChildren(found);
    if (!found.empty()) return Hold(found.front());
    SceneObject& holder = rt->root().AddChild("");
    T& component = holder.AddComponent<T>();
    holder.SetName(std::string(component.TypeName()) + "<Singleton>");
    return Hold(&component);
  }

  void OnCreate() override { Hold(static_cast<T*>(this)); }

  // The holder forgets a component that goes away, so Instance never hands out a dead one.
  ~MonoSingleton() override {
    if (Held* held = Session::Find<Held>(); held && held->holder == this) *held = {};
  }

private:
  struct Held {
    T* component = nullptr;
    const MonoSingleton* holder = nullptr;  // the same object, as the holder sees it while it goes
  };
  static T* Hold(T* t) {
    Session::Get<Held>() = {t, t};
    return t;
  }
};

template <typename T>
class SimpleSingleMono : public Behaviour {
public:
  static T* Instance() { return Session::Get<Held>().component; }

  void OnCreate() override {
    Stage* rt = Stage::Current();
    if (!rt) return;
    std::vector<T*> found;
    rt->root().GetComponentsInChildren(found);
    if (!found.empty()) Session::Get<Held>() = {found.front(), found.front()};
  }

  ~SimpleSingleMono() override {
    if (Held* held = Session::Find<Held>(); held && held->holder == this) *held = {};
  }

private:
  struct Held {
    T* component = nullptr;
    const SimpleSingleMono* holder = nullptr;
  };
};
