// The save file's cost without the disk: encoding the progress into the file's bytes (what a
// save does before it writes) and decoding a file back into a record (what a load does after
// it reads), for a fresh record and for a player who cleared every level.
#include <benchmark/benchmark.h>

#include <numeric>

#include "game/board/player_data.h"
#include "game/persistence/save_file.h"

namespace {

PlayerData Progress(int32_t levels) {
  PlayerData d;
  for (auto* list : {&d.chaper_easy, &d.chaper_medium, &d.chaper_hard}) {
    list->resize(size_t(levels));
    std::iota(list->begin(), list->end(), 1);
  }
  d.max_chaper_hard_count = levels * 3;
  return d;
}

void BM_EncodeSave(benchmark::State& state) {
  PlayerData d = Progress(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SaveFile::Encode(d));
}
BENCHMARK(BM_EncodeSave)->Arg(0)->Arg(100);

void BM_DecodeSave(benchmark::State& state) {
  const auto file = SaveFile::Encode(Progress(int32_t(state.range(0))));
  for (auto _ : state) {
    PlayerData read;
    benchmark::DoNotOptimize(SaveFile::Decode(file, read));
  }
}
BENCHMARK(BM_DecodeSave)->Arg(0)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
