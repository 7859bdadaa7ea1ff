// The level checker; see checker.h.
#include "game/puzzles/checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "game/model/board_area.h"
#include "game/model/number_list.h"
#include "game/model/operations.h"

namespace levels {
namespace {

using i128 = Int128;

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

// As many start-to-end paths as a strategy may judge; a board with more has no figures.
constexpr size_t kKeepEveryPath = size_t(kEffortLimit);

std::string PathText(const std::vector<int>& path) {
  std::string text;
  for (int n : path) text += (text.empty() ? "" : ",") + Num(n + 1);
  return text;
}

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

// "0, 1 or 2": the numbers of the tiers.
std::string TierNumbers() {
  std::string text;
  for (const Tier& tier : Tiers())
    text += (text.empty() ? "" : tier.number + 1 == kTierCount ? " or " : ", ") + Num(tier.number);
  return text;
}

}  // namespace

const char* TierName(int tier) {
  const Tier* row = TierOf(tier);
  return row ? row->name : "?";
}

Point Centre(const Detail& node, const Chaper& level) {
  return {static_cast<long long>(node.pos_x) + level.offset_x, static_cast<long long>(node.pos_y) + level.offset_y};
}

std::vector<std::string> LayoutProblems(const Chaper& level, const puzzle::Board& board) {
  std::vector<std::string> problems;
  if (level.scale <= 0) {
    problems.push_back("scale " + Num(level.scale) + " is not a positive percentage");
    return problems;
  }
  if (level.scale < BoardArea::kSmallestScale)
    problems.push_back("scale " + Num(level.scale) + " is below " + Num(BoardArea::kSmallestScale) +
                       ", where node labels are too small to read on a phone");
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
    // The nodes are round: the gap between their rims is the distance of the centres less one
    // node's width.
    const double rims = std::hypot(double(centre[size_t(a)].x - centre[size_t(b)].x),
                                   double(centre[size_t(a)].y - centre[size_t(b)].y)) - size;
    if (rims < kLinkedGap) {
      char text[160];
      std::snprintf(text, sizeof text, "linked nodes %d and %d are %.0f px apart rim to rim, less than %.0f", a + 1,
                    b + 1, std::max(rims, 0.0), kLinkedGap);
      problems.push_back(text);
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

LevelCheck CheckLevel(const Chaper& level, const Details& table, const CheckOptions& options) {
  LevelCheck check;
  check.level = level;
  check.loaded = true;
  const puzzle::Board board = puzzle::Board::Build(table.simple_detail);
  check.nodes = board.size();
  check.links = int(board.lines.size());
  auto& problems = check.problems;

  for (int i = 0; i < board.size(); ++i)
    if (const ElementType kind = board.nodes[size_t(i)].type; !puzzle::OperationOf(kind))
      problems.push_back("node " + Num(i + 1) + " has no known kind (" + Num(static_cast<int>(kind)) + ")");
  if (board.link_error) problems.push_back("malformed links, board loading stops: " + board.link_error->message);

  SolveOptions solve_options = options.solve;
  solve_options.keep = std::max<size_t>(solve_options.keep, 2);
  // The strategies that judge whole paths see every one of them.
  solve_options.keep_complete = std::max<size_t>(solve_options.keep_complete, kKeepEveryPath);
  check.solution = Solve(board, solve_options);
  const Solution& s = check.solution;
  if (s.exhausted) problems.push_back("search space too large: gave up after " + Num(long(solve_options.step_limit)) + " steps");
  if (s.winning == 0) problems.push_back("no winning path");
  if (s.winning > 1) problems.push_back(Num(long(s.winning)) + " winning paths, not exactly one");
  if (s.winning_exact != s.winning)
    problems.push_back(Num(long(s.winning_exact)) + " winning paths in exact fractions, " + Num(long(s.winning)) +
                       " in single precision");
  if (s.disagreeing > 0)
    problems.push_back(Num(long(s.disagreeing)) + " paths judged one way in single precision and the other in exact fractions (" +
                       PathText(s.disagreement) + "), so rounding decides them");
  if (s.too_large > 0)
    problems.push_back(Num(long(s.too_large)) + " paths leave 64-bit fractions on the way, so nothing can tell whether rounding decides them");

  // The answer must be the node set of a winning path.
  auto answers = NumberList::ReadAnswerIds(level.answer_ids, int32_t(board.nodes.size()));
  if (!answers.ok()) problems.push_back("answer_ids: " + answers.error());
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
    Fraction value;
    puzzle::Path prefix;
    for (size_t k = 0; k < check.answer_path.size(); ++k) {
      const int at = check.answer_path[k];
      const Detail& node = board.nodes[size_t(at)];
      check.answer_nodes.push_back(node);
      if (k + 1 == check.answer_path.size()) break;  // the end node's 0 is the judge, not a value
      value = value.After(node);
      check.answer_peak = std::max(check.answer_peak, value.Magnitude());
      if (!value.whole()) check.answer_fraction = true;
      if (value.known() && value.numerator() < 0) check.answer_negative = true;
      prefix.Enter(board, at);
      // The ways on that the path's rules allow and that can still reach an end node.
      int choices = 0;
      for (int next : board.links[size_t(at)]) {
        if (!prefix.Enter(board, next).appended) continue;
        choices += board.IsEnd(next) || EndReachable(board, prefix.nodes());
        prefix.DropLast();  // back to the answer's node
      }
      check.answer_choices.push_back(choices);
    }
    check.answer_operations = int(check.answer_path.size()) - 2;
    check.answer_shortest = int(check.answer_path.size()) == s.shortest;
    check.answer_longest = int(check.answer_path.size()) == s.longest;
  }
  if (options.wanted && (!problems.empty() || !options.wanted(check))) return check;
  check.player = Play(board, options.player);

  std::vector<Point> centres;
  for (const Detail& d : board.nodes) centres.push_back(Centre(d, level));
  check.family = ClassifyLayout(board, centres, s);
  if (s.winning == 1 && !s.exhausted && s.complete_paths.size() == s.complete) {
    const auto answer = std::find(s.complete_paths.begin(), s.complete_paths.end(), check.answer_path);
    const PuzzleView view = PuzzleView::Of(board, centres, s.complete_paths, int(answer - s.complete_paths.begin()));
    check.efforts = Efforts(view);
    check.divisions = DivisionsOf(view);
    for (size_t k = 0; k < check.efforts.size(); ++k)
      if (check.efforts[k] > kEffortLimit)
        problems.push_back(std::string("the ") + Strategies()[k].name + " player's search runs past " +
                           Num(long(kEffortLimit)) + " partial paths");
  }

  for (auto& p : LayoutProblems(level, board)) problems.push_back(std::move(p));
  return check;
}

bool SetCheck::ok() const {
  if (!problems.empty() || !grading.problems.empty()) return false;
  for (const auto& l : levels)
    if (!l.problems.empty()) return false;
  return true;
}

SetCheck CheckTables(const Chapers& chapters, const TableSource& tables) {
  SetCheck set;
  std::map<int, std::vector<int32_t>> names;
  for (const Chaper& level : chapters.simple_chapter) {
    if (!TierOf(level.type)) {
      set.problems.push_back("level id " + Num(level.id) + " (" + level.detail_id + ") has tier " + Num(level.type) +
                             ", not " + TierNumbers());
      continue;
    }
    names[level.type].push_back(level.name);
    const Result<Details> table = tables(level.detail_id);
    if (!table) {
      LevelCheck missing;
      missing.level = level;
      missing.problems.push_back("table \"" + level.detail_id + "\": " + table.error());
      set.levels.push_back(std::move(missing));
      continue;
    }
    set.levels.push_back(CheckLevel(level, *table));
  }
  for (int tier = 0; tier < kTierCount; ++tier) {
    auto& list = names[tier];
    std::string tier_name = TierName(tier);
    if (list.empty()) {
      set.problems.push_back(tier_name + " tier has no levels");
      continue;
    }
    // A tier that opens another must hold the wins that open it.
    for (const Tier& opened : Tiers())
      if (opened.opened_by == tier && int32_t(list.size()) < kLevelsToOpenNextTier)
        set.problems.push_back(tier_name + " tier cannot open the " + opened.name + " tier: it has " +
                               Num(long(list.size())) + " of the " + Num(kLevelsToOpenNextTier) +
                               " levels that must be won");
    std::map<int32_t, int> seen;
    for (int32_t name : list) ++seen[name];
    const int32_t expected = IsChallenge(tier) ? kHardLevels : int32_t(list.size());
    std::vector<int32_t> missing_names, extra_names, twice_names;
    for (int32_t k = 1; k <= expected; ++k)
      if (!seen.count(k)) missing_names.push_back(k);
    for (auto [name, times] : seen) {
      if (name < 1 || name > expected) extra_names.push_back(name);
      if (times > 1) twice_names.push_back(name);
    }
    std::string missing = Ranges(missing_names), extra = Ranges(extra_names), twice = Ranges(twice_names);
    std::string rule = IsChallenge(tier) ? "exactly the names 1 to " + Num(kHardLevels)
                                         : "numbered 1 to " + Num(expected) + " without gaps";
    if (!missing.empty()) set.problems.push_back(tier_name + " tier is not " + rule + ": missing" + missing);
    if (!extra.empty()) set.problems.push_back(tier_name + " tier is not " + rule + ": unexpected" + extra);
    if (!twice.empty()) set.problems.push_back(tier_name + " tier numbers more than one level as" + twice);
  }
  set.grading = Grade(set.levels);
  return set;
}

std::string FormatReport(const SetCheck& check) {
  std::string out;
  char line[512];
  std::snprintf(line, sizeof line, "%-6s %4s  %-12s %5s %5s %4s %7s %9s %4s %4s %6s %6s %4s  %s\n", "tier", "no", "table",
                "nodes", "links", "win", "paths", "consensus", "grdy", "ops", "peak", "near", "off", "family");
  out += line;
  for (size_t k = 0; k < check.levels.size(); ++k) {
    const LevelCheck& l = check.levels[k];
    const double consensus = k < check.grading.consensus.size() ? check.grading.consensus[k] : 0;
    std::snprintf(line, sizeof line, "%-6s %4d  %-12s %5d %5d %4llu %7llu %9.3f %4s %4d %6.4g %6llu %4zu  %s%s%s%s\n",
                  TierName(l.level.type), l.level.name, l.level.detail_id.c_str(), l.nodes, l.links,
                  (unsigned long long)l.solution.winning, (unsigned long long)l.solution.complete, consensus,
                  l.player.greedy ? "yes" : "-", l.answer_operations, l.answer_peak,
                  (unsigned long long)l.solution.near_misses, l.solution.off_paths.size(), FamilyName(l.family),
                  l.answer_shortest ? " shortest" : "", l.answer_longest ? " longest" : "",
                  l.answer_fraction ? " fraction" : "");
    out += line;
    for (const auto& p : l.problems) out += "    problem: " + p + "\n";
  }
  // Each strategy's effort on each level.
  out += "\neffort by strategy (p partial paths, c complete paths)\n";
  std::snprintf(line, sizeof line, "%-12s", "table");
  out += line;
  for (const Strategy& st : Strategies()) {
    std::snprintf(line, sizeof line, " %9s %s", st.name, st.unit == EffortUnit::PartialPaths ? "p" : "c");
    out += line;
  }
  out += "\n";
  for (const auto& l : check.levels) {
    if (l.efforts.empty()) continue;
    std::snprintf(line, sizeof line, "%-12s", l.level.detail_id.c_str());
    out += line;
    for (double e : l.efforts) {
      std::snprintf(line, sizeof line, " %11.1f", e);
      out += line;
    }
    out += "\n";
  }
  out += "\n" + FormatGrading(check.grading);
  size_t count = check.problems.size() + check.grading.problems.size();
  for (const auto& l : check.levels) count += l.problems.size();
  for (const auto& p : check.problems) out += "problem: " + p + "\n";
  for (const auto& p : check.grading.problems) out += "problem: " + p + "\n";
  out += count == 0 ? "ok: " + Num(long(check.levels.size())) + " levels, no problems\n"
                    : "FAILED: " + Num(long(count)) + " problems\n";
  return out;
}

}  // namespace levels
