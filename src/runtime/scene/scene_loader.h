// Builds scene objects from a scene file (assets/scene.json). The file is a JSON object (or an
// array of them), each with "name", "active" (default true), "rect" ("pos" [x, y], "size" [w, h],
// "scale" [s] or [sx, sy], "rot" degrees, "pivot" [px, py]), "components" (each with "type" and
// its fields) and "children". Fields that refer to another object name it by a path below the
// component's own object.
//
// A bad file is reported with the JSON path of the bad entry ("/children/2/components/0/color:
// expected a colour text") and nothing of it is added; nothing crashes on a malformed file.
#pragma once

#include <string>
#include <string_view>

class SceneObject;

struct SceneLoadResult {
  bool ok = false;
  std::string error;  // the JSON path of the first bad entry and what is wrong with it
  explicit operator bool() const { return ok; }
};

// Adds the objects of the file as children of `parent`. With a current runtime, the creation
// handlers of the new scripts run once the whole file is built.
SceneLoadResult LoadScene(std::string_view json_text, SceneObject& parent);
SceneLoadResult LoadSceneFile(const std::string& path, SceneObject& parent);

// Text anchor names used by scene files ("MiddleCenter", ...).
bool ParseTextAnchor(std::string_view name, int& anchor);
