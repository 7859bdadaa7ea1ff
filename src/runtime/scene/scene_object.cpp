#include "runtime/scene/scene_object.h"

#include <algorithm>

#include "runtime/scene/animator.h"
#include "runtime/scene/behaviour.h"

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {
  auto t = std::make_unique<RectTransform>();
  transform_ = t.get();
  t->owner_ = this;
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
  // Children go first, then the components from last to first, so a script never outlives the
  // built-in components it was added after.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  // Animators below start their clip again from 0 the moment they become visible, so a reader
  // in the same frame never sees the time of the previous play.
  if (active && activeInHierarchy()) RestartAnimators(*this);
}

void SceneObject::RestartAnimators(SceneObject& o) {
  if (!o.active_) return;
  for (auto& c : o.components_)
    if (c->traits() & Component::kAnimator) static_cast<Animator*>(c.get())->BecameActive();
  for (auto& child : o.children_) RestartAnimators(*child);
}

SceneObject& SceneObject::AddChild(std::string name) { return AdoptChild(std::make_unique<SceneObject>(std::move(name))); }

SceneObject& SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

void SceneObject::SetAsLastSibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  size_t start = 0;
  while (current && start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view piece = path.substr(start, end - start);
    const SceneObject* next = nullptr;
    for (auto& c : current->children_)
      if (c->name_ == piece) {
        next = c.get();
        break;
      }
    current = next;
    start = end + 1;
  }
  return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
  if (!parent_) return name_;
  std::string parent_path = parent_->Path();
  return parent_path.empty() ? name_ : parent_path + "/" + name_;
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  if (auto* b = dynamic_cast<Behaviour*>(raw)) b->Attached();
}

std::unique_ptr<SceneObject> SceneObject::CloneTree() const {
  auto copy = std::make_unique<SceneObject>(name_);
  copy->active_ = active_;
  for (size_t i = 0; i < components_.size(); ++i) {
    std::unique_ptr<Component> c = components_[i]->Clone();
    if (!c) continue;
    if (i == 0) {
      // The layout is replaced in place so transform() stays the first component.
      auto* t = static_cast<RectTransform*>(c.release());
      t->owner_ = copy.get();
      copy->components_[0].reset(t);
      copy->transform_ = t;
    } else {
      copy->Attach(std::move(c));
    }
  }
  for (auto& child : children_) copy->AdoptChild(child->CloneTree());
  return copy;
}

SceneObject& SceneObject::Instantiate(const SceneObject& original, SceneObject& parent) {
  return parent.AdoptChild(original.CloneTree());
}
