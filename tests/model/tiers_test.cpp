// The tiers: a tier is found by its number and only there, each but the first is opened by the
// wins of another and says so in its tip, and a tier's levels are counted in a chapter table that
// mixes the tiers.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/model/chaper.h"
#include "game/model/tiers.h"

namespace {

TEST(Tiers, ATierIsFoundByItsNumberAndANumberThatIsNoTierIsNoChallenge) {
  struct Case { int32_t number; const char* name; bool challenge; };
  const Case cases[] = {{0, "easy", false}, {1, "medium", false}, {2, "hard", true},
                        {3, nullptr, false}, {-1, nullptr, false}, {INT32_MIN, nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const Tier* tier = TierOf(c.number);
    ASSERT_EQ(tier != nullptr, c.name != nullptr);
    if (tier) {
      EXPECT_EQ(tier->number, c.number);
      EXPECT_STREQ(tier->name, c.name);
    }
    EXPECT_EQ(IsChallenge(c.number), c.challenge);
  }
}

TEST(Tiers, EachLockedTierNamesTheWinsThatOpenIt) {
  EXPECT_EQ(TierOf(kEasyTier)->opened_by, -1);
  EXPECT_EQ(LockedTip(*TierOf(kEasyTier)), "");
  EXPECT_EQ(TierOf(kMediumTier)->opened_by, kEasyTier);
  EXPECT_EQ(LockedTip(*TierOf(kMediumTier)), "通关简单关卡10，可解锁中等关卡");
  EXPECT_EQ(TierOf(kHardTier)->opened_by, kMediumTier);
  EXPECT_EQ(LockedTip(*TierOf(kHardTier)), "通关中等关卡10，可解锁高等难度");
}

TEST(Tiers, TheLevelsOfATierAreCountedInATableOfEveryTier) {
  std::vector<Chaper> levels(7);
  const int32_t types[] = {2, 0, 0, 7, 1, 0, -1};
  for (size_t k = 0; k < levels.size(); ++k) levels[k].type = types[k];
  EXPECT_EQ(LevelsInTier(levels, kEasyTier), 3);
  EXPECT_EQ(LevelsInTier(levels, kMediumTier), 1);
  EXPECT_EQ(LevelsInTier(levels, kHardTier), 1);
  EXPECT_EQ(LevelsInTier({}, kEasyTier), 0);
}

}  // namespace
