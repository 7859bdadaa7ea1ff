// The component kinds a scene file can name beyond the built-in ones ("GameMgr",
// "UI/Effects/TextSpacing", ...). The game registers its script components here before it loads
// the scene; each factory adds the component to the object and reads its fields.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/core/json_document.h"
#include "runtime/core/result.h"
#include "runtime/scene/scene_object.h"

class Component;
class SceneObject;

class ComponentRegistry {
public:
  // Adds the component to the object from its scene-file fields; a failure rejects the entry.
  using Factory = std::function<Result<>(SceneObject&, const JsonValue& fields)>;

  static void Register(std::string type, Factory factory);
  static const Factory* Find(std::string_view type);

  // The common case: a component with no fields of its own.
  template <typename T>
  static void RegisterPlain(std::string type) {
    Register(std::move(type), [](SceneObject& o, const JsonValue&) -> Result<> {
      o.AddComponent<T>();
      return {};
    });
  }
};

