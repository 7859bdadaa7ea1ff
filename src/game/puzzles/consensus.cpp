// The consensus of the strategies; see consensus.h.
#include "game/puzzles/consensus.h"

#include <algorithm>

#include "game/puzzles/strategies.h"

namespace levels {

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

Scale Scale::Of(const std::vector<const std::vector<double>*>& hard_efforts) {
  Scale scale;
  const auto& strategies = Strategies();
  std::vector<double> partial;
  for (size_t s = 0; s < strategies.size(); ++s) {
    std::vector<double> column;
    for (const auto* efforts : hard_efforts)
      if (s < efforts->size()) column.push_back((*efforts)[s]);
    scale.references.push_back(Median(column));
    if (strategies[s].unit == EffortUnit::PartialPaths) partial.push_back(scale.references.back());
  }
  scale.partial_paths = Median(partial);
  return scale;
}

std::vector<double> Scale::Relative(const std::vector<double>& efforts) const {
  std::vector<double> relative;
  for (size_t s = 0; s < efforts.size() && s < references.size(); ++s)
    relative.push_back(references[s] > 0 ? efforts[s] / references[s] : 0);
  return relative;
}

double Scale::Consensus(const std::vector<double>& efforts) const { return Median(Relative(efforts)); }

}  // namespace levels
