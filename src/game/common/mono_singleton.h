// Single-instance holders for scene components. MonoSingleton<T> hands out the one T of the
// scene: the held component while it exists, else an active T found in the scene, else a new
// object "<T's name><Singleton>" below the scene root that carries a new T. The holder's own
// creation handling registers the component; a T that replaces OnCreate is found by the search.
// SimpleSingleMono<T> registers, at its creation, the first T found in the scene.
#pragma once

#include <string>
#include <vector>

#include "runtime/scene/behaviour.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/stage.h"

template <typename T>
class MonoSingleton : public Behaviour {
public:
  static T* Instance() {
    if (instance_) return instance_;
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
  // Forgets the held component (tests, and a new session in the same process).
  static void ResetInstance() { Hold(nullptr); }

  void OnCreate() override { Hold(static_cast<T*>(this)); }

  // The holder forgets a component that goes away, so Instance never hands out a dead one.
  ~MonoSingleton() override {
    if (held_ == this) Hold(nullptr);
  }

private:
  static T* Hold(T* t) {
    instance_ = t;
    held_ = t;
    return t;
  }
  static inline T* instance_ = nullptr;
  static inline const MonoSingleton* held_ = nullptr;
};

template <typename T>
class SimpleSingleMono : public Behaviour {
public:
  static T* Instance() { return instance_; }
  static void ResetInstance() { instance_ = nullptr; }

  void OnCreate() override {
    Stage* rt = Stage::Current();
    if (!rt) return;
    std::vector<T*> found;
    rt->root().GetComponentsInChildren(found);
    if (!found.empty()) {
      instance_ = found.front();
      held_ = instance_;
    }
  }

  ~SimpleSingleMono() override {
    if (held_ == this) {
      instance_ = nullptr;
      held_ = nullptr;
    }
  }

private:
  static inline T* instance_ = nullptr;
  static inline const SimpleSingleMono* held_ = nullptr;
};
