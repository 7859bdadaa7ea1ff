// Fuzz target for the save file reader: any bytes at all must be read into a record or refused
// with a short reason, without touching memory the reader does not own, and whatever is read
// must encode and decode to the same progress.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <tuple>

#include "game/board/player_data.h"
#include "game/persistence/save_file.h"
#include "input_limit.h"

namespace {
auto ProgressOf(const PlayerData& d) {
  return std::tie(d.isTouch, d.lock_chaper_id, d.chaper_easy, d.chaper_medium, d.chaper_hard,
                  d.max_chaper_hard_count);
}
}  // namespace

// Inputs as large as the reader takes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzInputsUpTo(SaveFile::kMaxBytes, argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlayerData read;
  const Result<> decoded = SaveFile::Decode(std::span<const uint8_t>(data, size), read);
  if (decoded.error().size() > 400) std::abort();  // a reason quotes a short piece, never the file
  if (!decoded) return 0;
  PlayerData again;
  if (!SaveFile::Decode(SaveFile::Encode(read), again) || ProgressOf(again) != ProgressOf(read)) std::abort();
  return 0;
}
