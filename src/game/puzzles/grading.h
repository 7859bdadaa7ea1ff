// The grading of a level set by the consensus of many kinds of player (consensus.h): the rules
// each group of levels keeps (easy, medium and the five bands of twenty hard levels), difficulty
// that rises band by band for every strategy and stays close within a band, layout families that
// do not set a level's band, a ramp from the first easy level to the challenge without spikes, no
// tell that gives the answer away, the tutorial arc of easy, no repeated puzzle, and the timed
// challenge played by a quick, an average and a slow player. A set is graded by the figures the
// checker found for its levels.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/model/chaper.h"
#include "game/puzzles/challenge.h"
#include "game/puzzles/consensus.h"
#include "game/puzzles/family.h"
#include "game/puzzles/strategies.h"

namespace levels {

struct LevelCheck;

struct GroupRules {
  int greedy_percent;                   // greedy-solvable levels, at most this share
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

// easy, medium, then the hard bands in order: the order difficulty must rise in.
const std::vector<Group>& Groups();
// The group a level belongs to, as an index into Groups(); -1 for none.
int GroupOf(const Chaper& level);
// The index into Groups() of the first hard band.
constexpr int kFirstBand = 2;

// The rules of the table in one place, so that the checker, the generator and the report agree.
namespace rule {
constexpr double kBandSpread = 2;          // a hard level's consensus within this factor of its band's median
constexpr double kInversionsMax = 0.20;    // pairs of neighbouring bands ordered the wrong way, at most
constexpr double kFamilySpread = 1.5;      // a family's median consensus in a band, within this factor
constexpr double kFamilyStrategySpread = 2;  // a family's median effort for any strategy, likewise
constexpr double kRampLow = 0.8, kRampHigh = 1.3;  // band 1 against medium 21-30
constexpr double kSpikeMax = 2.5;          // an easy or medium level against the hardest of the five before it
constexpr int kSpikeWindow = 5;
constexpr double kDivisionTellMax = 2;     // whole divisions on answers against on losing paths
constexpr double kFractionLow = 0.15, kFractionHigh = 0.50;  // medium and hard answers passing a fraction
constexpr int kLongestMin = 5;             // hard answers that are a longest start-to-end path, at least
constexpr int kShortestMax = 20;           // and a shortest one, at most
constexpr double kExploitRise = 2;         // "whole values first, then shortest", band 5 against band 1
}  // namespace rule

// The three model players of the challenge and what each must manage.
struct ChallengeRule {
  const char* who;
  ChallengePlayer player;
};
constexpr ChallengeRule kQuickPlayer{"quick", {1, 5}};
constexpr ChallengeRule kAveragePlayer{"average", {2, 10}};
constexpr ChallengeRule kSlowPlayer{"slow", {3.5, 15}};
constexpr int kChallengeRuns = 1000;
constexpr uint64_t kChallengeSeed = 2026;
constexpr double kQuickFinishesMin = 0.95;       // runs the quick player finishes, at least
constexpr int kAverageMedianMin = 41;            // levels the average player wins, median
constexpr double kAverageFirstLossMax = 0.05;    // runs it loses on the first level, at most
constexpr int kSlowMedianMin = 10;
constexpr double kSlowFirstLossMax = 0.10;
// Each rule holds for players this much quicker and slower at each partial path, too.
constexpr double kPaceMargin = 0.15;

struct GroupFigures {
  const Group* group = nullptr;
  int levels = 0;
  int greedy = 0;
  double consensus_median = 0;
  double consensus_low = 0, consensus_high = 0;
  std::vector<double> strategy_medians;  // each strategy's median effort, in the order of Strategies()
  int operations_low = 0, operations_high = 0;
  double peak_max = 0;
  uint64_t near_misses_min = 0;
  size_t off_paths_max = 0;
  int shortest = 0, longest = 0, fraction = 0;
  int nodes_low = 0, nodes_high = 0;
};

// What the set's answers give away, all tiers together and each tier alone.
struct Tells {
  DivisionTells divisions, tier_divisions[kTierCount];
  int later = 0, later_fraction = 0;  // medium and hard answers, and those passing a fraction
  int hard_longest = 0, hard_shortest = 0;
};

struct Grading {
  Scale scale;                             // the hard tier's references
  std::vector<double> consensus;           // each level's, in the order of the levels graded
  std::vector<GroupFigures> groups;        // in the order of Groups()
  std::map<Family, int> hard_families;     // hard levels of each family
  std::map<Family, int> families;          // levels of each family in the whole set
  // Each hard family's median effort for each strategy, over the strategy's hard-tier median.
  std::map<Family, std::vector<double>> family_medians;
  Tells tells;
  ChallengeSeries quick, average, slow;
  std::vector<std::string> problems;       // each broken rule, naming its levels or group
};

Grading Grade(const std::vector<LevelCheck>& levels);

// What is wrong with a challenge, by the first rule it breaks.
enum class ChallengeFault {
  None,
  QuickRunsShort,     // the quick player does not reach the end: the levels ask too much in all
  NoPressureInBand4,  // the quick player's time in hand does not shrink over band 4 (or band 5)
  NoPressureInBand5,
  FirstLevelLost,     // a player loses the first level too often: band 1 holds too hard a level
  FewLevelsWon,       // a player wins too few levels: the early bands ask too much
};

struct ChallengeJudgement {
  ChallengeSeries quick, average, slow;  // at the model players' own pace
  std::vector<std::string> problems;
  ChallengeFault fault = ChallengeFault::None;
};

// The challenge's rules played by the three model players, at their pace and a little either
// side of it, for the hard levels' efforts in partial paths (names 1 to 100).
ChallengeJudgement JudgeChallenge(const std::vector<double>& efforts);

// The rules of its group that one level breaks (answer operations and values, near misses,
// nodes on no start-to-end path), each naming the level.
std::vector<std::string> LevelRuleProblems(const LevelCheck& level, const Group& group);

// The challenge's efforts in partial paths, for the hard levels named 1 to 100.
std::vector<double> ChallengeEfforts(const std::vector<LevelCheck>& levels, const std::vector<double>& consensus,
                                     const Scale& scale);

// The figures per group, the set's figures and the challenge, as `check` prints them.
std::string FormatGrading(const Grading& grading);

}  // namespace levels
