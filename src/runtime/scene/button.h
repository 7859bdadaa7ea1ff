// A standard button: click listeners and an interactable state. A click on a button whose object
// is inactive or that is not interactable calls no listener.
#pragma once

#include <functional>
#include <vector>

#include "runtime/scene/selectable.h"

class Button : public Selectable {
public:
  std::string_view TypeName() const override { return "Button"; }
  std::unique_ptr<Component> Clone() const override;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }

  void OnPointerClick() override;

protected:
  // Calls the listeners when the button can be clicked now.
  void Press();

private:
  std::vector<std::function<void()>> listeners_;
};
