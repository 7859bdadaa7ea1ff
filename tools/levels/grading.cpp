// The grading of a level set; see grading.h.
#include "grading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>

#include "checker.h"

namespace levels {
namespace {

std::string Num(long long v) { return std::to_string(v); }

std::string Percent(int part, int whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f %%", whole ? 100.0 * part / whole : 0.0);
  return text;
}

std::string Figure(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

// "hard_042 (hard 42)": how a problem names its level.
std::string LevelName(const LevelCheck& l) {
  return l.level.detail_id + " (" + TierName(l.level.type) + " " + Num(l.level.name) + ")";
}

double Median(std::vector<uint64_t> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t half = values.size() / 2;
  return values.size() % 2 ? double(values[half]) : (double(values[half - 1]) + double(values[half])) / 2;
}

// What a level asks of a player that no earlier easy level asked: the ideas it brings.
std::set<std::string> Ideas(const LevelCheck& l) {
  std::set<std::string> ideas;
  for (size_t k = 1; k + 1 < l.answer_nodes.size(); ++k) {
    switch (l.answer_nodes[k].type) {
      case ElementType::加法: ideas.insert("addition"); break;
      case ElementType::减法: ideas.insert("subtraction"); break;
      case ElementType::乘法: ideas.insert("multiplication"); break;
      case ElementType::除法: ideas.insert("division"); break;
      default: break;
    }
  }
  if (!l.answer_choices.empty() && l.answer_choices.front() > 1) ideas.insert("a decoy");
  for (size_t k = 1; k < l.answer_choices.size(); ++k)
    if (l.answer_choices[k] > 1) ideas.insert("a second branch");
  if (l.answer_negative) ideas.insert("a negative value");
  if (l.answer_fraction) ideas.insert("a fraction");
  if (!l.player.greedy) ideas.insert("a tempting wrong step");
  if (l.answer_operations >= 2) ideas.insert(Num(l.answer_operations) + " operations");
  return ideas;
}

// Easy levels 1 to kEarlyLevels each bring at least one idea no earlier easy level brought.
constexpr int kEarlyLevels = 10;
// Every operation appears on some easy answer by this level.
constexpr int kAllOperationsBy = 15;
// Levels that may offer no choice at all, and levels that may answer with one operation.
constexpr int kForcedUpTo = 3;
constexpr int kOneOperationUpTo = 5;

void GradeTutorial(const std::vector<const LevelCheck*>& easy, std::vector<std::string>& problems) {
  std::set<std::string> seen, operations;
  for (const LevelCheck* l : easy) {
    const int name = l->level.name;
    if (name > kForcedUpTo && l->solution.complete == 1)
      problems.push_back(LevelName(*l) + ": offers no choice at all; only easy 1 to " + Num(kForcedUpTo) + " may be forced");
    if (name > kOneOperationUpTo && l->answer_operations == 1)
      problems.push_back(LevelName(*l) + ": answers with one operation; only easy 1 to " + Num(kOneOperationUpTo) +
                         " may");
    std::set<std::string> ideas = Ideas(*l);
    if (name <= kEarlyLevels && name > 1) {
      bool fresh = false;
      for (const auto& idea : ideas) fresh |= !seen.count(idea);
      if (!fresh) problems.push_back(LevelName(*l) + ": brings no idea that the easy levels before it did not");
    }
    seen.insert(ideas.begin(), ideas.end());
    if (name <= kAllOperationsBy)
      for (const char* op : {"addition", "subtraction", "multiplication", "division"})
        if (ideas.count(op)) operations.insert(op);
  }
  for (const char* op : {"addition", "subtraction", "multiplication", "division"})
    if (!easy.empty() && !operations.count(op))
      problems.push_back(std::string("easy: no answer of levels 1 to ") + Num(kAllOperationsBy) + " uses " + op);
}

}  // namespace

const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = {
      {"easy", 0, 1, 1 << 30, {60, 2, 6, 12, 1, 3, 50, 0, 0}},
      {"medium", 1, 1, 1 << 30, {25, 6, 15, 30, 3, 5, 150, 1, 1}},
      {"hard 1-20", 2, 1, 20, {15, 8, 15, 30, 4, 6, 250, 2, 1}},
      {"hard 21-40", 2, 21, 40, {10, 12, 22, 44, 4, 7, 250, 2, 1}},
      {"hard 41-60", 2, 41, 60, {5, 18, 30, 60, 5, 7, 250, 2, 1}},
      {"hard 61-80", 2, 61, 80, {0, 25, 40, 80, 5, 8, 250, 2, 1}},
      {"hard 81-100", 2, 81, 100, {0, 30, 55, 110, 6, 8, 250, 2, 1}},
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
  if (l.player.effort > uint64_t(rules.effort_max))
    problems.push_back(who + ": effort " + Num(long(l.player.effort)) + ", above the " + Num(rules.effort_max) + " that " +
                       group.name + " allows");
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

Grading Grade(const std::vector<LevelCheck>& levels) {
  Grading grading;
  auto& problems = grading.problems;
  const auto& groups = Groups();
  std::vector<std::vector<const LevelCheck*>> members(groups.size());
  for (const LevelCheck& l : levels)
    if (l.loaded && !l.answer_path.empty())
      if (int g = GroupOf(l.level); g >= 0) members[size_t(g)].push_back(&l);

  // Each group's figures and rules.
  for (size_t g = 0; g < groups.size(); ++g) {
    const Group& group = groups[g];
    const GroupRules& rules = group.rules;
    GroupFigures f;
    f.group = &group;
    std::vector<uint64_t> efforts;
    std::vector<std::string> greedy_names;
    for (const LevelCheck* l : members[g]) {
      const bool first = f.levels++ == 0;
      efforts.push_back(l->player.effort);
      if (l->player.greedy) {
        ++f.greedy;
        greedy_names.push_back(l->level.detail_id);
      }
      f.effort_max = std::max(f.effort_max, l->player.effort);
      f.operations_low = first ? l->answer_operations : std::min(f.operations_low, l->answer_operations);
      f.operations_high = std::max(f.operations_high, l->answer_operations);
      f.peak_max = std::max(f.peak_max, l->answer_peak);
      f.near_misses_min = first ? l->solution.near_misses : std::min(f.near_misses_min, l->solution.near_misses);
      f.off_paths_max = std::max(f.off_paths_max, l->solution.off_paths.size());
      f.shortest += l->answer_shortest;
      f.fraction += l->answer_fraction;
      f.nodes_low = first ? l->nodes : std::min(f.nodes_low, l->nodes);
      f.nodes_high = std::max(f.nodes_high, l->nodes);

      for (auto& p : LevelRuleProblems(*l, group)) problems.push_back(std::move(p));
    }
    f.effort_median = Median(efforts);
    if (f.levels > 0) {
      if (f.greedy * 100 > rules.greedy_percent * f.levels) {
        std::string names;
        for (const auto& n : greedy_names) names += " " + n;
        problems.push_back(group.name + ": " + Num(f.greedy) + " of " + Num(f.levels) + " levels fall to a greedy player (" +
                           Percent(f.greedy, f.levels) + ", at most " + Num(rules.greedy_percent) + " %):" + names);
      }
      if (f.effort_median < rules.median_low || f.effort_median > rules.median_high)
        problems.push_back(group.name + ": median effort " + Figure(f.effort_median) + ", outside " +
                           Figure(rules.median_low) + " to " + Figure(rules.median_high));
    }
    grading.groups.push_back(f);
  }

  // Effort rises from group to group.
  for (size_t g = 1; g < grading.groups.size(); ++g) {
    const GroupFigures &before = grading.groups[g - 1], &now = grading.groups[g];
    if (before.levels && now.levels && !(now.effort_median > before.effort_median))
      problems.push_back(now.group->name + ": median effort " + Figure(now.effort_median) + " does not rise above " +
                         before.group->name + "'s " + Figure(before.effort_median));
  }

  // The hard tier: the answer's length is not read off the board's size, and only some answers
  // are the shortest way across.
  std::set<int> spare;
  int hard = 0, hard_shortest = 0, later = 0, later_fraction = 0;
  std::vector<uint64_t> efforts(kHardLevels, 0);
  for (const LevelCheck& l : levels) {
    if (!l.loaded) continue;
    ++grading.families[l.family];
    if (l.answer_path.empty()) continue;
    if (l.level.type >= 1) {
      ++later;
      later_fraction += l.answer_fraction;
    }
    if (l.level.type != 2) continue;
    ++hard;
    ++grading.hard_families[l.family];
    hard_shortest += l.answer_shortest;
    spare.insert(l.nodes - 2 * l.answer_operations);
    if (l.level.name >= 1 && l.level.name <= kHardLevels) efforts[size_t(l.level.name - 1)] = l.player.effort;
  }
  if (hard > 0) {
    if (spare.size() < 4)
      problems.push_back("hard: nodes - 2 x answer operations takes " + Num(long(spare.size())) +
                         " values, so the answer's length follows from the board's size (at least 4 wanted)");
    if (hard_shortest * 10 < hard || hard_shortest * 10 > hard * 3)
      problems.push_back("hard: the answer is a shortest start-to-end path in " + Num(hard_shortest) + " of " + Num(hard) +
                         " levels (" + Percent(hard_shortest, hard) + "), not 10 to 30 %");
  }
  if (later > 0 && later_fraction * 10 < later)
    problems.push_back("medium and hard: " + Num(later_fraction) + " of " + Num(later) +
                       " answers pass a value that is not a whole number, fewer than one in ten");

  // Every family of layout holds its share of the hard tier.
  if (hard > 0) {
    if (grading.families.size() < 3)
      problems.push_back("the set has " + Num(long(grading.families.size())) + " families of layout, fewer than 3");
    for (const auto& [family, count] : grading.families) {
      const int in_hard = grading.hard_families.count(family) ? grading.hard_families.at(family) : 0;
      if (in_hard * 100 < hard * 15)
        problems.push_back(std::string("hard: the ") + FamilyName(family) + " family holds " + Num(in_hard) + " of " +
                           Num(hard) + " levels (" + Percent(in_hard, hard) + "), less than 15 %");
    }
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
  std::vector<const LevelCheck*> easy = members[0];
  std::sort(easy.begin(), easy.end(), [](auto* a, auto* b) { return a->level.name < b->level.name; });
  GradeTutorial(easy, problems);

  // The timed challenge.
  if (hard > 0) {
    grading.steady = PlayChallenges(efforts, kSteadyPlayer, kChallengeRuns, kChallengeSeed);
    grading.slow = PlayChallenges(efforts, kSlowPlayer, kChallengeRuns, kChallengeSeed);
    if (grading.steady.fewest() < kHardLevels)
      problems.push_back("challenge: a player at 1.5 s a partial path stops after " + Num(grading.steady.fewest()) +
                         " levels in some run, short of the end");
    // Losing at position won + 1; bands 2 to 4 are positions 21 to 80.
    if (grading.slow.fewest() < kBandWidth || grading.slow.most() >= 4 * kBandWidth)
      problems.push_back("challenge: a player at 3 s a partial path wins " + Num(grading.slow.fewest()) + " to " +
                         Num(grading.slow.most()) + " levels, not ending within bands 2 to 4 in every run");
  }
  return grading;
}

std::string FormatGrading(const Grading& grading) {
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line, "%-12s %6s %6s %11s %7s %5s %5s %6s %5s %4s %9s %9s\n", "group", "levels", "nodes",
                "greedy", "effort", "max", "ops", "peak", "near", "off", "shortest", "fraction");
  out += line;
  for (const GroupFigures& f : grading.groups) {
    if (f.levels == 0) {
      std::snprintf(line, sizeof line, "%-12s %6d\n", f.group->name.c_str(), 0);
    } else {
      char greedy[32], nodes[16], ops[16];
      std::snprintf(greedy, sizeof greedy, "%d (%s)", f.greedy, Percent(f.greedy, f.levels).c_str());
      std::snprintf(nodes, sizeof nodes, "%d-%d", f.nodes_low, f.nodes_high);
      std::snprintf(ops, sizeof ops, "%d-%d", f.operations_low, f.operations_high);
      std::snprintf(line, sizeof line, "%-12s %6d %6s %11s %7.1f %5llu %5s %6.4g %5llu %4zu %9d %9d\n",
                    f.group->name.c_str(), f.levels, nodes, greedy, f.effort_median, (unsigned long long)f.effort_max, ops,
                    f.peak_max, (unsigned long long)f.near_misses_min, f.off_paths_max, f.shortest, f.fraction);
    }
    out += line;
  }
  out += "families (whole set / hard):";
  for (const auto& [family, count] : grading.families) {
    const int hard = grading.hard_families.count(family) ? grading.hard_families.at(family) : 0;
    out += std::string(" ") + FamilyName(family) + " " + Num(count) + "/" + Num(hard);
  }
  out += "\n";
  auto series = [&](const char* who, const ChallengeSeries& s) {
    if (s.won.empty()) return;
    int bands[6] = {0, 0, 0, 0, 0, 0};  // where each run ended: band 1..5 lost, 0 for the end
    for (int won : s.won) ++bands[won >= kHardLevels ? 0 : won / kBandWidth + 1];
    std::snprintf(line, sizeof line,
                  "challenge, %s: levels won in %zu runs %d / %d / %d (fewest / median / most); ended in band 1-5: "
                  "%d %d %d %d %d, reached the end: %d\n",
                  who, s.won.size(), s.fewest(), s.median(), s.most(), bands[1], bands[2], bands[3], bands[4], bands[5],
                  bands[0]);
    out += line;
  };
  series("1.5 s a partial path + 5 s a level", grading.steady);
  series("3 s a partial path + 5 s a level", grading.slow);
  return out;
}

}  // namespace levels
