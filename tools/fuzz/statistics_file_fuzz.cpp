// Fuzz target for the statistics file reader: any bytes at all must be read into a record or
// refused with a short reason, without touching memory the reader does not own, and whatever is
// read must encode and decode to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/stats/statistics_record.h"
#include "input_limit.h"

// Inputs as large as the reader takes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzInputsUpTo(StatisticsRecord::kMaxBytes, argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StatisticsRecord read;
  const Result<> decoded = StatisticsRecord::Decode(std::string_view(reinterpret_cast<const char*>(data), size), read);
  if (decoded.error().size() > 400) std::abort();  // a reason quotes a short piece, never the file
  if (!decoded) return 0;
  const std::string text = read.Encode();
  StatisticsRecord again;
  if (!StatisticsRecord::Decode(text, again) || again.Encode() != text) std::abort();
  return 0;
}
