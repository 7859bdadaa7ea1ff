#include "runtime/scene/animator.h"

#include "runtime/scene/scene_object.h"

std::unique_ptr<Component> Animator::Clone() const {
  auto c = std::make_unique<Animator>();
  c->length = length;
  c->keys = keys;
  return c;
}

void Animator::Advance(double dt) {
  bool active = gameObject().activeInHierarchy();
  if (active && !was_active_) time_ = 0;
  else if (active) time_ += dt;
  was_active_ = active;
}

Animator::Key Animator::Sample() const {
  if (keys.empty()) return {};
  float t = float(time_);
  if (t <= keys.front().time) return keys.front();
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    if (t <= b.time) {
      float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
      return {t, a.alpha + (b.alpha - a.alpha) * f, a.offset_y + (b.offset_y - a.offset_y) * f,
              a.scale + (b.scale - a.scale) * f};
    }
  }
  return keys.back();
}

float Animator::alpha() const { return Sample().alpha; }
float Animator::offsetY() const { return Sample().offset_y; }
float Animator::scale() const { return Sample().scale; }
