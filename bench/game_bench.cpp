// Benchmarks of the game on its largest shipped board: one frame (logic and draw list) with a
// 12-node path, loading the board, judging a path, and the peak memory of a headless session;
// and of loading a board and showing a level list as large as the tables may make them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/game_session.h"
#include "game/model/board.h"
#include "game/board/element.h"
#include "game/model/number_list.h"
#include "runtime/resources/resources.h"
#include "game/board/player_data.h"
#include "game/board/reade_data.h"
#include "game/flow/game_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/core/session.h"
#include "runtime/scene/draw_list.h"

namespace {

// The shipped board with the most nodes.
std::string LargestBoard() {
  std::string best;
  size_t most = 0;
  auto table = ReadeData::ReadeJson<Chapers>("simple_chapter");
  for (const Chaper& c : table->simple_chapter)
    if (auto d = ReadeData::ReadeJson<Details>(c.detail_id); d && d->simple_detail.size() > most) {
      most = d->simple_detail.size();
      best = c.detail_id;
    }
  return best;
}

struct Game {
  SessionOptions options;
  std::unique_ptr<GameSession> session;
  GameMgr* mgr = nullptr;

  explicit Game(std::string assets = NUMPATH_SOURCE_DIR "/assets") {
    Debug::SetEcho(false);
    options.assets = std::move(assets);
    options.data_dir = "/tmp/numpath-bench-game";
    session = std::make_unique<GameSession>(options);
    session->Start();
    session->runtime().Frame(1.0 / 60);
    mgr = session->ControllerObject().GetComponent<GameMgr>();
  }

  // Lays out the board and shows the play screens, as starting a level does.
  void Load(const std::string& detail) {
    mgr->scale = 70;
    mgr->StartRoutine("InitElements", mgr->InitElements(detail));
    mgr->Fight_info->SetActive(true);
    mgr->Fight_Game_info->SetActive(true);
    mgr->Choice_Hard_info->SetActive(false);
    mgr->isStarGame = true;
  }

  // A path of `length` linked nodes from a start node, found by depth-first search.
  std::vector<SceneObject*> LongPath(size_t length) {
    std::vector<SceneObject*> path;
    std::function<bool(SceneObject*)> extend = [&](SceneObject* node) {
      path.push_back(node);
      if (path.size() == length) return true;
      for (Element* next : node->GetComponent<Element>()->GetElements())
        if (std::find(path.begin(), path.end(), &next->gameObject()) == path.end() &&
            next->GetDetail().type != ElementType::终点 && extend(&next->gameObject()))
          return true;
      path.pop_back();
      return false;
    };
    for (SceneObject* node : mgr->element_gos_used)
      if (node->GetComponent<Element>()->GetDetail().type == ElementType::起点 && extend(node)) break;
    return path;
  }
};

void BM_FrameOnLargestBoardWith12NodePath(benchmark::State& state) {
  Game game;
  game.Load(LargestBoard());
  game.session->runtime().Frame(1.0 / 60);
  std::vector<SceneObject*> path = game.LongPath(12);
  if (path.size() != 12) return state.SkipWithError("no 12-node path on the largest board");
  PlayerData::Instance().SetNodes(path);
  for (SceneObject* n : path) n->GetComponent<Element>()->IsUsed();
  game.mgr->UpdateLine();
  DrawList draw;
  Runtime& rt = game.session->runtime();
  for (auto _ : state) {
    rt.Frame(1.0 / 60);
    draw.Build(rt.root());
    benchmark::DoNotOptimize(draw.items().size());
  }
}
BENCHMARK(BM_FrameOnLargestBoardWith12NodePath)->Unit(benchmark::kMicrosecond);

void BM_LoadLargestBoard(benchmark::State& state) {
  Game game;
  std::string board = LargestBoard();
  game.Load(board);  // the pools grow once; later loads reuse them
  for (auto _ : state) {
    game.mgr->StartRoutine("InitElements", game.mgr->InitElements(board));
    benchmark::DoNotOptimize(game.mgr->element_gos_used.size());
  }
}
BENCHMARK(BM_LoadLargestBoard)->Unit(benchmark::kMicrosecond);

// The game's assets with two tables more: "ceiling", a board of as many nodes as a table may
// have, each linked to the eight after it (2012 lines, within the ceiling on lines), and a
// chapter table whose easy tier has as many levels as a tier may have.
std::string CeilingAssets() {
  namespace fs = std::filesystem;
  const fs::path shipped = NUMPATH_SOURCE_DIR "/assets", dir = "/tmp/numpath-bench-ceiling-assets";
  fs::remove_all(dir);
  fs::create_directories(dir / "Tables");
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "Tables") fs::create_symlink(entry.path(), dir / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(shipped / "Tables"))
    if (entry.path().filename() != "simple_chapter.json") fs::create_symlink(entry.path(), dir / "Tables" / entry.path().filename());
  std::ofstream nodes(dir / "Tables/ceiling.json");
  nodes << "{\"simple_detail\": [";
  const int count = int(Details::kMaxNodes);
  for (int i = 1; i <= count; ++i) {
    std::string links;
    for (int j = i + 1; j <= std::min(count, i + 8); ++j) links += (links.empty() ? "" : ",") + std::to_string(j);
    nodes << (i > 1 ? "," : "") << "{\"id\": " << i << ", \"pos_x\": " << (i % 16) * 40 - 300 << ", \"pos_y\": "
          << (i / 16) * 60 - 480 << ", \"link_ids\": \"" << (links.empty() ? "0" : links) << "\", \"count\": 1, \"type\": "
          << (i == 1 ? 0 : i == count ? 5 : 1) << "}";
  }
  nodes << "]}";
  std::ofstream chapters(dir / "Tables/simple_chapter.json");
  chapters << "{\"simple_chapter\": [";
  for (size_t i = 1; i <= Chapers::kMaxLevelsPerTier; ++i)
    chapters << (i > 1 ? "," : "") << "{\"id\": " << i << ", \"name\": " << i << ", \"type\": 0, \"detail_id\": \"ceiling\", \"scale\": 20}";
  chapters << "]}";
  return dir.string();
}

