// The timed challenge with a model player: where runs end for known efforts, levels drawn once
// each per band, and the countdown taking whole seconds.
#include <gtest/gtest.h>

#include <set>

#include "challenge.h"

namespace levels {
namespace {

TEST(Challenge, RunsEndWhereTheTimeRunsOut) {
  const std::vector<uint64_t> easy(100, 36), hard(100, 37);
  // 5 + 1.5 x 36 = 59 s a level fits the 60 s each level brings; 60.5 s does not, on the first.
  EXPECT_EQ(PlayChallenge(easy, {1.5, 5}, 1), 100);
  EXPECT_EQ(PlayChallenge(hard, {1.5, 5}, 1), 0);
}

TEST(Challenge, EachLevelOfABandIsDrawnOncePerRun) {
  // One level of the first band takes forever: each run ends on the position it is drawn at,
  // which differs from run to run but always lies within the band.
  std::vector<uint64_t> efforts(100, 1);
  efforts[6] = 100000;
  const ChallengeSeries s = PlayChallenges(efforts, {1, 1}, 100, 9);
  EXPECT_EQ(s.won.size(), 100u);
  EXPECT_EQ(s.fewest(), 0);
  EXPECT_EQ(s.most(), 19);
  EXPECT_GT(std::set<int>(s.won.begin(), s.won.end()).size(), 10u);
}

TEST(Challenge, TheCountdownTakesWholeSeconds) {
  // Twenty levels of 30.5 s leave 600 s and the 61st minute: 660 s for the first level of band
  // 2. Were the half seconds taken too, 650 s would not do for 654.5 s.
  std::vector<uint64_t> efforts(100, 654);
  for (int k = 0; k < 20; ++k) efforts[size_t(k)] = 30;
  EXPECT_EQ(PlayChallenge(efforts, {1, 0.5}, 3), 21);
}

}  // namespace
}  // namespace levels
