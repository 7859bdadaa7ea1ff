// One figure of difficulty per level from the strategies' many: each strategy's effort divided by
// its median over the hard tier (so every strategy counts alike whatever its unit), and the median
// of those across the strategies. A consensus of 1 is a level as hard as the hard tier's middle
// for the middle kind of player. The challenge's model players need an effort in partial paths:
// a consensus times the partial paths that the middle hard level costs the middle player who
// counts partial paths.
#pragma once

#include <vector>

namespace levels {

struct Scale {
  std::vector<double> references;  // each strategy's median effort over the hard tier
  double partial_paths = 0;        // partial paths a consensus of 1 stands for

  // The scale of a hard tier from each level's efforts (each in the order of Strategies()).
  static Scale Of(const std::vector<const std::vector<double>*>& hard_efforts);

  // The level's consensus; 0 for a level without figures.
  double Consensus(const std::vector<double>& efforts) const;
  // The same in partial paths of the middle player: what the challenge's model players spend.
  double InPartialPaths(const std::vector<double>& efforts) const { return Consensus(efforts) * partial_paths; }
  // Each strategy's effort over its reference.
  std::vector<double> Relative(const std::vector<double>& efforts) const;
};

double Median(std::vector<double> values);

}  // namespace levels
