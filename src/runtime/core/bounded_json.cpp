// Bounded JSON parsing; see bounded_json.h.
#include "runtime/core/bounded_json.h"

#include <charconv>
#include <cmath>
#include <clocale>
#include <cstdlib>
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
  // The same for a reader that hands on pieces of the text (PlainReader).
  bool string(std::string_view v) { return Value([&] { builder_.String(v); }); }
  bool key(std::string_view name) {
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

// A reader of the JSON that the game's files hold, for the flat document: one pass over the text,
// handing the handler the values the library's parser would hand it, in the same order, strings
// and names as pieces of the text where they have no escapes. It takes only text the library takes
// and reads it as the library does (numbers signed, unsigned or floating point by the same rules
// and conversions, the same escapes and UTF-8); at anything else (text that is not JSON, a number
// too large for a double, a leading byte order mark, a bound the handler stops at) it answers
// false, and the library's parser reads the text again for its document or its reason.
template <class Handler>
class PlainReader {
public:
  PlainReader(std::string_view text, Handler& handler) : at_(text.data()), end_(text.data() + text.size()), handler_(handler) {}

  bool Read() {
    // The library's numbers are read with the C library's conversion in the program's locale.
    const char* point = std::localeconv()->decimal_point;
    if (!point || point[0] != '.' || point[1] != '\0') return false;
    if (at_ != end_ && static_cast<unsigned char>(*at_) == 0xEF) return false;  // a byte order mark, or no JSON
    // The containers open, innermost last: true for an object.
    std::vector<bool> open;
    open.reserve(16);
    Space();
    for (;;) {
      // A value where one stands: the text's, an entry or a member's.
      if (at_ == end_) return false;
      switch (*at_) {
        case '{':
          ++at_;
          if (!handler_.start_object(std::size_t(-1))) return false;
          Space();
          if (at_ != end_ && *at_ == '}') {
            ++at_;
            if (!handler_.end_object()) return false;
            break;
          }
          open.push_back(true);
          if (!Key()) return false;
          continue;
        case '[':
          ++at_;
          if (!handler_.start_array(std::size_t(-1))) return false;
          Space();
          if (at_ != end_ && *at_ == ']') {
            ++at_;
            if (!handler_.end_array()) return false;
            break;
          }
          open.push_back(false);
          continue;
        case '"': {
          std::string_view v;
          if (!String(v) || !handler_.string(v)) return false;
          break;
        }
        case 't':
          if (!Word("true") || !handler_.boolean(true)) return false;
          break;
        case 'f':
          if (!Word("false") || !handler_.boolean(false)) return false;
          break;
        case 'n':
          if (!Word("null") || !handler_.null()) return false;
          break;
        default:
          if (!Number()) return false;
      }
      // After a value: the next entry or member, or the end of containers, or of the text.
      for (;;) {
        Space();
        if (open.empty()) return at_ == end_;
        if (at_ == end_) return false;
        const bool object = open.back();
        if (*at_ == ',') {
          ++at_;
          Space();
          if (object && !Key()) return false;
          break;
        }
        if (*at_ != (object ? '}' : ']')) return false;
        ++at_;
        open.pop_back();
        if (!(object ? handler_.end_object() : handler_.end_array())) return false;
      }
    }
  }

private:
  void Space() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  bool Word(std::string_view word) {
    if (size_t(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // A member's name and its colon, the value next.
  bool Key() {
    std::string_view name;
    if (at_ == end_ || *at_ != '"' || !String(name) || !handler_.key(name)) return false;
    Space();
    if (at_ == end_ || *at_ != ':') return false;
    ++at_;
    Space();
    return true;
  }

  // Four hexadecimal digits of a \u escape.
  bool Hex4(uint32_t& v) {
    if (end_ - at_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *at_++;
      v <<= 4;
      if (c >= '0' && c <= '9') v |= uint32_t(c - '0');
      else if (c >= 'a' && c <= 'f') v |= uint32_t(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= uint32_t(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  // The bytes of one well-formed UTF-8 sequence of more than one byte, from its lead byte at
  // at_ - 1; as the library takes them (no overlong forms, no surrogates, nothing past U+10FFFF).
  bool Utf8(unsigned char lead) {
    auto next = [&](unsigned char low, unsigned char high) {
      if (at_ == end_) return false;
      const auto c = static_cast<unsigned char>(*at_);
      if (c < low || c > high) return false;
      ++at_;
      return true;
    };
    if (lead >= 0xC2 && lead <= 0xDF) return next(0x80, 0xBF);
    if (lead == 0xE0) return next(0xA0, 0xBF) && next(0x80, 0xBF);
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) return next(0x80, 0xBF) && next(0x80, 0xBF);
    if (lead == 0xED) return next(0x80, 0x9F) && next(0x80, 0xBF);
    if (lead == 0xF0) return next(0x90, 0xBF) && next(0x80, 0xBF) && next(0x80, 0xBF);
    if (lead >= 0xF1 && lead <= 0xF3) return next(0x80, 0xBF) && next(0x80, 0xBF) && next(0x80, 0xBF);
    if (lead == 0xF4) return next(0x80, 0x8F) && next(0x80, 0xBF) && next(0x80, 0xBF);
    return false;
  }

  // A string from its opening quote: a piece of the text, or of the reader's own buffer where
  // it has escapes.
  bool String(std::string_view& v) {
    ++at_;
    const char* run = at_;  // the bytes since the last escape, not yet in the buffer
    bool escaped = false;
    for (;;) {
      if (at_ == end_) return false;
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') break;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!escaped) unescaped_.clear();
        escaped = true;
        unescaped_.append(run, at_);
        ++at_;
        if (!Escape()) return false;
        run = at_;
        continue;
      }
      ++at_;
      if (c >= 0x80 && !Utf8(c)) return false;
    }
    if (escaped) {
      unescaped_.append(run, at_);
      v = unescaped_;
    } else {
      v = std::string_view(run, size_t(at_ - run));
    }
    ++at_;  // the closing quote
    return true;
  }

  // One escape after its backslash, its character added to the buffer.
  bool Escape() {
    if (at_ == end_) return false;
    const char c = *at_++;
    switch (c) {
      case '"': unescaped_ += '"'; return true;
      case '\\': unescaped_ += '\\'; return true;
      case '/': unescaped_ += '/'; return true;
      case 'b': unescaped_ += '\b'; return true;
      case 'f': unescaped_ += '\f'; return true;
      case 'n': unescaped_ += '\n'; return true;
      case 'r': unescaped_ += '\r'; return true;
      case 't': unescaped_ += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    uint32_t code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // the second half of a pair alone
    if (code >= 0xD800 && code <= 0xDBFF) {
      uint32_t low = 0;
      if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
      at_ += 2;
      if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (code < 0x80) {
      unescaped_ += char(code);
    } else if (code < 0x800) {
      unescaped_ += char(0xC0 | (code >> 6));
      unescaped_ += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      unescaped_ += char(0xE0 | (code >> 12));
      unescaped_ += char(0x80 | ((code >> 6) & 0x3F));
      unescaped_ += char(0x80 | (code & 0x3F));
    } else {
      unescaped_ += char(0xF0 | (code >> 18));
      unescaped_ += char(0x80 | ((code >> 12) & 0x3F));
      unescaped_ += char(0x80 | ((code >> 6) & 0x3F));
      unescaped_ += char(0x80 | (code & 0x3F));
    }
    return true;
  }

  // A number by JSON's grammar: without a fraction or exponent an integer, signed when it has a
  // minus, as the library reads it, and a floating point number where it has either or does not
  // fit its integer type.
  bool Number() {
    const char* start = at_;
    auto digits = [&] {
      const char* from = at_;
      while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
      return at_ != from;
    };
    const bool negative = *at_ == '-';
    if (negative) ++at_;
    if (at_ == end_) return false;
    if (*at_ == '0') {
      ++at_;
    } else if (!digits()) {
      return false;
    }
    bool integer = true;
    if (at_ != end_ && *at_ == '.') {
      ++at_;
      if (!digits()) return false;
      integer = false;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      ++at_;
      if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (!digits()) return false;
      integer = false;
    }
    if (integer) {
      if (negative) {
        int64_t v = 0;
        if (auto [end, ec] = std::from_chars(start, at_, v); ec == std::errc() && end == at_) return handler_.number_integer(v);
      } else {
        uint64_t v = 0;
        if (auto [end, ec] = std::from_chars(start, at_, v); ec == std::errc() && end == at_) return handler_.number_unsigned(v);
      }
    }
    // Converted as the library converts it (strtod of the token), and refused where it
    // refuses: a number too large for a double.
    char token[64];
    const size_t length = size_t(at_ - start);
    if (length >= sizeof token) return false;
    std::copy(start, at_, token);
    token[length] = '\0';
    char* end = nullptr;
    const double v = std::strtod(token, &end);
    if (end != token + length || !std::isfinite(v)) return false;
    return handler_.number_float(v, empty_);
  }

  const char* at_;
  const char* end_;
  Handler& handler_;
  std::string unescaped_;
  const json::string_t empty_;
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
  {
    // Most texts are read in one pass of the plain reader; the library's parser reads any other
    // again, from the start, for its document or the reason it gives.
    JsonDocument::Builder builder(checked->size());
    Bounded<JsonDocument::Builder> bounded(builder, limits);
    if (PlainReader<Bounded<JsonDocument::Builder>>(*checked, bounded).Read()) return builder.Take();
  }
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
