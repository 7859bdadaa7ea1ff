#include "runtime/input/pointer_input.h"

#include "runtime/scene/scene_object.h"

Vector3 ScreenToWorld(Vector2 s, Vector2 ref) { return {s.x - ref.x / 2, ref.y / 2 - s.y, 0}; }
Vector2 WorldToScreen(Vector3 w, Vector2 ref) { return {w.x + ref.x / 2, ref.y / 2 - w.y}; }

void PointerInput::Down(int pointer, Vector2 screen) { queue_.push_back({Kind::Down, pointer, screen}); }
void PointerInput::Move(int pointer, Vector2 screen) { queue_.push_back({Kind::Move, pointer, screen}); }
void PointerInput::Up(int pointer, Vector2 screen) { queue_.push_back({Kind::Up, pointer, screen}); }
void PointerInput::InjectRelease() { inject_release_ = true; }

namespace {
bool IsRaycastTarget(const SceneObject& o) {
  for (auto& c : o.components())
    if (c->TakesPointerRays()) return true;
  return false;
}

// Each object's world map is made once from its parent's on the way down.
void HitWalk(SceneObject& o, const Affine& parent, Vector3 world, SceneObject*& best) {
  if (!o.activeSelf()) return;
  const Affine map = o.transform().LocalMatrix().Then(parent);
  if (IsRaycastTarget(o) && o.transform().ContainsLocalPoint(map.Inverse().Apply(world))) best = &o;
  for (auto& c : o.children()) HitWalk(*c, map, world, best);
}

template <typename Wants>
SceneObject* Target(SceneObject* hit, Wants wants) {
  for (SceneObject* o = hit; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && wants(*h)) return o;
  return nullptr;
}

template <typename Wants, typename Call>
void Deliver(SceneObject& o, Wants wants, Call call) {
  std::vector<PointerHandler*> handlers;
  for (auto& c : o.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && wants(*h)) handlers.push_back(h);
  for (PointerHandler* h : handlers) call(*h);
}

const auto wants_enter = [](const PointerHandler& h) { return h.WantsPointerEnter(); };
const auto wants_click = [](const PointerHandler& h) { return h.WantsPointerClick(); };
}  // namespace

SceneObject* PointerInput::HitTest(SceneObject& root, Vector3 world) {
  SceneObject* best = nullptr;
  HitWalk(root, root.transform().ParentToWorld(), world, best);
  return best;
}

SceneObject* PointerInput::EnterTarget(SceneObject* hit) { return Target(hit, wants_enter); }
SceneObject* PointerInput::ClickTarget(SceneObject* hit) { return Target(hit, wants_click); }

void PointerInput::DeliverEnter(SceneObject& o) { Deliver(o, wants_enter, [](PointerHandler& h) { h.OnPointerEnter(); }); }
void PointerInput::DeliverClick(SceneObject& o) { Deliver(o, wants_click, [](PointerHandler& h) { h.OnPointerClick(); }); }
void PointerInput::DeliverHeld(SceneObject& o, bool held) {
  Deliver(o, wants_click, [held](PointerHandler& h) { h.OnPointerHeld(held); });
}

void PointerInput::Hold(PointerState& p, bool holding) {
  if (!p.pressed || p.holding == holding) return;
  p.holding = holding;
  DeliverHeld(*p.pressed, holding);
}

void PointerInput::Process(SceneObject& root, Vector2 ref, SceneObject* cover) {
  if (inject_release_) {
    inject_release_ = false;
    released_this_frame_ = !cover;
  }
  // The cover takes the touches the game had, as a screen put in front of it would: they are
  // the cover's until they lift, and a control they held is let go. The game is owed the
  // primary touch's end.
  if (cover) {
    if (pointers_[0].down && !pointers_[0].covered) release_owed_ = true;
    for (PointerState& p : pointers_)
      if (p.down && !p.covered) {
        Hold(p, false);
        p = PointerState{};
        p.down = p.covered = true;
      }
  } else if (release_owed_) {
    release_owed_ = false;
    released_this_frame_ = true;
  }
  std::vector<Event> events;
  events.swap(queue_);
  for (const Event& e : events) {
    if (e.pointer < 0 || e.pointer >= kMaxPointers) continue;
    PointerState& p = pointers_[size_t(e.pointer)];
    // Under a cover only the cover is hit; a touch that began on a cover that has gone since hits
    // nothing until it lifts.
    const Vector3 world = ScreenToWorld(e.screen, ref);
    SceneObject* hit = cover ? HitTest(*cover, world) : (p.down && p.covered) ? nullptr : HitTest(root, world);
    switch (e.kind) {
      case Kind::Down: {
        Hold(p, false);  // a second down without an up in between lets the first go
        p.down = true;
        p.covered = cover != nullptr;
        p.position = e.screen;
        p.pressed = ClickTarget(hit);
        Hold(p, true);
        p.entered = EnterTarget(hit);
        if (p.entered) DeliverEnter(*p.entered);
        break;
      }
      case Kind::Move: {
        if (!p.down) break;
        p.position = e.screen;
        Hold(p, p.pressed && ClickTarget(hit) == p.pressed);
        SceneObject* target = EnterTarget(hit);
        if (target != p.entered) {
          p.entered = target;
          if (target) DeliverEnter(*target);
        }
        break;
      }
      case Kind::Up: {
        if (!p.down) break;
        SceneObject* target = ClickTarget(hit);
        SceneObject* pressed = p.pressed;
        const bool covered = p.covered;
        Hold(p, false);
        p = {};
        if (target && target == pressed) {
          last_clicked_ = target->transform().WorldBounds();
          DeliverClick(*target);
        }
        // The lift of a touch the cover had is no release for the game.
        if (e.pointer == 0 && !covered && !cover) released_this_frame_ = true;
        break;
      }
    }
  }
}
