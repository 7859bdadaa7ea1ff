// Reading and checking the ad settings file; see ads_settings.h.
#include "game/ads/ads_settings.h"

#include <nlohmann/json.hpp>

#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"

namespace {
constexpr const char* kSlotKinds[] = {"reward_video",        "full_screen_video",    "express_banner",       "splash",
                                      "express_splash",      "native_banner",        "native_interstitial",  "express_interstitial",
                                      "express_reward_video", "express_full_screen_video"};

bool NineDigits(const std::string& s) {
  if (s.size() != 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

AdSlotType SlotType(const std::string& name) {
  for (AdSlotType t : {AdSlotType::Banner, AdSlotType::Interstitial, AdSlotType::Splash, AdSlotType::Feed, AdSlotType::RewardVideo,
                       AdSlotType::FullScreenVideo, AdSlotType::Draw})
    if (name == AdSlotTypeName(t)) return t;
  return AdSlotType::Unknown;
}
}  // namespace

std::string AdsSettings::Slot(std::string_view kind) const {
  auto it = slots.find(kind);
  return it == slots.end() ? std::string() : it->second;
}

std::optional<AdsSettings> AdsSettings::Parse(std::string_view text, std::string& error) {
  using json = nlohmann::json;
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  AdsSettings s;
  const json& app = doc.value("app", json());
  if (!app.is_object() || !app.contains("app_id") || !app["app_id"].is_string() || app["app_id"].get<std::string>().empty()) {
    error = "app/app_id: expected the application id issued by the platform";
    return std::nullopt;
  }
  s.app.appId = app["app_id"].get<std::string>();
  if (app.contains("app_name") && app["app_name"].is_string()) s.app.appName = app["app_name"].get<std::string>();
  if (app.contains("debug") && app["debug"].is_boolean()) s.app.debug = app["debug"].get<bool>();
  if (app.contains("reward_amount") && app["reward_amount"].is_number_integer()) s.app.rewardAmount = app["reward_amount"].get<int>();
  if (app.contains("reward_name") && app["reward_name"].is_string()) s.app.rewardName = app["reward_name"].get<std::string>();

  const json& slots = doc.value("slots", json());
  if (!slots.is_object()) {
    error = "slots: expected an object of slot ids";
    return std::nullopt;
  }
  for (const char* kind : kSlotKinds) {
    if (!slots.contains(kind) || !slots[kind].is_string() || !NineDigits(slots[kind].get<std::string>())) {
      error = std::string("slots/") + kind + ": expected a nine-digit slot id";
      return std::nullopt;
    }
    s.slots[kind] = slots[kind].get<std::string>();
  }
  if (doc.contains("code_groups")) {
    const json& groups = doc["code_groups"];
    if (!groups.is_object()) {
      error = "code_groups: expected an object";
      return std::nullopt;
    }
    for (auto& [id, g] : groups.items()) {
      long long n = 0;
      try {
        size_t used = 0;
        n = std::stoll(id, &used);
        if (used != id.size()) throw std::invalid_argument(id);
      } catch (const std::exception&) {
        error = "code_groups/" + id + ": expected a whole number as the code group id";
        return std::nullopt;
      }
      if (!g.is_object() || !g.contains("slot") || !g["slot"].is_string() || !NineDigits(g["slot"].get<std::string>())) {
        error = "code_groups/" + id + "/slot: expected a nine-digit slot id";
        return std::nullopt;
      }
      s.app.codeGroups[n] = {g["slot"].get<std::string>(), SlotType(g.value("type", std::string()))};
    }
  }
  return s;
}

std::optional<AdsSettings> AdsSettings::Load() {
  auto text = Resources::LoadText("ads");
  if (!text) {
    Debug::LogError("ads settings: no \"ads.json\" in the assets; advertising is off");
    return std::nullopt;
  }
  std::string error;
  auto s = Parse(*text, error);
  if (!s) Debug::LogError("ads settings: ads.json: " + error + "; advertising is off");
  return s;
}
