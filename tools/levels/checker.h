// The level checker: every rule a shipped level set must keep, applied to a table set read
// through the game's own loader. Used by `numpath-levels check`, by the generator (which ships
// only levels that pass) and by the test suite on the shipped assets.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/board/chaper.h"
#include "game/board/detail.h"
#include "level_board.h"
#include "solver.h"

namespace levels {

// The tier numbers and the hard tier's expected names.
constexpr int kTiers = 3;
constexpr int kHardLevels = 100;
constexpr int kBandWidth = 20;
// Every value along an answer path is a whole number in this range.
constexpr int kValueLimit = 999;
// A path that does not win must miss the target by at least this much, so that the rounding of
// single precision never decides between two paths a player would call equal.
constexpr float kNearTie = 0.01f;
// Nodes keep this much clear space between them, in node sizes.
constexpr double kClearance = 0.1;

const char* TierName(int tier);

struct LevelCheck {
  Chaper level;
  bool loaded = false;
  int nodes = 0;
  int links = 0;
  Solution solution;
  std::vector<int> answer_path;  // the winning path (0-based) when there is exactly one
  double difficulty = 0;
  std::vector<std::string> problems;
};

// The layout rules: nodes inside the board area at the level's scale, no overlap and a clear
// gap, no line through a node it does not join, no two lines crossing, no self-link.
std::vector<std::string> LayoutProblems(const Chaper& level, const LevelBoard& board);

// Every rule of one level whose node table is at hand.
LevelCheck CheckLevel(const Chaper& level, const Details& table, const SolveOptions& options = {});

struct SetCheck {
  std::vector<LevelCheck> levels;    // in chapter table order
  std::vector<std::string> problems; // of the set (numbering, the chapter table)
  bool ok() const;
};

// A node table by name, or nothing with the reason in *error.
using TableSource = std::function<std::optional<Details>(const std::string& name, std::string* error)>;

SetCheck CheckTables(const Chapers& chapters, const TableSource& tables);

// Reads the chapter table and every node table below assets/Tables through ReadeData (the
// game's loader), with its log lines turned into problems.
SetCheck CheckAssets(const std::filesystem::path& assets);

// The report `check` prints: one line per level, its problems, then a summary per tier and per
// band of the hard tier.
std::string FormatReport(const SetCheck& check);

}  // namespace levels
