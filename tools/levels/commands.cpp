// The commands of numpath-levels; see commands.h.
#include "commands.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "checker.h"
#include "game/board/board.h"
#include "game/board/number_list.h"
#include "game/board/reade_data.h"
#include "generator.h"
#include "picture.h"
#include "player.h"
#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"
#include "solver.h"

#ifndef NUMPATH_LEVELS_DEFAULT_ASSETS
#define NUMPATH_LEVELS_DEFAULT_ASSETS "assets"
#endif

namespace levels {

const char* const kUsage =
    "numpath-levels: the level tool of numpath (solver, checker, generator, board pictures)\n"
    "\n"
    "usage:\n"
    "  numpath-levels check [--assets DIR]\n"
    "      Reads Tables/simple_chapter and every node table through the game's loader and prints,\n"
    "      per level: tier, number, table, nodes, links, winning paths, start-to-end paths, the\n"
    "      model player's effort (partial paths it visits before the win) and whether a greedy\n"
    "      player wins, the answer's operations and largest value, near misses (losing paths\n"
    "      within 5 %, at least 2, of the target), nodes on no start-to-end path, the layout family\n"
    "      and whether the answer is a shortest path or passes a fraction; then the figures per\n"
    "      group (easy, medium, hard bands of twenty) and the timed challenge played by two model\n"
    "      players over 100 seeded runs. Exit 1, every problem named with its level or group, when\n"
    "      a rule is broken: tiers numbered 1..N, the hard tier named exactly 1..100, tables\n"
    "      present and well formed, exactly one winning path, the same in exact fractions and in\n"
    "      single precision, whose node set is answer_ids, nodes inside the board area (x\n"
    "      -320..320, y -450..450, node 100 x 100 at scale 100) with a clear gap, linked nodes 45 px\n"
    "      apart rim to rim, no line through a node or across a line; each group's rules (greedy\n"
    "      share, median and largest effort, answer operations and values, near misses, nodes on\n"
    "      no path) and the set's (efforts rising group by group, answer lengths and shortest\n"
    "      answers in the hard tier, fractions on the way, no repeated puzzle, the easy tutorial,\n"
    "      three layout families of at least 15 % of the hard tier each, a challenge the model\n"
    "      players finish or end in bands 2 to 4).\n"
    "  numpath-levels solve NAME [--assets DIR]\n"
    "      Every winning path of the node table NAME with its value trace, and the figures the\n"
    "      level is graded on.\n"
    "  numpath-levels render NAME FILE.png [--answer] [--assets DIR]\n"
    "      A picture of one board as the game draws it: the scene's node and line templates, the\n"
    "      game's fonts and its software renderer (--answer marks the answer and lights its path).\n"
    "  numpath-levels sheet TIER FILE.png [--answer] [--levels A-B] [--assets DIR]\n"
    "      A contact sheet of a tier (0/easy, 1/medium, 2/hard), or of its levels A to B, five\n"
    "      boards a row, each under its table, layout family and effort.\n"
    "  numpath-levels generate [--seed S] [--out DIR]\n"
    "      Regenerates the whole level set into DIR/Tables (default: the source assets), keeping\n"
    "      only levels the checker and their group's rules accept. The shipped set is\n"
    "      `generate --seed 20261222`.\n"
    "\n"
    "DIR is an assets root (the folder holding Tables/); default " NUMPATH_LEVELS_DEFAULT_ASSETS "\n";

namespace {

struct Args {
  std::vector<std::string> positional;
  std::string assets = NUMPATH_LEVELS_DEFAULT_ASSETS;
  std::optional<std::string> out_dir;
  uint64_t seed = kShippedSeed;
  bool answer = false;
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
  return s.winning > 0 ? 0 : 1;
}

// What a picture's caption says of a level: its table, family and effort.
std::string Caption(const Chaper& level, const Details& table) {
  const LevelCheck check = CheckLevel(level, table);
  return level.detail_id + "   " + FamilyName(check.family) + "   effort " + std::to_string(check.player.effort);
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
  if (const Result<> written = painter->Draw(level, *table, a.answer, 1.0, Caption(level, *table)).WritePng(a.positional[2]);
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
  const std::string& t = a.positional[1];
  int tier = t == "0" || t == "easy" ? 0 : t == "1" || t == "medium" ? 1 : t == "2" || t == "hard" ? 2 : -1;
  if (tier < 0) {
    err << "unknown tier \"" << t << "\" (0/easy, 1/medium, 2/hard)\n";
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
  std::vector<BoardPainter::Board> boards;
  for (const Chaper& c : chapters->simple_chapter)
    if (c.type == tier && c.name >= a.first && c.name <= a.last) {
      Details table = LoadTable(c.detail_id, err).value_or(Details{});
      std::string caption = Caption(c, table);
      boards.push_back({c, std::move(table), std::move(caption)});
    }
  std::sort(boards.begin(), boards.end(), [](auto& x, auto& y) { return x.level.name < y.level.name; });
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
    out << kUsage;
    return args.empty() ? 2 : 0;
  }
  Args a = Parse(args);
  if (!a.error.empty()) {
    err << a.error << "\n" << kUsage;
    return 2;
  }
  const std::string& command = args[0];
  if (command == "check") return Check(a, out);
  if (command == "solve") return SolveCommand(a, out, err);
  if (command == "render") return Render(a, out, err);
  if (command == "sheet") return Sheet(a, out, err);
  if (command == "generate") return GenerateCommand(a, out, err);
  err << "unknown command \"" << command << "\"\n" << kUsage;
  return 2;
}

}  // namespace levels
