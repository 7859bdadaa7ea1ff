// The level generator; see generator.h.
#include "game/puzzles/generator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

#include <nlohmann/json.hpp>

#include "game/model/operations.h"
#include "game/puzzles/checker.h"
#include "game/puzzles/consensus.h"
#include "game/puzzles/fraction.h"
#include "game/puzzles/layout.h"
#include "game/puzzles/rng.h"
#include "game/puzzles/strategies.h"

namespace levels {
namespace {

using Kind = ElementType;

enum class Want { Either, Yes, No };

bool Keeps(Want want, bool have) { return want == Want::Either || (want == Want::Yes) == have; }

// What one level asks for.
struct Plan {
  int tier = 0, number = 0;
  int group = 0;                       // index into Groups()
  Family family = Family::Grid;
  int nodes_low = 3, nodes_high = 3;
  int operations_low = 1, operations_high = 1;  // on the answer
  // The consensus the level should come to, in partial paths of the middle player: a window,
  // and how far any one strategy may stray from it (a factor either way).
  double effort_low = 1, effort_high = 3;
  double agreement = 2.3;
  // For the players who judge whole paths by their length: the length an answer can have is
  // bound by the group's operations, so on a large board it lies nearer the short end.
  double queue_agreement = 2.3;
  Want greedy = Want::No;              // falls to a greedy player
  Want shortest = Want::No;            // the answer is a shortest start-to-end path
  Want longest = Want::Either;         // the answer is a longest start-to-end path
  Want fraction = Want::No;            // the answer passes a value that is not whole
  Want negative = Want::No;            // the answer passes a value below 0
  Want choice_at_start = Want::Either; // more than one way on from the start
  Want second_branch = Want::Either;   // more than one way on from a later answer node
  bool forced = false;                 // a single start-to-end path
  std::vector<Kind> answer_ops;        // the kinds the answer draws from (repeats weigh more)
  std::vector<Kind> must_ops;          // kinds the answer must use
  std::vector<Kind> decoy_ops;         // the kinds of the other nodes
  int start_max = 9, add_max = 9, mul_max = 4;
  // Bounds on single strategies' efforts, set when the hard tier is settled (below).
  struct Bound {
    size_t strategy;
    double low, high;
  };
  std::vector<Bound> bounds;
};

// The mix of operations a plan draws from, each as often as its row says (repeats weigh more),
// leaving out one kind if asked.
std::vector<Kind> OperationMix(std::optional<Kind> without = std::nullopt) {
  std::vector<Kind> mix;
  for (const puzzle::Operation& op : puzzle::Operations())
    if (op.role == puzzle::Role::Operation && op.type != without) mix.insert(mix.end(), size_t(op.mix), op.type);
  return mix;
}
const std::vector<Kind> kAll = OperationMix();
const std::vector<Kind> kNoDivision = OperationMix(Kind::除法);

// The strategies' scale as the checker measured it on the shipped hard tier: each strategy's
// median effort over the median of the partial-path strategies' medians.
const std::map<std::string, double>& Calibrations() {
  static const std::map<std::string, double> calibrations = {
      {"model", 0.86},    {"backward", 1.17}, {"whole", 1.00},   {"random", 0.86},
      {"ahead", 0.86},    {"toward", 1.03},   {"reading", 1.05}, {"paths", 0.76},
      {"shortest", 0.41}, {"longest", 0.34},  {"whole-short", 0.44},
  };
  return calibrations;
}

// ---- Plans --------------------------------------------------------------------------------------

// The consensus a level should come to, as partial paths of the middle player. Easy climbs from
// the forced first sums to about five, medium from there to the first band, and each band of the
// challenge about doubles the one before, so a player has time in hand early and feels the clock
// late.
constexpr double kBandTarget[] = {8.8, 15, 28.5, 72, 110};
// A hard level lands within these factors of its band's target.
constexpr double kBandLow = 0.8, kBandHigh = 1.22;

void Window(Plan& p, double target, double low = 0.85, double high = 1.18) {
  p.effort_low = target * low;
  p.effort_high = target * high;
}

// Within ten levels the target climbs a little, and each ten starts above where the ten before
// it ended, so that the tiers' tens rise even as single levels scatter about their targets.
double Climb(int number, double first, double last) {
  return first + (last - first) * double((number - 1) % 10) / 9.0;
}

double EasyTarget(int number) {
  static const double lessons[] = {2, 2, 2, 2.7, 3, 4, 4.2, 4.5, 5, 5.3};
  if (number <= 10) return lessons[number - 1];
  return number <= 20 ? Climb(number, 4.8, 5.6) : Climb(number, 5.9, 6.9);
}

// The medium tier climbs to the first band: its levels are made once the hard tier stands, as a
// share of the first band's median, and its last ten come close to it.
double MediumShare(int number) {
  return number <= 10 ? Climb(number, 0.70, 0.77) : number <= 20 ? Climb(number, 0.80, 0.87) : Climb(number, 0.90, 0.98);
}

// The easy tier teaches: levels 1 to 3 are single sums with nothing to choose, then each of the
// next levels brings one idea no level before it had.
Plan EasyPlan(int number, Rng& rng) {
  Plan p;
  p.tier = kEasyTier;
  p.number = number;
  p.group = 0;
  p.decoy_ops = kNoDivision;
  p.greedy = Want::Yes;
  p.second_branch = Want::No;
  p.choice_at_start = Want::Yes;
  p.longest = Want::Either;
  p.shortest = Want::Either;
  // The lessons' small boards come in few sizes of search: their window is wider.
  if (number <= 10) Window(p, EasyTarget(number), 0.75, 1.3);
  else Window(p, EasyTarget(number), 0.85, 1.18);
  p.agreement = 2.3;
  auto set = [&](int nodes, int ops) {
    p.nodes_low = p.nodes_high = nodes;
    p.operations_low = p.operations_high = ops;
  };
  switch (number) {
    case 1: case 2: case 3:  // + then - then x, on a board with nothing else
      set(3, 1);
      p.forced = true;
      p.choice_at_start = Want::No;
      p.answer_ops = p.must_ops = {number == 1 ? Kind::加法 : number == 2 ? Kind::减法 : Kind::乘法};
      return p;
    case 4:  // a decoy beside the answer
      set(4, 1);
      p.answer_ops = {Kind::加法, Kind::减法};
      return p;
    case 5:  // division
      set(4, 1);
      p.answer_ops = p.must_ops = {Kind::除法};
      return p;
    case 6:  // two operations
      set(5, 2);
      p.answer_ops = {Kind::加法, Kind::减法, Kind::乘法};
      p.family = Family::Ring;
      return p;
    case 7:  // a value below zero on the way, and nothing else new
      set(5, 2);
      p.answer_ops = {Kind::减法, Kind::减法, Kind::加法, Kind::乘法};
      p.negative = Want::Yes;
      return p;
    case 8:  // the closest step is the wrong one
      set(5, 2);
      p.answer_ops = kNoDivision;
      p.greedy = Want::No;
      return p;
    case 9:  // a choice later on the way too
      set(6, 2);
      p.answer_ops = kNoDivision;
      p.greedy = Want::Either;
      p.second_branch = Want::Yes;
      return p;
    case 10:  // three operations
      set(6, 3);
      p.answer_ops = kAll;
      p.greedy = Want::Either;
      p.second_branch = Want::Either;
      p.family = Family::Ring;
      return p;
  }
  // Then practice: two or three operations, every kind, more often a tempting wrong step, and
  // division again now and then.
  const bool late = number > 20;
  p.nodes_low = late ? 6 : 5;
  p.nodes_high = late ? 8 : 7;
  p.operations_low = late || number % 2 == 0 ? 3 : 2;
  p.operations_high = 3;
  p.greedy = late || number % 2 == 0 ? Want::No : Want::Either;
  p.second_branch = Want::Either;
  p.choice_at_start = Want::Either;
  p.negative = Want::Either;
  p.answer_ops = kAll;
  p.decoy_ops = kAll;
  if (number == 13 || number == 17 || number == 22 || number == 27) p.must_ops = {Kind::除法};
  static const Family families[] = {Family::Grid, Family::Grid, Family::Ring, Family::Bottlenecks, Family::Bridge};
  p.family = families[rng.Range(0, 4)];
  if (p.family == Family::Bridge || p.family == Family::Bottlenecks) p.nodes_low = std::max(p.nodes_low, 6);
  return p;
}

Plan MediumPlan(int number, Family family, bool fraction, bool shortest) {
  Plan p;
  p.tier = kMediumTier;
  p.number = number;
  p.group = 1;
  const int i = number - 1;
  p.nodes_low = 6;
  p.nodes_high = 10 + i / 10;   // 10 .. 12
  p.operations_low = 3;
  p.operations_high = i < 6 ? 3 : i < 15 ? 4 : 5;
  Window(p, MediumShare(number) * kBandTarget[0], 0.88, 1.14);
  p.agreement = 2.3;
  p.negative = number > 10 ? Want::Either : Want::No;
  p.fraction = fraction ? Want::Yes : Want::No;
  p.shortest = shortest ? Want::Either : Want::No;
  p.answer_ops = kAll;
  p.decoy_ops = kAll;
  p.start_max = 15;
  p.add_max = 12;
  p.mul_max = 6;
  p.family = family;
  return p;
}

struct HardSlot {
  Family family;
  bool fraction, shortest, longest;
};

// A plan's layout family, and for a hard level the sizes a board of the family takes in its band:
// how hard a board of one size is differs from family to family (a ring has few ways round, two
// halves joined by a bridge many).
void SetFamily(Plan& p, Family family) {
  p.family = family;
  if (!IsChallenge(p.tier)) return;
  static const std::map<Family, std::array<std::pair<int, int>, kBands>> kNodes = {
      {Family::Grid, {{{7, 9}, {8, 11}, {10, 13}, {12, 15}, {13, 17}}}},
      {Family::Ring, {{{8, 11}, {9, 13}, {10, 14}, {11, 15}, {12, kMostRingNodes}}}},
      {Family::Bridge, {{{7, 10}, {9, 12}, {11, 15}, {13, 18}, {14, 20}}}},
      {Family::Bottlenecks, {{{7, 9}, {8, 11}, {9, 13}, {11, 15}, {12, 17}}}},
  };
  const size_t band = size_t(p.group - kFirstBand);
  p.nodes_low = kNodes.at(family)[band].first;
  p.nodes_high = kNodes.at(family)[band].second;
}

Plan HardPlan(int number, const HardSlot& slot) {
  Plan p;
  p.tier = kHardTier;
  p.number = number;
  const int i = number - 1, band = i / kBandWidth;
  p.group = kFirstBand + band;
  const GroupRules& rules = Groups()[size_t(p.group)].rules;
  SetFamily(p, slot.family);
  p.operations_low = rules.operations_low;
  p.operations_high = rules.operations_high;
  Window(p, kBandTarget[band], kBandLow, kBandHigh);
  p.agreement = 2.3;
  p.shortest = slot.shortest ? Want::Yes : Want::No;
  p.longest = slot.longest ? Want::Yes : Want::No;
  p.fraction = slot.fraction ? Want::Yes : Want::No;
  p.negative = Want::Either;
  p.answer_ops = kAll;
  p.decoy_ops = kAll;
  p.start_max = 20 + 5 * band;
  p.add_max = 15 + 3 * band;
  p.mul_max = std::min(9, 6 + band);
  return p;
}

// `count` of `size` positions, drawn without repeats.
std::vector<bool> Spread(int count, int size, Rng& rng) {
  std::vector<int> order(static_cast<size_t>(size));
  for (int k = 0; k < size; ++k) order[size_t(k)] = k;
  for (int k = size - 1; k > 0; --k) std::swap(order[size_t(k)], order[size_t(rng.Range(0, k))]);
  std::vector<bool> chosen(static_cast<size_t>(size), false);
  for (int k = 0; k < count && k < size; ++k) chosen[size_t(order[size_t(k)])] = true;
  return chosen;
}

// A band's families: each as often, in an order of its own.
std::vector<Family> Families(int size, Rng& rng) {
  std::vector<Family> families;
  for (int k = 0; k < size; ++k) families.push_back(kFamilies[size_t(k) % std::size(kFamilies)]);
  for (int k = size - 1; k > 0; --k) std::swap(families[size_t(k)], families[size_t(rng.Range(0, k))]);
  return families;
}

// Answers passing a fraction in each band of twenty, at least (the set draws one more now and
// then).
constexpr int kFractionBase[kBands] = {3, 4, 6, 7, 9};

std::vector<Plan> MakePlans(uint64_t seed) {
  Rng rng(Mix(seed, 17, 0));
  std::vector<Plan> plans;
  for (int k = 1; k <= kEasyLevels; ++k) plans.push_back(EasyPlan(k, rng));
  const std::vector<Family> medium_families = Families(kMediumLevels, rng);
  // Medium answers pass a fraction now and then, after the first five.
  const std::vector<bool> medium_fractions = Spread(rng.Range(3, 4), kMediumLevels - 5, rng);
  // A shortest way across may be the answer of a third of the medium levels, most of them early.
  const std::vector<bool> medium_shortest = Spread(kMediumLevels / 3, kMediumLevels, rng);
  for (int k = 1; k <= kMediumLevels; ++k)
    plans.push_back(MediumPlan(k, medium_families[size_t(k - 1)], k > 5 && medium_fractions[size_t(k - 6)],
                               k <= 5 || medium_shortest[size_t(k - 1)]));
  // Answers passing a fraction grow more common band by band, by a count drawn for each band.
  int fractions[kBands];
  for (int b = 0; b < kBands; ++b) {
    fractions[b] = kFractionBase[b] + rng.Range(0, 1);
    if (b > 0) fractions[b] = std::max(fractions[b], fractions[b - 1]);
  }
  if (fractions[kBands - 1] <= fractions[0]) ++fractions[kBands - 1];
  // A shortest way across is the answer of a few levels, fewer as the boards grow; a longest way
  // round of two or three a band in the bands with the smaller boards, where it fits the answer's
  // length (not on two halves joined by a bridge, whose ways round are long). Either kind of level
  // goes to the families in turn, so that no family is the one whose answers are short or long.
  static const int kShortest[kBands] = {2, 2, 2, 2, 1};
  std::map<Family, int> shortest_of, longest_of;
  auto pick = [&](std::vector<bool>& chosen, int count, const std::vector<Family>& families, std::map<Family, int>& of,
                  const std::function<bool(int)>& fits) {
    for (int n = 0; n < count; ++n) {
      std::vector<int> fit;
      int fewest = 1 << 30;
      for (int w = 0; w < kBandWidth; ++w)
        if (!chosen[size_t(w)] && fits(w)) fewest = std::min(fewest, of[families[size_t(w)]]);
      for (int w = 0; w < kBandWidth; ++w)
        if (!chosen[size_t(w)] && fits(w) && of[families[size_t(w)]] == fewest) fit.push_back(w);
      if (fit.empty()) return;
      const int w = rng.Pick(fit);
      chosen[size_t(w)] = true;
      ++of[families[size_t(w)]];
    }
  };
  for (int b = 0; b < kBands; ++b) {
    const std::vector<Family> families = Families(kBandWidth, rng);
    const std::vector<bool> fraction = Spread(fractions[b], kBandWidth, rng);
    std::vector<bool> shortest(kBandWidth, false), longest(kBandWidth, false);
    pick(shortest, kShortest[b], families, shortest_of, [](int) { return true; });
    if (b < 3)
      pick(longest, rng.Range(2, 3), families, longest_of,
           [&](int w) { return !shortest[size_t(w)] && families[size_t(w)] != Family::Bridge; });
    for (int w = 0; w < kBandWidth; ++w) {
      const size_t k = size_t(w);
      plans.push_back(HardPlan(b * kBandWidth + w + 1, {families[k], fraction[k], shortest[k], longest[k]}));
    }
  }
  return plans;
}

// ---- Numbers ------------------------------------------------------------------------------------

Detail Node(Kind type, int32_t count) {
  Detail d;
  d.type = type;
  d.count = count;
  return d;
}

int Operand(const Plan& p, Kind op, Rng& rng) {
  return puzzle::OperationOf(op)->scales ? rng.Range(2, p.mul_max) : rng.Range(1, p.add_max);
}

bool Undoes(const Detail& before, Kind op, int operand) {
  if (before.count != operand) return false;
  const puzzle::Operation* row = puzzle::OperationOf(before.type);
  return row && row->inverse == op;
}

// Numbers along the answer: every value within the group's largest, whole unless the plan asks
// for a fraction on the way (and whole again at the end), no step that undoes the one before.
bool NumberAnswer(const Plan& p, int operations, Rng& rng, std::vector<Detail>& path) {
  // Most answers keep to smaller numbers than their group allows: the sums are the means, the
  // choice of way is the puzzle.
  static const std::vector<int> ceilings{40, 60, 80, 80, 100, 120, 150, 200, 250};
  const int allowed = Groups()[size_t(p.group)].rules.peak_max;
  const int peak = std::min(allowed, rng.Pick(ceilings));
  for (int attempt = 0; attempt < 60; ++attempt) {
    path.assign(size_t(operations + 2), Detail{});
    path[0] = Node(Kind::起点, rng.Range(1, p.start_max));
    Fraction value = Fraction::Whole(path[0].count);
    bool fraction = false, negative = false, ok = true;
    std::vector<Kind> used;
    for (int k = 1; k <= operations && ok; ++k) {
      bool found = false;
      for (int tries = 0; tries < 40 && !found; ++tries) {
        const Kind op = rng.Pick(p.answer_ops);
        const int a = Operand(p, op, rng);
        const Detail node = Node(op, a);
        const Fraction next = value.After(node);
        if (!next.known() || next.Magnitude() > peak || next.Equals(0)) continue;
        if (!next.whole() && (p.fraction == Want::No || next.denominator() > 9 || k == operations)) continue;
        if (p.negative == Want::No && next.numerator() < 0) continue;
        if (k > 1 && Undoes(path[size_t(k - 1)], op, a)) continue;
        path[size_t(k)] = node;
        fraction |= !next.whole();
        negative |= next.numerator() < 0;
        used.push_back(op);
        value = next;
        found = true;
      }
      ok = found;
    }
    if (!ok || !value.whole() || value.Equals(path[0].count)) continue;
    if (!Keeps(p.fraction, fraction) || !Keeps(p.negative, negative)) continue;
    bool has_all = true;
    for (Kind must : p.must_ops) has_all &= std::find(used.begin(), used.end(), must) != used.end();
    if (!has_all) continue;
    path.back() = Node(Kind::终点, int32_t(value.numerator()));
    return true;
  }
  return false;
}

// The other nodes' numbers. A division beside the answer often divides the value the answer
// holds there, so that a division coming out whole says nothing about the way it is on; a node
// between the answer and the end often brings the answer's value there within a step or two of
// the target, a way that almost works.
void NumberDecoys(const Plan& p, const Layout& layout, const std::vector<int>& answer, Rng& rng,
                  std::vector<Detail>& numbers) {
  std::vector<char> on_answer(numbers.size(), 0);
  std::vector<Fraction> held(numbers.size());  // the answer's value after each of its nodes
  Fraction value;
  for (int n : answer) {
    on_answer[size_t(n)] = 1;
    value = value.After(numbers[size_t(n)]);
    held[size_t(n)] = value;
  }
  const int64_t target = numbers[size_t(layout.end)].count;
  auto beside = [&](size_t node) {
    std::vector<int> answer_nodes;
    bool by_end = false;
    for (auto [a, b] : layout.links) {
      const int other = a == int(node) ? b : b == int(node) ? a : -1;
      if (other < 0) continue;
      if (other == layout.end) by_end = true;
      else if (on_answer[size_t(other)]) answer_nodes.push_back(other);
    }
    return std::pair{answer_nodes, by_end};
  };
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (on_answer[i]) continue;
    const Kind op = rng.Pick(p.decoy_ops);
    numbers[i] = Node(op, Operand(p, op, rng));
    const auto [answer_nodes, by_end] = beside(i);
    if (by_end && !answer_nodes.empty() && rng.Chance(50)) {
      // Off by one or two: an addition or a subtraction that lands just beside the target.
      const Fraction& v = held[size_t(rng.Pick(answer_nodes))];
      if (v.whole()) {
        const int64_t miss = (rng.Chance(50) ? 1 : -1) * rng.Range(1, 2);
        const int64_t step = target + miss - v.numerator();
        if (step > 0 && step <= p.add_max) numbers[i] = Node(Kind::加法, int32_t(step));
        if (step < 0 && -step <= p.add_max) numbers[i] = Node(Kind::减法, int32_t(-step));
        if (step != 0 && std::llabs(step) <= p.add_max) continue;
      }
    }
  }
}

// A division off the answer divides what reaches it as often as it can: each one's divisor is the
// one that most of the whole values arriving there along the ways across are a multiple of, so
// that a division coming out whole says nothing about the way it is on.
void WholeDivisors(const Plan& p, const std::vector<std::vector<int>>& ways, const std::vector<int>& answer,
                   std::vector<Detail>& numbers) {
  std::vector<char> on_answer(numbers.size(), 0);
  for (int n : answer) on_answer[size_t(n)] = 1;
  for (size_t d = 0; d < numbers.size(); ++d) {
    if (on_answer[d] || numbers[d].type != Kind::除法) continue;
    std::vector<int> divisible(size_t(p.mul_max) + 1, 0);
    for (const auto& way : ways) {
      Fraction value;
      for (int n : way) {
        if (size_t(n) == d) {
          if (value.whole() && value.numerator() != 0)
            for (int k = 2; k <= p.mul_max; ++k) divisible[size_t(k)] += value.numerator() % k == 0;
          break;
        }
        value = value.After(numbers[size_t(n)]);
      }
    }
    int best = std::clamp(numbers[d].count, 2, p.mul_max), arrivals = 0;
    for (int k = 2; k <= p.mul_max; ++k)
      if (divisible[size_t(k)] > divisible[size_t(best)]) best = k;
    for (const auto& way : ways) arrivals += std::find(way.begin(), way.end(), int(d)) != way.end();
    numbers[d].count = best;
    // One that would mostly leave a fraction behind multiplies instead.
    if (divisible[size_t(best)] * 2 < arrivals) numbers[d].type = Kind::乘法;
  }
}

// ---- Tables -------------------------------------------------------------------------------------

const char* KindName(Kind t) {
  const puzzle::Operation* op = puzzle::OperationOf(t);
  return op ? op->name : "";
}

std::string TableName(int tier, int number) {
  char buffer[32];
  // The challenge's hundred levels take three digits.
  std::snprintf(buffer, sizeof buffer, IsChallenge(tier) ? "%s_%03d" : "%s_%02d", TierName(tier), number);
  return buffer;
}

void AppendNumber(std::string& list, int number) {
  if (!list.empty()) list += ',';
  list += std::to_string(number);
}

// The layout and its numbers as a level and its node table: nodes in the order `order` gives
// (order[k] is the node written as number k + 1), each link listed on the lower-numbered of its
// two nodes ("0" for a node that lists none), the board centred across by the level's offset.
void Emit(const Plan& plan, const Layout& layout, const std::vector<Detail>& numbers, const std::vector<int>& order,
          const std::vector<int>& answer, Chaper& level, Details& table) {
  const int n = int(numbers.size());
  std::vector<int> number_of(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) number_of[size_t(order[size_t(k)])] = k + 1;
  long long min_x = 1 << 30, max_x = -(1 << 30), min_y = 1 << 30, max_y = -(1 << 30);
  for (const Point& p : layout.positions) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  // The board's middle sits at the middle of the board area.
  const long long shift_x = (min_x + max_x) / 2, shift_y = (min_y + max_y) / 2;
  level = Chaper{};
  level.type = plan.tier;
  level.name = plan.number;
  level.detail_id = TableName(plan.tier, plan.number);
  level.scale = layout.scale;
  level.offset_x = 0;
  level.offset_y = 0;
  table.simple_detail.clear();
  for (int k = 0; k < n; ++k) {
    const int i = order[size_t(k)];
    Detail d = numbers[size_t(i)];
    d.id = k + 1;
    d.name = KindName(d.type);
    d.pos_x = int32_t(layout.positions[size_t(i)].x - shift_x);
    d.pos_y = int32_t(layout.positions[size_t(i)].y - shift_y);
    std::vector<int> listed;
    for (auto [a, b] : layout.links) {
      const int na = number_of[size_t(a)], nb = number_of[size_t(b)];
      if (std::min(na, nb) == k + 1) listed.push_back(std::max(na, nb));
    }
    std::sort(listed.begin(), listed.end());
    d.link_ids.clear();
    for (int m : listed) AppendNumber(d.link_ids, m);
    if (d.link_ids.empty()) d.link_ids = "0";
    table.simple_detail.push_back(std::move(d));
  }
  level.answer_ids.clear();
  for (int i : answer) AppendNumber(level.answer_ids, number_of[size_t(i)]);
}

// ---- Judging a candidate ------------------------------------------------------------------------

// The scale a candidate is judged on: the calibrated one while the hard tier is made, the hard
// tier's own (as the checker will measure it) for the easy and medium levels made after it.
Scale CalibratedScale() {
  Scale scale;
  for (const Strategy& s : Strategies()) scale.references.push_back(Calibration(s.name));
  scale.partial_paths = 1;
  return scale;
}

// A strategy's effort for one partial path of the middle player, on the scale.
double PerPartialPath(const Scale& scale, const char* strategy) {
  const auto& strategies = Strategies();
  for (size_t s = 0; s < strategies.size(); ++s)
    if (std::string(strategies[s].name) == strategy) return scale.references[s] / scale.partial_paths;
  return 1;
}

// A candidate's consensus in partial paths of the middle player, and each strategy's effort in
// the same unit.
double InPartialPaths(const Scale& scale, const std::vector<double>& efforts, std::vector<double>& relative) {
  relative = scale.Relative(efforts);
  for (double& r : relative) r *= scale.partial_paths;
  return Median(relative);
}

// Whether a strategy may find this level far easier than the others do, because the plan makes
// its answer what that strategy looks for first.
bool ExcusedByPlan(const Plan& plan, const Strategy& strategy) {
  const std::string name = strategy.name;
  return (plan.longest == Want::Yes && name == "longest") ||
         (plan.shortest == Want::Yes && (name == "shortest" || name == "whole-short"));
}

bool Excused(const Plan& plan, const Strategy& strategy, const LevelCheck& check) {
  const std::string name = strategy.name;
  if (plan.longest == Want::Yes && name == "longest") return true;
  if (plan.shortest == Want::Yes && name == "shortest") return true;
  if (plan.shortest == Want::Yes && name == "whole-short" && !check.answer_fraction) return true;
  return false;
}

struct Made {
  Chaper level;
  Details table;
  std::vector<double> efforts;  // each strategy's
  LevelCheck check;             // its figures, without the lists of paths
};

// An answer is picked among ways across whose length puts them about as far down a queue judged
// shortest first or longest first as the level is hard: within this factor of it.
constexpr double kLengthAgreement = 2;

// What the levels just before one in a list allow it: no spike, for the consensus or for any
// kind of player, over the hardest of the few before it.
struct Ceiling {
  bool any = false;
  std::vector<double> efforts;
  double consensus = 0;
  // And harder than the middle of the ten levels before its own ten, so the tens rise.
  double floor = 0;
};

// Why a candidate is not what its plan asked for, by what its solution and its answer alone
// show (the first figures a check has); nothing when they fit.
const char* SolutionMisfit(const Plan& plan, const LevelCheck& check) {
  if (check.answer_path.empty()) return "a rule of every level";
  if (!LevelRuleProblems(check, Groups()[size_t(plan.group)]).empty()) return "a rule of its group";
  if (check.answer_operations < plan.operations_low || check.answer_operations > plan.operations_high)
    return "the answer's length";
  if (!Keeps(plan.shortest, check.answer_shortest)) return "shortest";
  if (!Keeps(plan.longest, check.answer_longest)) return "longest";
  if (!Keeps(plan.fraction, check.answer_fraction)) return "fraction";
  if (!Keeps(plan.negative, check.answer_negative)) return "negative";
  if (plan.forced != (check.solution.complete == 1)) return "forced";
  bool later_choice = false;
  for (size_t k = 1; k < check.answer_choices.size(); ++k) later_choice |= check.answer_choices[k] > 1;
  if (!Keeps(plan.choice_at_start, check.answer_choices.front() > 1) || !Keeps(plan.second_branch, later_choice))
    return "choices";
  return nullptr;
}

// Why a checked candidate is not what its plan asked for; nothing when it is.
const char* Misfit(const Plan& plan, const Ceiling& ceiling, const Scale& scale, const LevelCheck& check) {
  if (!check.problems.empty() || check.efforts.empty()) return "a rule of every level";
  if (const char* why = SolutionMisfit(plan, check)) return why;
  if (check.family != plan.family) return "another family";
  if (!Keeps(plan.greedy, check.player.greedy)) return "greedy";
  // Hard for every kind of player about as the plan asks; a board with a single way across is as
  // hard as its answer is long, whatever the plan says.
  std::vector<double> relative;
  const double consensus = InPartialPaths(scale, check.efforts, relative);
  if (plan.forced) return nullptr;
  if (consensus < plan.effort_low) return "too easy";
  if (consensus > plan.effort_high) return "too hard";
  const double middle = (plan.effort_low + plan.effort_high) / 2;
  const auto& strategies = Strategies();
  for (size_t s = 0; s < relative.size(); ++s) {
    if (Excused(plan, strategies[s], check)) continue;
    const double agreement = strategies[s].unit == EffortUnit::CompletePaths ? plan.queue_agreement : plan.agreement;
    if (relative[s] > middle * agreement || relative[s] * agreement < middle) return strategies[s].name;
  }
  for (const Plan::Bound& b : plan.bounds)
    if (check.efforts[b.strategy] < b.low || check.efforts[b.strategy] > b.high) return "out of its bounds";
  // A division coming out whole tells nothing of the way it is on: on the losing paths divisions
  // come out whole about as often as on the answer (on an easy level, whose answers never pass a
  // fraction, about as often as on any easy answer).
  const DivisionTells& d = check.divisions;
  if (d.losing_divisions > 0) {
    const double on_answer = d.answer_divisions > 0 ? double(d.answer_whole) / double(d.answer_divisions)
                             : plan.tier == kEasyTier ? 1.0
                                                      : 0.0;
    if (double(d.losing_whole) / double(d.losing_divisions) * 0.85 * rule::kDivisionTellMax < on_answer)
      return "a division tell";
  }
  if (consensus <= ceiling.floor) return "below the ten before";
  if (ceiling.any) {
    // A little below the rule's limit for the consensus: a hard level made again as a repeat
    // moves the scale a little.
    if (consensus > 0.92 * rule::kSpikeMax * ceiling.consensus) return "a spike";
    for (size_t s = 0; s < relative.size(); ++s)
      if (check.efforts[s] > rule::kSpikeMax * ceiling.efforts[s]) return "a spike";
  }
  return nullptr;
}

// The ways across a plan may take as its answer: of a planned length, the shortest or the
// longest one or neither, and unless the plan makes it one of those, of a length that gives
// nothing away: a player who judges the ways across by their length, shortest or longest first,
// meets it about as late as the level is hard.
std::vector<const std::vector<int>*> AnswersOf(const Plan& plan, const Solution& ways, const Scale& scale) {
  const double middle = (plan.effort_low + plan.effort_high) / 2;
  std::vector<double> of_length(size_t(ways.longest) + 1, 0);
  for (const auto& path : ways.complete_paths) ++of_length[path.size()];
  std::vector<const std::vector<int>*> answers;
  for (const auto& path : ways.complete_paths) {
    const int length = int(path.size());
    if (length < plan.operations_low + 2 || length > plan.operations_high + 2) continue;
    if (!Keeps(plan.shortest, length == ways.shortest) || !Keeps(plan.longest, length == ways.longest)) continue;
    double shorter = 0, longer = 0;
    for (int l = 0; l < length; ++l) shorter += of_length[size_t(l)];
    for (int l = length + 1; l <= ways.longest; ++l) longer += of_length[size_t(l)];
    const double tied = (of_length[size_t(length)] + 1) / 2;
    if (plan.shortest != Want::Yes && (shorter + tied) / PerPartialPath(scale, "shortest") * kLengthAgreement < middle)
      continue;
    if (plan.longest != Want::Yes && (longer + tied) / PerPartialPath(scale, "longest") * kLengthAgreement < middle)
      continue;
    answers.push_back(&path);
  }
  return answers;
}

// How large the boards are, steered by what the candidates come to: a run of boards too hard for
// the plan makes the next ones smaller, a run too easy larger, within the plan's range. A ring is
// steered by its short cuts across, any other board by its nodes.
class Steer {
public:
  // It starts somewhere in the middle of the range, so that boards of a band differ in size.
  Steer(int low, int high, Rng& rng)
      : low_(low), high_(high), value_(rng.Range(low + (high - low) / 3, high - (high - low) / 3)) {}
  int value() const { return value_; }
  // -1: a board too easy for the plan, +1: too hard, 0: within it.
  void Heard(int verdict) {
    tally_ += verdict;
    if (++heard_ < kRun) return;
    if (tally_ * 2 > kRun && value_ > low_) --value_;
    if (-tally_ * 2 > kRun && value_ < high_) ++value_;
    tally_ = heard_ = 0;
  }

private:
  static constexpr int kRun = 6;
  int low_, high_, value_;
  int tally_ = 0, heard_ = 0;
};

std::optional<Made> TryLevel(const Plan& plan, const Ceiling& ceiling, const Scale& scale, uint64_t seed, uint64_t salt,
                             int attempts = 3000) {
  Rng rng(Mix(seed, uint64_t(plan.tier) * 1000 + uint64_t(plan.number), salt));
  const GroupRules& rules = Groups()[size_t(plan.group)].rules;
  const double model_scale = PerPartialPath(scale, "model");
  const double middle = (plan.effort_low + plan.effort_high) / 2;
  const bool by_chords = plan.family == Family::Ring;
  Steer size = by_chords ? Steer(1, plan.nodes_high - 3, rng) : Steer(plan.nodes_low, plan.nodes_high, rng);
  // A board with far too many ways across for the plan is passed over; those found before the
  // walk is over tell the same as all of them: once more than the plan takes are found and no
  // node is off every way, the walk stops (at two at least, so that a board is never taken for
  // one with a single way).
  const double paths_scale = PerPartialPath(scale, "paths");
  auto too_many = [&](uint64_t complete) { return double(complete) / paths_scale > middle * plan.agreement; };
  uint64_t complete_limit = 0;
  if (!plan.forced) {
    complete_limit = uint64_t(std::max(1.0, middle * plan.agreement * paths_scale));
    while (complete_limit > 1 && too_many(complete_limit)) --complete_limit;
    while (!too_many(complete_limit + 1)) ++complete_limit;
  }
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const int nodes = by_chords ? rng.Range(plan.nodes_low, plan.nodes_high) : size.value();
    std::optional<Layout> layout =
        MakeLayout(plan.family, nodes, rng, by_chords ? Chords{size.value(), size.value()} : Chords{});
    if (!layout) continue;
    // The board's shape first, with every node a plain addition: which nodes lie on some way
    // across, the fewest and most nodes a way across takes, and the family a player would see.
    std::vector<Detail> shape(layout->positions.size(), Node(Kind::加法, 1));
    shape[size_t(layout->start)] = Node(Kind::起点, 1);
    shape[size_t(layout->end)] = Node(Kind::终点, 0);
    std::vector<int> order(shape.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = int(k);
    for (size_t k = order.size() - 1; k > 0; --k) std::swap(order[k], order[size_t(rng.Range(0, int(k)))]);
    Chaper level;
    Details table;
    Emit(plan, *layout, shape, order, {}, level, table);
    const puzzle::Board structure = puzzle::Board::Build(table.simple_detail);
    Solution ways = Solve(structure, {.keep = 0, .keep_complete = 20000, .step_limit = 2'000'000,
                                      .complete_limit = complete_limit});
    if (ways.exhausted || ways.complete_paths.size() < ways.complete) {
      size.Heard(1);
      continue;
    }
    if (ways.off_paths.size() > size_t(rules.off_paths_max) || plan.forced != (ways.complete == 1)) continue;
    // A board whose ways across are far too few or far too many for the plan is passed over
    // before any numbering is tried.
    const double paths = double(ways.complete) / paths_scale;
    if (!plan.forced && too_many(ways.complete)) {
      size.Heard(1);
      continue;
    }
    if (!plan.forced && paths * plan.agreement < middle) {
      size.Heard(-1);
      continue;
    }
    // A node that lies on no way across is dismissed at a glance: most boards have none.
    if (!ways.off_paths.empty() && rng.Chance(70)) continue;
    std::vector<Point> centres;
    for (const Detail& d : table.simple_detail) centres.push_back(Centre(d, level));
    if (ClassifyLayout(structure, centres, ways) != plan.family) continue;
    if (!LayoutProblems(level, structure).empty()) continue;
    const std::vector<const std::vector<int>*> answers = AnswersOf(plan, ways, scale);
    if (answers.empty()) continue;
    std::vector<std::vector<int>> ways_across;  // in layout nodes
    for (const auto& path : ways.complete_paths) {
      ways_across.emplace_back();
      for (int number : path) ways_across.back().push_back(order[size_t(number)]);
    }
    bool heard = false;  // what this board's first checked numbering came to steers the size
    for (int numbering = 0; numbering < 40; ++numbering) {
      std::vector<int> answer;
      for (int number : *rng.Pick(answers)) answer.push_back(order[size_t(number)]);  // back to layout nodes
      std::vector<Detail> path;
      if (!NumberAnswer(plan, int(answer.size()) - 2, rng, path)) continue;
      std::vector<Detail> numbers(shape.size());
      for (size_t k = 0; k < answer.size(); ++k) numbers[size_t(answer[k])] = path[k];
      NumberDecoys(plan, *layout, answer, rng, numbers);
      WholeDivisors(plan, ways_across, answer, numbers);
      Emit(plan, *layout, numbers, order, answer, level, table);
      // The model player first: it is cheap and turns most numberings down.
      const puzzle::Board board = puzzle::Board::Build(table.simple_detail);
      const PlayerFigures quick = Play(board, {.effort_limit = uint64_t(middle * plan.agreement * model_scale) + 1});
      if (quick.effort_capped || !Keeps(plan.greedy, quick.greedy)) continue;
      if (double(quick.effort) / model_scale * plan.agreement < middle && !plan.forced) continue;
      // A numbering with a problem, or whose solution already misfits, is turned down whatever
      // the rest of its check says: the check stops there. The first checked numbering of a
      // board steers the size only when it has no problem, so until one has, misfitting at the
      // solution is no reason to stop.
      // A second winning path is such a problem: the walk stops at it.
      CheckOptions options;
      options.solve.winning_limit = 2;
      options.wanted = [&](const LevelCheck& c) { return !heard || !SolutionMisfit(plan, c); };
      const LevelCheck check = CheckLevel(level, table, options);
      const char* why = Misfit(plan, ceiling, scale, check);
      if (!heard && !check.efforts.empty() && check.problems.empty()) {
        std::vector<double> relative;
        const double consensus = InPartialPaths(scale, check.efforts, relative);
        size.Heard(consensus > plan.effort_high ? 1 : consensus < plan.effort_low ? -1 : 0);
        heard = true;
      }
      if (!why) {
        LevelCheck figures = check;
        figures.solution.complete_paths.clear();
        figures.solution.winning_paths.clear();
        return Made{level, table, check.efforts, std::move(figures)};
      }
    }
  }
  return std::nullopt;
}

Result<Made> MakeLevel(const Plan& plan, const Ceiling& ceiling, const Scale& scale, uint64_t seed, uint64_t salt) {
  if (auto made = TryLevel(plan, ceiling, scale, seed, salt)) return *made;
  // A board of the family that will not make its shortest or its longest way the answer makes
  // a level with another answer; the set has room for a few such. A family that will not make the
  // level at all hands it to the next family; the families' shares have room for that too.
  Plan relaxed = plan;
  relaxed.longest = relaxed.longest == Want::Yes ? Want::Either : relaxed.longest;
  relaxed.shortest = relaxed.shortest == Want::Yes ? Want::No : relaxed.shortest;
  if (relaxed.longest != plan.longest || relaxed.shortest != plan.shortest)
    if (auto made = TryLevel(relaxed, ceiling, scale, seed, salt)) return *made;
  const size_t families = std::size(kFamilies);
  const size_t planned = size_t(std::find(std::begin(kFamilies), std::end(kFamilies), plan.family) - std::begin(kFamilies));
  for (size_t k = 1; k < families && (plan.tier > 0 || plan.number > 10); ++k) {
    SetFamily(relaxed, kFamilies[(planned + k) % families]);
    if (auto made = TryLevel(relaxed, ceiling, scale, seed, salt)) return *made;
  }
  return Failure{"cannot make " + TableName(plan.tier, plan.number) + " (" + FamilyName(plan.family) + ", " +
                 std::to_string(plan.nodes_low) + " to " + std::to_string(plan.nodes_high) + " nodes) within its attempts"};
}

// Start, target and the answer's operations: two levels with the same are the same puzzle.
using PuzzleKey = std::tuple<int, int, std::vector<std::pair<int, int>>>;
PuzzleKey KeyOf(const Made& made) {
  const puzzle::Board board = puzzle::Board::Build(made.table.simple_detail);
  Solution s = Solve(board, {.keep = 1});
  std::vector<std::pair<int, int>> operations;
  const auto& path = s.winning_paths.front();
  for (size_t k = 1; k + 1 < path.size(); ++k)
    operations.emplace_back(int(board.nodes[size_t(path[k])].type), board.nodes[size_t(path[k])].count);
  return {board.nodes[size_t(path.front())].count, board.nodes[size_t(path.back())].count, operations};
}

// Work shared among threads: tasks taken in order, each by the next thread free.
void RunTasks(size_t tasks, int threads, const std::function<void(size_t)>& run) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t t = next++; t < tasks; t = next++) run(t);
  };
  const unsigned count =
      threads > 0 ? unsigned(threads) : std::min(16u, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < count; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
}

