#include "runtime/scene/input_field.h"

#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

std::unique_ptr<Component> InputField::Clone() const {
  auto c = std::make_unique<InputField>();
  c->text_ = text_;
  c->textObject = textObject;
  return c;
}

void InputField::SetText(std::string text) {
  text_ = std::move(text);
  if (SceneObject* shown = gameObject().Find(textObject))
    if (Text* t = shown->GetComponent<Text>()) t->SetText(text_);
  auto listeners = listeners_;
  for (auto& l : listeners) l(text_);
}
