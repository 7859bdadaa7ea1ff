// The level checker; see checker.h.
#include "checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "game/board/board_area.h"
#include "game/board/number_list.h"
#include "game/board/reade_data.h"
#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"

namespace levels {
namespace {

using i128 = __int128;

// Sign of the turn a -> b -> c: exact for any 32-bit-plus-offset coordinates.
int Orientation(Point a, Point b, Point c) {
  i128 v = i128(b.x - a.x) * (c.y - a.y) - i128(b.y - a.y) * (c.x - a.x);
  return (v > 0) - (v < 0);
}

bool OnSegment(Point a, Point b, Point p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool SegmentsMeet(Point a, Point b, Point c, Point d) {
  if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
      std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
    return false;
  int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d), o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
  if (o1 != o2 && o3 != o4) return true;
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) || (o3 == 0 && OnSegment(c, d, a)) ||
         (o4 == 0 && OnSegment(c, d, b));
}

// Whether the segment a-b runs through the open square of half size h around c (touching an
// edge or a corner is not running through).
bool SegmentThroughSquare(Point a, Point b, Point c, double h) {
  // Most nodes are nowhere near a given line: reject by bounding boxes before clipping.
  if (double(std::max(a.x, b.x)) <= double(c.x) - h || double(std::min(a.x, b.x)) >= double(c.x) + h ||
      double(std::max(a.y, b.y)) <= double(c.y) - h || double(std::min(a.y, b.y)) >= double(c.y) + h)
    return false;
  double x0 = double(a.x), y0 = double(a.y), dx = double(b.x - a.x), dy = double(b.y - a.y);
  double t0 = 0, t1 = 1;
  auto clip = [&](double p, double q) {  // p * t <= q
    if (p == 0) return q > 0;
    double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  double left = double(c.x) - h, right = double(c.x) + h, bottom = double(c.y) - h, top = double(c.y) + h;
  if (!clip(-dx, x0 - left) || !clip(dx, right - x0) || !clip(-dy, y0 - bottom) || !clip(dy, top - y0)) return false;
  // A positive stretch of the segment inside the square, not a single touching point.
  return (t1 - t0) * std::sqrt(dx * dx + dy * dy) > 1e-6;
}

std::string Num(long long v) { return std::to_string(v); }

// Sorted numbers as " 2 5-9 12", runs of three or more shortened to a range.
std::string Ranges(const std::vector<int32_t>& sorted) {
  std::string out;
  for (size_t i = 0; i < sorted.size();) {
    size_t j = i;
    while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1) ++j;
    out += ' ';
    out += Num(sorted[i]);
    if (j >= i + 2) {
      out += '-';
      out += Num(sorted[j]);
    } else if (j == i + 1) {
      out += ' ';
      out += Num(sorted[j]);
    }
    i = j + 1;
  }
  return out;
}

}  // namespace

const char* TierName(int tier) {
  switch (tier) {
    case 0: return "easy";
    case 1: return "medium";
    case 2: return "hard";
  }
  return "?";
}

