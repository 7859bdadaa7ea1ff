// A JSON document as the game's readers walk it: every value in one array in the order of the
// text, every string and member name in one buffer, each array's entries and each object's
// members in one list of places. Reading one costs a few appends per value, with no allocation
// of its own for a member, a string or a container, and the whole goes at once.
//
// It holds what the library's own document (nlohmann::json) holds for the same text: numbers
// as the library reads them (signed, unsigned or floating point), an object's members by name
// in the library's order (bytewise) with a repeated name's last value standing. A value
// (JsonValue) offers the part of the library's interface the readers use, under the same names,
// so a reader written for either document (the level tables' from_json) reads both.
// BoundedJson::Read makes one from a text, within bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A value that is not of the kind asked for (JsonValue::get): readers check the kind first, so
// this marks a reader's mistake.
struct JsonKindError : std::logic_error {
  using std::logic_error::logic_error;
};

namespace json_document {
enum class Kind : uint8_t { Absent, Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

// The name the library's document gives a kind (basic_json::type_name): "number" for all three
// kinds of number, "discarded" for none. Error messages name kinds by it.
const char* KindName(Kind kind);

// A piece of the text (a string) or of the places (an array's entries, an object's members).
struct Span {
  uint32_t at, size;
};

struct Node {
  Kind kind = Kind::Null;
  bool boolean = false;
  Span key{0, 0};  // in the text: an object member's name
  union {
    int64_t integer = 0;
    uint64_t unsigned_integer;
    double floating;
    Span span;
  };
};

// What a document holds; it stays where it is when its document moves, so values taken from a
// document hold as long as it lives.
struct Storage {
  std::vector<Node> nodes;      // nodes[0] is the text's value
  std::vector<uint32_t> places;  // the nodes of each array's entries and object's members
  std::string text;             // strings and member names
};
}  // namespace json_document

class JsonIterator;
class JsonMembers;

class JsonValue {
public:
  using Kind = json_document::Kind;

  // No value: what a member that is not there gives.
  JsonValue() = default;

