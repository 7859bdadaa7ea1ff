// Builds scene objects from a scene file (assets/scene.json). The file is a JSON object (or an
// array of them), each with "name", "active" (default true), "rect" ("pos" [x, y], "size" [w, h],
// "scale" [s] or [sx, sy], "rot" degrees, "pivot" [px, py]), "components" (each with "type" and
// its fields) and "children". Fields that refer to another object name it by a path below the
// component's own object.
//
// A bad file is reported with the JSON path of the bad entry ("/children/2/components/0/color:
// expected a colour text") and nothing of it is added; nothing crashes on a malformed file. The
// file is bounded: its size, its nesting (64 arrays and objects), the number of objects and
// components, and every number (a float within range; font sizes and grid columns whole numbers
// in a stated range).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>


#include "runtime/core/json_document.h"
#include "runtime/core/result.h"

class SceneObject;

// A failure names the JSON path of the first bad entry and what is wrong with it.
using SceneLoadResult = Result<>;

// The largest scene file read: many times the game's own.
inline constexpr size_t kMaxSceneBytes = size_t(1) << 20;
// The ranges of the fields that become integers.
inline constexpr int kMaxFontSize = 512;
inline constexpr int kMaxColumns = 1000;

// Adds the objects of the file as children of `parent`. With a current runtime, the creation
// handlers of the new scripts run once the whole file is built.
SceneLoadResult LoadScene(std::string_view json_text, SceneObject& parent);
SceneLoadResult LoadSceneFile(const std::string& path, SceneObject& parent);

// A number field as a float: false, with the reason, when it is no number or beyond the float
// range. Component factories read their number fields through it.
Result<float> SceneFloat(const JsonValue& value);

// Text anchor names used by scene files ("MiddleCenter", ...).
bool ParseTextAnchor(std::string_view name, int& anchor);