std::vector<std::string> LayoutProblems(const Chaper& level, const LevelBoard& board) {
  std::vector<std::string> problems;
  if (level.scale <= 0) {
    problems.push_back("scale " + Num(level.scale) + " is not a positive percentage");
    return problems;
  }
  const double size = double(BoardArea::kNodeSize) * level.scale / 100.0;
  const double half = size / 2;
  const size_t n = board.nodes.size();
  std::vector<Point> centre(n);
  for (size_t i = 0; i < n; ++i) centre[i] = Centre(board.nodes[i], level);

  for (size_t i = 0; i < n; ++i) {
    Point c = centre[i];
    if (double(c.x) - half < BoardArea::kMinX || double(c.x) + half > BoardArea::kMaxX ||
        double(c.y) - half < BoardArea::kMinY || double(c.y) + half > BoardArea::kMaxY)
      problems.push_back("node " + Num(long(i + 1)) + " at (" + Num(c.x) + ", " + Num(c.y) +
                         ") lies outside the board area at scale " + Num(level.scale));
  }
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      double gap = std::max(std::fabs(double(centre[i].x - centre[j].x)), std::fabs(double(centre[i].y - centre[j].y))) - size;
      if (gap < 0)
        problems.push_back("nodes " + Num(long(i + 1)) + " and " + Num(long(j + 1)) + " overlap");
      else if (gap < kClearance * size)
        problems.push_back("nodes " + Num(long(i + 1)) + " and " + Num(long(j + 1)) + " are too close");
    }
  for (auto [a, b] : board.lines) {
    if (a == b) {
      problems.push_back("node " + Num(a + 1) + " links to itself");
      continue;
    }
    for (size_t c = 0; c < n; ++c) {
      if (int(c) == a || int(c) == b) continue;
      if (SegmentThroughSquare(centre[size_t(a)], centre[size_t(b)], centre[c], half))
        problems.push_back("line " + Num(a + 1) + "-" + Num(b + 1) + " passes through node " + Num(long(c + 1)));
    }
  }
  for (size_t i = 0; i < board.lines.size(); ++i)
    for (size_t j = i + 1; j < board.lines.size(); ++j) {
      auto [a, b] = board.lines[i];
      auto [c, d] = board.lines[j];
      if (a == b || c == d || a == c || a == d || b == c || b == d) continue;  // shared ends meet by design
      if (SegmentsMeet(centre[size_t(a)], centre[size_t(b)], centre[size_t(c)], centre[size_t(d)]))
        problems.push_back("lines " + Num(a + 1) + "-" + Num(b + 1) + " and " + Num(c + 1) + "-" + Num(d + 1) + " cross");
    }
  return problems;
}

LevelCheck CheckLevel(const Chaper& level, const Details& table, const SolveOptions& options) {
  LevelCheck check;
  check.level = level;
  check.loaded = true;
  LevelBoard board = BuildBoard(table);
  check.nodes = int(board.nodes.size());
  check.links = int(board.lines.size());
  auto& problems = check.problems;

  for (size_t i = 0; i < board.nodes.size(); ++i) {
    int kind = static_cast<int>(board.nodes[i].type);
    if (kind < 0 || kind > 5) problems.push_back("node " + Num(long(i + 1)) + " has no known kind (" + Num(kind) + ")");
  }
  if (!board.link_error.empty()) problems.push_back("malformed links, board loading stops: " + board.link_error);

  SolveOptions solve_options = options;
  solve_options.keep = std::max<size_t>(solve_options.keep, 2);
  check.solution = Solve(board, solve_options);
  const Solution& s = check.solution;
  if (s.exhausted) problems.push_back("search space too large: gave up after " + Num(long(solve_options.step_limit)) + " steps");
  if (s.winning == 0) problems.push_back("no winning path");
  if (s.winning > 1) problems.push_back(Num(long(s.winning)) + " winning paths, not exactly one");
  if (s.nearest_miss < kNearTie)
    problems.push_back("a path that does not win comes within " + std::to_string(kNearTie) +
                       " of the target, so single-precision rounding decides it");

  // The answer must be the node set of a winning path.
  auto answers = NumberList::ReadAnswerIds(level.answer_ids, int32_t(board.nodes.size()));
  if (!answers.ok()) problems.push_back("answer_ids: " + answers.error);
  std::set<int> answer_set;
  for (int32_t a : answers.numbers)
    if (!answer_set.insert(a - 1).second) problems.push_back("answer_ids names node " + Num(a) + " twice");
  bool answer_matches = false;
  for (const auto& path : s.winning_paths)
    if (std::set<int>(path.begin(), path.end()) == answer_set) answer_matches = true;
  if (s.winning > 0 && !answer_matches)
    problems.push_back("answer_ids \"" + level.answer_ids + "\" is not the node set of a winning path");

  if (s.winning == 1) {
    check.answer_path = s.winning_paths.front();
    for (float v : Trace(board, check.answer_path))
      if (v != std::floor(v) || std::fabs(v) > kValueLimit) {
        problems.push_back("the answer passes through " + std::to_string(v) + ", not a whole number within " +
                           Num(kValueLimit));
        break;
      }
    int hard_ops = 0;
    for (int n : check.answer_path) {
      auto t = board.nodes[size_t(n)].type;
      hard_ops += t == ElementType::乘法 || t == ElementType::除法;
    }
    check.difficulty = double(check.answer_path.size() - 2) + hard_ops + std::log2(1.0 + double(s.complete));
  }

  for (auto& p : LayoutProblems(level, board)) problems.push_back(std::move(p));
  return check;
}

