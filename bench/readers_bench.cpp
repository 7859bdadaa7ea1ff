// Every reader of outside data on the worst text it takes in: as large as its limit lets it be,
// made of what costs a JSON reader most: an array of empty objects, arrays nested as deep as
// allowed again and again, and long strings. Each sits in a member the reader does not know, so
// the record around it is still read (a scene so full of them is refused). Budget: each reader at most 50 ms on such a text.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/ads/ads_settings.h"
#include "game/board/player_data.h"
#include "game/board/reade_data.h"
#include "game/model/chaper.h"
#include "game/model/detail.h"
#include "game/persistence/byte_array_stream.h"
#include "game/persistence/save_file.h"
#include "game/persistence/utf16_text.h"
#include "runtime/core/bounded_json.h"
#include "runtime/scene/scene_loader.h"
#include "runtime/scene/scene_object.h"

namespace {

enum Filler { kEmptyObjects, kDeepArrays, kLongStrings };

// `head` + a member (by default "junk") holding the filler + `tail`, the whole at most `limit`
// bytes.
std::string Worst(Filler filler, std::string_view head, std::string_view tail, size_t limit, std::string_view member = "junk") {
  std::string text(head);
  text += "\"" + std::string(member) + "\":[";
  std::string piece;
  switch (filler) {
    case kEmptyObjects: piece = "{}"; break;
    case kDeepArrays: {
      // Two levels are taken by the root object and the junk array.
      const int deep = BoundedJson::kMaxDepth - 2;
      piece = std::string(size_t(deep), '[') + std::string(size_t(deep), ']');
      break;
    }
    case kLongStrings: piece = "\"" + std::string(4000, 'a') + "\""; break;
  }
  bool first = true;
  while (text.size() + piece.size() + 1 + 1 + tail.size() <= limit) {
    if (!first) text += ',';
    text += piece;
    first = false;
  }
  text += "]";
  text += tail;
  return text;
}

void Label(benchmark::State& state, const std::string& text) {
  state.counters["bytes"] = double(text.size());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_SaveFile(benchmark::State& state) {
  // The file is UTF-16 inside a record stream, so its text is a little under half the limit.
  const std::string text = Worst(Filler(state.range(0)), "{\"chaper_easy\":[1,2],", "}", SaveFile::kMaxBytes / 2 - 64);
  const auto file = ByteArrayStream::Write(*Utf16Text::Encode(text));
  for (auto _ : state) {
    PlayerData read;
    if (!SaveFile::Decode(file, read)) state.SkipWithError("the save was refused");
  }
  state.counters["bytes"] = double(file.size());
}
BENCHMARK(BM_SaveFile)->DenseRange(kEmptyObjects, kLongStrings)->Unit(benchmark::kMillisecond);

void BM_ChapterTable(benchmark::State& state) {
  const std::string text = Worst(Filler(state.range(0)), "{\"simple_chapter\":[{\"name\":1}],", "}", ReadeData::kMaxTableBytes);
  for (auto _ : state)
    if (!ReadeData::Parse<Chapers>(text)) state.SkipWithError("the table was refused");
  Label(state, text);
}
BENCHMARK(BM_ChapterTable)->DenseRange(kEmptyObjects, kLongStrings)->Unit(benchmark::kMillisecond);

// The filler as the table's own list: refused once read, by the number of its entries.
void BM_ChapterTableList(benchmark::State& state) {
  const std::string text = Worst(Filler(state.range(0)), "{", "}", ReadeData::kMaxTableBytes, "simple_chapter");
  for (auto _ : state)
    if (ReadeData::Parse<Chapers>(text)) state.SkipWithError("the table was read");
  Label(state, text);
}
BENCHMARK(BM_ChapterTableList)->DenseRange(kEmptyObjects, kLongStrings)->Unit(benchmark::kMillisecond);

void BM_NodeTableList(benchmark::State& state) {
  const std::string text = Worst(Filler(state.range(0)), "{", "}", ReadeData::kMaxTableBytes, "simple_detail");
  for (auto _ : state)
    if (ReadeData::Parse<Details>(text)) state.SkipWithError("the table was read");
  Label(state, text);
}
BENCHMARK(BM_NodeTableList)->DenseRange(kEmptyObjects, kLongStrings)->Unit(benchmark::kMillisecond);

void BM_NodeTable(benchmark::State& state) {
  const std::string text = Worst(Filler(state.range(0)), "{\"simple_detail\":[{\"id\":1}],", "}", ReadeData::kMaxTableBytes);
  for (auto _ : state)
    if (!ReadeData::Parse<Details>(text)) state.SkipWithError("the table was refused");
  Label(state, text);
}
BENCHMARK(BM_NodeTable)->DenseRange(kEmptyObjects, kLongStrings)->Unit(benchmark::kMillisecond);

void BM_SceneFile(benchmark::State& state) {
  // A scene holds a few arrays and objects for each of its objects and components, so one of
  // mostly empty arrays and objects is refused once it has more than a scene may hold.
  const std::string text = Worst(Filler(state.range(0)), "{\"name\":\"Canvas\",", "}", kMaxSceneBytes);
  bool read = false;
  for (auto _ : state) {
    SceneObject root("root");
    read = bool(LoadScene(text, root));
  }
  Label(state, text);
  state.counters["read"] = read;
}
BENCHMARK(BM_SceneFile)->DenseRange(kEmptyObjects, kLongStrings)->Unit(benchmark::kMillisecond);

void BM_AdsSettings(benchmark::State& state) {
  // The game's own settings, with the filler as one more member.
  std::ifstream in(NUMPATH_SOURCE_DIR "/assets/ads.json");
  std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  shipped.erase(shipped.find_last_of('}'));
  const std::string text = Worst(Filler(state.range(0)), shipped + ",", "}", AdsSettings::kMaxBytes);
  for (auto _ : state)
    if (!AdsSettings::Parse(text)) state.SkipWithError("the settings were refused");
  Label(state, text);
}
BENCHMARK(BM_AdsSettings)->DenseRange(kEmptyObjects, kLongStrings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
