// The level checker: every rule a shipped level must keep, applied to a table set (the level tool reads
// it through the game's own loader), and the figures each level is graded on (the solver's paths, every
// strategy's effort, the answer, the layout family). Used by `numpath-levels check`, by the
// generator (which ships only levels that pass) and by the test suite on the shipped assets.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/model/board.h"
#include "game/model/chaper.h"
#include "game/model/detail.h"
#include "game/model/tiers.h"
#include "game/puzzles/challenge.h"
#include "game/puzzles/family.h"
#include "game/puzzles/grading.h"
#include "game/puzzles/player.h"
#include "game/puzzles/solver.h"
#include "game/puzzles/strategies.h"
#include "runtime/core/result.h"

namespace levels {

constexpr int kHardLevels = kLongestRun;
// Nodes keep this much clear space between them, in node sizes.
constexpr double kClearance = 0.1;
// Linked nodes keep this many pixels between their rims, at the board's scale, so every line
// shows.
constexpr double kLinkedGap = 45;

const char* TierName(int tier);

Point Centre(const Detail& node, const Chaper& level);

struct LevelCheck {
  Chaper level;
  bool loaded = false;
  int nodes = 0;
  int links = 0;
  Solution solution;
  PlayerFigures player;
  std::vector<double> efforts;  // each strategy's, in the order of Strategies(); empty without an answer
  DivisionTells divisions;
  Family family = Family::Grid;
  // The answer, when the level has exactly one winning path.
  std::vector<int> answer_path;       // 0-based nodes in path order
  std::vector<Detail> answer_nodes;   // their records
  int answer_operations = 0;          // nodes between start and end
  double answer_peak = 0;             // the largest |value| on the way
  bool answer_fraction = false;       // some value on the way is not a whole number
  bool answer_shortest = false;       // no start-to-end path has fewer nodes
  bool answer_longest = false;        // no start-to-end path has more nodes
  bool answer_negative = false;       // some value on the way is below 0
  // At each answer node but the end, how many ways on a player could take there: linked nodes
  // off the path so far from which an end node can still be reached (end nodes included).
  std::vector<int> answer_choices;
  std::vector<std::string> problems;
};

// The layout rules: a scale labels read at, nodes inside the board area at it, no overlap and a clear
// gap, linked nodes far enough apart for their line to show, no line through a node it does not
// join, no two lines crossing, no self-link.
std::vector<std::string> LayoutProblems(const Chaper& level, const puzzle::Board& board);

struct CheckOptions {
  SolveOptions solve{};
  PlayerOptions player{};
  // Asked once the solution and the answer are read, for a caller who keeps only some levels: a
  // level that has a problem by then, or that this turns down, is left without the figures that
  // come after (the player's, the family, the strategies' efforts and the layout's problems).
  std::function<bool(const LevelCheck&)> wanted;
};

// Every rule of one level whose node table is at hand, and its figures.
LevelCheck CheckLevel(const Chaper& level, const Details& table, const CheckOptions& options = {});

struct SetCheck {
  std::vector<LevelCheck> levels;     // in chapter table order
  std::vector<std::string> problems;  // of the set: numbering, the chapter table
  Grading grading;                    // the figures per group and the broken graded rules
  bool ok() const;
};

// A node table by name, or why it cannot be had.
using TableSource = std::function<Result<Details>(const std::string& name)>;

SetCheck CheckTables(const Chapers& chapters, const TableSource& tables);

// The report `check` prints: one line per level, its problems, then the figures per group, the
// set's rules and the challenge.
std::string FormatReport(const SetCheck& check);

}  // namespace levels