bool SetCheck::ok() const {
  if (!problems.empty()) return false;
  for (const auto& l : levels)
    if (!l.problems.empty()) return false;
  return true;
}

SetCheck CheckTables(const Chapers& chapters, const TableSource& tables) {
  SetCheck set;
  std::map<int, std::vector<int32_t>> names;
  for (const Chaper& level : chapters.simple_chapter) {
    if (level.type < 0 || level.type >= kTiers) {
      set.problems.push_back("level id " + Num(level.id) + " (" + level.detail_id + ") has tier " + Num(level.type) +
                             ", not 0, 1 or 2");
      continue;
    }
    names[level.type].push_back(level.name);
    std::string error;
    auto table = tables(level.detail_id, &error);
    if (!table) {
      LevelCheck missing;
      missing.level = level;
      missing.problems.push_back("table \"" + level.detail_id + "\": " + error);
      set.levels.push_back(std::move(missing));
      continue;
    }
    set.levels.push_back(CheckLevel(level, *table));
  }
  for (int tier = 0; tier < kTiers; ++tier) {
    auto& list = names[tier];
    std::string tier_name = TierName(tier);
    if (list.empty()) {
      set.problems.push_back(tier_name + " tier has no levels");
      continue;
    }
    std::map<int32_t, int> seen;
    for (int32_t name : list) ++seen[name];
    const int32_t expected = tier == 2 ? kHardLevels : int32_t(list.size());
    std::vector<int32_t> missing_names, extra_names, twice_names;
    for (int32_t k = 1; k <= expected; ++k)
      if (!seen.count(k)) missing_names.push_back(k);
    for (auto [name, times] : seen) {
      if (name < 1 || name > expected) extra_names.push_back(name);
      if (times > 1) twice_names.push_back(name);
    }
    std::string missing = Ranges(missing_names), extra = Ranges(extra_names), twice = Ranges(twice_names);
    std::string rule = tier == 2 ? "exactly the names 1 to 100" : "numbered 1 to " + Num(expected) + " without gaps";
    if (!missing.empty()) set.problems.push_back(tier_name + " tier is not " + rule + ": missing" + missing);
    if (!extra.empty()) set.problems.push_back(tier_name + " tier is not " + rule + ": unexpected" + extra);
    if (!twice.empty()) set.problems.push_back(tier_name + " tier numbers more than one level as" + twice);
  }
  return set;
}

SetCheck CheckAssets(const std::filesystem::path& assets) {
  Resources::SetRoot(assets);
  LogCapture log;
  auto errors = [&log] {
    std::string text;
    for (auto& line : log.Take())
      if (line.level == LogLevel::Error) {
        if (!text.empty()) text += "; ";
        text += line.text;
      }
    return text.empty() ? std::string("unreadable") : text;
  };
  auto chapters = ReadeData::ReadeJson<Chapers>("simple_chapter");
  if (!chapters) {
    SetCheck set;
    set.problems.push_back("chapter table \"Tables/simple_chapter\": " + errors());
    return set;
  }
  return CheckTables(*chapters, [&](const std::string& name, std::string* error) {
    log.Take();
    auto table = ReadeData::ReadeJson<Details>(name);
    if (!table && error) *error = errors();
    return table;
  });
}

