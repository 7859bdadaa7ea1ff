// The grading of a level set; see grading.h.
#include "game/puzzles/grading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <tuple>

#include "game/model/operations.h"
#include "game/puzzles/checker.h"
#include "game/puzzles/strategies.h"

namespace levels {
namespace {

std::string Num(long long v) { return std::to_string(v); }

std::string Percent(double part, double whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f %%", whole > 0 ? 100.0 * part / whole : 0.0);
  return text;
}

std::string Figure(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", v);
  return text;
}

// "hard_042 (hard 42)": how a problem names its level.
std::string LevelName(const LevelCheck& l) {
  return l.level.detail_id + " (" + TierName(l.level.type) + " " + Num(l.level.name) + ")";
}

// What a level asks of a player that no earlier easy level asked: the ideas it brings.
std::set<std::string> Ideas(const LevelCheck& l) {
  std::set<std::string> ideas;
  for (size_t k = 1; k + 1 < l.answer_nodes.size(); ++k)
    if (const puzzle::Operation* op = puzzle::OperationOf(l.answer_nodes[k].type); op && op->idea)
      ideas.insert(op->idea);
  if (!l.answer_choices.empty() && l.answer_choices.front() > 1) ideas.insert("a decoy");
  for (size_t k = 1; k < l.answer_choices.size(); ++k)
    if (l.answer_choices[k] > 1) ideas.insert("a second branch");
  if (l.answer_negative) ideas.insert("a negative value");
  if (l.answer_fraction) ideas.insert("a fraction");
  if (!l.player.greedy) ideas.insert("a tempting wrong step");
  if (l.answer_operations >= 2) ideas.insert(Num(l.answer_operations) + " operations");
  return ideas;
}

bool Divides(const LevelCheck& l) {
  for (size_t k = 1; k + 1 < l.answer_nodes.size(); ++k)
    if (l.answer_nodes[k].type == ElementType::除法) return true;
  return false;
}

// Easy levels 1 to kEarlyLevels each bring at least one idea no earlier easy level brought.
constexpr int kEarlyLevels = 10;
// Every operation appears on some easy answer by this level.
constexpr int kAllOperationsBy = 15;
// Levels that may offer no choice at all, and levels that may answer with one operation.
constexpr int kForcedUpTo = 3;
constexpr int kOneOperationUpTo = 5;
// Division comes back through the tier: every ten easy levels after the first ten hold at least
// this many answers that divide.
constexpr int kDivisionsPerLaterTen = 2;

void GradeTutorial(const std::vector<const LevelCheck*>& easy, std::vector<std::string>& problems) {
  std::set<std::string> seen, operations;
  bool negative_seen = false;
  std::map<int, int> dividing;  // answers that divide, per ten levels (0 for 1-10)
  for (const LevelCheck* l : easy) {
    const int name = l->level.name;
    if (name > kForcedUpTo && l->solution.complete == 1)
      problems.push_back(LevelName(*l) + ": offers no choice at all; only easy 1 to " + Num(kForcedUpTo) + " may be forced");
    if (name > kOneOperationUpTo && l->answer_operations == 1)
      problems.push_back(LevelName(*l) + ": answers with one operation; only easy 1 to " + Num(kOneOperationUpTo) +
                         " may");
    std::set<std::string> ideas = Ideas(*l);
    std::set<std::string> fresh;
    for (const auto& idea : ideas)
      if (!seen.count(idea)) fresh.insert(idea);
    if (name <= kEarlyLevels && name > 1 && fresh.empty())
      problems.push_back(LevelName(*l) + ": brings no idea that the easy levels before it did not");
    // The first value below zero is a lesson of its own.
    if (l->answer_negative && !negative_seen) {
      negative_seen = true;
      if (fresh.size() > 1) {
        std::string others;
        for (const auto& idea : fresh)
          if (idea != "a negative value") others += (others.empty() ? "" : ", ") + idea;
        problems.push_back(LevelName(*l) + ": the first value below zero comes with other new ideas (" + others + ")");
      }
    }
    seen.insert(ideas.begin(), ideas.end());
    if (name <= kAllOperationsBy)
      for (const puzzle::Operation& op : puzzle::Operations())
        if (op.idea && ideas.count(op.idea)) operations.insert(op.idea);
    if (Divides(*l)) ++dividing[(name - 1) / 10];
  }
  for (const puzzle::Operation& op : puzzle::Operations())
    if (op.idea && !easy.empty() && !operations.count(op.idea))
      problems.push_back(std::string("easy: no answer of levels 1 to ") + Num(kAllOperationsBy) + " uses " + op.idea);
  if (!easy.empty() && !negative_seen) problems.push_back("easy: no answer passes a value below zero");
  const int last = easy.empty() ? 0 : easy.back()->level.name;
  for (int ten = 1; ten * 10 < last; ++ten)
    if (dividing[ten] < kDivisionsPerLaterTen)
      problems.push_back("easy " + Num(ten * 10 + 1) + "-" + Num(std::min(last, ten * 10 + 10)) + ": " +
                         Num(dividing[ten]) + " answers divide, fewer than " + Num(kDivisionsPerLaterTen));
}

// The share of pairs (a level of `lower`, a level of `upper`) in which the lower band's level is
// the harder one.
double Inversions(const std::vector<double>& lower, const std::vector<double>& upper) {
  double wrong = 0;
  for (double a : lower)
    for (double b : upper) wrong += a > b ? 1 : a == b ? 0.5 : 0;
  return lower.empty() || upper.empty() ? 0 : wrong / double(lower.size() * upper.size());
}

// Whether one family follows another at a fixed distance through most of the hard tier: a
// rotation a player would learn.
int RotationPeriod(const std::vector<Family>& families) {
  for (int period = 2; period <= 10; ++period) {
    int same = 0, pairs = 0;
    for (size_t k = 0; k + size_t(period) < families.size(); ++k, ++pairs) same += families[k] == families[k + size_t(period)];
    if (pairs > 0 && same * 10 >= pairs * 9) return period;
  }
  return 0;
}

}  // namespace

const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = {
      {"easy", kEasyTier, 1, 1 << 30, {60, 1, 3, 50, 0, 0}},
      {"medium", kMediumTier, 1, 1 << 30, {25, 3, 5, 150, 1, 1}},
      {"hard 1-20", kHardTier, 1, 20, {15, 4, 6, 250, 2, 1}},
      {"hard 21-40", kHardTier, 21, 40, {10, 4, 7, 250, 2, 1}},
      {"hard 41-60", kHardTier, 41, 60, {5, 5, 7, 250, 2, 1}},
      {"hard 61-80", kHardTier, 61, 80, {0, 5, 8, 250, 2, 1}},
      {"hard 81-100", kHardTier, 81, 100, {0, 6, 8, 250, 2, 1}},
  };
  return groups;
}

