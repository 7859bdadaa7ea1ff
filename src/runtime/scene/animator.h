// A one-clip animator: the clip (on layer 0) has a length in seconds and optional key frames of
// an opacity, a vertical and a sideways offset and a scale for the object's subtree (drawing
// only; the layout itself does not move). Its normalized time restarts from 0 every time its
// object becomes active; 1 means one full play. A clip that waits to be played (a node's pop or
// shake) rests at its end until Play, and an object may carry several, told apart by name.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "runtime/scene/component.h"

class Animator final : public Component {
public:
  struct Key {
    float time = 0;   // seconds into the clip
    float alpha = 1;  // opacity multiplier of the subtree
    float offset_y = 0;
    float scale = 1;
    float offset_x = 0;
  };

  Animator() : Component(kAnimator) {}
  std::string_view TypeName() const override { return "Animator"; }
  std::unique_ptr<Component> Clone() const override;

  float length = 1;
  std::vector<Key> keys;
  std::string clip;  // the clip's name, for code that plays it
  // A clip that waits to be played rests at its end until Play (a node's pop or shake); any
  // other plays from its start each time its object becomes active.
  void SetPlayOnActive(bool play);
  bool playOnActive() const { return play_on_active_; }

  // Played time divided by the length, from 0 on; it keeps growing past 1 (the clip holds its
  // last key).
  float normalizedTime() const { return length > 0 ? float(time_ / double(length)) : 1.0f; }
  // Values of the key frames at the present time (1 and 0 without keys).
  float alpha() const;
  float offsetY() const;
  float offsetX() const;
  float scale() const;

  // Called by the runtime every frame with the frame's time step.
  void Advance(double dt);
  // Plays the clip from its start (it advances while its object is active).
  void Play() { time_ = 0; }
  // Called when the object turns active in the hierarchy: the clip starts again from 0, or, when
  // it waits to be played, rests at its end.
  void BecameActive() {
    time_ = play_on_active_ ? 0 : kAtRest;
    was_active_ = true;
  }

private:
  Key Sample() const;
  static constexpr double kAtRest = std::numeric_limits<double>::infinity();  // past any end
  bool play_on_active_ = true;
  double time_ = 0;
  bool was_active_ = false;
};