std::string FormatReport(const SetCheck& check) {
  std::string out;
  char line[512];
  std::snprintf(line, sizeof line, "%-6s %4s  %-12s %5s %5s %4s %9s %6s %7s\n", "tier", "no", "table", "nodes", "links",
                "win", "paths", "diff", "miss");
  out += line;
  for (const auto& l : check.levels) {
    // miss: how close the best path that does not win comes to the target ("-" when none does).
    char miss[16] = "-";
    if (std::isfinite(l.solution.nearest_miss)) std::snprintf(miss, sizeof miss, "%.3g", double(l.solution.nearest_miss));
    std::snprintf(line, sizeof line, "%-6s %4d  %-12s %5d %5d %4llu %9llu %6.1f %7s\n", TierName(l.level.type), l.level.name,
                  l.level.detail_id.c_str(), l.nodes, l.links, (unsigned long long)l.solution.winning,
                  (unsigned long long)l.solution.complete, l.difficulty, miss);
    out += line;
    for (const auto& p : l.problems) out += "    problem: " + p + "\n";
  }
  // Summary per tier, and per band of twenty in the hard tier.
  struct Group {
    std::string name;
    int levels = 0, min_nodes = 1 << 30, max_nodes = 0, min_answer = 1 << 30, max_answer = 0;
    double log_paths = 0, difficulty = 0;
  };
  std::vector<Group> groups;
  auto add = [](Group& g, const LevelCheck& l) {
    if (!l.loaded) return;  // a missing table is a problem above, not a board to count
    ++g.levels;
    g.min_nodes = std::min(g.min_nodes, l.nodes);
    g.max_nodes = std::max(g.max_nodes, l.nodes);
    int answer = int(l.answer_path.size());
    g.min_answer = std::min(g.min_answer, answer);
    g.max_answer = std::max(g.max_answer, answer);
    g.log_paths += std::log2(1.0 + double(l.solution.complete));
    g.difficulty += l.difficulty;
  };
  for (int tier = 0; tier < kTiers; ++tier) {
    Group g{std::string(TierName(tier))};
    for (const auto& l : check.levels)
      if (l.level.type == tier) add(g, l);
    groups.push_back(g);
    if (tier == 2)
      for (int band = 0; band < kHardLevels / kBandWidth; ++band) {
        Group b{"  " + Num(band * kBandWidth + 1) + "-" + Num((band + 1) * kBandWidth)};
        for (const auto& l : check.levels)
          if (l.level.type == 2 && (l.level.name - 1) / kBandWidth == band && l.level.name >= 1) add(b, l);
        groups.push_back(b);
      }
  }
  out += "\nsummary  levels  nodes   answer  paths(geo.mean)  difficulty(mean)\n";
  for (const auto& g : groups) {
    if (g.levels == 0) {
      std::snprintf(line, sizeof line, "%-8s %6d\n", g.name.c_str(), 0);
    } else {
      std::snprintf(line, sizeof line, "%-8s %6d  %2d-%-2d   %2d-%-2d  %15.1f  %16.2f\n", g.name.c_str(), g.levels,
                    g.min_nodes, g.max_nodes, g.min_answer, g.max_answer, std::exp2(g.log_paths / g.levels) - 1,
                    g.difficulty / g.levels);
    }
    out += line;
  }
  size_t count = check.problems.size();
  for (const auto& l : check.levels) count += l.problems.size();
  for (const auto& p : check.problems) out += "problem: " + p + "\n";
  out += count == 0 ? "ok: " + Num(long(check.levels.size())) + " levels, no problems\n"
                    : "FAILED: " + Num(long(count)) + " problems\n";
  return out;
}

}  // namespace levels