int GroupOf(const Chaper& level) {
  const auto& groups = Groups();
  for (size_t g = 0; g < groups.size(); ++g)
    if (groups[g].tier == level.type && level.name >= groups[g].first && level.name <= groups[g].last) return int(g);
  return -1;
}

std::vector<std::string> LevelRuleProblems(const LevelCheck& l, const Group& group) {
  std::vector<std::string> problems;
  const GroupRules& rules = group.rules;
  const std::string who = LevelName(l);
  if (l.answer_operations < rules.operations_low || l.answer_operations > rules.operations_high)
    problems.push_back(who + ": the answer has " + Num(l.answer_operations) + " operations; " + group.name + " asks for " +
                       Num(rules.operations_low) + " to " + Num(rules.operations_high));
  if (l.answer_peak > rules.peak_max)
    problems.push_back(who + ": the answer reaches " + Figure(l.answer_peak) + ", above the " + Num(rules.peak_max) +
                       " that " + group.name + " allows");
  if (l.solution.near_misses < uint64_t(rules.near_misses_min))
    problems.push_back(who + ": " + Num(long(l.solution.near_misses)) + " near misses; " + group.name +
                       " asks for at least " + Num(rules.near_misses_min));
  if (l.solution.off_paths.size() > size_t(rules.off_paths_max))
    problems.push_back(who + ": " + Num(long(l.solution.off_paths.size())) + " nodes on no start-to-end path; " +
                       group.name + " allows " + Num(rules.off_paths_max));
  return problems;
}

