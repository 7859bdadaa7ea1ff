// Fuzz target for the number lists of the tables: the three readers never fail on any text, stop
// at the first bad piece with a short reason, keep only numbers in their range, and a list
// written back from the numbers read gives the same numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/board/reade_data.h"
#include "game/model/number_list.h"
#include "input_limit.h"

// Inputs as large as the reader takes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzInputsUpTo(ReadeData::kMaxTableBytes, argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte is the node count the list is read against.
  const int32_t nodes = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const NumberList::Prefix all = NumberList::ReadUntilBad(text);
  if (all.error().size() > 400 || all.ok() == !all.error().empty()) std::abort();
  if (!all.ok() && all.numbers.size() != *all.bad_piece) std::abort();
  std::string written;
  for (size_t i = 0; i < all.numbers.size(); ++i) written += (i ? "," : "") + std::to_string(all.numbers[i]);
  if (!all.numbers.empty()) {
    const NumberList::Prefix again = NumberList::ReadUntilBad(written);
    if (!again.ok() || again.numbers != all.numbers) std::abort();
  }

  const NumberList::Prefix links = NumberList::ReadLinkIds(text, nodes);
  for (int32_t n : links.numbers)
    if (n < 1 || n > nodes) std::abort();
  const NumberList::Prefix answer = NumberList::ReadAnswerIds(text, nodes);
  for (int32_t n : answer.numbers)
    if (n < 1 || n > nodes) std::abort();
  // Both see the same pieces: neither reads past a piece the plain reader finds malformed.
  if (!all.ok() && ((links.ok() || *links.bad_piece > *all.bad_piece) || (answer.ok() || *answer.bad_piece > *all.bad_piece)))
    std::abort();
  return 0;
}
