// The level generator; see generator.h.
#include "generator.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>

#include <nlohmann/json.hpp>

#include "checker.h"
#include "fraction.h"
#include "layout.h"
#include "rng.h"

namespace levels {
namespace {

enum class Op { Add, Sub, Mul, Div };
enum class Want { Either, Yes, No };

bool Keeps(Want want, bool have) { return want == Want::Either || (want == Want::Yes) == have; }

// What one level asks for.
struct Plan {
  int tier = 0, number = 0;
  int group = 0;                       // index into Groups()
  Family family = Family::Grid;
  int nodes_low = 3, nodes_high = 3;
  int operations_low = 1, operations_high = 1;  // on the answer
  int effort_low = 1, effort_high = 2;
  Want greedy = Want::No;              // falls to a greedy player
  Want shortest = Want::Either;        // the answer is a shortest start-to-end path
  Want fraction = Want::No;            // the answer passes a value that is not whole
  Want negative = Want::No;            // the answer passes a value below 0
  Want choice_at_start = Want::Either; // more than one way on from the start
  Want second_branch = Want::Either;   // more than one way on from a later answer node
  bool forced = false;                 // a single start-to-end path
  std::vector<Op> answer_ops;          // the kinds the answer draws from (repeats weigh more)
  std::vector<Op> must_ops;            // kinds the answer must use
  std::vector<Op> decoy_ops;           // the kinds of the other nodes
  int start_max = 9, add_max = 9, mul_max = 4;
};

const std::vector<Op> kAll{Op::Add, Op::Add, Op::Sub, Op::Sub, Op::Mul, Op::Div};
const std::vector<Op> kNoDivision{Op::Add, Op::Add, Op::Sub, Op::Sub, Op::Mul};

// The easy tier teaches: levels 1 to 3 are single sums with nothing to choose, then each of the
// next levels brings one idea no level before it had.
Plan EasyPlan(int number) {
  Plan p;
  p.tier = 0;
  p.number = number;
  p.group = 0;
  p.decoy_ops = kNoDivision;
  p.greedy = Want::Yes;
  p.second_branch = Want::No;
  p.choice_at_start = Want::Yes;
  auto set = [&](int nodes, int ops, int low, int high) {
    p.nodes_low = p.nodes_high = nodes;
    p.operations_low = p.operations_high = ops;
    p.effort_low = low;
    p.effort_high = high;
  };
  switch (number) {
    case 1: case 2: case 3:  // + then - then x, on a board with nothing else
      set(3, 1, 2, 2);
      p.forced = true;
      p.choice_at_start = Want::No;
      p.answer_ops = p.must_ops = {number == 1 ? Op::Add : number == 2 ? Op::Sub : Op::Mul};
      return p;
    case 4:  // a decoy beside the answer
      set(4, 1, 2, 3);
      p.answer_ops = {Op::Add, Op::Sub};
      return p;
    case 5:  // division
      set(4, 1, 2, 3);
      p.answer_ops = p.must_ops = {Op::Div};
      return p;
    case 6:  // two operations
      set(5, 2, 3, 4);
      p.answer_ops = {Op::Add, Op::Sub, Op::Mul};
      p.family = Family::Ring;
      return p;
    case 7:  // a value below zero on the way
      set(5, 2, 3, 5);
      p.answer_ops = {Op::Sub, Op::Sub, Op::Add, Op::Mul};
      p.negative = Want::Yes;
      return p;
    case 8:  // the closest step is the wrong one
      set(5, 2, 4, 6);
      p.answer_ops = kNoDivision;
      p.greedy = Want::No;
      return p;
    case 9:  // a choice later on the way too
      set(6, 2, 3, 6);
      p.answer_ops = kNoDivision;
      p.greedy = Want::Either;
      p.second_branch = Want::Yes;
      return p;
    case 10:  // three operations
      set(6, 3, 4, 7);
      p.answer_ops = kAll;
      p.greedy = Want::Either;
      p.second_branch = Want::Either;
      p.family = Family::Ring;
      return p;
  }
  // Then practice: two or three operations, every kind, more often a tempting wrong step.
  const bool late = number > 20;
  p.nodes_low = late ? 6 : 5;
  p.nodes_high = late ? 8 : 7;
  p.operations_low = late || number % 2 == 0 ? 3 : 2;
  p.operations_high = 3;
  p.effort_low = late ? 4 : 3;
  p.effort_high = late ? 8 : 5;
  p.greedy = late || number % 2 == 0 ? Want::No : Want::Either;
  p.second_branch = Want::Either;
  p.choice_at_start = Want::Either;
  p.negative = Want::Either;
  p.answer_ops = kAll;
  p.decoy_ops = kAll;
  static const Family cycle[] = {Family::Grid, Family::Ring, Family::Grid, Family::Bottlenecks, Family::Grid,
                                 Family::Bridge};
  p.family = cycle[number % 6];
  if (p.family == Family::Bridge || p.family == Family::Bottlenecks) p.nodes_low = std::max(p.nodes_low, 6);
  return p;
}

const Family kHardCycle[] = {Family::Grid, Family::Ring, Family::Bridge, Family::Bottlenecks};

Plan MediumPlan(int number) {
  Plan p;
  p.tier = 1;
  p.number = number;
  p.group = 1;
  const int i = number - 1;
  p.nodes_low = 7 + i / 8;      // 7 .. 10
  p.nodes_high = 9 + i / 10;    // 9 .. 11
  p.operations_low = 3;
  p.operations_high = i < 6 ? 3 : i < 15 ? 4 : 5;
  p.effort_low = number <= 16 ? 6 : 8;
  p.effort_high = number <= 16 ? 9 : 18;
  p.negative = number > 10 ? Want::Either : Want::No;
  p.fraction = number % 7 == 1 && number > 1 ? Want::Yes : Want::No;  // 8, 15, 22, 29
  p.shortest = Want::Either;
  p.answer_ops = kAll;
  p.decoy_ops = kAll;
  p.start_max = 15;
  p.add_max = 12;
  p.mul_max = 6;
  p.family = kHardCycle[size_t(i % 4)];
  return p;
}

Plan HardPlan(int number) {
  Plan p;
  p.tier = 2;
  p.number = number;
  const int i = number - 1, band = i / kBandWidth, within = i % kBandWidth;
  p.group = 2 + band;
  const GroupRules& rules = Groups()[size_t(p.group)].rules;
  // The answer's length and the board's size are drawn apart, so neither tells the other.
  static const int nodes_low[] = {10, 11, 12, 13, 14}, nodes_high[] = {13, 14, 15, 16, 17};
  p.nodes_low = nodes_low[band];
  p.nodes_high = nodes_high[band];
  p.operations_low = rules.operations_low;
  p.operations_high = rules.operations_high;
  // Eleven levels of a band in its lower window, nine above: the band's median lies in the lower
  // window, and the lower windows rise from band to band.
  static const int low[] = {10, 13, 19, 26, 34}, middle[] = {12, 17, 25, 33, 44}, high[] = {18, 30, 45, 60, 85};
  p.effort_low = within <= 10 ? low[band] : middle[band];
  p.effort_high = within <= 10 ? middle[band] : high[band];
  // Four answers a band are a shortest way across (on bridge, grid, ring and bridge boards: two
  // narrow nodes leave no short way for the longer answers).
  p.shortest = within == 2 || within == 8 || within == 13 || within == 18 ? Want::Yes : Want::No;
  p.fraction = within == 5 || within == 11 || within == 17 ? Want::Yes : Want::No;
  p.negative = Want::Either;
  p.answer_ops = kAll;
  p.decoy_ops = kAll;
  p.start_max = 20 + 5 * band;
  p.add_max = 15 + 3 * band;
  p.mul_max = std::min(9, 6 + band);
  p.family = kHardCycle[size_t(within % 4)];
  return p;
}

ElementType KindOf(Op op) {
  switch (op) {
    case Op::Add: return ElementType::加法;
    case Op::Sub: return ElementType::减法;
    case Op::Mul: return ElementType::乘法;
    case Op::Div: return ElementType::除法;
  }
  return ElementType::加法;
}

Detail Node(ElementType type, int32_t count) {
  Detail d;
  d.type = type;
  d.count = count;
  return d;
}

int Operand(const Plan& p, Op op, Rng& rng) {
  return op == Op::Mul || op == Op::Div ? rng.Range(2, p.mul_max) : rng.Range(1, p.add_max);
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
    path[0] = Node(ElementType::起点, rng.Range(1, p.start_max));
    Fraction value = Fraction::Whole(path[0].count);
    bool fraction = false, negative = false, ok = true;
    std::vector<Op> used;
    for (int k = 1; k <= operations && ok; ++k) {
      bool found = false;
      for (int tries = 0; tries < 40 && !found; ++tries) {
        const Op op = rng.Pick(p.answer_ops);
        const int a = Operand(p, op, rng);
        const Detail node = Node(KindOf(op), a);
        const Fraction next = value.After(node);
        if (!next.known() || next.Magnitude() > peak || next.Equals(0)) continue;
        if (!next.whole() && (p.fraction == Want::No || next.denominator() > 9 || k == operations)) continue;
        if (p.negative == Want::No && next.numerator() < 0) continue;
        if (k > 1) {
          const Detail& before = path[size_t(k - 1)];
          const bool inverse = (before.type == ElementType::加法 && op == Op::Sub) ||
                               (before.type == ElementType::减法 && op == Op::Add) ||
                               (before.type == ElementType::乘法 && op == Op::Div) ||
                               (before.type == ElementType::除法 && op == Op::Mul);
          if (inverse && before.count == a) continue;
        }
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
    for (Op must : p.must_ops) has_all &= std::find(used.begin(), used.end(), must) != used.end();
    if (!has_all) continue;
    path.back() = Node(ElementType::终点, int32_t(value.numerator()));
    return true;
  }
  return false;
}

const char* KindName(ElementType t) {
  switch (t) {
    case ElementType::起点: return "起点";
    case ElementType::加法: return "加法";
    case ElementType::减法: return "减法";
    case ElementType::乘法: return "乘法";
    case ElementType::除法: return "除法";
    case ElementType::终点: return "终点";
  }
  return "";
}

std::string TableName(int tier, int number) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, tier == 2 ? "%s_%03d" : "%s_%02d", TierName(tier), number);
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

// Whether a checked candidate is what its plan asked for.
bool Fits(const Plan& plan, const LevelCheck& check) {
  if (!check.problems.empty() || check.answer_path.empty()) return false;
  if (!LevelRuleProblems(check, Groups()[size_t(plan.group)]).empty()) return false;
  if (check.family != plan.family || check.answer_operations < plan.operations_low ||
      check.answer_operations > plan.operations_high)
    return false;
  if (check.player.effort < uint64_t(plan.effort_low) || check.player.effort > uint64_t(plan.effort_high)) return false;
  if (!Keeps(plan.greedy, check.player.greedy) || !Keeps(plan.shortest, check.answer_shortest) ||
      !Keeps(plan.fraction, check.answer_fraction) || !Keeps(plan.negative, check.answer_negative))
    return false;
  if (plan.forced != (check.solution.complete == 1)) return false;
  bool later_choice = false;
  for (size_t k = 1; k < check.answer_choices.size(); ++k) later_choice |= check.answer_choices[k] > 1;
  return Keeps(plan.choice_at_start, check.answer_choices.front() > 1) && Keeps(plan.second_branch, later_choice);
}

struct Made {
  Chaper level;
  Details table;
};

std::optional<Made> TryLevel(const Plan& plan, uint64_t seed, uint64_t salt) {
  Rng rng(Mix(seed, uint64_t(plan.tier) * 1000 + uint64_t(plan.number), salt));
  const GroupRules& rules = Groups()[size_t(plan.group)].rules;
  for (int attempt = 0; attempt < 3000; ++attempt) {
    const int nodes = rng.Range(plan.nodes_low, plan.nodes_high);
    std::optional<Layout> layout = MakeLayout(plan.family, nodes, rng);
    if (!layout) continue;
    // The board's shape first, with every node a plain addition: which nodes lie on some way
    // across, the fewest nodes a way across takes, and the family a player would see.
    std::vector<Detail> shape(layout->positions.size(), Node(ElementType::加法, 1));
    shape[size_t(layout->start)] = Node(ElementType::起点, 1);
    shape[size_t(layout->end)] = Node(ElementType::终点, 0);
    std::vector<int> order(shape.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = int(k);
    for (size_t k = order.size() - 1; k > 0; --k) std::swap(order[k], order[size_t(rng.Range(0, int(k)))]);
    Chaper level;
    Details table;
    Emit(plan, *layout, shape, order, {}, level, table);
    const puzzle::Board structure = puzzle::Board::Build(table.simple_detail);
    Solution ways = Solve(structure, {.keep = 0, .keep_complete = 20000, .step_limit = 2'000'000});
    if (ways.exhausted || ways.complete_paths.size() < ways.complete) continue;
    if (ways.off_paths.size() > size_t(rules.off_paths_max) || plan.forced != (ways.complete == 1)) continue;
    // A node that lies on no way across is dismissed at a glance: most boards have none.
    if (!ways.off_paths.empty() && rng.Chance(70)) continue;
    std::vector<Point> centres;
    for (const Detail& d : table.simple_detail) centres.push_back(Centre(d, level));
    if (ClassifyLayout(structure, centres, ways) != plan.family) continue;
    if (!LayoutProblems(level, structure).empty()) continue;
    // The answer: a way across of a planned length, the shortest one or a longer one.
    std::vector<const std::vector<int>*> answers;
    for (const auto& path : ways.complete_paths) {
      const int length = int(path.size());
      if (length < plan.operations_low + 2 || length > plan.operations_high + 2) continue;
      if (!Keeps(plan.shortest, length == ways.shortest)) continue;
      answers.push_back(&path);
    }
    if (answers.empty()) continue;
    for (int numbering = 0; numbering < 40; ++numbering) {
      std::vector<int> answer;
      for (int number : *rng.Pick(answers)) answer.push_back(order[size_t(number)]);  // back to layout nodes
      std::vector<Detail> path;
      if (!NumberAnswer(plan, int(answer.size()) - 2, rng, path)) continue;
      std::vector<Detail> numbers(shape.size());
      std::vector<bool> on_answer(shape.size(), false);
      for (size_t k = 0; k < answer.size(); ++k) {
        numbers[size_t(answer[k])] = path[k];
        on_answer[size_t(answer[k])] = true;
      }
      for (size_t i = 0; i < numbers.size(); ++i)
        if (!on_answer[i]) {
          const Op op = rng.Pick(plan.decoy_ops);
          numbers[i] = Node(KindOf(op), Operand(plan, op, rng));
        }
      Emit(plan, *layout, numbers, order, answer, level, table);
      // The model player first: it is cheap and turns most numberings down.
      const puzzle::Board board = puzzle::Board::Build(table.simple_detail);
      const PlayerFigures quick = Play(board, {.effort_limit = uint64_t(plan.effort_high)});
      if (quick.effort_capped || quick.effort < uint64_t(plan.effort_low) || !Keeps(plan.greedy, quick.greedy)) continue;
      const LevelCheck check = CheckLevel(level, table);
      if (Fits(plan, check)) return Made{level, table};
    }
  }
  return std::nullopt;
}

Result<Made> MakeLevel(const Plan& plan, uint64_t seed, uint64_t salt) {
  if (auto made = TryLevel(plan, seed, salt)) return *made;
  // A seed that will not give this level leaves the answer free to be the shortest way or not,
  // and to pass a fraction or not; the set's shares of those have room for a level or two.
  Plan relaxed = plan;
  relaxed.shortest = relaxed.fraction = Want::Either;
  if (auto made = TryLevel(relaxed, seed, salt)) return *made;
  return Failure{"cannot make " + TableName(plan.tier, plan.number) + " within its attempts"};
}

// Start, target and the answer's operations: two levels with the same are the same puzzle.
using PuzzleKey = std::tuple<int, int, std::vector<std::pair<int, int>>>;
PuzzleKey KeyOf(const Made& made) {
  const puzzle::Board board = puzzle::Board::Build(made.table.simple_detail);
  std::vector<int> answer;
  Solution s = Solve(board, {.keep = 1});
  std::vector<std::pair<int, int>> operations;
  const auto& path = s.winning_paths.front();
  for (size_t k = 1; k + 1 < path.size(); ++k)
    operations.emplace_back(int(board.nodes[size_t(path[k])].type), board.nodes[size_t(path[k])].count);
  return {board.nodes[size_t(path.front())].count, board.nodes[size_t(path.back())].count, operations};
}

}  // namespace

Result<GeneratedSet> Generate(const GenerateOptions& options) {
  std::vector<Plan> plans;
  for (int k = 1; k <= kEasyLevels; ++k) plans.push_back(EasyPlan(k));
  for (int k = 1; k <= kMediumLevels; ++k) plans.push_back(MediumPlan(k));
  for (int k = 1; k <= kHardLevels; ++k) plans.push_back(HardPlan(k));

  // Each level comes from its own seed, so the levels can be made side by side and still come
  // out the same whatever the number of threads.
  std::vector<Made> made(plans.size());
  std::vector<std::string> failures(plans.size());
  std::atomic<size_t> next{0};
  std::mutex report;
  int done = 0;
  auto work = [&] {
    for (size_t k = next++; k < plans.size(); k = next++) {
      if (Result<Made> level = MakeLevel(plans[k], options.seed, 0)) made[k] = std::move(*level);
      else failures[k] = level.error();
      std::lock_guard<std::mutex> lock(report);
      ++done;
      if (options.progress) options.progress(done, int(plans.size()), made[k].level);
    }
  };
  unsigned threads = options.threads > 0 ? unsigned(options.threads) : std::min(16u, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  for (const auto& f : failures)
    if (!f.empty()) return Failure{f};

  // No two levels are the same puzzle: a level that repeats an earlier one is made again.
  std::map<PuzzleKey, size_t> seen;
  for (size_t k = 0; k < made.size(); ++k)
    for (uint64_t salt = 1; !seen.emplace(KeyOf(made[k]), k).second; ++salt) {
      Result<Made> again = MakeLevel(plans[k], options.seed, salt);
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

Result<> WriteSet(const GeneratedSet& set, const std::filesystem::path& assets) {
  std::error_code ec;
  std::filesystem::path dir = assets / "Tables";
  std::filesystem::create_directories(dir, ec);
  if (ec) return Failure{"cannot create " + dir.string() + ": " + ec.message()};
  auto write = [&](const std::string& name, const std::string& text) -> Result<> {
    std::ofstream out(dir / (name + ".json"), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return Failure{"cannot write " + (dir / (name + ".json")).string()};
    return {};
  };
  if (Result<> written = write("simple_chapter", ChapterTableText(set.chapters)); !written) return written;
  for (const auto& [name, table] : set.tables)
    if (Result<> written = write(name, NodeTableText(table)); !written) return written;
  return {};
}

}  // namespace levels
