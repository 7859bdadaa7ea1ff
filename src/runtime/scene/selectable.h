// Base of the controls a player presses (Button, Toggle): the interactable state and whether a
// pointer holds the control down right now. The draw list gives both a look: a control that
// cannot be used is drawn greyed, and one held down is drawn pressed (a little smaller, darker).
#pragma once

#include "runtime/scene/component.h"

class Selectable : public Component, public PointerHandler {
public:
  bool interactable = true;

  // Held while a pointer that went down on the control is still over it.
  bool held() const { return holds_ > 0; }
  bool WantsPointerClick() const override { return true; }
  void OnPointerHeld(bool held) override;

protected:
  Selectable() : Component(kSelectable) {}

private:
  int holds_ = 0;  // pointers holding it; several fingers may hold one control
};
