// The statistics file's cost: encoding the record into the file's text and decoding a text back,
// for a fresh record and for the largest one the bounds allow (every day of more than ten years
// solved, thirty runs); and a whole recorded moment as the game flow pays it at each level
// started or won, the file replaced on a real folder.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>

#include "game/stats/statistics.h"
#include "runtime/core/session.h"
#include "runtime/platform/data_directory.h"

namespace {

StatisticsRecord Record(bool largest) {
  StatisticsRecord r;
  if (!largest) return r;
  for (auto& t : r.tiers) t = {123456, 234567, 3456};
  for (int32_t run = 0; run < int32_t(StatisticsRecord::kRunsKept); ++run) r.AddRun(run * 3 % 100);
  for (int32_t d = 0; d < int32_t(StatisticsRecord::kDaysKept); ++d) r.AddDailyWin(20000 + d, 61.25 + d % 300, d % 9 != 0);
  return r;
}

void BM_EncodeStatistics(benchmark::State& state) {
  const StatisticsRecord r = Record(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(r.Encode());
  state.counters["bytes"] = double(r.Encode().size());
}
BENCHMARK(BM_EncodeStatistics)->Arg(0)->Arg(1);

void BM_DecodeStatistics(benchmark::State& state) {
  const std::string text = Record(state.range(0) != 0).Encode();
  for (auto _ : state) {
    StatisticsRecord read;
    benchmark::DoNotOptimize(StatisticsRecord::Decode(text, read));
  }
}
BENCHMARK(BM_DecodeStatistics)->Arg(0)->Arg(1);

void BM_RecordAWinAndWriteTheFile(benchmark::State& state) {
  char folder[] = "/tmp/numpath-stats-bench-XXXXXX";
  if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
  {
    Session game;
    DataDirectory::Set(folder);
    Statistics::Instance().Load();
    for (auto _ : state) Statistics::Instance().RecordWin(0);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordAWinAndWriteTheFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