std::vector<double> ChallengeEfforts(const std::vector<LevelCheck>& levels, const std::vector<double>& consensus,
                                     const Scale& scale) {
  std::vector<double> efforts(kHardLevels, 0);
  for (size_t k = 0; k < levels.size() && k < consensus.size(); ++k) {
    const Chaper& level = levels[k].level;
    if (IsChallenge(level.type) && level.name >= 1 && level.name <= kHardLevels)
      efforts[size_t(level.name - 1)] = consensus[k] * scale.partial_paths;  // as Scale::InPartialPaths
  }
  return efforts;
}

ChallengeJudgement JudgeChallenge(const std::vector<double>& efforts) {
  ChallengeJudgement judgement;
  auto& problems = judgement.problems;
  auto fault = [&](ChallengeFault kind, std::string problem) {
    if (judgement.fault == ChallengeFault::None) judgement.fault = kind;
    problems.push_back(std::move(problem));
  };
  // A model player's pace is a guess: every rule holds for players a little quicker and a little
  // slower at each partial path too.
  for (const double pace : {1.0, 1 - kPaceMargin, 1 + kPaceMargin}) {
    auto play = [&](const ChallengeRule& rule) {
      ChallengePlayer player = rule.player;
      player.seconds_per_path *= pace;
      return PlayChallenges(efforts, player, kChallengeRuns, kChallengeSeed);
    };
    const ChallengeSeries quick = play(kQuickPlayer), average = play(kAveragePlayer), slow = play(kSlowPlayer);
    auto who = [&](const ChallengeRule& rule) {
      char text[96];
      std::snprintf(text, sizeof text, "challenge: the %s player (%g s a partial path)", rule.who,
                    rule.player.seconds_per_path * pace);
      return std::string(text);
    };
    const double finished = quick.Share(kLongestRun);
    if (finished < kQuickFinishesMin)
      fault(ChallengeFault::QuickRunsShort, who(kQuickPlayer) + " finishes " + Percent(finished, 1) +
                                                " of runs, fewer than " + Percent(kQuickFinishesMin, 1));
    const long long after3 = quick.InHandAfter(2), after4 = quick.InHandAfter(3), after5 = quick.InHandAfter(4);
    if (!(after4 < after3 && after5 < after4))
      fault(after4 < after3 ? ChallengeFault::NoPressureInBand5 : ChallengeFault::NoPressureInBand4,
            who(kQuickPlayer) + "'s time in hand after bands 3, 4 and 5 (" + Num(after3) + ", " + Num(after4) + ", " +
                Num(after5) + " s) does not shrink");
    for (const auto& [rule, series, median_min, first_max] :
         {std::tuple{kAveragePlayer, &average, kAverageMedianMin, kAverageFirstLossMax},
          std::tuple{kSlowPlayer, &slow, kSlowMedianMin, kSlowFirstLossMax}}) {
      if (series->Share(0) > first_max)
        fault(ChallengeFault::FirstLevelLost, who(rule) + " loses the first level in " + Percent(series->Share(0), 1) +
                                                  " of runs, more than " + Percent(first_max, 1));
      if (series->median() < median_min)
        fault(ChallengeFault::FewLevelsWon, who(rule) + " wins a median of " + Num(series->median()) +
                                                " levels, fewer than " + Num(median_min));
    }
    if (pace == 1.0) {
      judgement.quick = quick;
      judgement.average = average;
      judgement.slow = slow;
    }
  }
  return judgement;
}

