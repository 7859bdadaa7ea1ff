// The ad service's configuration: the slot id of every kind of ad (nine-digit texts issued by
// the advertising platform) and the platform's application settings, read from "ads.json" under
// the assets root at start-up. A missing or bad file turns advertising off; the game goes on.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/result.h"
#include "sdk/ad_types.h"

struct AdsSettings {
  AdAppSettings app;
  // Slot ids by kind: "reward_video", "full_screen_video", "express_banner", "splash",
  // "express_splash", "native_banner" (also the express feed's), "native_interstitial",
  // "express_interstitial", "express_reward_video", "express_full_screen_video".
  std::map<std::string, std::string, std::less<>> slots;

  std::string Slot(std::string_view kind) const;

  // The largest settings file read; the game's is under a kilobyte.
  static constexpr size_t kMaxBytes = size_t(64) << 10;

  // The settings from the file's text, or why not: not JSON (bounded in size and nesting), a
  // missing or malformed slot id, an application setting of the wrong kind or out of range, a
  // bad code group.
  static Result<AdsSettings> Parse(std::string_view json_text);
  // Reads "ads" from the resources; a failure is one error log line.
  static std::optional<AdsSettings> Load();
};
