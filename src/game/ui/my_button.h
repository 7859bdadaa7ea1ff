// The click-sound button: the standard button that first plays the click effect. The game adds
// it at run time to every control it hooks (screen buttons, level buttons, dialog buttons).
#pragma once

#include "runtime/scene/button.h"

class MyButton : public Button {
public:
  std::string_view TypeName() const override { return "MyButton"; }
  // A clone of a hooked button is a click-sound button too (its listeners stay behind).
  std::unique_ptr<Component> Clone() const override;

  // Plays the click sound for every click, then the standard handling, which calls the
  // listeners only while the button is active and interactable.
  void OnPointerClick() override;
};
