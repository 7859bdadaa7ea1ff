// The level generator; see generator.h.
#include "generator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "checker.h"
#include "rng.h"
#include "solver.h"

namespace levels {
namespace {

// What one level asks for.
struct Plan {
  int tier = 0, number = 0;
  int ops = 1;           // operation nodes on the answer path
  int decoys = 1;        // nodes off the answer path
  int extra_links = 0;   // links beyond the tree, making loops
  bool mul = false, div = false, negative = false;
  bool need_mul_or_div = false;
  int start_max = 9, add_max = 9, mul_max = 5, value_max = 99;
  bool close_decoys = false;  // pick decoy numbers whose paths come close to the target
  int samples = 1;            // decoy numberings tried per layout
};

// Difficulty rises level by level within a tier: more operations on the answer, more decoys,
// more loops, then multiplication and division, wider numbers.
Plan MakePlan(int tier, int number) {
  Plan p;
  p.tier = tier;
  p.number = number;
  int i = number - 1;
  if (tier == 0) {
    p.ops = 1 + i * 3 / kEasyLevels;       // 1 .. 3
    p.decoys = 1 + (i % 10) / 5;           // 1 .. 2: 4 .. 7 nodes in all
    p.extra_links = i < 3 ? 0 : i < 15 ? 1 : 2;
    p.mul = number > 15;
    p.need_mul_or_div = number > 15 && p.ops >= 2;
    p.start_max = 9;
    p.add_max = 9;
    p.mul_max = 4;
    p.value_max = 50;
  } else if (tier == 1) {
    p.ops = 3 + i * 3 / kMediumLevels;     // 3 .. 5
    p.decoys = 2 + i * 4 / kMediumLevels;  // 2 .. 5: 7 .. 12 nodes in all
    p.extra_links = 3 + i * 4 / kMediumLevels;
    p.mul = p.div = true;
    p.need_mul_or_div = true;
    p.negative = number > 15;
    p.start_max = 12;
    p.add_max = 12;
    p.mul_max = 6;
    p.value_max = 120;
    p.samples = 2;
  } else {
    int band = i / kBandWidth, within = i % kBandWidth;
    p.ops = 4 + band + (within >= 10);        // 4 .. 9
    p.decoys = 4 + band + (within >= 15);     // 4 .. 9: 10 .. 20 nodes in all
    p.extra_links = 5 + 2 * band + within / 10;
    p.mul = p.div = p.negative = true;
    p.need_mul_or_div = true;
    p.start_max = 15 + 5 * band;
    p.add_max = 15 + 5 * band;
    p.mul_max = 6 + band;
    p.value_max = 300 + 150 * band;
    p.close_decoys = true;
    p.samples = 10;
  }
  return p;
}

struct Grid {
  int cols, rows, dx, dy, scale, jitter;
  int X(int c) const { return (2 * c - (cols - 1)) * dx / 2; }
  int Y(int r) const { return (2 * r - (rows - 1)) * dy / 2; }
};

// Bigger boards use smaller nodes on a finer grid; each grid keeps every node inside the board
// area with a clear gap, and lines between grid neighbours clear the other nodes.
Grid GridFor(int nodes) {
  if (nodes <= 8) return {4, 5, 160, 170, 100, 12};
  if (nodes <= 13) return {5, 6, 120, 150, 80, 8};
  return {5, 7, 120, 125, 70, 6};
}

struct Cell {
  int c, r;
};

struct Layout {
  std::vector<Cell> cells;                 // one per node; node 0 the start, the answer first
  std::vector<std::pair<int, int>> links;  // unordered pairs of node indices
  std::vector<int> answer;                 // node indices of the answer path, in order
};

class Builder {
public:
  Builder(const Grid& grid, Rng& rng) : grid_(grid), rng_(rng), occupied_(size_t(grid.cols * grid.rows), -1) {}

