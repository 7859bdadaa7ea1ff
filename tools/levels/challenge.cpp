// The timed challenge with a model player; see challenge.h.
#include "challenge.h"

#include <algorithm>
#include <cmath>

#include "rng.h"

namespace levels {
namespace {
constexpr int kLongestRun = 100;
constexpr int kBand = 20;
constexpr int kSecondsPerLevel = 60;
}  // namespace

int PlayChallenge(const std::vector<uint64_t>& efforts, const ChallengePlayer& player, uint64_t seed) {
  Rng rng(seed);
  std::vector<int> left;  // the band's levels not drawn yet, in table order
  long long timer = 0;
  for (int position = 1; position <= kLongestRun; ++position) {
    if (position % kBand == 1) {
      left.clear();
      for (int name = position; name < position + kBand; ++name) left.push_back(name);
    }
    // The level is drawn uniformly from what is left of the band, as the game draws it.
    const size_t pick = size_t(rng.Range(0, int(left.size()) - 1));
    const int name = left[pick];
    left.erase(left.begin() + long(pick));
    timer += kSecondsPerLevel;
    const size_t index = size_t(name - 1);
    const double seconds = player.seconds_per_level +
                           player.seconds_per_path * double(index < efforts.size() ? efforts[index] : 0);
    // The countdown takes one second off at every full second and ends the run when it reaches
    // 0; a win stops it with what is left.
    if (seconds >= double(timer)) return position - 1;
    timer -= (long long)std::floor(seconds);
  }
  return kLongestRun;
}

ChallengeSeries PlayChallenges(const std::vector<uint64_t>& efforts, const ChallengePlayer& player, int runs,
                               uint64_t seed) {
  ChallengeSeries series;
  for (int run = 0; run < runs; ++run) series.won.push_back(PlayChallenge(efforts, player, Mix(seed, 7, uint64_t(run))));
  return series;
}

int ChallengeSeries::fewest() const { return won.empty() ? 0 : *std::min_element(won.begin(), won.end()); }
int ChallengeSeries::most() const { return won.empty() ? 0 : *std::max_element(won.begin(), won.end()); }
int ChallengeSeries::median() const {
  if (won.empty()) return 0;
  std::vector<int> sorted = won;
  std::sort(sorted.begin(), sorted.end());
  return sorted[sorted.size() / 2];
}

}  // namespace levels
