// Bounded JSON parsing; see bounded_json.h.
#include "runtime/core/bounded_json.h"

#include <cstdint>

namespace {
// Thrown by the parser callback to stop at the first level too deep; the parser keeps its own
// stack on the heap, so unwinding from here frees everything built so far.
struct TooDeep {};
}  // namespace

std::optional<nlohmann::json> BoundedJson::Parse(std::string_view text, size_t max_bytes, std::string& error,
                                                 int max_depth) {
  using json = nlohmann::json;
  if (text.size() > max_bytes) {
    error = "the text is " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(max_bytes) +
            " it may have";
    return std::nullopt;
  }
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
    error = "nested deeper than " + std::to_string(max_depth) + " arrays and objects";
  } catch (const json::parse_error& e) {
    error = "not JSON: " + Excerpt(e.what(), 160);
  } catch (const json::exception& e) {
    // A number too large for a double ("1e400") is an out_of_range error of the parser.
    error = "not readable JSON: " + Excerpt(e.what(), 160);
  } catch (const std::exception& e) {
    error = "cannot be read: " + Excerpt(e.what(), 160);
  }
  return std::nullopt;
}

std::string BoundedJson::Excerpt(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  size_t cut = max >= 3 ? max - 3 : 0;
  while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 sequence
  return std::string(text.substr(0, cut)) + "...";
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
