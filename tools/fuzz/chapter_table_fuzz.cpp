// Fuzz target for the chapter table reader: any text is read into records or refused with a
// short reason, and records read are written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <tuple>

#include "game/board/reade_data.h"
#include "game/model/chaper.h"
#include "input_limit.h"

namespace {
auto Fields(const Chaper& c) {
  return std::tie(c.id, c.name, c.type, c.detail_id, c.scale, c.answer_ids, c.offset_x, c.offset_y);
}
}  // namespace

// Inputs as large as the reader takes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzInputsUpTo(ReadeData::kMaxTableBytes, argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto table = ReadeData::Parse<Chapers>(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!table) {
    if (table.error().empty() || table.error().size() > 400) std::abort();
    return 0;
  }
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["simple_chapter"] = nlohmann::ordered_json::array();
  for (const Chaper& c : table->simple_chapter) j["simple_chapter"].push_back(c);
  auto again = ReadeData::Parse<Chapers>(j.dump());
  if (!again || again->simple_chapter.size() != table->simple_chapter.size()) std::abort();
  for (size_t i = 0; i < table->simple_chapter.size(); ++i)
    if (Fields(again->simple_chapter[i]) != Fields(table->simple_chapter[i])) std::abort();
  return 0;
}
