// Benchmarks of the level tool: checking every shipped level (loading each table through the
// game's loader, walking every start-to-end path, every strategy and the grading, the challenge
// included) and generating the whole graded set, on one thread and on as many as the machine
// has. Budgets: a check within 100 ms, a whole set within 2 s.
#include <benchmark/benchmark.h>

#include "checker.h"
#include "generator.h"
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

BENCHMARK_MAIN();
