// The level generator: builds the whole shipped level set from one seed. Each level has a plan
// (its group's rules, a layout family, how many operations its answer takes, how hard it should
// be for the strategies' consensus, and for the easy tier the one idea it teaches); a board is
// laid out in the family, an answer path picked on it and numbered, the other nodes numbered, and
// the level kept only when the checker accepts it, its group's rules hold, and every kind of
// player finds it about as hard as its plan asks. The same seed always gives the same tables,
// byte for byte, however many threads make them.
#pragma once

#include <cstdint>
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

// One board made on its own, as the game makes a board of the day: a level of a hard band's plan
// (the band's board sizes, answer lengths, rules and consensus window, a layout family drawn from
// the seed), judged by the calibrated scale. The same band and seed give the same board, byte for
// byte, on every front end: the random source is our own and no step depends on a standard
// library's distributions or its thread count.
struct MadeBoard {
  Chaper level;       // a hard level's record: its scale and offsets, its answer
  Details table;      // the node table
  double consensus;   // in partial paths of the middle player, on the calibrated scale
};
constexpr int kBoardBands = 5;  // the bands of the hard tier, 1 (easiest) to 5

// Fails when the band is not 1 to 5, or when no board of the plan comes out within its attempts.
Result<MadeBoard> MakeBoard(int band, uint64_t seed);

// How hard each strategy finds the middle level of the hard tier, over how hard the middle
// player who counts partial paths finds it: the generator's expectation of the scale the checker
// will measure, so that a level's consensus can be judged before the tier exists. `check` prints
// the measured references; these follow them.
double Calibration(const char* strategy);

// The texts of the tables as they are written: one record a line, members in record order.
std::string ChapterTableText(const Chapers& chapters);
std::string NodeTableText(const Details& table);

}  // namespace levels
