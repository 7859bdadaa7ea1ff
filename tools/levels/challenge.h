// The timed challenge played by a model player: levels drawn at random from each band of twenty
// as the game draws them, a countdown of 60 s at the start and 60 s more with every level
// started, and a player who spends a fixed time on each level plus a fixed time on each partial
// path of its effort. Tells how far such a player gets.
#pragma once

#include <cstdint>
#include <vector>

namespace levels {

struct ChallengePlayer {
  double seconds_per_path = 1.5;
  double seconds_per_level = 5;
};

// One run: a level's effort is efforts[name - 1] for the hard levels named 1 to 100. Returns
// the number of levels won (100 when the run reaches the end).
int PlayChallenge(const std::vector<uint64_t>& efforts, const ChallengePlayer& player, uint64_t seed);

struct ChallengeSeries {
  std::vector<int> won;  // levels won in each run
  int fewest() const;
  int most() const;
  int median() const;
};

// `runs` runs, each drawn from its own seed made from `seed`.
ChallengeSeries PlayChallenges(const std::vector<uint64_t>& efforts, const ChallengePlayer& player, int runs,
                               uint64_t seed);

}  // namespace levels