void BM_LoadBoardAtTheCeiling(benchmark::State& state) {
  Game game(CeilingAssets());
  game.Load("ceiling");
  if (game.mgr->element_gos_used.size() != Details::kMaxNodes) return state.SkipWithError("the board did not load");
  for (auto _ : state) {
    game.mgr->StartRoutine("InitElements", game.mgr->InitElements("ceiling"));
    benchmark::DoNotOptimize(game.mgr->line_gos_used.size());
  }
  state.counters["lines"] = double(game.mgr->line_gos_used.size());
}
BENCHMARK(BM_LoadBoardAtTheCeiling)->Unit(benchmark::kMillisecond);

void BM_LevelListAtTheCeiling(benchmark::State& state) {
  Game game(CeilingAssets());
  PlayerData::Instance().SetChaper_type(0);
  for (auto _ : state) {
    game.mgr->OpenLevleChoice();
    benchmark::DoNotOptimize(game.mgr->level_used_gos.size());
  }
  state.counters["buttons"] = double(game.mgr->level_used_gos.size());
}
BENCHMARK(BM_LevelListAtTheCeiling)->Unit(benchmark::kMillisecond);

void BM_JudgeAnswerPath(benchmark::State& state) {
  Session run;  // the assets root the tables are read under
  Debug::SetEcho(false);
  Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
  auto table = ReadeData::ReadeJson<Chapers>("simple_chapter");
  const Chaper& level = table->simple_chapter.back();
  auto details = ReadeData::ReadeJson<Details>(level.detail_id);
  const puzzle::Board board = puzzle::Board::Build(details->simple_detail);
  puzzle::Path path;
  for (int32_t n : NumberList::ReadAnswerIds(level.answer_ids, board.size()).numbers) path.Enter(board, n - 1);
  if (!path.Judgeable(board)) return state.SkipWithError("the answer path of the last level is not judged");
  // What a release asks of the model: whether the path is judged, then its value.
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.Judgeable(board));
    benchmark::DoNotOptimize(puzzle::Value(board, path.nodes()));
  }
  state.counters["nodes"] = double(path.nodes().size());
}
BENCHMARK(BM_JudgeAnswerPath);

// Plays a board for ten seconds of game time and reports the process's peak resident memory
// (budget: 16 MiB headless, benchmark harness included).
void BM_HeadlessPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    game.Load(LargestBoard());
    for (int i = 0; i < 600; ++i) game.session->runtime().Frame(1.0 / 60);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HeadlessPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace


namespace {
// The part of board loading that reading and parsing the node table takes.
void BM_ReadLargestNodeTable(benchmark::State& state) {
  Session run;
  Debug::SetEcho(false);
  Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
  std::string board = LargestBoard();
  for (auto _ : state) benchmark::DoNotOptimize(ReadeData::ReadeJson<Details>(board));
}
BENCHMARK(BM_ReadLargestNodeTable)->Unit(benchmark::kMicrosecond);

// The parsing part alone, on text already read, to tell it from the file's cost.
void BM_ParseLargestNodeTable(benchmark::State& state) {
  Session run;
  Debug::SetEcho(false);
  Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
  std::string text = *Resources::LoadText("Tables/" + LargestBoard());
  for (auto _ : state) benchmark::DoNotOptimize(ReadeData::Parse<Details>(text));
}
BENCHMARK(BM_ParseLargestNodeTable)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
