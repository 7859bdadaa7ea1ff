// Strict member readers shared by the table records (Chaper, Detail): how a JSON object of a
// level table becomes a record. Missing members keep the record's defaults and extra members are
// ignored, so a table may carry notes of its own; a member of the wrong kind (a string where an
// integer belongs, 1.5, null, an integer that does not fit 32 bits) is an error naming the member,
// thrown as TableError and turned into a log line by the loader, never a crash.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct TableError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace table_json {

// The messages for a member of the wrong kind or range, shared by the member readers below and
// by the node table's streaming reader, so both name a fault in the same words.
inline std::string WrongKind(const char* member, const char* expected, const char* found) {
  return std::string(member) + ": expected " + expected + ", found " + found;
}

[[noreturn]] inline void ThrowWrongKind(const char* member, const char* expected, const char* found) {
  throw TableError(WrongKind(member, expected, found));
}

inline int32_t CheckedInt(const char* member, uint64_t v) {
  if (v > uint64_t(std::numeric_limits<int32_t>::max()))
    throw TableError(std::string(member) + ": " + std::to_string(v) + " does not fit a 32-bit integer");
  return int32_t(v);
}

inline int32_t CheckedInt(const char* member, int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    throw TableError(std::string(member) + ": " + std::to_string(v) + " does not fit a 32-bit integer");
  return int32_t(v);
}

template <typename Json>
const Json& RequireObject(const Json& j, const char* what) {
  if (!j.is_object()) ThrowWrongKind(what, "an object", j.type_name());
  return j;
}

// A 32-bit signed integer member. JSON integers only: a float such as 1.5 or 2.0 is refused
// rather than rounded, since a table that says 2.0 was not written by our tools.
template <typename Json>
void ReadInt(const Json& j, const char* member, int32_t& out) {
  auto it = j.find(member);
  if (it == j.end()) return;
  if (it->is_number_unsigned()) {
    out = CheckedInt(member, it->template get<uint64_t>());
    return;
  }
  if (it->is_number_integer()) {
    out = CheckedInt(member, it->template get<int64_t>());
    return;
  }
  ThrowWrongKind(member, "an integer", it->type_name());
}

template <typename Json>
void ReadString(const Json& j, const char* member, std::string& out) {
  auto it = j.find(member);
  if (it == j.end()) return;
  if (!it->is_string()) ThrowWrongKind(member, "a string", it->type_name());
  out = it->template get<std::string>();
}

// A list longer than its table may have ("simple_detail: more than 256 nodes").
inline std::string TooMany(const char* member, size_t max, const char* entries) {
  return std::string(member) + ": more than " + std::to_string(max) + " " + entries;
}

// The list member of a table root ("simple_chapter", "simple_detail"), at most `max` entries
// (`entries` names them in the error); each element is mapped with from_json, and an error
// inside one names its position.
template <typename Json, typename Record>
void ReadList(const Json& j, const char* member, std::vector<Record>& out, size_t max, const char* entries) {
  auto it = j.find(member);
  if (it == j.end()) return;
  if (!it->is_array()) ThrowWrongKind(member, "an array", it->type_name());
  if (it->size() > max) throw TableError(TooMany(member, max, entries));
  out.clear();
  out.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    try {
      Record record;
      from_json((*it)[i], record);
      out.push_back(std::move(record));
    } catch (const TableError& e) {
      throw TableError(std::string(member) + "[" + std::to_string(i) + "]." + e.what());
    }
  }
}

}  // namespace table_json
