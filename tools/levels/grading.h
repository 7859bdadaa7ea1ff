// The grading of a level set: the rules each group of levels keeps (easy, medium and the five
// bands of twenty hard levels), the rules of the whole set (rising effort, answers that are not
// a function of the board's size, the tutorial arc of easy, the layout families, no repeated
// puzzle) and the timed challenge played by two model players. A set is graded by the figures
// the checker found for its levels.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "challenge.h"
#include "family.h"
#include "game/board/chaper.h"

namespace levels {

struct LevelCheck;

struct GroupRules {
  int greedy_percent;                   // greedy-solvable levels, at most this share
  double median_low, median_high;       // the median effort lies in this range
  int effort_max;                       // no level's effort above this
  int operations_low, operations_high;  // operations on every answer
  int peak_max;                         // no |value| on an answer above this
  int near_misses_min;                  // near misses of every level, at least (0: no rule)
  int off_paths_max;                    // nodes on no start-to-end path in a level, at most
};

struct Group {
  std::string name;    // "easy", "medium", "hard 1-20" ...
  int tier;
  int first, last;     // the level names it holds
  GroupRules rules;
};

// easy, medium, then the hard bands in order: the order efforts must rise in.
const std::vector<Group>& Groups();
// The group a level belongs to, as an index into Groups(); -1 for none.
int GroupOf(const Chaper& level);

// The two model players of the challenge: one that must reach the end of every run, one that
// must end every run somewhere in bands 2 to 4.
constexpr ChallengePlayer kSteadyPlayer{1.5, 5};
constexpr ChallengePlayer kSlowPlayer{3, 5};
constexpr int kChallengeRuns = 100;
constexpr uint64_t kChallengeSeed = 2026;

struct GroupFigures {
  const Group* group = nullptr;
  int levels = 0;
  int greedy = 0;
  double effort_median = 0;
  uint64_t effort_max = 0;
  int operations_low = 0, operations_high = 0;
  double peak_max = 0;
  uint64_t near_misses_min = 0;
  size_t off_paths_max = 0;
  int shortest = 0, fraction = 0;
  int nodes_low = 0, nodes_high = 0;
};

struct Grading {
  std::vector<GroupFigures> groups;        // in the order of Groups()
  std::map<Family, int> hard_families;     // hard levels of each family
  std::map<Family, int> families;          // levels of each family in the whole set
  ChallengeSeries steady, slow;
  std::vector<std::string> problems;       // each broken rule, naming its levels or group
};

Grading Grade(const std::vector<LevelCheck>& levels);

// The rules of its group that one level breaks (effort, answer operations and values, near
// misses, nodes on no start-to-end path), each naming the level.
std::vector<std::string> LevelRuleProblems(const LevelCheck& level, const Group& group);

// The figures per group, the set's figures and the challenge, as `check` prints them.
std::string FormatGrading(const Grading& grading);

}  // namespace levels
