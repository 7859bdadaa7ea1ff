// The timed challenge played by a model player: levels drawn at random from each band of twenty
// as the game draws them, a countdown of 60 s at the start and 60 s more with every level
// started, and a player who spends a fixed time on each level plus a fixed time on each partial
// path of its effort. A run ends on the first level the player cannot finish in the time left (a
// player who thinks before drawing never draws a wrong path), or after the last level. Tells how
// far such a player gets and how much time it has in hand on the way.
#pragma once

#include <cstdint>
#include <vector>

#include "game/model/chaper.h"

namespace levels {

constexpr int kLongestRun = kChallengeLongestRun;
constexpr int kBandWidth = kChallengeBandWidth;
constexpr int kBands = kLongestRun / kBandWidth;

struct ChallengePlayer {
  double seconds_per_path = 2;
  double seconds_per_level = 10;
};

struct ChallengeRun {
  int won = 0;  // levels won (kLongestRun when the run reaches the end)
  // Seconds left on the countdown after the last level of each band, for the bands the run
  // finished.
  std::vector<long long> in_hand;
};

// One run: a level's effort is efforts[name - 1], in partial paths, for the hard levels named 1
// to 100.
ChallengeRun PlayChallenge(const std::vector<double>& efforts, const ChallengePlayer& player, uint64_t seed);

struct ChallengeSeries {
  std::vector<ChallengeRun> runs;
  int fewest() const;
  int most() const;
  int median() const;
  double Share(int won) const;  // of the runs that won exactly this many levels
  // The median, over the runs that finished band b (0-based), of the time in hand after it; -1
  // when fewer than half of the runs finished it.
  long long InHandAfter(int band) const;
};

// `runs` runs, each drawn from its own seed made from `seed`.
ChallengeSeries PlayChallenges(const std::vector<double>& efforts, const ChallengePlayer& player, int runs,
                               uint64_t seed);

}  // namespace levels