// The hard tier's scale as the checker will measure it.
Scale HardScale(const std::vector<size_t>& hard, const std::vector<Made>& made) {
  std::vector<const std::vector<double>*> efforts;
  for (size_t k : hard) efforts.push_back(&made[k].efforts);
  return Scale::Of(efforts);
}

// A level made again while the hard tier is settled: which, and by what plan.
struct Remake {
  size_t level;
  Plan plan;
};

// The levels among `among` that stand out most for a figure (highest first when `highest`).
std::vector<size_t> Extremes(std::vector<size_t> among, const std::function<double(size_t)>& figure, bool highest,
                             size_t count) {
  std::stable_sort(among.begin(), among.end(),
                   [&](size_t a, size_t b) { return highest ? figure(a) > figure(b) : figure(a) < figure(b); });
  among.resize(std::min(among.size(), count));
  return among;
}

// What to make again so that the hard tier as made keeps the rules of the whole tier, or nothing
// when it keeps them (or breaks only rules this cannot steer; the checker names those).
//  - The challenge, as the checker plays it: the hardest of the last two bands made again in the
//    lower half of their window when a quick player cannot reach the end, the easiest of a band
//    over which time in hand does not shrink in the upper half, the hardest of the first band
//    when a player loses the first level, of the first two when a player wins too few.
//  - A strategy whose medians do not rise from one band to the next: the band's hardest levels
//    for it made again below its median there, the next band's easiest above the next median.
//  - A family whose median for a strategy strays from the tier's: its levels that stray most
//    made again on the tier's side of the tier's median.
std::vector<Remake> Unsettled(const std::vector<Plan>& plans, const std::vector<size_t>& hard,
                              const std::vector<Made>& made) {
  constexpr size_t kLevelsAFault = 4, kLevelsAStrategy = 2;
  std::vector<Remake> remakes;
  const Scale scale = HardScale(hard, made);
  auto effort = [&](size_t k) { return scale.InPartialPaths(made[k].efforts); };
  auto band_of = [&](size_t k) { return plans[k].group - kFirstBand; };
  auto in_bands = [&](int first, int last) {
    std::vector<size_t> levels;
    for (size_t k : hard)
      if (band_of(k) >= first && band_of(k) <= last) levels.push_back(k);
    return levels;
  };
  // The levels a strategy may be steered on: not those whose plan makes it find them at once.
  auto steerable = [&](std::vector<size_t> levels, size_t s) {
    std::erase_if(levels, [&](size_t k) { return ExcusedByPlan(plans[k], Strategies()[s]); });
    return levels;
  };
  std::vector<double> efforts(kHardLevels, 0);
  for (size_t k : hard) efforts[size_t(plans[k].number - 1)] = effort(k);
  const ChallengeFault fault = JudgeChallenge(efforts).fault;
  if (fault != ChallengeFault::None) {
    int first = 0, last = 0;
    bool lower = true;
    switch (fault) {
      case ChallengeFault::None: break;
      case ChallengeFault::QuickRunsShort: first = 3, last = 4; break;
      case ChallengeFault::NoPressureInBand4: first = last = 3, lower = false; break;
      case ChallengeFault::NoPressureInBand5: first = last = 4, lower = false; break;
      case ChallengeFault::FirstLevelLost: first = last = 0; break;
      case ChallengeFault::FewLevelsWon: first = 0, last = 1; break;
    }
    for (size_t k : Extremes(in_bands(first, last), effort, lower, kLevelsAFault)) {
      Plan plan = plans[k];
      const double middle = (plan.effort_low + plan.effort_high) / 2;
      (lower ? plan.effort_high : plan.effort_low) = middle;
      remakes.push_back({k, plan});
    }
    return remakes;
  }
  std::vector<LevelCheck> checks;
  for (size_t k : hard) checks.push_back(made[k].check);
  const Grading grading = Grade(checks);
  if (grading.problems.empty()) return remakes;
  auto bound = [&](size_t k, size_t strategy, double low, double high) {
    for (Remake& r : remakes)
      if (r.level == k) {
        r.plan.bounds.push_back({strategy, low, high});
        return;
      }
    Plan plan = plans[k];
    plan.bounds.push_back({strategy, low, high});
    remakes.push_back({k, plan});
  };
  const size_t strategies = Strategies().size();
  constexpr double kRise = 1.03;  // a little more than the rule asks, so that it holds after the remake
  for (size_t s = 0; s < strategies; ++s)
    for (int b = 0; b + 1 < kBands; ++b) {
      const double low = grading.groups[size_t(kFirstBand + b)].strategy_medians[s];
      const double high = grading.groups[size_t(kFirstBand + b + 1)].strategy_medians[s];
      if (high > low * kRise) continue;
      auto of = [&](size_t k) { return made[k].efforts[s]; };
      for (size_t k : Extremes(steerable(in_bands(b, b), s), of, true, kLevelsAStrategy)) bound(k, s, 0, low);
      for (size_t k : Extremes(steerable(in_bands(b + 1, b + 1), s), of, false, kLevelsAStrategy))
        bound(k, s, high, kEffortLimit);
    }
  const double spread = 0.9 * rule::kFamilyStrategySpread;
  for (const auto& [family, medians] : grading.family_medians)
    for (size_t s = 0; s < strategies && s < medians.size(); ++s) {
      if (medians[s] <= spread && medians[s] * spread >= 1) continue;
      const bool high = medians[s] > spread;
      std::vector<size_t> members;
      for (size_t k : hard)
        if (made[k].check.family == family) members.push_back(k);
      // The strategy's effort on a level against the level's consensus: how much easier or
      // harder than the other kinds of player it finds the level. Those that stray most are made
      // again with the strategy's effort on the other side of the middle of their window.
      auto share = [&](size_t k) { return scale.Relative(made[k].efforts)[s] / scale.Consensus(made[k].efforts); };
      for (size_t k : Extremes(steerable(members, s), share, high, kLevelsAStrategy)) {
        const double middle = (plans[k].effort_low + plans[k].effort_high) / 2 * Calibration(Strategies()[s].name);
        high ? bound(k, s, 0, middle) : bound(k, s, middle, kEffortLimit);
      }
    }
  return remakes;
}

