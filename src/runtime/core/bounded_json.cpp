// Bounded JSON parsing; see bounded_json.h.
#include "runtime/core/bounded_json.h"

#include "runtime/core/excerpt.h"

namespace {
// Thrown by the parser callback to stop at the first level too deep; the parser keeps its own
// stack on the heap, so unwinding from here frees everything built so far.
struct TooDeep {};
}  // namespace

Result<nlohmann::json> BoundedJson::Parse(std::string_view text, size_t max_bytes, int max_depth) {
  using json = nlohmann::json;
  if (text.size() > max_bytes)
    return Failure{"the text is " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(max_bytes) +
                   " it may have"};
  // The callback sees each array and object as it opens, with the number of containers around it.
  json::parser_callback_t limit = [max_depth](int depth, json::parse_event_t event, json&) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= max_depth)
      throw TooDeep{};
    return true;
  };
  try {
    return json::parse(text.begin(), text.end(), limit);
  } catch (const TooDeep&) {
    return Failure{TooDeepReason(max_depth)};
  } catch (const json::exception& e) {
    return Failure{Reason(e)};
  } catch (const std::exception& e) {
    return Failure{"cannot be read: " + Excerpt(e.what(), kReasonBytes)};
  }
}

std::string BoundedJson::Reason(const nlohmann::json::exception& e) {
  // The library numbers syntax errors 1xx; a number too large for a double ("1e400") is an
  // out-of-range error (406) of the same parser.
  const bool syntax = e.id >= 100 && e.id < 200;
  return (syntax ? "not JSON: " : "not readable JSON: ") + Excerpt(e.what(), kReasonBytes);
}

std::string BoundedJson::TooDeepReason(int max_depth) {
  return "nested deeper than " + std::to_string(max_depth) + " arrays and objects";
}

std::string BoundedJson::Brief(const nlohmann::json& value) {
  if (value.is_array() || value.is_object()) return value.type_name();
  if (value.is_string()) {
    // Only the quoted piece is escaped, so a long string costs nothing here.
    const std::string& s = value.get_ref<const std::string&>();
    nlohmann::json piece = Excerpt(s, kExcerptBytes - 2);
    return piece.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return Excerpt(value.dump(), kExcerptBytes);
}
