// Scene-file names of the tips and ad components; see ads_components.h.
#include "game/ads/ads_components.h"

#include "game/ads/ad_controller.h"
#include "game/ads/ad_mgr.h"
#include "game/ads/ad_test_panel.h"
#include "game/ui/tips_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/core/excerpt.h"
#include "runtime/scene/component_registry.h"
#include "runtime/scene/text.h"

namespace {
// An object named by a path below the component's object; an absent field is no object, a path
// that finds nothing rejects the entry.
bool PathField(SceneObject& o, const JsonValue& fields, const char* key, SceneObject*& out, std::string& error) {
  out = nullptr;
  if (!fields.contains(key)) return true;
  if (!fields[key].is_string()) {
    error = std::string(key) + ": expected a path below the object";
    return false;
  }
  std::string path = fields[key].get<std::string>();
  out = o.Find(path);
  if (!out) {
    error = std::string(key) + ": no object at \"" + Excerpt(path) + "\" below \"" + Excerpt(o.name()) + "\"";
    return false;
  }
  return true;
}
// A field the component does not know is most likely a misspelt one; it is ignored, and said
// (the first few by name, so a damaged file cannot flood the log).
void WarnUnknownFields(const SceneObject& o, const JsonValue& fields, const char* type, std::initializer_list<const char*> known) {
  constexpr int kNamed = 3;
  int unknown = 0;
  const std::string on = std::string("scene: ") + type + " on \"" + Excerpt(o.name()) + "\": ";
  for (const auto& [key, value] : fields.items()) {
    if (key == "type") continue;
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (ok || ++unknown > kNamed) continue;
    Debug::LogError(on + "unknown field \"" + Excerpt(key) + "\" (ignored)");
  }
  if (unknown > kNamed) Debug::LogError(on + std::to_string(unknown - kNamed) + " more unknown fields (ignored)");
}
}  // namespace

void RegisterTipsAndAdsComponents() {
  TipsMgr::SetFacadeLookup([](SceneObject& o) { return o.GetComponent<ADController>(); });
  ComponentRegistry::Register("TipsMgr", [](SceneObject& o, const JsonValue& fields) -> Result<> {
    WarnUnknownFields(o, fields, "TipsMgr", {"tips_prefab", "tips_trf"});
    SceneObject *prefab, *parent;
    std::string error;
    if (!PathField(o, fields, "tips_prefab", prefab, error) || !PathField(o, fields, "tips_trf", parent, error)) return Failure{error};
    auto& tips = o.AddComponent<TipsMgr>();
    tips.tips_prefab = prefab;
    tips.tips_trf = parent;
    return {};
  });
  ComponentRegistry::RegisterPlain<ADController>("ADController");
  ComponentRegistry::Register("ADMgr", [](SceneObject& o, const JsonValue& fields) -> Result<> {
    WarnUnknownFields(o, fields, "ADMgr", {"information"});
    // A path from the scene root (the test panel's own status line) is looked up by the service
    // at its creation: while the scene is read, the objects outside this one are not there yet.
    if (fields.contains("information") && fields["information"].is_string()) {
      const std::string path = fields["information"].get<std::string>();
      if (path.starts_with("/")) {
        o.AddComponent<ADMgr>().informationPath = path.substr(1);
        return {};
      }
    }
    SceneObject* status;
    std::string error;
    if (!PathField(o, fields, "information", status, error)) return Failure{error};
    if (status && !status->GetComponent<Text>()) return Failure{"information: the object has no Text"};
    auto& ads = o.AddComponent<ADMgr>();
    ads.information = status ? status->GetComponent<Text>() : nullptr;
    return {};
  });
  ComponentRegistry::RegisterPlain<AdTestPanel>("AdTestPanel");
}
