// A one-line text entry: its text and a change notification. The text shown lives on a child
// text object named by path (for drawing); the field keeps the value.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/scene/component.h"

class InputField final : public Component {
public:
  std::string_view TypeName() const override { return "InputField"; }
  std::unique_ptr<Component> Clone() const override;

  const std::string& text() const { return text_; }
  // Sets the text, shows it on the text child and tells the listeners.
  void SetText(std::string text);
  std::string textObject = "Text";  // path of the child that shows the value
  void AddListener(std::function<void(const std::string&)> l) { listeners_.push_back(std::move(l)); }

private:
  std::string text_;
  std::vector<std::function<void(const std::string&)>> listeners_;
};
