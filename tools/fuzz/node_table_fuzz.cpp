// Fuzz target for the node table reader, which maps the table while it parses: whatever the text,
// it must give exactly the records or the error that parsing the whole document and mapping it
// gives, and the records must build a board whose lines join linked nodes. The document is the
// flat one the game reads; it must hold what the library's own document of the text holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <tuple>

#include "game/model/board.h"
#include "game/model/detail.h"
#include "game/board/reade_data.h"
#include "runtime/core/bounded_json.h"
#include "input_limit.h"

namespace {
auto Fields(const Detail& d) { return std::tie(d.id, d.name, d.pos_x, d.pos_y, d.link_ids, d.count, d.type); }

// The document route: the whole text parsed first (with the same bounds), then from_json.
Result<Details> ThroughDocument(std::string_view text) {
  auto json = BoundedJson::Read(text, ReadeData::kMaxTableBytes);
  if (!json) return Failure{json.error()};
  try {
    Details table;
    from_json(json->root(), table);
    return table;
  } catch (const std::exception& e) {
    return Failure{e.what()};
  }
}
}  // namespace

// Inputs as large as the reader takes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzInputsUpTo(ReadeData::kMaxTableBytes, argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  BoundedJson::Limits limits;
  limits.max_bytes = ReadeData::kMaxTableBytes;
  auto flat = BoundedJson::Read(text, limits);
  auto tree = BoundedJson::Parse(text, limits);
  if (bool(flat) != bool(tree) || flat.error() != tree.error()) std::abort();
  if (flat && JsonDocument::Dump(flat->root()) != tree->dump()) std::abort();
  auto streamed = ReadeData::Parse<Details>(text);
  auto document = ThroughDocument(text);
  if (bool(streamed) != bool(document)) std::abort();
  if (!streamed) {
    if (streamed.error() != document.error() || streamed.error().size() > 400) std::abort();
    return 0;
  }
  if (streamed->simple_detail.size() != document->simple_detail.size()) std::abort();
  for (size_t i = 0; i < streamed->simple_detail.size(); ++i)
    if (Fields(streamed->simple_detail[i]) != Fields(document->simple_detail[i])) std::abort();

  puzzle::Board board = puzzle::Board::Build(std::move(streamed->simple_detail));
  for (auto [a, b] : board.lines)
    if (!board.Linked(a, b) || !board.Linked(b, a)) std::abort();
  for (const Detail& node : board.nodes) puzzle::LookOf(node);
  return 0;
}
