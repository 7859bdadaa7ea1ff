// The commands of numpath-levels; see commands.h.
#include "commands.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "asset_tables.h"
#include "game/board/reade_data.h"
#include "game/model/board.h"
#include "game/model/number_list.h"
#include "game/puzzles/checker.h"
#include "game/puzzles/consensus.h"
#include "game/puzzles/generator.h"
#include "game/puzzles/player.h"
#include "game/puzzles/solver.h"
#include "game/puzzles/strategies.h"
#include "picture.h"
#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"

#ifndef NUMPATH_LEVELS_DEFAULT_ASSETS
#define NUMPATH_LEVELS_DEFAULT_ASSETS "assets"
#endif

namespace levels {

namespace {

const char* const kUsage =
    "numpath-levels: the level tool of numpath (solver, checker, generator, board pictures)\n"
    "\n"
    "usage:\n"
    "  numpath-levels check [--assets DIR]\n"
    "      Reads Tables/simple_chapter and every node table through the game's loader and prints,\n"
    "      per level: tier, number, table, nodes, links, winning paths, start-to-end paths, the\n"
    "      consensus of the player strategies (below), whether a greedy player wins, the answer's\n"
    "      operations and largest value, near misses (losing paths within 5 %, at least 2, of the\n"
    "      target), nodes on no start-to-end path, the layout family and whether the answer is a\n"
    "      shortest or a longest path or passes a fraction; then every strategy's effort on every\n"
    "      level, the figures per group (easy, medium, hard bands of twenty), what the answers give\n"
    "      away, and the timed challenge played by a quick, an average and a slow model player over\n"
    "      1000 seeded runs. Exit 1, every problem named with its level or group, when a rule is\n"
    "      broken: tiers numbered 1..N, the hard tier named exactly 1..100, tables present and well\n"
    "      formed, exactly one winning path, the same in exact fractions and in single precision,\n"
    "      whose node set is answer_ids, nodes inside the board area (x -320..320, y -450..450,\n"
    "      node 100 x 100 at scale 100) with a clear gap, linked nodes 45 px apart rim to rim, no\n"
    "      line through a node or across a line; each group's rules (greedy share, answer operations\n"
    "      and values, near misses, nodes on no path); difficulty by the consensus: rising group by\n"
    "      group and hard band by band for every strategy, each hard level within 2 x of its band's\n"
    "      median, at most 20 % of pairs of neighbouring bands the wrong way round, every layout\n"
    "      family within 2 x of the tier for every strategy and 1.5 x of each band, in no fixed\n"
    "      order; the ramp (band 1 at 0.8 to 1.3 x medium 21-30, no easy or medium level over\n"
    "      2.5 x the hardest of the five before it, tens of levels rising); no tells (whole\n"
    "      divisions on answers at most 2 x those on losing paths, 15-50 % of medium and hard\n"
    "      answers passing a fraction, rising band by band, at least 5 hard answers a longest path\n"
    "      and at most 20 a shortest, \"whole values first, then shortest\" twice as long in band 5\n"
    "      as in band 1); the easy tutorial; no repeated puzzle; and the challenge (the quick player\n"
    "      finishing 95 % of runs with its time in hand shrinking over bands 4 and 5, the average\n"
    "      one winning a median of 41 levels and losing the first in at most 5 %, the slow one a\n"
    "      median of 10 and at most 10 %, at its pace and 15 % either side).\n"
    "      The strategies, each with its unit (p: partial paths held before the win, c: whole\n"
    "      paths judged), and the consensus: each strategy's effort over its median on the hard\n"
    "      tier, the median across strategies.\n"
    "%STRATEGIES%"
    "  numpath-levels solve NAME [--assets DIR]\n"
    "      Every winning path of the node table NAME with its value trace, the figures the level\n"
    "      is graded on, each strategy's effort and the consensus (scaled by the hard tier of DIR).\n"
    "  numpath-levels render NAME FILE.png [--answer] [--assets DIR]\n"
    "      A picture of one board as the game draws it: the scene's node and line templates, the\n"
    "      game's fonts and its software renderer (--answer marks the answer and lights its path).\n"
    "  numpath-levels sheet TIER FILE.png [--answer] [--levels A-B] [--order consensus] [--assets DIR]\n"
    "      A contact sheet of a tier (0/easy, 1/medium, 2/hard), or of its levels A to B, five\n"
    "      boards a row, each under its table, layout family and consensus; in level order, or\n"
    "      from the easiest to the hardest by the consensus.\n"
    "  numpath-levels generate [--seed S] [--out DIR]\n"
    "      Regenerates the whole level set into DIR/Tables (default: the source assets), keeping\n"
    "      only levels the checker and their group's rules accept and about as hard for every\n"
    "      strategy as their plan asks. The shipped set is `generate --seed 20261225`.\n"
    "\n"
    "DIR is an assets root (the folder holding Tables/); default " NUMPATH_LEVELS_DEFAULT_ASSETS "\n";

}  // namespace

std::string Usage() {
  std::string strategies;
  for (const Strategy& s : Strategies()) {
    char line[160];
    std::snprintf(line, sizeof line, "        %-12s %s  %s\n", s.name, s.unit == EffortUnit::PartialPaths ? "p" : "c",
                  s.description);
    strategies += line;
  }
  std::string usage = kUsage;
  usage.replace(usage.find("%STRATEGIES%"), 12, strategies);
  return usage;
}

namespace {

struct Args {
  std::vector<std::string> positional;
  std::string assets = NUMPATH_LEVELS_DEFAULT_ASSETS;
  std::optional<std::string> out_dir;
  uint64_t seed = kShippedSeed;
  bool answer = false;
  bool by_consensus = false;      // --order consensus
  int first = 1, last = 1 << 30;  // --levels A-B
  std::string error;
};

Args Parse(const std::vector<std::string>& args) {
  Args a;
  for (size_t i = 0; i < args.size(); ++i) {  // positional[0] is the command
    const std::string& s = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        a.error = s + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (s == "--assets") {
      if (auto v = value()) a.assets = *v;
    } else if (s == "--out") {
      if (auto v = value()) a.out_dir = *v;
    } else if (s == "--seed") {
      if (auto v = value()) {
        char* end = nullptr;
        a.seed = std::strtoull(v->c_str(), &end, 10);
        if (v->empty() || *end != '\0') a.error = "--seed needs a whole number, not \"" + *v + "\"";
      }
    } else if (s == "--levels") {
      if (auto v = value()) {
        int x = 0, y = 0;
        char tail = 0;
        if (std::sscanf(v->c_str(), "%d-%d%c", &x, &y, &tail) == 2 && x >= 1 && x <= y) {
          a.first = x;
          a.last = y;
        } else {
          a.error = "--levels needs a range such as 21-40, not \"" + *v + "\"";
        }
      }
    } else if (s == "--order") {
      if (auto v = value()) {
        if (*v == "consensus") a.by_consensus = true;
        else if (*v != "level") a.error = "--order takes consensus or level, not \"" + *v + "\"";
      }
    } else if (s == "--answer") {
      a.answer = true;
    } else if (s.rfind("--", 0) == 0) {
      a.error = "unknown option " + s;
    } else {
      a.positional.push_back(s);
    }
  }
  return a;
}

// The level that uses a node table, for its scale, offsets and answer; a bare table gets scale
// 100 and no offset.
Chaper LevelFor(const std::string& name) {
  Chaper level;
  level.detail_id = name;
  level.scale = 100;
  LogCapture quiet;
  if (auto chapters = ReadeData::ReadeJson<Chapers>("simple_chapter"))
    for (const Chaper& c : chapters->simple_chapter)
      if (c.detail_id == name) return c;
  return level;
}

std::optional<Details> LoadTable(const std::string& name, std::ostream& err) {
  LogCapture log;
  auto table = ReadeData::ReadeJson<Details>(name);
  if (!table)
    for (auto& line : log.Take()) err << "table \"" << name << "\": " << line.text << "\n";
  return table;
}

std::string Format(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", double(v));
  return buffer;
}

// The scale of the hard tier below the assets root: what the consensus of a level is measured by.
Scale HardTierScale(const std::string& assets) {
  LogCapture quiet;
  return CheckAssets(assets).grading.scale;
}

int Check(const Args& a, std::ostream& out) {
  auto started = std::chrono::steady_clock::now();
  SetCheck check = CheckAssets(a.assets);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  out << FormatReport(check);
  char line[64];
  std::snprintf(line, sizeof line, "checked in %.1f ms\n", ms);
  out << line;
  return check.ok() ? 0 : 1;
}

int SolveCommand(const Args& a, std::ostream& out, std::ostream& err) {
  if (a.positional.size() != 2) {
    err << "solve needs one table name\n";
    return 2;
  }
  Resources::SetRoot(a.assets);
  const std::string& name = a.positional[1];
  auto table = LoadTable(name, err);
  if (!table) return 1;
  const puzzle::Board board = puzzle::Board::Build(table->simple_detail);
  if (board.link_error) err << "malformed links, board loading stops: " << board.link_error->message << "\n";
  const Solution s = Solve(board, {.keep = 1000});
  out << name << ": " << board.nodes.size() << " nodes, " << board.lines.size() << " links, " << s.winning
      << " winning paths of " << s.complete << " start-to-end paths\n";
  for (const auto& path : s.winning_paths) {
    std::string numbers, trace;
    float value = 0.0f;
    for (size_t k = 0; k < path.size(); ++k) {
      const Detail& node = board.nodes[size_t(path[k])];
      value = puzzle::Step(value, node);
      if (k) {
        numbers += ',';
        trace += "  ";
      }
      numbers += std::to_string(path[k] + 1);
      trace += puzzle::LookOf(node).count.value_or("?") + " -> " + Format(value);
    }
    out << "path " << numbers << ":  " << trace << "\n";
  }
  if (s.winning > s.winning_paths.size()) out << "(" << s.winning - s.winning_paths.size() << " more not shown)\n";
  // The figures the level is graded on.
  const PlayerFigures player = Play(board);
  out << "greedy player: " << (player.greedy ? "wins" : "does not win") << "\n";
  out << "effort: " << player.effort << " partial paths" << (player.effort_capped ? " (gave up)" : "")
      << (player.effort_won || player.effort_capped ? "" : " (no win)") << "\n";
  out << "near misses: " << s.near_misses << "\n";
  out << "whole numbers: " << s.winning_exact << " winning paths in exact fractions, " << s.disagreeing
      << " paths judged otherwise in single precision" << (s.too_large ? ", " + std::to_string(s.too_large) + " too large" : "")
      << "\n";
  out << "shortest start-to-end path: " << s.shortest << " nodes; nodes on no start-to-end path: " << s.off_paths.size()
      << "\n";
  // Every strategy's effort, over its median on the hard tier of the same assets.
  const LevelCheck check = CheckLevel(LevelFor(name), *table);
  if (check.efforts.empty()) {
    out << "no effort by strategy: the level has no single winning path\n";
  } else {
    const Scale scale = HardTierScale(a.assets);
    const bool scaled = !scale.references.empty() && scale.partial_paths > 0;
    out << "effort by strategy (p partial paths, c complete paths)" << (scaled ? ", and over its hard-tier median" : "")
        << ":\n";
    const auto& strategies = Strategies();
    for (size_t k = 0; k < strategies.size(); ++k) {
      char line[128];
      std::snprintf(line, sizeof line, "  %-12s %8.1f %s", strategies[k].name, check.efforts[k],
                    strategies[k].unit == EffortUnit::PartialPaths ? "p" : "c");
      out << line;
      if (scaled) {
        std::snprintf(line, sizeof line, "  %6.3f", scale.Relative(check.efforts)[k]);
        out << line;
      }
      out << "\n";
    }
    if (scaled) {
      char line[128];
      std::snprintf(line, sizeof line, "consensus: %.3f (%.1f partial paths of the middle player)\n",
                    scale.Consensus(check.efforts), scale.InPartialPaths(check.efforts));
      out << line;
    } else {
      out << "consensus: unknown, the assets hold no hard tier to scale by\n";
    }
  }
  return s.winning > 0 ? 0 : 1;
}

// What a picture's caption says of a level: its table, family and consensus (by the hard tier's
// scale; none when the assets hold no hard tier or the level no single winning path).
std::string Caption(const Chaper& level, const LevelCheck& check, const Scale& scale) {
  std::string caption = level.detail_id + "   " + FamilyName(check.family);
  if (!check.efforts.empty() && !scale.references.empty()) {
    char figure[48];
    std::snprintf(figure, sizeof figure, "   consensus %.2f", scale.Consensus(check.efforts));
    caption += figure;
  }
  return caption;
}

int Render(const Args& a, std::ostream& out, std::ostream& err) {
  if (a.positional.size() != 3) {
    err << "render needs a table name and a PNG file\n";
    return 2;
  }
  const Result<BoardPainter> painter = BoardPainter::Load(a.assets);
  if (!painter) {
    err << painter.error() << "\n";
    return 1;
  }
  auto table = LoadTable(a.positional[1], err);
  if (!table) return 1;
  const Chaper level = LevelFor(a.positional[1]);
  const std::string caption = Caption(level, CheckLevel(level, *table), HardTierScale(a.assets));
  if (const Result<> written = painter->Draw(level, *table, a.answer, 1.0, caption).WritePng(a.positional[2]);
      !written) {
    err << written.error() << "\n";
    return 1;
  }
  out << "wrote " << a.positional[2] << "\n";
  return 0;
}

int Sheet(const Args& a, std::ostream& out, std::ostream& err) {
  if (a.positional.size() != 3) {
    err << "sheet needs a tier and a PNG file\n";
    return 2;
  }
  // A tier by its number or its name.
  const std::string& t = a.positional[1];
  int tier = -1;
  std::string tiers;
  for (const Tier& row : Tiers()) {
    if (t == std::to_string(row.number) || t == row.name) tier = row.number;
    tiers += (tiers.empty() ? "" : ", ") + std::to_string(row.number) + "/" + row.name;
  }
  if (tier < 0) {
    err << "unknown tier \"" << t << "\" (" << tiers << ")\n";
    return 2;
  }
  const Result<BoardPainter> painter = BoardPainter::Load(a.assets);
  if (!painter) {
    err << painter.error() << "\n";
    return 1;
  }
  LogCapture log;
  auto chapters = ReadeData::ReadeJson<Chapers>("simple_chapter");
  if (!chapters) {
    for (auto& line : log.Take()) err << "chapter table: " << line.text << "\n";
    return 1;
  }
  const Scale scale = HardTierScale(a.assets);
  struct Entry {
    BoardPainter::Board board;
    double consensus;
  };
  std::vector<Entry> entries;
  for (const Chaper& c : chapters->simple_chapter)
    if (c.type == tier && c.name >= a.first && c.name <= a.last) {
      Details table = LoadTable(c.detail_id, err).value_or(Details{});
      const LevelCheck check = CheckLevel(c, table);
      std::string caption = Caption(c, check, scale);
      entries.push_back({{c, std::move(table), std::move(caption)}, check.efforts.empty() ? 0 : scale.Consensus(check.efforts)});
    }
  // In level order, or from the easiest to the hardest (ties in level order).
  std::sort(entries.begin(), entries.end(), [&](const Entry& x, const Entry& y) {
    if (a.by_consensus && x.consensus != y.consensus) return x.consensus < y.consensus;
    return x.board.level.name < y.board.level.name;
  });
  std::vector<BoardPainter::Board> boards;
  for (auto& e : entries) boards.push_back(std::move(e.board));
  if (const Result<> written = painter->Sheet(boards, a.answer, 5, 0.4).WritePng(a.positional[2]); !written) {
    err << written.error() << "\n";
    return 1;
  }
  out << "wrote " << a.positional[2] << " (" << boards.size() << " boards)\n";
  return 0;
}

int GenerateCommand(const Args& a, std::ostream& out, std::ostream& err) {
  auto started = std::chrono::steady_clock::now();
  GenerateOptions options;
  options.seed = a.seed;
  // One progress line, rewritten every ten levels; levels are made side by side, so the one
  // named is the last one finished.
  options.progress = [&err](int done, int total, const Chaper& level) {
    if (done % 10 != 0 && done != total) return;
    err << "\rgenerating " << done << "/" << total << " (" << level.detail_id << ")   " << (done == total ? "\n" : "");
    err.flush();
  };
  const Result<GeneratedSet> made = Generate(options);
  if (!made) {
    err << "\n" << made.error() << "\n";
    return 1;
  }
  const GeneratedSet& set = *made;
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  std::filesystem::path dir = a.out_dir ? std::filesystem::path(*a.out_dir) : std::filesystem::path(a.assets);
  if (const Result<> written = WriteSet(set, dir); !written) {
    err << written.error() << "\n";
    return 1;
  }
  char line[160];
  std::snprintf(line, sizeof line, "generated %zu levels in %.1f ms from seed %llu into %s\n",
                set.chapters.simple_chapter.size(), ms, (unsigned long long)a.seed, (dir / "Tables").string().c_str());
  out << line;
  return 0;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Debug::SetEcho(false);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    out << Usage();
    return args.empty() ? 2 : 0;
  }
  Args a = Parse(args);
  if (!a.error.empty()) {
    err << a.error << "\n" << Usage();
    return 2;
  }
  const std::string& command = args[0];
  if (command == "check") return Check(a, out);
  if (command == "solve") return SolveCommand(a, out, err);
  if (command == "render") return Render(a, out, err);
  if (command == "sheet") return Sheet(a, out, err);
  if (command == "generate") return GenerateCommand(a, out, err);
  err << "unknown command \"" << command << "\"\n" << Usage();
  return 2;
}

}  // namespace levels
