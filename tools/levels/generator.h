// The level generator: builds the whole shipped level set from one seed. Each level has a plan
// (its group's rules, a layout family, how many operations its answer takes, how hard it should
// be for the strategies' consensus, and for the easy tier the one idea it teaches); a board is
// laid out in the family, an answer path picked on it and numbered, the other nodes numbered, and
// the level kept only when the checker accepts it, its group's rules hold, and every kind of
// player finds it about as hard as its plan asks. The same seed always gives the same tables,
// byte for byte, however many threads make them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/model/chaper.h"
#include "game/model/detail.h"
#include "runtime/core/result.h"

namespace levels {

// The seed the shipped set in assets/Tables was generated from.
constexpr uint64_t kShippedSeed = 20261225;

constexpr int kEasyLevels = 30;
constexpr int kMediumLevels = 30;

struct GeneratedSet {
  Chapers chapters;
  std::vector<std::pair<std::string, Details>> tables;  // detail_id and node table, in level order
};

struct GenerateOptions {
  uint64_t seed = kShippedSeed;
  // Called after each level with the number done and the total (from one thread at a time).
  std::function<void(int done, int total, const Chaper& level)> progress;
  int threads = 0;  // 0: as many as the machine has, at most 16
};

// Fails, naming the level, when some level cannot be made within its attempts (never for the
// shipped plan; the test suite regenerates it).
Result<GeneratedSet> Generate(const GenerateOptions& options);

// How hard each strategy finds the middle level of the hard tier, over how hard the middle
// player who counts partial paths finds it: the generator's expectation of the scale the checker
// will measure, so that a level's consensus can be judged before the tier exists. `check` prints
// the measured references; these follow them.
double Calibration(const char* strategy);

// The texts of the tables as they are written: one record a line, members in record order.
std::string ChapterTableText(const Chapers& chapters);
std::string NodeTableText(const Details& table);

// Writes the chapter table and every node table to assets/Tables.
Result<> WriteSet(const GeneratedSet& set, const std::filesystem::path& assets);

}  // namespace levels
