// Builds scene objects from a scene file; see scene_loader.h.
#include "runtime/scene/scene_loader.h"

#include <cfloat>
#include <cmath>

#include "runtime/core/bounded_json.h"
#include "runtime/core/debug.h"
#include "runtime/core/excerpt.h"
#include "runtime/platform/api/platform.h"
#include "runtime/resources/resources.h"
#include "runtime/scene/animator.h"
#include "runtime/scene/audio_source.h"
#include "runtime/scene/button.h"
#include "runtime/scene/component_registry.h"
#include "runtime/scene/grid_layout.h"
#include "runtime/scene/image.h"
#include "runtime/scene/input_field.h"
#include "runtime/scene/stage.h"
#include "runtime/scene/text.h"
#include "runtime/scene/toggle.h"

namespace {

constexpr const char* kAnchors[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

// Where an entry is in the file: the chain of members and list positions from the root, made
// into its JSON path ("/children/2/components/0") only when a line says it.
struct Where {
  const Where* up = nullptr;
  const char* member = nullptr;  // a member's name, or nullptr for a list position
  size_t index = 0;

  Where operator/(const char* name) const { return {this, name, 0}; }
  Where operator/(size_t i) const { return {this, nullptr, i}; }
  std::string Path() const {
    std::string path = up ? up->Path() : std::string();
    if (!up) return path;
    return path + "/" + (member ? std::string(member) : std::to_string(index));
  }
};

struct Bad {
  std::string where, what;
};

[[noreturn]] void Fail(const Where& where, const std::string& what) { throw Bad{where.Path(), what}; }

// Objects and components together: a few hundred make the game's scene, and each costs memory
// the file itself does not show.
constexpr int kMaxEntries = 20000;
constexpr int kMaxSceneContainersPerEntry = 8;

struct Budget {
  int entries = 0;
  void Take(const Where& where) {
    if (++entries > kMaxEntries) Fail(where, "more than " + std::to_string(kMaxEntries) + " objects and components");
  }
};

float Number(const JsonValue& j, const Where& where) {
  Result<float> v = SceneFloat(j);
  if (!v) Fail(where, v.error());
  return *v;
}

// A whole number from `min` to `max`, for fields that become integers.
int WholeNumber(const JsonValue& fields, const char* key, int fallback, int min, int max, const Where& where) {
  const JsonValue j = fields[key];
  if (j.absent()) return fallback;
  auto range = [&] { return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max); };
  if (!j.is_number()) Fail(where / key, range());
  const double v = j.get<double>();
  // Compared as a double before any conversion, so 1e30 or NaN never becomes an int.
  if (!(v >= min && v <= max) || v != std::floor(v)) Fail(where / key, range());
  return int(v);
}

// A text as an error line quotes it.
std::string Quoted(std::string_view text) { return "\"" + Excerpt(text) + "\""; }

bool Boolean(const JsonValue& fields, const char* key, bool fallback, const Where& where) {
  const JsonValue j = fields[key];
  if (j.absent()) return fallback;
  if (!j.is_boolean()) Fail(where / key, "expected true or false");
  return j.get<bool>();
}

std::string_view String(const JsonValue& fields, const char* key, std::string_view fallback, const Where& where) {
  const JsonValue j = fields[key];
  if (j.absent()) return fallback;
  if (!j.is_string()) Fail(where / key, "expected a text");
  return j.string();
}

float Float(const JsonValue& fields, const char* key, float fallback, const Where& where) {
  const JsonValue j = fields[key];
  if (j.absent()) return fallback;
  return Number(j, where / key);
}

// A list of `min` to `max` numbers (at most five), with how many there are.
struct Floats {
  float v[5] = {0, 0, 0, 0, 0};
  size_t size = 0;
  float operator[](size_t i) const { return v[i]; }
};
Floats Numbers(const JsonValue& j, size_t min, size_t max, const Where& where) {
  if (!j.is_array() || j.size() < min || j.size() > max)
    Fail(where, "expected a list of " + std::to_string(min) + " to " + std::to_string(max) + " numbers");
  Floats v;
  for (size_t i = 0; i < j.size(); ++i) v.v[v.size++] = Number(j[i], where / i);
  return v;
}

Color ColorField(const JsonValue& fields, const char* key, Color fallback, const Where& where) {
  const JsonValue j = fields[key];
  if (j.absent()) return fallback;
  if (j.is_string())
    if (auto c = Color::FromHtml(j.string())) return *c;
  Fail(where / key, "expected a colour text \"#RRGGBB\" or \"#RRGGBBAA\"");
}

const Sprite* SpriteField(const JsonValue& fields, const Where& where) {
  std::string_view path = String(fields, "sprite", "", where);
  if (path.empty()) return nullptr;
  const Sprite* s = Resources::LoadSprite(path);
  // A missing picture is the author's slip, not a reason to refuse the scene: the image is
  // drawn as a plain rectangle and the log says which.
  if (!s) Debug::LogError("scene: " + where.Path() + "/sprite: no sprite " + Quoted(path));
  return s;
}

void ReadRect(RectTransform& rt, const JsonValue& r, const Where& where) {
  if (!r.is_object()) Fail(where, "expected an object");
  if (const JsonValue j = r["pos"]; !j.absent()) {
    auto v = Numbers(j, 2, 3, where / "pos");
    rt.localPosition = {v[0], v[1], v.size > 2 ? v[2] : 0};
  }
  if (const JsonValue j = r["size"]; !j.absent()) {
    auto v = Numbers(j, 2, 2, where / "size");
    rt.size = {v[0], v[1]};
  }
  if (const JsonValue j = r["scale"]; !j.absent()) {
    auto v = Numbers(j, 1, 3, where / "scale");
    rt.localScale = v.size == 1 ? Vector3{v[0], v[0], v[0]} : Vector3{v[0], v[1], v.size > 2 ? v[2] : 1};
  }
  if (const JsonValue j = r["rot"]; !j.absent()) rt.localRotation = Number(j, where / "rot");
  if (const JsonValue j = r["pivot"]; !j.absent()) {
    auto v = Numbers(j, 2, 2, where / "pivot");
    rt.pivot = {v[0], v[1]};
  }
}

void ReadComponent(SceneObject& o, const JsonValue& c, const Where& where) {
  if (!c.is_object()) Fail(where, "expected an object");
  const JsonValue type_field = c["type"];
  if (!type_field.is_string()) Fail(where / "type", "expected the component's type name");
  const std::string_view type = type_field.string();
  if (type == "Image") {
    auto& img = o.AddComponent<Image>();
    img.sprite = SpriteField(c, where);
    img.color = ColorField(c, "color", img.color, where);
    img.raycastTarget = Boolean(c, "raycast", true, where);
    img.slice = Float(c, "slice", 0, where);
  } else if (type == "Text") {
    auto& t = o.AddComponent<Text>();
    t.SetText(std::string(String(c, "text", "", where)));
    t.SetFontSize(WholeNumber(c, "size", 32, 1, kMaxFontSize, where));
    t.bestFit = Boolean(c, "bestFit", false, where);
    t.minSize = WholeNumber(c, "minSize", t.minSize, 1, kMaxFontSize, where);
    t.wrap = Boolean(c, "wrap", false, where);
    t.color = ColorField(c, "color", t.color, where);
    t.raycastTarget = Boolean(c, "raycast", false, where);
    t.lineSpacing = Float(c, "lineSpacing", 1, where);
    std::string_view align = String(c, "align", "MiddleCenter", where);
    int anchor;
    if (!ParseTextAnchor(align, anchor)) Fail(where / "align", "unknown alignment " + Quoted(align));
    t.SetAlignment(TextAnchor(anchor));
  } else if (type == "Button") {
    auto& b = o.AddComponent<Button>();
    b.interactable = Boolean(c, "interactable", true, where);
  } else if (type == "Animator") {
    auto& a = o.AddComponent<Animator>();
    a.length = Float(c, "length", 1, where);
    a.clip = std::string(String(c, "clip", "", where));
    a.SetPlayOnActive(Boolean(c, "playOnActive", true, where));
    if (const JsonValue keys = c["keys"]; !keys.absent()) {
      if (!keys.is_array()) Fail(where / "keys", "expected a list of [time, alpha, offset_y, scale, offset_x]");
      const Where at = where / "keys";
      for (size_t i = 0; i < keys.size(); ++i) {
        auto v = Numbers(keys[i], 2, 5, at / i);
        a.keys.push_back({v[0], v[1], v.size > 2 ? v[2] : 0, v.size > 3 ? v[3] : 1, v.size > 4 ? v[4] : 0});
      }
    }
  } else if (type == "AudioSource") {
    auto& s = o.AddComponent<AudioSource>();
    std::string_view clip = String(c, "clip", "", where);
    if (!clip.empty()) {
      s.clip = Resources::LoadClip(clip);
      if (!s.clip) Debug::LogError("scene: " + where.Path() + "/clip: no clip " + Quoted(clip));
    }
    s.loop = Boolean(c, "loop", false, where);
    s.playOnAwake = Boolean(c, "playOnAwake", false, where);
    s.volume = Float(c, "volume", 1, where);
  } else if (type == "GridLayout") {
    auto& g = o.AddComponent<GridLayout>();
    if (const JsonValue j = c["cell"]; !j.absent()) {
      auto v = Numbers(j, 2, 2, where / "cell");
      g.cellSize = {v[0], v[1]};
    }
    if (const JsonValue j = c["spacing"]; !j.absent()) {
      auto v = Numbers(j, 2, 2, where / "spacing");
      g.spacing = {v[0], v[1]};
    }
    g.columns = WholeNumber(c, "columns", 5, 1, kMaxColumns, where);
    g.top = Float(c, "top", 0, where);
    g.centerLastRow = Boolean(c, "centerLastRow", false, where);
  } else if (type == "InputField") {
    auto& f = o.AddComponent<InputField>();
    f.textObject = std::string(String(c, "textObject", "Text", where));
    f.SetText(std::string(String(c, "text", "", where)));
  } else if (type == "Toggle") {
    auto& t = o.AddComponent<Toggle>();
    t.graphic = std::string(String(c, "graphic", "Checkmark", where));
    t.interactable = Boolean(c, "interactable", true, where);
    t.SetInitial(Boolean(c, "isOn", false, where));
  } else if (const auto* factory = ComponentRegistry::Find(type)) {
    if (Result<> added = (*factory)(o, c); !added) Fail(where, Excerpt(added.error(), 200));
  } else {
    Fail(where / "type", "unknown component type " + Quoted(type));
  }
}

// Recursion follows the file's nesting, which the parser has already bounded.
std::unique_ptr<SceneObject> ReadObject(const JsonValue& j, const Where& where, Budget& budget) {
  budget.Take(where);
  if (!j.is_object()) Fail(where, "expected an object");
  const JsonValue name = j["name"];
  if (!name.is_string()) Fail(where / "name", "expected the object's name");
  auto o = std::make_unique<SceneObject>(std::string(name.string()));
  o->SetActive(Boolean(j, "active", true, where));
  if (const JsonValue rect = j["rect"]; !rect.absent()) ReadRect(o->transform(), rect, where / "rect");
  if (const JsonValue children = j["children"]; !children.absent()) {
    const Where at = where / "children";
    if (!children.is_array()) Fail(at, "expected a list of objects");
    for (size_t i = 0; i < children.size(); ++i) o->AdoptChild(ReadObject(children[i], at / i, budget));
  }
  // Components come after the children, so a component that looks below its object at load
  // (a toggle's check mark) finds it.
  if (const JsonValue comps = j["components"]; !comps.absent()) {
    const Where list = where / "components";
    if (!comps.is_array()) Fail(list, "expected a list of components");
    for (size_t i = 0; i < comps.size(); ++i) {
      const Where at = list / i;
      budget.Take(at);
      ReadComponent(*o, comps[i], at);
    }
  }
  return o;
}

}  // namespace

