// Bounded JSON parsing; see bounded_json.h.
#include "runtime/core/bounded_json.h"

#include <utility>
#include <vector>

#include "runtime/core/excerpt.h"

namespace {
using json = nlohmann::json;

// Builds the document as the parser reads the text, one event at a time, counting the arrays and
// objects open around it so that nesting too deep stops the parser at its first level too many.
// Each value goes straight to its place, so the cost is linear in the text (the library's own
// callback parser goes back over a container's members whenever one of them closes).
class DocumentBuilder {
public:
  DocumentBuilder(json& root, const BoundedJson::Limits& limits) : root_(root), limits_(limits) {}

  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(json::number_integer_t v) { return Value(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Value(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Value(v); }
  bool string(json::string_t& v) { return Value(std::move(v)); }
  bool binary(json::binary_t& v) { return Value(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(json::value_t::object); }
  bool start_array(std::size_t) { return Open(json::value_t::array); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  // A key names the member the next value becomes; a repeated key's last value stands.
  bool key(json::string_t& name) {
    if (skipped_ > 0) return true;
    member_ = &(*open_.back())[name];
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const json::exception& e) {
    error_ = BoundedJson::Reason(e);
    return false;
  }

  const std::string& error() const { return error_; }

private:
  template <class V>
  bool Value(V&& value) {
    if (skipped_ == 0) Put(std::forward<V>(value));
    return true;
  }
  // The value at its place: the root, the next entry of the array open, or the member just named.
  template <class V>
  json& Put(V&& value) {
    if (open_.empty()) return root_ = json(std::forward<V>(value));
    if (open_.back()->is_array()) return open_.back()->get_ref<json::array_t&>().emplace_back(std::forward<V>(value));
    return *member_ = json(std::forward<V>(value));
  }
  bool Open(json::value_t kind) {
    const int depth = int(open_.size()) + skipped_;
    if (depth >= limits_.max_depth) {
      error_ = BoundedJson::TooDeepReason(limits_.max_depth);
      return false;
    }
    if (++containers_ > limits_.max_containers) {
      error_ = "more than " + std::to_string(limits_.max_containers) + " arrays and objects";
      return false;
    }
    if (skipped_ > 0) {
      ++skipped_;
    } else if (depth >= limits_.kept_depth) {
      // Kept as an empty one of its kind; what is inside is read but not kept.
      Put(kind);
      skipped_ = 1;
    } else {
      // An entry of an array never moves while it is open: its array grows only once it closes.
      open_.push_back(&Put(kind));
    }
    return true;
  }
  bool Close() {
    if (skipped_ > 0) --skipped_;
    else open_.pop_back();
    return true;
  }

  json& root_;
  const BoundedJson::Limits& limits_;
  size_t containers_ = 0;    // arrays and objects opened so far
  int skipped_ = 0;          // arrays and objects open inside one that is kept empty
  std::vector<json*> open_;  // the arrays and objects open, outermost first
  json* member_ = nullptr;
  std::string error_;
};
}  // namespace

Result<std::string_view> BoundedJson::WholeText(std::string_view text) {
  // The parser takes a NUL byte for the end of the text; whatever followed one would go unread.
  const size_t nul = text.find('\0');
  if (nul == std::string_view::npos) return text;
  if (nul + 1 == text.size()) return text.substr(0, nul);
  return Failure{"not JSON: a NUL byte at byte " + std::to_string(nul) + " of " + std::to_string(text.size()) +
                 ", before the end of the text"};
}

Result<nlohmann::json> BoundedJson::Parse(std::string_view text, size_t max_bytes, int max_depth, int kept_depth) {
  Limits limits;
  limits.max_bytes = max_bytes;
  limits.max_depth = max_depth;
  limits.kept_depth = kept_depth;
  return Parse(text, limits);
}

Result<nlohmann::json> BoundedJson::Parse(std::string_view text, const Limits& limits) {
  if (text.size() > limits.max_bytes)
    return Failure{"the text is " + std::to_string(text.size()) + " bytes, more than the " +
                   std::to_string(limits.max_bytes) + " it may have"};
  Result<std::string_view> whole = WholeText(text);
  if (!whole) return Failure{whole.error()};
  json document;
  DocumentBuilder builder(document, limits);
  try {
    if (!json::sax_parse(whole->begin(), whole->end(), &builder)) return Failure{builder.error()};
  } catch (const json::exception& e) {
    return Failure{Reason(e)};
  } catch (const std::exception& e) {
    return Failure{"cannot be read: " + Excerpt(e.what(), kReasonBytes)};
  }
  return document;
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