Grading Grade(const std::vector<LevelCheck>& levels) {
  Grading grading;
  auto& problems = grading.problems;
  const auto& groups = Groups();
  const auto& strategies = Strategies();

  // The scale: the hard tier's medians, then every level's consensus.
  std::vector<const std::vector<double>*> hard_efforts;
  for (const LevelCheck& l : levels)
    if (IsChallenge(l.level.type) && !l.efforts.empty()) hard_efforts.push_back(&l.efforts);
  grading.scale = Scale::Of(hard_efforts);
  for (const LevelCheck& l : levels) grading.consensus.push_back(l.efforts.empty() ? 0 : grading.scale.Consensus(l.efforts));
  auto consensus_of = [&](const LevelCheck* l) { return grading.consensus[size_t(l - levels.data())]; };

  std::vector<std::vector<const LevelCheck*>> members(groups.size());
  for (const LevelCheck& l : levels)
    if (l.loaded && !l.answer_path.empty() && !l.efforts.empty())
      if (int g = GroupOf(l.level); g >= 0) members[size_t(g)].push_back(&l);
  for (auto& m : members)
    std::sort(m.begin(), m.end(), [](auto* a, auto* b) { return a->level.name < b->level.name; });

  // Each group's figures and rules.
  for (size_t g = 0; g < groups.size(); ++g) {
    const Group& group = groups[g];
    GroupFigures f;
    f.group = &group;
    std::vector<double> consensus;
    std::vector<std::vector<double>> by_strategy(strategies.size());
    std::vector<std::string> greedy_names;
    for (const LevelCheck* l : members[g]) {
      const bool first = f.levels++ == 0;
      consensus.push_back(consensus_of(l));
      for (size_t s = 0; s < strategies.size(); ++s) by_strategy[s].push_back(l->efforts[s]);
      if (l->player.greedy) {
        ++f.greedy;
        greedy_names.push_back(l->level.detail_id);
      }
      f.operations_low = first ? l->answer_operations : std::min(f.operations_low, l->answer_operations);
      f.operations_high = std::max(f.operations_high, l->answer_operations);
      f.peak_max = std::max(f.peak_max, l->answer_peak);
      f.near_misses_min = first ? l->solution.near_misses : std::min(f.near_misses_min, l->solution.near_misses);
      f.off_paths_max = std::max(f.off_paths_max, l->solution.off_paths.size());
      f.shortest += l->answer_shortest;
      f.longest += l->answer_longest;
      f.fraction += l->answer_fraction;
      f.nodes_low = first ? l->nodes : std::min(f.nodes_low, l->nodes);
      f.nodes_high = std::max(f.nodes_high, l->nodes);
      for (auto& p : LevelRuleProblems(*l, group)) problems.push_back(std::move(p));
    }
    f.consensus_median = Median(consensus);
    if (!consensus.empty()) {
      f.consensus_low = *std::min_element(consensus.begin(), consensus.end());
      f.consensus_high = *std::max_element(consensus.begin(), consensus.end());
    }
    for (auto& column : by_strategy) f.strategy_medians.push_back(Median(column));
    if (f.levels > 0 && f.greedy * 100 > group.rules.greedy_percent * f.levels) {
      std::string names;
      for (const auto& n : greedy_names) names += " " + n;
      problems.push_back(group.name + ": " + Num(f.greedy) + " of " + Num(f.levels) + " levels fall to a greedy player (" +
                         Percent(f.greedy, f.levels) + ", at most " + Num(group.rules.greedy_percent) + " %):" + names);
    }
    grading.groups.push_back(f);
  }

  // Difficulty rises from group to group, and band by band for every kind of player.
  for (size_t g = 1; g < grading.groups.size(); ++g) {
    const GroupFigures &before = grading.groups[g - 1], &now = grading.groups[g];
    if (!before.levels || !now.levels) continue;
    if (!(now.consensus_median > before.consensus_median))
      problems.push_back(now.group->name + ": median consensus " + Figure(now.consensus_median) +
                         " does not rise above " + before.group->name + "'s " + Figure(before.consensus_median));
    if (int(g) <= kFirstBand) continue;
    for (size_t s = 0; s < strategies.size(); ++s)
      if (!(now.strategy_medians[s] > before.strategy_medians[s]))
        problems.push_back(now.group->name + ": the " + strategies[s].name + " player's median effort " +
                           Figure(now.strategy_medians[s]) + " does not rise above " + before.group->name + "'s " +
                           Figure(before.strategy_medians[s]));
  }

  // Inside a band every level is close to the band's middle; neighbouring bands barely overlap.
  std::vector<std::vector<double>> bands;
  for (size_t g = kFirstBand; g < groups.size(); ++g) {
    const GroupFigures& f = grading.groups[g];
    bands.emplace_back();
    for (const LevelCheck* l : members[g]) {
      const double c = consensus_of(l);
      bands.back().push_back(c);
      if (c > rule::kBandSpread * f.consensus_median || c * rule::kBandSpread < f.consensus_median)
        problems.push_back(LevelName(*l) + ": consensus " + Figure(c) + ", not within " + Figure(rule::kBandSpread) +
                           " x of " + f.group->name + "'s median " + Figure(f.consensus_median));
    }
  }
  for (size_t b = 1; b < bands.size(); ++b) {
    const double share = Inversions(bands[b - 1], bands[b]);
    if (share > rule::kInversionsMax)
      problems.push_back(groups[kFirstBand + b].name + ": a level of " + groups[kFirstBand + b - 1].name +
                         " is harder than one of it in " + Percent(share, 1) + " of pairs (at most " +
                         Percent(rule::kInversionsMax, 1) + ")");
  }

  // The ramp: band 1 as hard as the end of medium, and no spike in easy or medium.
  std::vector<double> medium_end;
  for (const LevelCheck* l : members[1])
    if (l->level.name > 20) medium_end.push_back(consensus_of(l));
  if (!medium_end.empty() && !bands.empty() && !bands[0].empty()) {
    const double ratio = Median(bands[0]) / Median(medium_end);
    if (ratio < rule::kRampLow || ratio > rule::kRampHigh)
      problems.push_back("hard 1-20: median consensus " + Figure(Median(bands[0])) + " is " + Figure(ratio) +
                         " x that of medium 21-30 (" + Figure(Median(medium_end)) + "), not " + Figure(rule::kRampLow) +
                         " to " + Figure(rule::kRampHigh));
  }
  // A spike is a level far harder than the hardest of the few before it, for the consensus or
  // for any one kind of player.
  const auto& names = Strategies();
  for (int g = 0; g < kFirstBand; ++g) {
    const auto& tier = members[size_t(g)];
    std::vector<std::vector<double>> tens;
    for (size_t k = 0; k < tier.size(); ++k) {
      const size_t from = k >= size_t(rule::kSpikeWindow) ? k - size_t(rule::kSpikeWindow) : 0;
      auto spike = [&](const char* who, const std::function<double(const LevelCheck*)>& figure) {
        double hardest = 0;
        for (size_t j = from; j < k; ++j) hardest = std::max(hardest, figure(tier[j]));
        const double now = figure(tier[k]);
        if (k > 0 && now > rule::kSpikeMax * hardest)
          problems.push_back(LevelName(*tier[k]) + ": " + who + " " + Figure(now) + ", over " + Figure(rule::kSpikeMax) +
                             " x the hardest of the " + Num(rule::kSpikeWindow) + " before it (" + Figure(hardest) + ")");
      };
      spike("consensus", consensus_of);
      for (size_t s = 0; s < names.size(); ++s)
        spike((std::string("the ") + names[s].name + " player's effort").c_str(),
              [s](const LevelCheck* l) { return l->efforts[s]; });
      const size_t ten = size_t(tier[k]->level.name - 1) / 10;
      if (tens.size() <= ten) tens.resize(ten + 1);
      tens[ten].push_back(consensus_of(tier[k]));
    }
    for (size_t t = 1; t < tens.size(); ++t)
      if (!tens[t].empty() && !tens[t - 1].empty() && !(Median(tens[t]) > Median(tens[t - 1])))
        problems.push_back(groups[size_t(g)].name + " " + Num(long(t * 10 + 1)) + "-" + Num(long(t * 10 + 10)) +
                           ": median consensus " + Figure(Median(tens[t])) + " does not rise above that of the ten before (" +
                           Figure(Median(tens[t - 1])) + ")");
  }

  // The hard tier: the answer's length is not read off the board's size; its length, its
  // divisions and its fractions give nothing away.
  std::set<int> spare;
  Tells& tells = grading.tells;
  int hard = 0;
  std::vector<Family> hard_order(kHardLevels, Family::Grid);
  std::map<Family, std::vector<std::vector<double>>> family_efforts;
  std::map<std::pair<size_t, Family>, std::vector<double>> family_bands;
  for (const LevelCheck& l : levels) {
    if (!l.loaded) continue;
    ++grading.families[l.family];
    if (l.answer_path.empty() || l.efforts.empty()) continue;
    tells.divisions += l.divisions;
    if (TierOf(l.level.type)) tells.tier_divisions[l.level.type] += l.divisions;
    if (l.level.type >= kMediumTier) {
      ++tells.later;
      tells.later_fraction += l.answer_fraction;
    }
    if (!IsChallenge(l.level.type)) continue;
    ++hard;
    ++grading.hard_families[l.family];
    tells.hard_longest += l.answer_longest;
    tells.hard_shortest += l.answer_shortest;
    spare.insert(l.nodes - 2 * l.answer_operations);
    family_efforts[l.family].push_back(grading.scale.Relative(l.efforts));
    if (int g = GroupOf(l.level); g >= kFirstBand) family_bands[{size_t(g), l.family}].push_back(consensus_of(&l));
    if (l.level.name >= 1 && l.level.name <= kHardLevels) hard_order[size_t(l.level.name - 1)] = l.family;
  }
  if (hard > 0) {
    if (spare.size() < 4)
      problems.push_back("hard: nodes - 2 x answer operations takes " + Num(long(spare.size())) +
                         " values, so the answer's length follows from the board's size (at least 4 wanted)");
    if (tells.hard_longest < rule::kLongestMin)
      problems.push_back("hard: the answer is a longest start-to-end path in " + Num(tells.hard_longest) + " of " +
                         Num(hard) + " levels, fewer than " + Num(rule::kLongestMin));
    if (tells.hard_shortest > rule::kShortestMax)
      problems.push_back("hard: the answer is a shortest start-to-end path in " + Num(tells.hard_shortest) + " of " +
                         Num(hard) + " levels, more than " + Num(rule::kShortestMax));
  }
  auto division_tell = [&](const std::string& where, const DivisionTells& d) {
    if (d.answer_divisions == 0 || d.losing_divisions == 0) return;
    const double on_answers = double(d.answer_whole) / double(d.answer_divisions);
    const double on_losing = double(d.losing_whole) / double(d.losing_divisions);
    if (on_answers > rule::kDivisionTellMax * on_losing)
      problems.push_back(where + ": " + Percent(on_answers, 1) + " of the divisions on answers come out whole, " +
                         Percent(on_losing, 1) + " on losing paths (at most " + Figure(rule::kDivisionTellMax) + " x)");
  };
  division_tell("the set", tells.divisions);
  for (const Tier& tier : Tiers()) division_tell(tier.name, tells.tier_divisions[tier.number]);
  if (tells.later > 0) {
    const double share = double(tells.later_fraction) / tells.later;
    if (share < rule::kFractionLow || share > rule::kFractionHigh)
      problems.push_back("medium and hard: " + Num(tells.later_fraction) + " of " + Num(tells.later) +
                         " answers pass a value that is not a whole number (" + Percent(share, 1) + "), not " +
                         Percent(rule::kFractionLow, 1) + " to " + Percent(rule::kFractionHigh, 1));
  }
  // Fractions come more often as the bands go on, not as a fixed number per band.
  {
    bool rising = true, all_equal = true;
    for (size_t g = kFirstBand + 1; g < groups.size(); ++g) {
      rising &= grading.groups[g].fraction >= grading.groups[g - 1].fraction;
      all_equal &= grading.groups[g].fraction == grading.groups[g - 1].fraction;
    }
    const int first = grading.groups[kFirstBand].fraction, last = grading.groups.back().fraction;
    if (hard > 0 && (!rising || all_equal || !(last > first))) {
      std::string counts;
      for (size_t g = kFirstBand; g < groups.size(); ++g) counts += " " + Num(grading.groups[g].fraction);
      problems.push_back("hard: answers passing a fraction per band" + counts + " do not rise with the band");
    }
  }
  // The exploit "whole values first, then shortest" must stop paying as the bands go on.
  for (size_t s = 0; s < strategies.size(); ++s) {
    if (std::string(strategies[s].name) != "whole-short" || hard == 0) continue;
    const double first = grading.groups[kFirstBand].strategy_medians[s], last = grading.groups.back().strategy_medians[s];
    if (last < rule::kExploitRise * first)
      problems.push_back("hard: \"whole values first, then shortest\" finds the answer after " + Figure(last) +
                         " paths in the last band against " + Figure(first) + " in the first, less than " +
                         Figure(rule::kExploitRise) + " x");
  }

  // Every family of layout holds its share of the hard tier, is calibrated on its own and comes
  // in no fixed order.
  if (hard > 0) {
    if (grading.families.size() < 3)
      problems.push_back("the set has " + Num(long(grading.families.size())) + " families of layout, fewer than 3");
    for (const auto& [family, count] : grading.families) {
      const int in_hard = grading.hard_families.count(family) ? grading.hard_families.at(family) : 0;
      if (in_hard * 100 < hard * 15)
        problems.push_back(std::string("hard: the ") + FamilyName(family) + " family holds " + Num(in_hard) + " of " +
                           Num(hard) + " levels (" + Percent(in_hard, hard) + "), less than 15 %");
    }
    for (const auto& [family, rows] : family_efforts)
      for (size_t s = 0; s < strategies.size(); ++s) {
        std::vector<double> column;
        for (const auto& row : rows) column.push_back(row[s]);
        const double m = Median(column);
        grading.family_medians[family].push_back(m);
        if (m > rule::kFamilyStrategySpread || m * rule::kFamilyStrategySpread < 1)
          problems.push_back(std::string("hard: the ") + FamilyName(family) + " family's median effort for the " +
                             strategies[s].name + " player is " + Figure(m) + " x the tier's, not within " +
                             Figure(rule::kFamilyStrategySpread) + " x");
      }
    for (const auto& [at, values] : family_bands) {
      const double band = grading.groups[at.first].consensus_median, m = Median(values);
      if (values.size() >= 3 && (m > rule::kFamilySpread * band || m * rule::kFamilySpread < band))
        problems.push_back(groups[at.first].name + ": the " + FamilyName(at.second) + " family's median consensus " +
                           Figure(m) + " is not within " + Figure(rule::kFamilySpread) + " x of the band's " + Figure(band));
    }
    if (const int period = RotationPeriod(hard_order); period > 0)
      problems.push_back("hard: the layout families repeat every " + Num(period) + " levels");
  }

  // No two levels are the same puzzle: start, target and the answer's operations.
  std::map<std::tuple<int, int, std::vector<std::pair<int, int>>>, const LevelCheck*> puzzles;
  for (const LevelCheck& l : levels) {
    if (l.answer_nodes.size() < 2) continue;
    std::vector<std::pair<int, int>> operations;
    for (size_t k = 1; k + 1 < l.answer_nodes.size(); ++k)
      operations.emplace_back(int(l.answer_nodes[k].type), l.answer_nodes[k].count);
    auto key = std::make_tuple(l.answer_nodes.front().count, l.answer_nodes.back().count, operations);
    auto [at, fresh] = puzzles.emplace(key, &l);
    if (!fresh)
      problems.push_back(LevelName(l) + ": the same start, target and answer operations as " + LevelName(*at->second));
  }

  // The easy tier teaches.
  GradeTutorial(members[0], problems);

  // The timed challenge, each level's effort its consensus in partial paths.
  if (hard > 0) {
    ChallengeJudgement challenge = JudgeChallenge(ChallengeEfforts(levels, grading.consensus, grading.scale));
    for (auto& p : challenge.problems) problems.push_back(std::move(p));
    grading.quick = std::move(challenge.quick);
    grading.average = std::move(challenge.average);
    grading.slow = std::move(challenge.slow);
  }
  return grading;
}

