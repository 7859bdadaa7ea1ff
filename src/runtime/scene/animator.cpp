#include "runtime/scene/animator.h"

#include "runtime/scene/scene_object.h"

std::unique_ptr<Component> Animator::Clone() const {
  auto c = std::make_unique<Animator>();
  c->length = length;
  c->keys = keys;
  c->clip = clip;
  c->SetPlayOnActive(play_on_active_);
  return c;
}

void Animator::SetPlayOnActive(bool play) {
  play_on_active_ = play;
  if (!play) time_ = kAtRest;
}

void Animator::Advance(double dt) {
  bool active = gameObject().activeInHierarchy();
  if (active && !was_active_) time_ = play_on_active_ ? 0 : kAtRest;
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
              a.scale + (b.scale - a.scale) * f, a.offset_x + (b.offset_x - a.offset_x) * f};
    }
  }
  return keys.back();
}

float Animator::alpha() const { return Sample().alpha; }
float Animator::offsetY() const { return Sample().offset_y; }
float Animator::offsetX() const { return Sample().offset_x; }
float Animator::scale() const { return Sample().scale; }