bool ParseTextAnchor(std::string_view name, int& anchor) {
  for (int i = 0; i < 9; ++i)
    if (name == kAnchors[i]) {
      anchor = i;
      return true;
    }
  return false;
}

Result<float> SceneFloat(const JsonValue& j) {
  if (!j.is_number()) return Failure{"expected a number"};
  const double v = j.get<double>();
  // A double beyond the float range has no float to become.
  if (!(std::fabs(v) <= double(FLT_MAX)))
    return Failure{"expected a number within the float range, found " + BoundedJson::Brief(j)};
  return float(v);
}

SceneLoadResult LoadScene(std::string_view text, SceneObject& parent) {
  // A scene object takes a handful of arrays and objects (its rect, its vectors, its lists, each
  // component), so the text may have a few times as many as the objects and components it may
  // hold, and no more.
  BoundedJson::Limits limits;
  limits.max_bytes = kMaxSceneBytes;
  limits.max_containers = size_t(kMaxSceneContainersPerEntry) * size_t(kMaxEntries);
  Result<JsonDocument> doc = BoundedJson::Read(text, limits);
  if (!doc) return Failure{doc.error()};
  const JsonValue top = doc->root();
  Stage* rt = Stage::Current();
  if (rt) rt->BeginLoad();
  std::vector<std::unique_ptr<SceneObject>> built;
  SceneLoadResult result;
  Budget budget;
  try {
    const Where root;
    if (top.is_array()) {
      for (size_t i = 0; i < top.size(); ++i) built.push_back(ReadObject(top[i], root / i, budget));
    } else {
      built.push_back(ReadObject(top, root, budget));
    }
  } catch (const Bad& bad) {
    result = Failure{(bad.where.empty() ? "/" : bad.where) + ": " + bad.what};
  } catch (const JsonKindError& e) {
    result = Failure{"bad value: " + Excerpt(e.what(), BoundedJson::kReasonBytes)};
  } catch (const std::exception& e) {
    result = Failure{"cannot be built: " + Excerpt(e.what(), BoundedJson::kReasonBytes)};
  }
  if (!result) built.clear();
  for (auto& o : built) parent.AdoptChild(std::move(o));
  if (rt) rt->EndLoad();
  return result;
}

SceneLoadResult LoadSceneFile(const std::string& path, SceneObject& parent) {
  FileRead file = Platform::Current().ReadGameFile(path, kMaxSceneBytes);
  if (!file.bytes) return Failure{"cannot read " + path + ": " + file.bytes.error()};
  return LoadScene(*file.bytes, parent);
}