  bool Build(const Plan& plan, Layout& out) {
    // The answer path: a self-avoiding walk, straight steps preferred to diagonal ones.
    Cell start{rng_.Range(0, grid_.cols - 1), rng_.Range(0, grid_.rows - 1)};
    Add(start);
    out.answer.push_back(0);
    for (int k = 0; k <= plan.ops; ++k) {
      int from = out.answer.back();
      auto next = FreeNeighbour(from, true);
      if (!next) return false;
      int node = Add(*next);
      Link(from, node);
      out.answer.push_back(node);
    }
    const int end = out.answer.back();
    // Decoys hang off any node but the end; some are joined to a second node, which opens a
    // second way round.
    for (int d = 0; d < plan.decoys; ++d) {
      bool placed = false;
      for (int tries = 0; tries < 20 && !placed; ++tries) {
        int anchor = rng_.Range(0, int(cells_.size()) - 1);
        if (anchor == end) continue;
        auto cell = FreeNeighbour(anchor, false);
        if (!cell) continue;
        int node = Add(*cell);
        Link(anchor, node);
        placed = true;
      }
      if (!placed) return false;
    }
    // Loops: links between grid neighbours that are not linked yet.
    for (int e = 0; e < plan.extra_links; ++e) {
      std::vector<std::pair<int, int>> candidates;
      for (int a = 0; a < int(cells_.size()); ++a)
        for (int b = a + 1; b < int(cells_.size()); ++b)
          if (Adjacent(cells_[size_t(a)], cells_[size_t(b)]) && !Linked(a, b) && !Crosses(cells_[size_t(a)], cells_[size_t(b)]))
            candidates.emplace_back(a, b);
      if (candidates.empty()) break;
      auto [a, b] = rng_.Pick(candidates);
      Link(a, b);
    }
    out.cells = cells_;
    out.links = links_;
    return true;
  }

private:
  int Index(Cell c) const { return c.r * grid_.cols + c.c; }
  bool Inside(Cell c) const { return c.c >= 0 && c.r >= 0 && c.c < grid_.cols && c.r < grid_.rows; }
  static bool Adjacent(Cell a, Cell b) {
    int dc = std::abs(a.c - b.c), dr = std::abs(a.r - b.r);
    return std::max(dc, dr) == 1;
  }
  int Add(Cell c) {
    occupied_[size_t(Index(c))] = int(cells_.size());
    cells_.push_back(c);
    return int(cells_.size()) - 1;
  }
  bool Linked(int a, int b) const {
    for (auto [x, y] : links_)
      if ((x == a && y == b) || (x == b && y == a)) return true;
    return false;
  }
  void Link(int a, int b) { links_.emplace_back(a, b); }
  // On a grid, links between neighbours can only cross as the two diagonals of one square.
  bool Crosses(Cell a, Cell b) const {
    if (a.c == b.c || a.r == b.r) return false;
    Cell p{a.c, b.r}, q{b.c, a.r};
    int np = occupied_[size_t(Index(p))], nq = occupied_[size_t(Index(q))];
    return np >= 0 && nq >= 0 && Linked(np, nq);
  }
  std::optional<Cell> FreeNeighbour(int node, bool prefer_straight) {
    Cell from = cells_[size_t(node)];
    std::vector<Cell> options;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        Cell c{from.c + dc, from.r + dr};
        if ((dc == 0 && dr == 0) || !Inside(c) || occupied_[size_t(Index(c))] >= 0 || Crosses(from, c)) continue;
        bool straight = dc == 0 || dr == 0;
        options.push_back(c);
        if (straight && prefer_straight) options.push_back(c);
      }
    if (options.empty()) return std::nullopt;
    return rng_.Pick(options);
  }

