// A node of the retained 2D scene: a name, an own active flag, ordered children it owns, a
// rectangular layout and components. Objects are found by slash-separated paths below an object
// ("Win/Btns/Next"); templates are cloned as the last child of a parent.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/scene/component.h"
#include "runtime/scene/rect_transform.h"

class SceneObject {
public:
  explicit SceneObject(std::string name = {});
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The own flag, and whether this object and every parent are active.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  SceneObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // Appends a new empty child and returns it.
  SceneObject& AddChild(std::string name);
  SceneObject& AdoptChild(std::unique_ptr<SceneObject> child);
  // Moves this object behind its siblings: drawn over them and hit before them.
  void SetAsLastSibling();

  // The object at a slash-separated path below this one ("" is this object); nullptr if any
  // piece is missing. Names may contain spaces ("Scroll View/Viewport").
  SceneObject* Find(std::string_view path) const;
  // This object's path from the scene root, "Canvas/Container/Game".
  std::string Path() const;
  SceneObject* Root();

  RectTransform& transform() const { return *transform_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const {
    if (!include_inactive && !active_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren(out, include_inactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Clones the template's subtree with its built-in components as the last child of parent.
  static SceneObject& Instantiate(const SceneObject& original, SceneObject& parent);

private:
  void Attach(std::unique_ptr<Component> component);
  static void RestartAnimators(SceneObject& o);
  std::unique_ptr<SceneObject> CloneTree() const;

  std::string name_;
  bool active_ = true;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform* transform_ = nullptr;
};