std::string FormatGrading(const Grading& grading) {
  std::string out;
  char line[512];
  std::snprintf(line, sizeof line, "%-12s %6s %6s %11s %17s %5s %6s %5s %4s %5s %5s %5s\n", "group", "levels", "nodes",
                "greedy", "consensus", "ops", "peak", "near", "off", "short", "long", "frac");
  out += line;
  for (const GroupFigures& f : grading.groups) {
    if (f.levels == 0) {
      std::snprintf(line, sizeof line, "%-12s %6d\n", f.group->name.c_str(), 0);
    } else {
      char greedy[32], nodes[16], ops[16], consensus[48];
      std::snprintf(greedy, sizeof greedy, "%d (%s)", f.greedy, Percent(f.greedy, f.levels).c_str());
      std::snprintf(nodes, sizeof nodes, "%d-%d", f.nodes_low, f.nodes_high);
      std::snprintf(ops, sizeof ops, "%d-%d", f.operations_low, f.operations_high);
      std::snprintf(consensus, sizeof consensus, "%.3f (%.2f-%.2f)", f.consensus_median, f.consensus_low,
                    f.consensus_high);
      std::snprintf(line, sizeof line, "%-12s %6d %6s %11s %17s %5s %6.4g %5llu %4zu %5d %5d %5d\n", f.group->name.c_str(),
                    f.levels, nodes, greedy, consensus, ops, f.peak_max, (unsigned long long)f.near_misses_min,
                    f.off_paths_max, f.shortest, f.longest, f.fraction);
    }
    out += line;
  }
  // Each strategy's median per group, and the hard tier's reference.
  out += "\nmedian effort by strategy (unit: p partial paths, c complete paths)\n";
  std::snprintf(line, sizeof line, "%-12s %4s", "group", "unit");
  out += line;
  for (const GroupFigures& f : grading.groups) {
    std::snprintf(line, sizeof line, " %11s", f.group->name.c_str());
    out += line;
  }
  std::snprintf(line, sizeof line, " %11s\n", "hard");
  out += line;
  const auto& strategies = Strategies();
  for (size_t s = 0; s < strategies.size(); ++s) {
    std::snprintf(line, sizeof line, "%-12s %4s", strategies[s].name,
                  strategies[s].unit == EffortUnit::PartialPaths ? "p" : "c");
    out += line;
    for (const GroupFigures& f : grading.groups) {
      std::snprintf(line, sizeof line, " %11.1f", s < f.strategy_medians.size() ? f.strategy_medians[s] : 0.0);
      out += line;
    }
    std::snprintf(line, sizeof line, " %11.1f\n", s < grading.scale.references.size() ? grading.scale.references[s] : 0.0);
    out += line;
  }
  std::snprintf(line, sizeof line, "a consensus of 1 stands for %.1f partial paths\n", grading.scale.partial_paths);
  out += line;

  out += "families (whole set / hard):";
  for (const auto& [family, count] : grading.families) {
    const int hard = grading.hard_families.count(family) ? grading.hard_families.at(family) : 0;
    out += std::string(" ") + FamilyName(family) + " " + Num(count) + "/" + Num(hard);
  }
  out += "\n";
  const Tells& t = grading.tells;
  auto share = [](long long part, long long whole) { return Percent(double(part), double(whole)); };
  auto divisions = [&](const char* where, const DivisionTells& d) {
    return std::string(where) + " " + share(d.answer_whole, d.answer_divisions) + " / " +
           share(d.losing_whole, d.losing_divisions);
  };
  out += "tells: divisions coming out whole on answers / on losing paths: " + divisions("set", t.divisions) + ", " +
         divisions("easy", t.tier_divisions[0]) + ", " + divisions("medium", t.tier_divisions[1]) + ", " +
         divisions("hard", t.tier_divisions[2]) + "\n";
  std::snprintf(line, sizeof line,
                "tells: medium and hard answers passing a fraction %d of %d; hard answers longest %d, shortest %d\n",
                t.later_fraction, t.later, t.hard_longest, t.hard_shortest);
  out += line;
  auto series = [&](const ChallengeRule& rule, const ChallengeSeries& s) {
    if (s.runs.empty()) return;
    int bands[kBands + 1] = {};  // where each run ended: band 1..5 lost, 0 for the end
    for (const auto& r : s.runs) ++bands[r.won >= kLongestRun ? 0 : r.won / kBandWidth + 1];
    std::string in_hand;
    for (int b = 0; b < kBands; ++b) in_hand += (b ? " " : "") + Num(s.InHandAfter(b));
    std::snprintf(line, sizeof line,
                  "challenge, %s player (%g s a partial path + %g s a level): levels won in %zu runs %d / %d / %d "
                  "(fewest / median / most), lost on the first %s; ended in band 1-5: %d %d %d %d %d, reached the end: "
                  "%d; median time in hand after each band %s s\n",
                  rule.who, rule.player.seconds_per_path, rule.player.seconds_per_level, s.runs.size(), s.fewest(),
                  s.median(), s.most(), Percent(s.Share(0), 1).c_str(), bands[1], bands[2], bands[3], bands[4], bands[5],
                  bands[0], in_hand.c_str());
    out += line;
  };
  series(kQuickPlayer, grading.quick);
  series(kAveragePlayer, grading.average);
  series(kSlowPlayer, grading.slow);
  return out;
}

}  // namespace levels