  const Grid& grid_;
  Rng& rng_;
  std::vector<int> occupied_;
  std::vector<Cell> cells_;
  std::vector<std::pair<int, int>> links_;
};

enum Op { kAdd, kSub, kMul, kDiv };

ElementType KindOf(Op op) {
  switch (op) {
    case kAdd: return ElementType::加法;
    case kSub: return ElementType::减法;
    case kMul: return ElementType::乘法;
    case kDiv: return ElementType::除法;
  }
  return ElementType::加法;
}

std::vector<Op> AllowedOps(const Plan& p) {
  std::vector<Op> ops{kAdd, kAdd, kSub, kSub};
  if (p.mul) ops.insert(ops.end(), {kMul, kMul});
  if (p.div) ops.insert(ops.end(), {kDiv, kDiv});
  return ops;
}

// Numbers along the answer path: each step keeps the running value a whole number within the
// plan's range (a division always divides exactly), and no step undoes the one before.
bool NumberAnswer(const Plan& p, Rng& rng, std::vector<Detail>& path) {
  const auto allowed = AllowedOps(p);
  for (int attempt = 0; attempt < 50; ++attempt) {
    int value = rng.Range(1, p.start_max);
    path.assign(size_t(p.ops + 2), Detail{});
    path[0].type = ElementType::起点;
    path[0].count = value;
    bool used_mul_or_div = false, ok = true;
    Op previous = kAdd;
    int previous_operand = 0;
    const int low = p.negative ? -p.value_max : 0;
    for (int k = 1; k <= p.ops && ok; ++k) {
      bool found = false;
      for (int tries = 0; tries < 30 && !found; ++tries) {
        Op op = rng.Pick(allowed);
        int a = 0, next = 0;
        switch (op) {
          case kAdd: a = rng.Range(1, p.add_max); next = value + a; break;
          case kSub: a = rng.Range(1, p.add_max); next = value - a; break;
          case kMul: a = rng.Range(2, p.mul_max); next = value * a; break;
          case kDiv: a = rng.Range(2, p.mul_max); next = a == 0 || value % a != 0 ? 1 << 30 : value / a; break;
        }
        if ((op == kMul || op == kDiv) && value == 0) continue;
        if (next < low || next > p.value_max) continue;
        bool undoes = a == previous_operand && ((op == kAdd && previous == kSub) || (op == kSub && previous == kAdd) ||
                                                (op == kMul && previous == kDiv) || (op == kDiv && previous == kMul));
        if (undoes) continue;
        path[size_t(k)].type = KindOf(op);
        path[size_t(k)].count = a;
        used_mul_or_div |= op == kMul || op == kDiv;
        previous = op;
        previous_operand = a;
        value = next;
        found = true;
      }
      ok = found;
    }
    if (!ok || (p.need_mul_or_div && !used_mul_or_div) || value == path[0].count) continue;
    path.back().type = ElementType::终点;
    path.back().count = value;
    return true;
  }
  return false;
}

void NumberDecoy(const Plan& p, Rng& rng, Detail& d) {
  Op op = rng.Pick(AllowedOps(p));
  d.type = KindOf(op);
  d.count = op == kMul || op == kDiv ? rng.Range(2, p.mul_max) : rng.Range(1, p.add_max);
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

// Appends a number to a number list text.
void AppendNumber(std::string& list, int number) {
  if (!list.empty()) list += ',';
  list += std::to_string(number);
}

// Writes the layout and numbers as a node table in a shuffled node order, each link listed on
// the lower-numbered of its two nodes ("0" for a node that lists none).
void Emit(const Grid& grid, const Layout& layout, const std::vector<Detail>& numbers,
          const std::vector<Cell>& cells, const std::vector<std::pair<int, int>>& jitter, Rng& rng, Chaper& level,
          Details& table) {
  const int n = int(numbers.size());
  std::vector<int> order(static_cast<size_t>(n));  // order[k] = node index written as node number k + 1
  for (int k = 0; k < n; ++k) order[size_t(k)] = k;
  for (int k = n - 1; k > 0; --k) std::swap(order[size_t(k)], order[size_t(rng.Range(0, k))]);
  std::vector<int> number_of(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) number_of[size_t(order[size_t(k)])] = k + 1;

  // Centre the board with the level's offset.
  int min_x = 1 << 30, max_x = -(1 << 30), min_y = 1 << 30, max_y = -(1 << 30);
  std::vector<std::pair<int, int>> pos(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    pos[size_t(i)] = {grid.X(cells[size_t(i)].c) + jitter[size_t(i)].first, grid.Y(cells[size_t(i)].r) + jitter[size_t(i)].second};
    min_x = std::min(min_x, pos[size_t(i)].first);
    max_x = std::max(max_x, pos[size_t(i)].first);
    min_y = std::min(min_y, pos[size_t(i)].second);
    max_y = std::max(max_y, pos[size_t(i)].second);
  }
  level.offset_x = -(min_x + max_x) / 2;
  level.offset_y = -(min_y + max_y) / 2;
  level.scale = grid.scale;

  table.simple_detail.clear();
  for (int k = 0; k < n; ++k) {
    int i = order[size_t(k)];
    Detail d = numbers[size_t(i)];
    d.id = k + 1;
    d.name = KindName(d.type);
    d.pos_x = pos[size_t(i)].first;
    d.pos_y = pos[size_t(i)].second;
    std::vector<int> listed;
    for (auto [a, b] : layout.links) {
      int na = number_of[size_t(a)], nb = number_of[size_t(b)];
      if (std::min(na, nb) == k + 1) listed.push_back(std::max(na, nb));
    }
    std::sort(listed.begin(), listed.end());
    d.link_ids.clear();
    for (int m : listed) AppendNumber(d.link_ids, m);
    if (d.link_ids.empty()) d.link_ids = "0";
    table.simple_detail.push_back(std::move(d));
  }
  level.answer_ids.clear();
  for (int i : layout.answer) AppendNumber(level.answer_ids, number_of[size_t(i)]);
}

// The checker's rules of every level, save the gap between linked nodes.
bool StructureHolds(const LevelCheck& check) {
  for (const auto& p : check.problems)
    if (p.rfind("linked nodes ", 0) != 0) return false;
  return true;
}

bool WholeAnswer(const LevelCheck& check) {
  Fraction value;
  for (size_t k = 0; k + 1 < check.answer_nodes.size(); ++k) {
    value = value.After(check.answer_nodes[k]);
    if (!value.whole() || value.Magnitude() > 999) return false;
  }
  return true;
}

void MakeLevel(const Plan& plan, uint64_t seed, Chaper& level, Details& table) {
  Rng rng(Mix(seed, uint64_t(plan.tier), uint64_t(plan.number)));
  const int nodes = 2 + plan.ops + plan.decoys;
  const Grid grid = GridFor(nodes);
  for (int attempt = 0; attempt < 400; ++attempt) {
    Layout layout;
    Builder builder(grid, rng);
    if (!builder.Build(plan, layout)) continue;
    std::vector<Detail> numbers(layout.cells.size());
    std::vector<Detail> answer;
    if (!NumberAnswer(plan, rng, answer)) continue;
    for (size_t k = 0; k < layout.answer.size(); ++k) numbers[size_t(layout.answer[k])] = answer[k];
    std::vector<std::pair<int, int>> jitter;
    for (size_t i = 0; i < layout.cells.size(); ++i)
      jitter.emplace_back(rng.Range(-grid.jitter, grid.jitter), rng.Range(-grid.jitter, grid.jitter));

    // Decoy numberings: keep the first that leaves one winning path with no near tie, or, where
    // the plan asks for close decoys, the one whose best decoy path misses the target by least.
    std::vector<bool> on_answer(layout.cells.size(), false);
    for (int i : layout.answer) on_answer[size_t(i)] = true;
    bool have = false;
    float best_miss = 0;
    Chaper best_level;
    Details best_table;
    for (int sample = 0; sample < plan.samples * 3 && !(have && sample >= plan.samples); ++sample) {
      for (size_t i = 0; i < numbers.size(); ++i)
        if (!on_answer[i]) NumberDecoy(plan, rng, numbers[i]);
      Chaper candidate;
      candidate.type = plan.tier;
      candidate.name = plan.number;
      candidate.detail_id = TableName(plan.tier, plan.number);
      Details candidate_table;
      Emit(grid, layout, numbers, layout.cells, jitter, rng, candidate, candidate_table);
      LevelCheck check = CheckLevel(candidate, candidate_table);
      // Decoys never come within half a unit, so a near miss is a clear miss to a player doing
      // the sums by hand; every value on the answer is a whole number within 999.
      if (!StructureHolds(check) || check.solution.nearest_miss < 0.5f || !WholeAnswer(check)) continue;
      // A decoy that misses by a whole number is the tempting kind; a fractional result gives
      // itself away, so it only counts as close when nothing whole comes near.
      float miss = check.solution.nearest_miss;
      float score = miss == std::floor(miss) ? miss : miss + 10.0f;
      if (!have || (plan.close_decoys && score < best_miss)) {
        have = true;
        best_miss = score;
        best_level = candidate;
        best_table = std::move(candidate_table);
      }
      if (!plan.close_decoys) break;
    }
    if (have) {
      level = best_level;
      table = std::move(best_table);
      return;
    }
  }
  throw std::runtime_error("cannot make " + TableName(plan.tier, plan.number) + " within its attempts");
}

}  // namespace

GeneratedSet Generate(const GenerateOptions& options) {
  GeneratedSet set;
  std::vector<Plan> plans;
  for (int k = 1; k <= kEasyLevels; ++k) plans.push_back(MakePlan(0, k));
  for (int k = 1; k <= kMediumLevels; ++k) plans.push_back(MakePlan(1, k));
  for (int k = 1; k <= kHardLevels; ++k) plans.push_back(MakePlan(2, k));
  int done = 0;
  for (const Plan& plan : plans) {
    Chaper level;
    Details table;
    MakeLevel(plan, options.seed, level, table);
    level.id = int32_t(set.chapters.simple_chapter.size()) + 1;
    set.chapters.simple_chapter.push_back(level);
    set.tables.emplace_back(level.detail_id, std::move(table));
    if (options.progress) options.progress(++done, int(plans.size()), level);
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

bool WriteSet(const GeneratedSet& set, const std::filesystem::path& assets, std::string* error) {
  std::error_code ec;
  std::filesystem::path dir = assets / "Tables";
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    if (error) *error = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream out(dir / (name + ".json"), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out && error) *error = "cannot write " + (dir / (name + ".json")).string();
    return bool(out);
  };
  if (!write("simple_chapter", ChapterTableText(set.chapters))) return false;
  for (const auto& [name, table] : set.tables)
    if (!write(name, NodeTableText(table))) return false;
  return true;
}

}  // namespace levels
