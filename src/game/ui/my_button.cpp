// The click-sound button; see my_button.h.
#include "game/ui/my_button.h"

#include "game/ui/audio_mgr.h"

std::unique_ptr<Component> MyButton::Clone() const {
  auto c = std::make_unique<MyButton>();
  c->interactable = interactable;
  return c;
}

void MyButton::OnPointerClick() {
  AudioMgr::Instance().PlayEffect(AudioType::OnClick);
  Button::OnPointerClick();
}
