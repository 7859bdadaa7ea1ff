// Benchmarks of the runtime layer.
#include <benchmark/benchmark.h>

#include "runtime/core/math.h"

static void BM_Angle(benchmark::State& state) {
  Vector3 a{0, 1, 0}, b{0.3f, -0.7f, 0};
  for (auto _ : state) benchmark::DoNotOptimize(Vector3::Angle(a, b));
}
BENCHMARK(BM_Angle);
BENCHMARK_MAIN();
