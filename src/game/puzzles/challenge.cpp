// The timed challenge with a model player; see challenge.h.
#include "game/puzzles/challenge.h"

#include <algorithm>
#include <cmath>

#include "game/puzzles/rng.h"

namespace levels {

ChallengeRun PlayChallenge(const std::vector<double>& efforts, const ChallengePlayer& player, uint64_t seed) {
  Rng rng(seed);
  ChallengeRun run;
  std::vector<int> left;  // the band's levels not drawn yet, in table order
  long long timer = 0;
  for (int position = 1; position <= kLongestRun; ++position) {
    if (position % kBandWidth == 1) {
      left.clear();
      for (int name = position; name < position + kBandWidth; ++name) left.push_back(name);
    }
    // The level is drawn uniformly from what is left of the band, as the game draws it.
    const size_t pick = size_t(rng.Range(0, int(left.size()) - 1));
    const int name = left[pick];
    left.erase(left.begin() + long(pick));
    timer += kChallengeSecondsPerLevel;
    const size_t index = size_t(name - 1);
    const double seconds =
        player.seconds_per_level + player.seconds_per_path * (index < efforts.size() ? efforts[index] : 0.0);
    // The countdown takes one second off at every full second and ends the run when it reaches
    // 0; a win stops it with what is left.
    if (seconds >= double(timer)) return run;
    timer -= (long long)std::floor(seconds);
    run.won = position;
    if (position % kBandWidth == 0) run.in_hand.push_back(timer);
  }
  return run;
}

ChallengeSeries PlayChallenges(const std::vector<double>& efforts, const ChallengePlayer& player, int runs,
                               uint64_t seed) {
  ChallengeSeries series;
  for (int run = 0; run < runs; ++run) series.runs.push_back(PlayChallenge(efforts, player, Mix(seed, 7, uint64_t(run))));
  return series;
}

int ChallengeSeries::fewest() const {
  int fewest = runs.empty() ? 0 : kLongestRun;
  for (const auto& r : runs) fewest = std::min(fewest, r.won);
  return fewest;
}

int ChallengeSeries::most() const {
  int most = 0;
  for (const auto& r : runs) most = std::max(most, r.won);
  return most;
}

int ChallengeSeries::median() const {
  if (runs.empty()) return 0;
  std::vector<int> won;
  for (const auto& r : runs) won.push_back(r.won);
  std::sort(won.begin(), won.end());
  return won[won.size() / 2];
}

double ChallengeSeries::Share(int won) const {
  if (runs.empty()) return 0;
  return double(std::count_if(runs.begin(), runs.end(), [won](const ChallengeRun& r) { return r.won == won; })) /
         double(runs.size());
}

long long ChallengeSeries::InHandAfter(int band) const {
  std::vector<long long> left;
  for (const auto& r : runs)
    if (size_t(band) < r.in_hand.size()) left.push_back(r.in_hand[size_t(band)]);
  if (left.empty() || left.size() * 2 < runs.size()) return -1;
  std::sort(left.begin(), left.end());
  return left[left.size() / 2];
}

}  // namespace levels