// The hard tier made again, a few levels at a time, until it keeps the rules of the whole tier.
Result<> SettleHardTier(const std::vector<Plan>& plans, const std::vector<size_t>& hard, std::vector<Made>& made,
                        const GenerateOptions& options) {
  constexpr int kRounds = 12;
  for (int round = 1; round <= kRounds; ++round) {
    const std::vector<Remake> remakes = Unsettled(plans, hard, made);
    if (remakes.empty()) return {};
    // A level that will not come out within its new bounds keeps the one it has.
    RunTasks(remakes.size(), options.threads, [&](size_t t) {
      auto again = TryLevel(remakes[t].plan, Ceiling{}, CalibratedScale(), options.seed, uint64_t(1000 + round), 600);
      if (again) made[remakes[t].level] = std::move(*again);
    });
  }
  return {};
}

}  // namespace

Result<MadeBoard> MakeBoard(int band, uint64_t seed) {
  if (band < 1 || band > kBoardBands) return Failure{"no band " + std::to_string(band) + " (the bands are 1 to 5)"};
  static_assert(kBoardBands == kBands);
  // The board's family and whether its answer passes a fraction, drawn as often as a band of the
  // shipped set has them; a shortest or longest way across is never asked for, so no fallback
  // for it is needed.
  Rng rng(Mix(seed, 31, uint64_t(band)));
  const HardSlot slot{kFamilies[size_t(rng.Range(0, int(std::size(kFamilies)) - 1))],
                      rng.Range(1, kBandWidth) <= kFractionBase[band - 1], false, false};
  const Plan plan = HardPlan((band - 1) * kBandWidth + 1, slot);
  const Scale scale = CalibratedScale();
  Result<Made> made = MakeLevel(plan, Ceiling{}, scale, seed, 0);
  if (!made) return Failure{made.error()};
  std::vector<double> relative;
  const double consensus = InPartialPaths(scale, made->efforts, relative);
  return MadeBoard{std::move(made->level), std::move(made->table), consensus};
}

