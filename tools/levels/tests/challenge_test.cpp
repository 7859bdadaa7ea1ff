// The timed challenge with a model player: where runs end for known efforts, levels drawn once
// each per band, the countdown taking whole seconds, and the time in hand after each band.
#include <gtest/gtest.h>

#include <set>

#include "game/puzzles/challenge.h"

namespace levels {
namespace {

TEST(Challenge, RunsEndWhereTheTimeRunsOut) {
  const std::vector<double> easy(100, 36), hard(100, 37);
  // 5 + 1.5 x 36 = 59 s a level fits the 60 s each level brings; 60.5 s does not, on the first.
  EXPECT_EQ(PlayChallenge(easy, {1.5, 5}, 1).won, 100);
  EXPECT_EQ(PlayChallenge(hard, {1.5, 5}, 1).won, 0);
}

TEST(Challenge, EachLevelOfABandIsDrawnOncePerRun) {
  // One level of the first band takes forever: each run ends on the position it is drawn at,
  // which differs from run to run but always lies within the band.
  std::vector<double> efforts(100, 1);
  efforts[6] = 100000;
  const ChallengeSeries s = PlayChallenges(efforts, {1, 1}, 100, 9);
  ASSERT_EQ(s.runs.size(), 100u);
  EXPECT_EQ(s.fewest(), 0);
  EXPECT_EQ(s.most(), 19);
  std::set<int> ends;
  for (const auto& r : s.runs) ends.insert(r.won);
  EXPECT_GT(ends.size(), 10u);
  // Losing on the first level is the share of runs that drew it first: about one in twenty.
  EXPECT_GT(s.Share(0), 0.0);
  EXPECT_LT(s.Share(0), 0.15);
}

TEST(Challenge, TheCountdownTakesWholeSeconds) {
  // Twenty levels of 30.5 s leave 600 s and the 61st minute: 660 s for the first level of band
  // 2. Were the half seconds taken too, 650 s would not do for 654.5 s.
  std::vector<double> efforts(100, 654);
  for (int k = 0; k < 20; ++k) efforts[size_t(k)] = 30;
  EXPECT_EQ(PlayChallenge(efforts, {1, 0.5}, 3).won, 21);
}

TEST(Challenge, TimeInHandIsKeptAfterEachBandFinished) {
  // 40 s a level in the first two bands banks 20 s a level; 70 s in the third spends 10 s.
  std::vector<double> efforts(100, 1000);
  for (int k = 0; k < 40; ++k) efforts[size_t(k)] = 40;
  for (int k = 40; k < 60; ++k) efforts[size_t(k)] = 70;
  const ChallengeRun run = PlayChallenge(efforts, {1, 0}, 5);
  EXPECT_EQ(run.won, 60);
  EXPECT_EQ(run.in_hand, (std::vector<long long>{400, 800, 600}));
  const ChallengeSeries s = PlayChallenges(efforts, {1, 0}, 10, 5);
  EXPECT_EQ(s.InHandAfter(2), 600);
  EXPECT_EQ(s.InHandAfter(3), -1);  // no run finished the fourth band
}

}  // namespace
}  // namespace levels
