// Benchmarks of the level tool: checking every shipped level (loading each table through the
// game's loader, walking every start-to-end path, every strategy and the grading, the challenge
// included) and generating the whole graded set, on one thread and on as many as the machine
// has; and one graded board made on its own, as the game makes the board of a day. Budgets: a
// check within 100 ms, a whole set within 2 s, one board within 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "asset_tables.h"
#include "game/puzzles/checker.h"
#include "game/puzzles/daily_board.h"
#include "game/puzzles/generator.h"
#include "runtime/core/debug.h"
#include "runtime/core/session.h"

static void BM_CheckShippedLevels(benchmark::State& state) {
  Session run;  // the assets root the check reads the tables under
  Debug::SetEcho(false);
  const auto assets = std::filesystem::path(NUMPATH_SOURCE_DIR) / "assets";
  for (auto _ : state) {
    levels::SetCheck check = levels::CheckAssets(assets);
    if (!check.ok()) state.SkipWithError("the shipped set does not pass the checker");
    benchmark::DoNotOptimize(check);
  }
}
BENCHMARK(BM_CheckShippedLevels)->Unit(benchmark::kMillisecond);

// Argument: threads (0: as many as the machine has).
static void BM_GenerateLevelSet(benchmark::State& state) {
  for (auto _ : state) {
    Result<levels::GeneratedSet> set =
        levels::Generate({.seed = levels::kShippedSeed, .progress = {}, .threads = int(state.range(0))});
    if (!set) return state.SkipWithError(set.error().c_str());
    benchmark::DoNotOptimize(set);
  }
}
BENCHMARK(BM_GenerateLevelSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The boards of 28 days from 2026-12-21 (a Monday), every band among them, one day an iteration:
// the time per board on average over four weeks, as a player meets them.
// The slowest day's board is what a player may wait for: reported beside the mean.
static void BM_MakeDailyBoard(benchmark::State& state) {
  const DailyBoard first = *DailyBoard::Of("2026-12-21");
  int day = 0;
  double slowest = 0;
  for (auto _ : state) {
    const BoardCode code = first.Next(day++ % 28).Code();
    const auto started = std::chrono::steady_clock::now();
    Result<levels::MadeBoard> board = levels::MakeBoard(code.band, code.seed);
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    if (!board) return state.SkipWithError(board.error().c_str());
    benchmark::DoNotOptimize(board);
  }
  state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_MakeDailyBoard)->Iterations(56)->Unit(benchmark::kMillisecond);

// Argument: the band; the same seeds for each, so the bands' costs compare.
static void BM_MakeBoardOfBand(benchmark::State& state) {
  uint32_t seed = 20000;
  for (auto _ : state) {
    Result<levels::MadeBoard> board = levels::MakeBoard(int(state.range(0)), seed++);
    if (!board) return state.SkipWithError(board.error().c_str());
    benchmark::DoNotOptimize(board);
  }
}
BENCHMARK(BM_MakeBoardOfBand)->DenseRange(1, 5)->Iterations(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
