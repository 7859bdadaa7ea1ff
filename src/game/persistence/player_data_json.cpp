// The progress as JSON; see player_data_json.h.
#include "game/persistence/player_data_json.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "game/board/player_data.h"
#include "runtime/core/bounded_json.h"
#include "runtime/core/excerpt.h"

namespace {
using Json = JsonValue;

// A field of the wrong kind, thrown inside Read and returned as its reason.
struct ShapeError {
  std::string why;
};

bool ToInt32(const Json& v, int32_t& out) {
  // JSON integers only: 2.0 or 1e3 are not what the game writes, so they are not read as numbers.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > uint64_t(std::numeric_limits<int32_t>::max())) return false;
    out = int32_t(u);
    return true;
  }
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
    out = int32_t(i);
    return true;
  }
  return false;
}

void ReadBool(const Json& j, const char* key, bool& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_boolean()) throw ShapeError{std::string(key) + ": expected true or false, found " + BoundedJson::Brief(*it)};
  out = it->get<bool>();
}

void ReadInt(const Json& j, const char* key, int32_t& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!ToInt32(*it, out)) throw ShapeError{std::string(key) + ": expected a 32-bit integer, found " + BoundedJson::Brief(*it)};
}

void ReadList(const Json& j, const char* key, std::vector<int32_t>& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_array()) throw ShapeError{std::string(key) + ": expected an array of integers, found " + it->type_name()};
  std::vector<int32_t> list;
  list.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    int32_t v;
    if (!ToInt32((*it)[i], v))
      throw ShapeError{std::string(key) + "[" + std::to_string(i) + "]: expected a 32-bit integer, found " +
                       BoundedJson::Brief((*it)[i])};
    list.push_back(v);
  }
  out = std::move(list);
}
}  // namespace

std::string PlayerDataJson::Write(const PlayerData& data) {
  // The compact JSON the library writes for the record (numbers in decimal, no spaces), written
  // here directly: the save is written at the first start, where the library's writer would be
  // code to load for one small object.
  std::string out = "{\"isTouch\":";
  out += data.isTouch ? "true" : "false";
  out += ",\"lock_chaper_id\":" + std::to_string(data.lock_chaper_id);
  auto list = [&out](const char* key, const std::vector<int32_t>& values) {
    out += ",\"";
    out += key;
    out += "\":[";
    for (size_t i = 0; i < values.size(); ++i) {
      if (i > 0) out += ',';
      out += std::to_string(values[i]);
    }
    out += ']';
  };
  list("chaper_easy", data.chaper_easy);
  list("chaper_medium", data.chaper_medium);
  list("chaper_hard", data.chaper_hard);
  out += ",\"max_chaper_hard_count\":" + std::to_string(data.max_chaper_hard_count) + "}";
  return out;
}

Result<> PlayerDataJson::Read(std::string_view text, PlayerData& out) {
  // The file's size is bounded before its text gets here. The record's values sit in the root
  // object and its lists, two deep: a deeper array or object is refused by its kind alone.
  Result<JsonDocument> parsed = BoundedJson::Read(text, std::numeric_limits<size_t>::max(), BoundedJson::kMaxDepth, 2);
  if (!parsed) return Failure{parsed.error()};
  const Json j = parsed->root();
  if (!j.is_object()) return Failure{std::string("not the progress record: a JSON ") + j.type_name() + ", not an object"};
  try {
    ReadBool(j, "isTouch", out.isTouch);
    ReadInt(j, "lock_chaper_id", out.lock_chaper_id);
    ReadList(j, "chaper_easy", out.chaper_easy);
    ReadList(j, "chaper_medium", out.chaper_medium);
    ReadList(j, "chaper_hard", out.chaper_hard);
    ReadInt(j, "max_chaper_hard_count", out.max_chaper_hard_count);
  } catch (const ShapeError& e) {
    return Failure{"not the progress record: " + e.why};
  } catch (const JsonKindError& e) {
    // Not reached by the checks above; kept so no reader error can ever leave Read.
    return Failure{"not the progress record: " + Excerpt(e.what(), BoundedJson::kReasonBytes)};
  }
  return {};
}