double Calibration(const char* strategy) {
  const auto& calibrations = Calibrations();
  const auto at = calibrations.find(strategy);
  return at == calibrations.end() ? 1.0 : at->second;
}

Result<GeneratedSet> Generate(const GenerateOptions& options) {
  std::vector<Plan> plans = MakePlans(options.seed);
  std::vector<Made> made(plans.size());
  std::vector<std::string> failures(plans.size());
  std::mutex report;
  int done = 0;
  auto finished = [&](size_t k) {
    std::lock_guard<std::mutex> lock(report);
    ++done;
    if (options.progress) options.progress(done, int(plans.size()), made[k].level);
  };
  auto failed = [&]() -> std::optional<Failure> {
    for (const auto& f : failures)
      if (!f.empty()) return Failure{f};
    return std::nullopt;
  };

  // The hard tier first, every level on its own, judged by the calibrated scale. Each level comes
  // from its own seed, so the work can be shared among threads and still come out the same
  // whatever their number.
  std::vector<size_t> hard;
  for (size_t k = 0; k < plans.size(); ++k)
    if (IsChallenge(plans[k].tier)) hard.push_back(k);
  const Scale calibrated = CalibratedScale();
  RunTasks(hard.size(), options.threads, [&](size_t t) {
    const size_t k = hard[t];
    if (Result<Made> level = MakeLevel(plans[k], Ceiling{}, calibrated, options.seed, 0)) made[k] = std::move(*level);
    else failures[k] = level.error();
    finished(k);
  });
  if (auto failure = failed()) return *failure;
  // No two hard levels are the same puzzle.
  {
    std::set<PuzzleKey> keys;
    for (size_t k : hard)
      for (uint64_t salt = 1; !keys.insert(KeyOf(made[k])).second; ++salt) {
        Result<Made> again = MakeLevel(plans[k], Ceiling{}, calibrated, options.seed, salt);
        if (!again) return Failure{again.error()};
        made[k] = std::move(*again);
      }
  }
  if (Result<> settled = SettleHardTier(plans, hard, made, options); !settled) return Failure{settled.error()};

  // Then easy and medium, each tier a list made in order, judged by the hard tier's own scale as
  // the checker measures it: each level kept below a spike over the ones before it, medium
  // climbing to the first band's median.
  const Scale scale = HardScale(hard, made);
  std::vector<double> first_band;
  for (size_t k : hard)
    if (plans[k].group == kFirstBand) first_band.push_back(scale.InPartialPaths(made[k].efforts));
  const double band_median = Median(first_band);
  std::vector<std::vector<size_t>> lists(2);
  for (size_t k = 0; k < plans.size(); ++k) {
    if (IsChallenge(plans[k].tier)) continue;
    if (plans[k].tier == kMediumTier) Window(plans[k], MediumShare(plans[k].number) * band_median, 0.88, 1.14);
    lists[size_t(plans[k].tier)].push_back(k);
  }
  RunTasks(lists.size(), options.threads, [&](size_t t) {
    std::set<PuzzleKey> keys;  // of the list made so far: no two of its levels are the same puzzle
    double ten_floor = 0;
    for (size_t i = 0; i < lists[t].size(); ++i) {
      const size_t k = lists[t][i];
      Ceiling ceiling;
      for (size_t j = i >= size_t(rule::kSpikeWindow) ? i - size_t(rule::kSpikeWindow) : 0; j < i; ++j) {
        const Made& before = made[lists[t][j]];
        std::vector<double> relative;
        ceiling.consensus = std::max(ceiling.consensus, InPartialPaths(scale, before.efforts, relative));
        ceiling.efforts.resize(before.efforts.size(), 0);
        for (size_t s = 0; s < before.efforts.size(); ++s) ceiling.efforts[s] = std::max(ceiling.efforts[s], before.efforts[s]);
        ceiling.any = true;
      }
      if (i >= 10 && i % 10 == 0) {
        std::vector<double> ten;
        for (size_t j = i - 10; j < i; ++j) {
          std::vector<double> relative;
          ten.push_back(InPartialPaths(scale, made[lists[t][j]].efforts, relative));
        }
        ten_floor = Median(ten);
      }
      ceiling.floor = ten_floor;
      // A level that repeats one before it, or that its seed will not make under the levels
      // before it, is tried again from the next seed, a few times.
      constexpr uint64_t kTries = 4;
      for (uint64_t salt = 0, misses = 0;; ++salt) {
        Result<Made> level = MakeLevel(plans[k], ceiling, scale, options.seed, salt);
        if (!level) {
          if (++misses < kTries) continue;
          failures[k] = level.error();
          break;
        }
        made[k] = std::move(*level);
        if (keys.insert(KeyOf(made[k])).second) break;
      }
      finished(k);
      if (!failures[k].empty()) return;
    }
  });
  if (auto failure = failed()) return *failure;

  // No two levels are the same puzzle: a hard level that repeats an easier one is made again (its
  // share of the challenge barely moves).
  std::map<PuzzleKey, size_t> seen;
  for (const auto& list : lists)
    for (size_t k : list)
      if (!seen.emplace(KeyOf(made[k]), k).second) return Failure{made[k].level.detail_id + " repeats an easy level"};
  for (size_t k : hard)
    for (uint64_t salt = 1; !seen.emplace(KeyOf(made[k]), k).second; ++salt) {
      Result<Made> again = MakeLevel(plans[k], Ceiling{}, calibrated, options.seed, salt);
      if (!again) return Failure{again.error()};
      made[k] = std::move(*again);
    }

  GeneratedSet set;
  for (auto& m : made) {
    m.level.id = int32_t(set.chapters.simple_chapter.size()) + 1;
    set.chapters.simple_chapter.push_back(m.level);
    set.tables.emplace_back(m.level.detail_id, std::move(m.table));
  }
  return set;
}

std::string ChapterTableText(const Chapers& chapters) {
  std::string out = "{\"simple_chapter\": [\n";
  for (size_t i = 0; i < chapters.simple_chapter.size(); ++i) {
    nlohmann::ordered_json j = chapters.simple_chapter[i];
    out += "  " + j.dump() + (i + 1 < chapters.simple_chapter.size() ? ",\n" : "\n");
  }
  return out + "]}\n";
}

std::string NodeTableText(const Details& table) {
  std::string out = "{\"simple_detail\": [\n";
  for (size_t i = 0; i < table.simple_detail.size(); ++i) {
    nlohmann::ordered_json j = table.simple_detail[i];
    out += "  " + j.dump() + (i + 1 < table.simple_detail.size() ? ",\n" : "\n");
  }
  return out + "]}\n";
}

}  // namespace levels
