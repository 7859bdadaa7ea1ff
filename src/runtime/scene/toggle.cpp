#include "runtime/scene/toggle.h"

#include "runtime/scene/scene_object.h"

std::unique_ptr<Component> Toggle::Clone() const {
  auto c = std::make_unique<Toggle>();
  c->on_ = on_;
  c->interactable = interactable;
  c->graphic = graphic;
  return c;
}

void Toggle::SetInitial(bool on) {
  on_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (SceneObject* g = gameObject().Find(graphic); g && g != &gameObject()) g->SetActive(on_);
}

void Toggle::SetIsOn(bool on) {
  if (on == on_) return;
  SetAndNotify(on);
}

void Toggle::SetAndNotify(bool on) {
  on_ = on;
  ShowGraphic();
  auto listeners = listeners_;
  for (auto& l : listeners) l(on_);
}

void Toggle::OnPointerClick() {
  if (!interactable || !gameObject().activeInHierarchy()) return;
  SetIsOn(!on_);
}
