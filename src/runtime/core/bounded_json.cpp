// Bounded JSON parsing; see bounded_json.h.
#include "runtime/core/bounded_json.h"

#include <utility>
#include <vector>

#include "runtime/core/excerpt.h"

namespace {
using json = nlohmann::json;

// Keeps the bounds as the parser reads the text, one event at a time, and hands the values on to
// a builder: it counts the arrays and objects open around the parser, so that nesting too deep
// stops the parser at its first level too many, and those in the whole text; what opens inside
// the kept depth goes to the builder kept empty, its contents read and checked but not handed on.
// Each value goes straight to its place, so the cost is linear in the text (the library's own
// callback parser goes back over a container's members whenever one of them closes).
template <class Builder>
class Bounded {
public:
  Bounded(Builder& builder, const BoundedJson::Limits& limits) : builder_(builder), limits_(limits) {}

  bool null() { return Value([&] { builder_.Null(); }); }
  bool boolean(bool v) { return Value([&] { builder_.Boolean(v); }); }
  bool number_integer(json::number_integer_t v) { return Value([&] { builder_.Integer(v); }); }
  bool number_unsigned(json::number_unsigned_t v) { return Value([&] { builder_.Unsigned(v); }); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Value([&] { builder_.Float(v); }); }
  bool string(json::string_t& v) { return Value([&] { builder_.String(v); }); }
  // JSON text has none.
  bool binary(json::binary_t&) { return Value([&] { builder_.Null(); }); }
  bool start_object(std::size_t) { return Open(true); }
  bool start_array(std::size_t) { return Open(false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(json::string_t& name) {
    if (skipped_ == 0) builder_.Key(name);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const json::exception& e) {
    error_ = BoundedJson::Reason(e);
    return false;
  }

  const std::string& error() const { return error_; }

private:
  template <class Put>
  bool Value(Put put) {
    if (skipped_ == 0) put();
    return true;
  }
  bool Open(bool object) {
    const int depth = open_ + skipped_;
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
      builder_.Open(object, true);
      skipped_ = 1;
    } else {
      builder_.Open(object);
      ++open_;
    }
    return true;
  }
  bool Close() {
    if (skipped_ > 0) {
      --skipped_;
    } else {
      builder_.Close();
      --open_;
    }
    return true;
  }

  Builder& builder_;
  const BoundedJson::Limits& limits_;
  size_t containers_ = 0;  // arrays and objects opened so far
  int open_ = 0;           // arrays and objects open and kept
  int skipped_ = 0;        // arrays and objects open inside one that is kept empty
  std::string error_;
};

// The library's own document, for the tools that change a document and write it again.
class TreeBuilder {
public:
  explicit TreeBuilder(json& root) : root_(root) {}
  void Null() { Put(nullptr); }
  void Boolean(bool v) { Put(v); }
  void Integer(int64_t v) { Put(v); }
  void Unsigned(uint64_t v) { Put(v); }
  void Float(double v) { Put(v); }
  void String(std::string& v) { Put(std::move(v)); }
  // A key names the member the next value becomes; a repeated key's last value stands.
  void Key(const std::string& name) { member_ = &(*open_.back())[name]; }
  void Open(bool object, bool empty = false) {
    json& made = Put(object ? json::value_t::object : json::value_t::array);
    // An entry of an array never moves while it is open: its array grows only once it closes.
    if (!empty) open_.push_back(&made);
  }
  void Close() { open_.pop_back(); }

private:
  // The value at its place: the root, the next entry of the array open, or the member just named.
  template <class V>
  json& Put(V&& value) {
    if (open_.empty()) return root_ = json(std::forward<V>(value));
    if (open_.back()->is_array()) return open_.back()->get_ref<json::array_t&>().emplace_back(std::forward<V>(value));
    return *member_ = json(std::forward<V>(value));
  }
  json& root_;
  std::vector<json*> open_;  // the arrays and objects open, outermost first
  json* member_ = nullptr;
};

// The text checked before the parser sees it: its size, and a NUL byte only as its last.
Result<std::string_view> Checked(std::string_view text, size_t max_bytes) {
  if (text.size() > max_bytes)
    return Failure{"the text is " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(max_bytes) +
                   " it may have"};
  return BoundedJson::WholeText(text);
}

// Runs the parser over the checked text into the builder; empty on success, else why not.
template <class Builder>
std::string Build(std::string_view text, const BoundedJson::Limits& limits, Builder& builder) {
  Bounded<Builder> bounded(builder, limits);
  try {
    if (!json::sax_parse(text.begin(), text.end(), &bounded)) return bounded.error();
  } catch (const json::exception& e) {
    return BoundedJson::Reason(e);
  } catch (const std::exception& e) {
    return "cannot be read: " + Excerpt(e.what(), BoundedJson::kReasonBytes);
  }
  return {};
}
}  // namespace

Result<std::string_view> BoundedJson::WholeText(std::string_view text) {
  // The parser takes a NUL byte for the end of the text; whatever followed one would go unread.
  const size_t nul = text.find('\0');
  if (nul == std::string_view::npos) return text;
  if (nul + 1 == text.size()) return text.substr(0, nul);
  return Failure{"not JSON: a NUL byte at byte " + std::to_string(nul) + " of " + std::to_string(text.size()) +
                 ", before the end of the text"};
}

Result<nlohmann::json> BoundedJson::Parse(std::string_view text, const Limits& limits) {
  Result<std::string_view> checked = Checked(text, limits.max_bytes);
  if (!checked) return Failure{checked.error()};
  json document;
  TreeBuilder builder(document);
  if (std::string why = Build(*checked, limits, builder); !why.empty()) return Failure{std::move(why)};
  return document;
}

Result<JsonDocument> BoundedJson::Read(std::string_view text, const Limits& limits) {
  Result<std::string_view> checked = Checked(text, limits.max_bytes);
  if (!checked) return Failure{checked.error()};
  JsonDocument::Builder builder(checked->size());
  if (std::string why = Build(*checked, limits, builder); !why.empty()) return Failure{std::move(why)};
  return builder.Take();
}

Result<JsonDocument> BoundedJson::Read(std::string_view text, size_t max_bytes, int max_depth, int kept_depth) {
  Limits limits;
  limits.max_bytes = max_bytes;
  limits.max_depth = max_depth;
  limits.kept_depth = kept_depth;
  return Read(text, limits);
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

std::string BoundedJson::Brief(const JsonValue& value) {
  if (value.is_array() || value.is_object()) return value.type_name();
  if (value.is_string()) {
    // Only the quoted piece is escaped, so a long string costs nothing here.
    nlohmann::json piece = Excerpt(value.string(), kExcerptBytes - 2);
    return piece.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return Excerpt(JsonDocument::Dump(value), kExcerptBytes);
}