  Kind kind() const { return doc_ ? node().kind : Kind::Absent; }
  bool absent() const { return kind() == Kind::Absent; }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_boolean() const { return kind() == Kind::Boolean; }
  // As the library has it: an unsigned number is an integer too, and both are numbers.
  bool is_number() const { return is_number_integer() || kind() == Kind::Float; }
  bool is_number_integer() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }
  bool is_number_unsigned() const { return kind() == Kind::Unsigned; }
  bool is_number_float() const { return kind() == Kind::Float; }
  bool is_string() const { return kind() == Kind::String; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_object() const { return kind() == Kind::Object; }
  // The library's names of the kinds: "null", "boolean", "number", "string", "array", "object"
  // ("discarded" for no value).
  const char* type_name() const;

  // Entries of an array, members of an object; 1 for any other value, 0 for null or no value.
  size_t size() const;
  // The array's entry at `i` (less than size()).
  JsonValue operator[](size_t i) const { return {doc_, places().first[i]}; }
  // The object's member of that name; no value when it has none (or is no object).
  JsonValue operator[](std::string_view name) const;
  bool contains(std::string_view name) const { return !(*this)[name].absent(); }

  // The value itself, converted as the library converts it: a number to any number type, a
  // string to its text. A value of another kind throws JsonKindError.
  template <typename T>
  T get() const;
  // A string's text, valid while its document lives.
  std::string_view string() const;
  // An object member's name (empty for any other value).
  std::string_view key() const;

  // An array's entries or an object's members (as values; items() gives the names too).
  using Iterator = JsonIterator;
  Iterator begin() const;
  Iterator end() const;
  // The object's member of that name, or end().
  Iterator find(std::string_view name) const;
  // An object's members as (name, value) pairs, in the library's order.
  JsonMembers items() const;

private:
  friend class JsonDocument;
  friend class JsonIterator;
  JsonValue(const json_document::Storage* doc, uint32_t index) : doc_(doc), index_(index) {}
  const json_document::Node& node() const { return doc_->nodes[index_]; }
  std::string_view text(json_document::Span s) const { return std::string_view(doc_->text).substr(s.at, s.size); }
  // An array's entries or an object's members as [first, last) in the places; empty otherwise.
  std::pair<const uint32_t*, const uint32_t*> places() const;
  [[noreturn]] void WrongKind(const char* wanted) const;

  const json_document::Storage* doc_ = nullptr;
  uint32_t index_ = 0;
};

class JsonIterator {
public:
  JsonValue operator*() const { return {doc_, *place_}; }
  const JsonValue* operator->() const {
    current_ = **this;
    return &current_;
  }
  JsonIterator& operator++() {
    ++place_;
    return *this;
  }
  bool operator==(const JsonIterator& other) const { return place_ == other.place_; }
  bool operator!=(const JsonIterator& other) const { return place_ != other.place_; }

private:
  friend class JsonValue;
  JsonIterator(const json_document::Storage* doc, const uint32_t* place) : doc_(doc), place_(place) {}
  const json_document::Storage* doc_ = nullptr;
  const uint32_t* place_ = nullptr;
  mutable JsonValue current_;
};

class JsonMembers {
public:
  class Iterator {
  public:
    std::pair<std::string_view, JsonValue> operator*() const { return {(*at_).key(), *at_}; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

  private:
    friend class JsonMembers;
    explicit Iterator(JsonIterator at) : at_(at) {}
    JsonIterator at_;
  };
  Iterator begin() const { return Iterator(from_); }
  Iterator end() const { return Iterator(to_); }

private:
  friend class JsonValue;
  JsonMembers(JsonIterator from, JsonIterator to) : from_(from), to_(to) {}
  JsonIterator from_, to_;
};

inline JsonIterator JsonValue::begin() const { return {doc_, places().first}; }
inline JsonIterator JsonValue::end() const { return {doc_, places().second}; }
inline JsonMembers JsonValue::items() const { return {begin(), end()}; }

template <>
bool JsonValue::get<bool>() const;
template <>
double JsonValue::get<double>() const;
template <>
int64_t JsonValue::get<int64_t>() const;
template <>
uint64_t JsonValue::get<uint64_t>() const;
template <>
std::string JsonValue::get<std::string>() const;

class JsonDocument {
public:
  // The text's value (a document nothing was built into has none).
  JsonValue root() const;

  // A value as compact JSON text, as the library writes its own document of the same text
  // (dump()): members in its order, numbers and strings in its notation.
  static std::string Dump(const JsonValue& value);

  // Builds a document from a parser's events in the order of the text: each value where it
  // stands (the next entry of the array open, or the member its name began), the arrays and
  // objects opened and closed around them. The builder trusts the parser's order.
  class Builder {
  public:
    // The text's size, to make room for its values at once.
    explicit Builder(size_t text_bytes);
    void Null();
    void Boolean(bool v);
    void Integer(int64_t v);
    void Unsigned(uint64_t v);
    void Float(double v);
    void String(std::string_view v);
    // An array or object: Open, its values, Close. One opened `empty` is kept with no entries,
    // closed at once: what the text has inside it is not given to the builder.
    void Open(bool object, bool empty = false);
    void Close();
    // The name of the next value of the object open.
    void Key(std::string_view name);
    JsonDocument Take();

  private:
    json_document::Node& Add(json_document::Kind kind);
    struct Container {
      uint32_t node;
      size_t first_pending;  // where its values' places begin in pending_
    };
    std::unique_ptr<json_document::Storage> doc_;
    std::vector<Container> open_;
    std::vector<uint32_t> pending_;  // the places of the values of the containers open
    json_document::Span key_{0, 0};
  };

private:
  std::unique_ptr<json_document::Storage> storage_;
};
