// The tiers, one row each: the number the chapter table and the player record write, the level
// tool's word for it, the title the level list and the play screen show, the button of the tier
// choice, the tier whose wins open it, the tip for choosing it while it is locked and the tip for
// the win that opens it, and whether it is played as the timed challenge. The rule that opens a
// tier and the challenge's figures are beside the rows. The game's tier choice, level list,
// judging, challenge and drawing feedback and the level tool's checker, grader, generator and
// sheets read a tier here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

// A tier opens once this many levels of the tier below it are won: the medium tier after ten easy
// levels, the hard one after ten medium levels. The game's tier choice and the level tool's check
// of a level set both go by it.
inline constexpr int32_t kLevelsToOpenNextTier = 10;

// The timed challenge: every level started adds kChallengeSecondsPerLevel to the countdown, run
// position p draws from the challenge tier's levels named in its band of kChallengeBandWidth
// (positions 1 to 20 from names 1 to 20, and so on), and a run is at most kChallengeLongestRun
// levels long, so the challenge tier holds that many levels. The game's challenge and the level
// tool's model of it both go by them.
inline constexpr int32_t kChallengeSecondsPerLevel = 60;
inline constexpr int32_t kChallengeBandWidth = 20;
inline constexpr int32_t kChallengeLongestRun = 100;

// The tiers' numbers.
inline constexpr int32_t kEasyTier = 0, kMediumTier = 1, kHardTier = 2;

struct Tier {
  int32_t number;
  const char* name;    // "easy": the level tool's word, and the start of its node tables' names
  const char* title;   // "简单关卡": the level list's title, and the play screen's before the level number
  const char* button;  // below "Choice_Hard": the button that chooses it, with its "IsLock" and "Sub"
  // The tier whose kLevelsToOpenNextTier wins open this one; -1 for a tier that is always open.
  int32_t opened_by;
  // The tip for choosing it while locked, in two parts with kLevelsToOpenNextTier between them.
  const char* locked_tip[2];
  // The tip for the win that opens it ("中等难度已解锁"); nullptr for a tier that is always open.
  const char* opened_tip;
  // Played as the timed challenge (levels drawn from bands against a countdown, a record of wins)
  // rather than from a list of levels opened one by one.
  bool challenge;
};

// The rows, in the order of the tiers' numbers.
inline constexpr Tier kTierRows[] = {
    {.number = kEasyTier, .name = "easy", .title = "简单关卡", .button = "Easy", .opened_by = -1,
     .locked_tip = {nullptr, nullptr}, .opened_tip = nullptr, .challenge = false},
    {.number = kMediumTier, .name = "medium", .title = "中等关卡", .button = "Medium", .opened_by = kEasyTier,
     .locked_tip = {"通关简单关卡", "，可解锁中等关卡"}, .opened_tip = "中等难度已解锁", .challenge = false},
    {.number = kHardTier, .name = "hard", .title = "困难关卡", .button = "Hard", .opened_by = kMediumTier,
     .locked_tip = {"通关中等关卡", "，可解锁高等难度"}, .opened_tip = "困难难度已解锁", .challenge = true},
};
inline constexpr int32_t kTierCount = int32_t(std::size(kTierRows));
static_assert(
    [] {
      for (int32_t n = 0; n < kTierCount; ++n)
        if (kTierRows[n].number != n || kTierRows[n].opened_by >= n) return false;
      return true;
    }(),
    "the tiers are in the order of their numbers, each opened by one below it");

constexpr std::span<const Tier> Tiers() { return kTierRows; }
// A tier's row; nullptr for a number that is no tier.
constexpr const Tier* TierOf(int32_t number) {
  return number >= 0 && number < kTierCount ? &kTierRows[number] : nullptr;
}
// Whether the tier of this number is played as the timed challenge.
constexpr bool IsChallenge(int32_t number) {
  const Tier* tier = TierOf(number);
  return tier && tier->challenge;
}
// "通关简单关卡10，可解锁中等关卡": what a player choosing the locked tier is told.
inline std::string LockedTip(const Tier& tier) {
  if (!tier.locked_tip[0]) return {};
  return tier.locked_tip[0] + std::to_string(kLevelsToOpenNextTier) + tier.locked_tip[1];
}
