// Benchmarks of the level tool: checking every shipped level (loading each table through the
// game's loader and counting every winning path) and generating the whole set with unique
// solutions.
#include <benchmark/benchmark.h>

#include "checker.h"
#include "generator.h"
#include "runtime/core/debug.h"

static void BM_CheckShippedLevels(benchmark::State& state) {
  Debug::SetEcho(false);
  const auto assets = std::filesystem::path(NUMPATH_SOURCE_DIR) / "assets";
  for (auto _ : state) {
    levels::SetCheck check = levels::CheckAssets(assets);
    if (!check.ok()) state.SkipWithError("the shipped set does not pass the checker");
    benchmark::DoNotOptimize(check);
  }
}
BENCHMARK(BM_CheckShippedLevels)->Unit(benchmark::kMillisecond);

static void BM_GenerateLevelSet(benchmark::State& state) {
  for (auto _ : state) {
    levels::GeneratedSet set = levels::Generate({.seed = levels::kShippedSeed, .progress = {}});
    benchmark::DoNotOptimize(set);
  }
}
BENCHMARK(BM_GenerateLevelSet)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
