// Reading and checking the ad settings file; see ads_settings.h.
#include "game/ads/ads_settings.h"

#include <charconv>
#include <cstdint>

#include "runtime/core/bounded_json.h"
#include "runtime/core/debug.h"
#include "runtime/core/excerpt.h"
#include "runtime/resources/resources.h"

namespace {
constexpr const char* kSlotKinds[] = {"reward_video",        "full_screen_video",    "express_banner",       "splash",
                                      "express_splash",      "native_banner",        "native_interstitial",  "express_interstitial",
                                      "express_reward_video", "express_full_screen_video"};

bool NineDigits(std::string_view s) {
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

Result<AdsSettings> AdsSettings::Parse(std::string_view text) {
  // The settings' values sit at most three deep (code_groups, a group, its slot); a deeper array
  // or object is refused by its kind alone.
  Result<JsonDocument> parsed = BoundedJson::Read(text, kMaxBytes, BoundedJson::kMaxDepth, 3);
  if (!parsed) return Failure{parsed.error()};
  const JsonValue doc = parsed->root();
  if (!doc.is_object()) return Failure{"not a JSON object"};
  auto fail = [](std::string why) { return Failure{std::move(why)}; };
  AdsSettings s;
  auto app_it = doc.find("app");
  if (app_it == doc.end() || !app_it->is_object()) return fail("app: expected the application settings");
  const JsonValue app = *app_it;
  auto app_id = app.find("app_id");
  if (app_id == app.end() || !app_id->is_string() || app_id->string().empty())
    return fail("app/app_id: expected the application id issued by the platform");
  s.app.appId = app_id->get<std::string>();
  // The other application settings are optional; one that is there must be of its kind.
  for (auto [key, out] : {std::pair{"app_name", &s.app.appName}, std::pair{"reward_name", &s.app.rewardName}}) {
    auto it = app.find(key);
    if (it == app.end()) continue;
    if (!it->is_string()) return fail(std::string("app/") + key + ": expected a text");
    *out = it->get<std::string>();
  }
  if (auto it = app.find("debug"); it != app.end()) {
    if (!it->is_boolean()) return fail("app/debug: expected true or false");
    s.app.debug = it->get<bool>();
  }
  if (auto it = app.find("reward_amount"); it != app.end()) {
    // Range-checked as a 64-bit integer before it becomes an int.
    const bool fits = (it->is_number_unsigned() && it->get<uint64_t>() <= uint64_t(INT32_MAX)) ||
                      (it->is_number_integer() && !it->is_number_unsigned() && it->get<int64_t>() >= 0 &&
                       it->get<int64_t>() <= INT32_MAX);
    if (!fits) return fail("app/reward_amount: expected a whole number from 0 to 2147483647");
    s.app.rewardAmount = int(it->get<int64_t>());
  }

  auto slots_it = doc.find("slots");
  if (slots_it == doc.end() || !slots_it->is_object()) return fail("slots: expected an object of slot ids");
  const JsonValue slots = *slots_it;
  for (const char* kind : kSlotKinds) {
    auto it = slots.find(kind);
    if (it == slots.end() || !it->is_string() || !NineDigits(it->string()))
      return fail(std::string("slots/") + kind + ": expected a nine-digit slot id");
    s.slots[kind] = it->get<std::string>();
  }
  if (auto groups = doc.find("code_groups"); groups != doc.end()) {
    if (!groups->is_object()) return fail("code_groups: expected an object");
    for (const auto& [id, g] : groups->items()) {
      const std::string where = "code_groups/" + Excerpt(id);
      int64_t n = 0;
      auto [end_at, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
      if (ec != std::errc() || end_at != id.data() + id.size() || id.empty())
        return fail(where + ": expected a whole number as the code group id");
      auto slot = g.is_object() ? g.find("slot") : g.end();
      if (!g.is_object() || slot == g.end() || !slot->is_string() || !NineDigits(slot->string()))
        return fail(where + "/slot: expected a nine-digit slot id");
      auto type = g.find("type");
      if (type != g.end() && !type->is_string()) return fail(where + "/type: expected the name of a slot type");
      s.app.codeGroups[n] = {slot->get<std::string>(), type == g.end() ? AdSlotType::Unknown : SlotType(type->get<std::string>())};
    }
  }
  return s;
}

std::optional<AdsSettings> AdsSettings::Load() {
  auto text = Resources::LoadText("ads", kMaxBytes);
  if (!text) {
    Debug::LogError("ads settings: no \"ads.json\" in the assets; advertising is off");
    return std::nullopt;
  }
  Result<AdsSettings> s = Parse(*text);
  if (!s) {
    Debug::LogError("ads settings: ads.json: " + s.error() + "; advertising is off");
    return std::nullopt;
  }
  return std::move(*s);
}
