// Base of everything attached to a scene object: the built-in components (RectTransform, Image,
// Text, Button, ...) and the game's script components (Behaviour). A component belongs to
// exactly one object, which owns it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class SceneObject;

class Component {
public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& gameObject() const { return *owner_; }

  // Kinds the runtime walks for every frame; a bit test is far cheaper than a dynamic_cast on
  // every component of the scene.
  enum Trait : uint32_t {
    kBehaviour = 1u << 0,
    kAnimator = 1u << 1,
    kAudioSource = 1u << 2,
    kGridLayout = 1u << 3,
    kSelectable = 1u << 4,  // a control with an interactable state (Button, Toggle)
  };
  uint32_t traits() const { return traits_; }
  // The name a scene file uses for this kind of component ("Image", "GameMgr").
  virtual std::string_view TypeName() const = 0;
  // Whether a pointer ray stops at this component's object: hit testing finds the topmost
  // object with a component that takes rays (an image or a text marked as a raycast target).
  virtual bool TakesPointerRays() const { return false; }
  // Built-in components copy themselves when a template is cloned; script components do not
  // (the code that clones a template adds the scripts it wants).
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

protected:
  Component() = default;
  explicit Component(uint32_t traits) : traits_(traits) {}

private:
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  uint32_t traits_ = 0;
};

// Components that take pointer events. An event goes to the nearest object up the tree (from the
// object hit) that has a component wanting that kind of event.
class PointerHandler {
public:
  virtual ~PointerHandler() = default;
  virtual bool WantsPointerEnter() const { return false; }
  virtual bool WantsPointerClick() const { return false; }
  virtual void OnPointerEnter() {}
  virtual void OnPointerClick() {}
  // The click target under a pointer that went down on it: true when the pointer goes down or
  // comes back over it, false when it moves off or comes up.
  virtual void OnPointerHeld(bool /*held*/) {}
};
