// Builds scene objects from a scene file; see scene_loader.h.
#include "runtime/scene/scene_loader.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/core/bounded_json.h"
#include "runtime/core/debug.h"
#include "runtime/core/excerpt.h"
#include "runtime/platform/files/regular_file.h"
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

using nlohmann::json;

namespace {

constexpr const char* kAnchors[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

struct Bad {
  std::string where, what;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw Bad{where, what}; }

// Objects and components together: a few hundred make the game's scene, and each costs memory
// the file itself does not show.
constexpr int kMaxEntries = 20000;
constexpr int kMaxSceneContainersPerEntry = 8;

struct Budget {
  int entries = 0;
  void Take(const std::string& where) {
    if (++entries > kMaxEntries) Fail(where, "more than " + std::to_string(kMaxEntries) + " objects and components");
  }
};

float Number(const json& j, const std::string& where) {
  Result<float> v = SceneFloat(j);
  if (!v) Fail(where, v.error());
  return *v;
}

// A whole number from `min` to `max`, for fields that become integers.
int WholeNumber(const json& fields, const char* key, int fallback, int min, int max, const std::string& where) {
  if (!fields.contains(key)) return fallback;
  const json& j = fields[key];
  const std::string range = "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  if (!j.is_number()) Fail(where + "/" + key, range);
  const double v = j.get<double>();
  // Compared as a double before any conversion, so 1e30 or NaN never becomes an int.
  if (!(v >= min && v <= max) || v != std::floor(v)) Fail(where + "/" + key, range);
  return int(v);
}

// A text as an error line quotes it.
std::string Quoted(const std::string& text) { return "\"" + Excerpt(text) + "\""; }

bool Boolean(const json& fields, const char* key, bool fallback, const std::string& where) {
  if (!fields.contains(key)) return fallback;
  if (!fields[key].is_boolean()) Fail(where + "/" + key, "expected true or false");
  return fields[key].get<bool>();
}

std::string String(const json& fields, const char* key, std::string fallback, const std::string& where) {
  if (!fields.contains(key)) return fallback;
  if (!fields[key].is_string()) Fail(where + "/" + key, "expected a text");
  return fields[key].get<std::string>();
}

float Float(const json& fields, const char* key, float fallback, const std::string& where) {
  if (!fields.contains(key)) return fallback;
  return Number(fields[key], where + "/" + key);
}

std::vector<float> Numbers(const json& j, size_t min, size_t max, const std::string& where) {
  if (!j.is_array() || j.size() < min || j.size() > max)
    Fail(where, "expected a list of " + std::to_string(min) + " to " + std::to_string(max) + " numbers");
  std::vector<float> v;
  for (size_t i = 0; i < j.size(); ++i) v.push_back(Number(j[i], where + "/" + std::to_string(i)));
  return v;
}

Color ColorField(const json& fields, const char* key, Color fallback, const std::string& where) {
  if (!fields.contains(key)) return fallback;
  const json& j = fields[key];
  if (j.is_string())
    if (auto c = Color::FromHtml(j.get<std::string>())) return *c;
  Fail(where + "/" + key, "expected a colour text \"#RRGGBB\" or \"#RRGGBBAA\"");
}

const Sprite* SpriteField(const json& fields, const std::string& where) {
  std::string path = String(fields, "sprite", "", where);
  if (path.empty()) return nullptr;
  const Sprite* s = Resources::LoadSprite(path);
  // A missing picture is the author's slip, not a reason to refuse the scene: the image is
  // drawn as a plain rectangle and the log says which.
  if (!s) Debug::LogError("scene: " + where + "/sprite: no sprite " + Quoted(path));
  return s;
}

void ReadRect(RectTransform& rt, const json& r, const std::string& where) {
  if (!r.is_object()) Fail(where, "expected an object");
  if (r.contains("pos")) {
    auto v = Numbers(r["pos"], 2, 3, where + "/pos");
    rt.localPosition = {v[0], v[1], v.size() > 2 ? v[2] : 0};
  }
  if (r.contains("size")) {
    auto v = Numbers(r["size"], 2, 2, where + "/size");
    rt.size = {v[0], v[1]};
  }
  if (r.contains("scale")) {
    auto v = Numbers(r["scale"], 1, 3, where + "/scale");
    rt.localScale = v.size() == 1 ? Vector3{v[0], v[0], v[0]} : Vector3{v[0], v[1], v.size() > 2 ? v[2] : 1};
  }
  if (r.contains("rot")) rt.localRotation = Number(r["rot"], where + "/rot");
  if (r.contains("pivot")) {
    auto v = Numbers(r["pivot"], 2, 2, where + "/pivot");
    rt.pivot = {v[0], v[1]};
  }
}

void ReadComponent(SceneObject& o, const json& c, const std::string& where) {
  if (!c.is_object()) Fail(where, "expected an object");
  if (!c.contains("type") || !c["type"].is_string()) Fail(where + "/type", "expected the component's type name");
  const std::string type = c["type"].get<std::string>();
  if (type == "Image") {
    auto& img = o.AddComponent<Image>();
    img.sprite = SpriteField(c, where);
    img.color = ColorField(c, "color", img.color, where);
    img.raycastTarget = Boolean(c, "raycast", true, where);
    img.slice = Float(c, "slice", 0, where);
  } else if (type == "Text") {
    auto& t = o.AddComponent<Text>();
    t.SetText(String(c, "text", "", where));
    t.SetFontSize(WholeNumber(c, "size", 32, 1, kMaxFontSize, where));
    t.bestFit = Boolean(c, "bestFit", false, where);
    t.minSize = WholeNumber(c, "minSize", t.minSize, 1, kMaxFontSize, where);
    t.color = ColorField(c, "color", t.color, where);
    t.raycastTarget = Boolean(c, "raycast", false, where);
    t.lineSpacing = Float(c, "lineSpacing", 1, where);
    std::string align = String(c, "align", "MiddleCenter", where);
    int anchor;
    if (!ParseTextAnchor(align, anchor)) Fail(where + "/align", "unknown alignment " + Quoted(align));
    t.SetAlignment(TextAnchor(anchor));
  } else if (type == "Button") {
    auto& b = o.AddComponent<Button>();
    b.interactable = Boolean(c, "interactable", true, where);
  } else if (type == "Animator") {
    auto& a = o.AddComponent<Animator>();
    a.length = Float(c, "length", 1, where);
    a.clip = String(c, "clip", "", where);
    a.SetPlayOnActive(Boolean(c, "playOnActive", true, where));
    if (c.contains("keys")) {
      const json& keys = c["keys"];
      if (!keys.is_array()) Fail(where + "/keys", "expected a list of [time, alpha, offset_y, scale, offset_x]");
      for (size_t i = 0; i < keys.size(); ++i) {
        auto v = Numbers(keys[i], 2, 5, where + "/keys/" + std::to_string(i));
        a.keys.push_back({v[0], v[1], v.size() > 2 ? v[2] : 0, v.size() > 3 ? v[3] : 1, v.size() > 4 ? v[4] : 0});
      }
    }
  } else if (type == "AudioSource") {
    auto& s = o.AddComponent<AudioSource>();
    std::string clip = String(c, "clip", "", where);
    if (!clip.empty()) {
      s.clip = Resources::LoadClip(clip);
      if (!s.clip) Debug::LogError("scene: " + where + "/clip: no clip " + Quoted(clip));
    }
    s.loop = Boolean(c, "loop", false, where);
    s.playOnAwake = Boolean(c, "playOnAwake", false, where);
    s.volume = Float(c, "volume", 1, where);
  } else if (type == "GridLayout") {
    auto& g = o.AddComponent<GridLayout>();
    if (c.contains("cell")) {
      auto v = Numbers(c["cell"], 2, 2, where + "/cell");
      g.cellSize = {v[0], v[1]};
    }
    if (c.contains("spacing")) {
      auto v = Numbers(c["spacing"], 2, 2, where + "/spacing");
      g.spacing = {v[0], v[1]};
    }
    g.columns = WholeNumber(c, "columns", 5, 1, kMaxColumns, where);
    g.top = Float(c, "top", 0, where);
    g.centerLastRow = Boolean(c, "centerLastRow", false, where);
  } else if (type == "InputField") {
    auto& f = o.AddComponent<InputField>();
    f.textObject = String(c, "textObject", "Text", where);
    f.SetText(String(c, "text", "", where));
  } else if (type == "Toggle") {
    auto& t = o.AddComponent<Toggle>();
    t.graphic = String(c, "graphic", "Checkmark", where);
    t.interactable = Boolean(c, "interactable", true, where);
    t.SetInitial(Boolean(c, "isOn", false, where));
  } else if (const auto* factory = ComponentRegistry::Find(type)) {
    if (Result<> added = (*factory)(o, c); !added) Fail(where, Excerpt(added.error(), 200));
  } else {
    Fail(where + "/type", "unknown component type " + Quoted(type));
  }
}

// Recursion follows the file's nesting, which the parser has already bounded.
std::unique_ptr<SceneObject> ReadObject(const json& j, const std::string& where, Budget& budget) {
  budget.Take(where);
  if (!j.is_object()) Fail(where, "expected an object");
  if (!j.contains("name") || !j["name"].is_string()) Fail(where + "/name", "expected the object's name");
  auto o = std::make_unique<SceneObject>(j["name"].get<std::string>());
  o->SetActive(Boolean(j, "active", true, where));
  if (j.contains("rect")) ReadRect(o->transform(), j["rect"], where + "/rect");
  if (j.contains("children")) {
    const json& children = j["children"];
    if (!children.is_array()) Fail(where + "/children", "expected a list of objects");
    for (size_t i = 0; i < children.size(); ++i)
      o->AdoptChild(ReadObject(children[i], where + "/children/" + std::to_string(i), budget));
  }
  // Components come after the children, so a component that looks below its object at load
  // (a toggle's check mark) finds it.
  if (j.contains("components")) {
    const json& comps = j["components"];
    if (!comps.is_array()) Fail(where + "/components", "expected a list of components");
    for (size_t i = 0; i < comps.size(); ++i) {
      const std::string at = where + "/components/" + std::to_string(i);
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

Result<float> SceneFloat(const json& j) {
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
  Result<json> doc = BoundedJson::Parse(text, limits);
  if (!doc) return Failure{doc.error()};
  Stage* rt = Stage::Current();
  if (rt) rt->BeginLoad();
  std::vector<std::unique_ptr<SceneObject>> built;
  SceneLoadResult result;
  Budget budget;
  try {
    if (doc->is_array()) {
      for (size_t i = 0; i < doc->size(); ++i) built.push_back(ReadObject((*doc)[i], "/" + std::to_string(i), budget));
    } else {
      built.push_back(ReadObject(*doc, "", budget));
    }
  } catch (const Bad& bad) {
    result = Failure{(bad.where.empty() ? "/" : bad.where) + ": " + bad.what};
  } catch (const json::exception& e) {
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
  FileRead file = ReadRegularFile(path, kMaxSceneBytes);
  if (!file.bytes) return Failure{"cannot read " + path + ": " + file.bytes.error()};
  return LoadScene(*file.bytes, parent);
}
