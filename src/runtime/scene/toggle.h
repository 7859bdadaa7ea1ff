// An on/off switch: a click flips it; every change shows or hides its check mark (a child named
// by path) and tells the change listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/scene/selectable.h"

class Toggle final : public Selectable {
public:
  std::string_view TypeName() const override { return "Toggle"; }
  std::unique_ptr<Component> Clone() const override;

  bool isOn() const { return on_; }
  // Sets the state and, when it changed, fires the change.
  void SetIsOn(bool on);
  // Sets the state and fires the change even if it did not change.
  void SetAndNotify(bool on);
  std::string graphic = "Checkmark";  // path of the check mark below the toggle
  void AddListener(std::function<void(bool)> l) { listeners_.push_back(std::move(l)); }

  void OnPointerClick() override;

  // Sets the state without notifying (scene loading).
  void SetInitial(bool on);

private:
  void ShowGraphic();
  bool on_ = false;
  std::vector<std::function<void(bool)>> listeners_;
};
