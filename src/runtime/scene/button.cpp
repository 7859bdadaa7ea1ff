#include "runtime/scene/button.h"

#include "runtime/scene/scene_object.h"

std::unique_ptr<Component> Button::Clone() const {
  // Listeners are added by code and belong to the original; the clone starts with none.
  auto c = std::make_unique<Button>();
  c->interactable = interactable;
  return c;
}

void Button::OnPointerClick() { Press(); }

void Button::Press() {
  if (!interactable || !gameObject().activeInHierarchy()) return;
  // A listener may add listeners or change screens; call the ones present at the click.
  auto listeners = listeners_;
  for (auto& l : listeners) l();
}
