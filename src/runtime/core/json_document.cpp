// The flat JSON document; see json_document.h.
#include "runtime/core/json_document.h"

#include <algorithm>

#include <nlohmann/json.hpp>

using json_document::Kind;
using json_document::Node;
using json_document::Span;
using json_document::Storage;

namespace {
// Objects of up to this many members are searched one member after another.
constexpr size_t kScannedMembers = 8;
}  // namespace

const char* json_document::KindName(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Boolean: return "boolean";
    case Kind::Integer:
    case Kind::Unsigned:
    case Kind::Float: return "number";
    case Kind::String: return "string";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
    case Kind::Absent: break;
  }
  return "discarded";
}

const char* JsonValue::type_name() const { return json_document::KindName(kind()); }

std::pair<const uint32_t*, const uint32_t*> JsonValue::places() const {
  const Kind k = kind();
  if (k != Kind::Array && k != Kind::Object) return {nullptr, nullptr};
  const Span s = node().span;
  const uint32_t* first = doc_->places.data() + s.at;
  return {first, first + s.size};
}

size_t JsonValue::size() const {
  switch (kind()) {
    case Kind::Absent:
    case Kind::Null: return 0;
    case Kind::Array:
    case Kind::Object: return node().span.size;
    default: return 1;
  }
}

JsonIterator JsonValue::find(std::string_view name) const {
  if (kind() != Kind::Object) return end();
  auto [first, last] = places();
  auto name_of = [this](uint32_t place) { return text(doc_->nodes[place].key); };
  // The members are in order of their names, each name once.
  if (size_t(last - first) <= kScannedMembers) {
    for (const uint32_t* p = first; p != last; ++p)
      if (name_of(*p) == name) return JsonIterator(doc_, p);
    return end();
  }
  const uint32_t* at = std::lower_bound(first, last, name, [&](uint32_t place, std::string_view n) { return name_of(place) < n; });
  return at != last && name_of(*at) == name ? JsonIterator(doc_, at) : end();
}

JsonValue JsonValue::operator[](std::string_view name) const {
  const Iterator it = find(name);
  return it == end() ? JsonValue() : *it;
}

void JsonValue::WrongKind(const char* wanted) const {
  throw JsonKindError(std::string("a JSON ") + type_name() + " read as " + wanted);
}

template <>
bool JsonValue::get<bool>() const {
  if (kind() != Kind::Boolean) WrongKind("true or false");
  return node().boolean;
}

// Numbers convert to one another as the library converts them: with a static_cast.
template <>
double JsonValue::get<double>() const {
  switch (kind()) {
    case Kind::Integer: return static_cast<double>(node().integer);
    case Kind::Unsigned: return static_cast<double>(node().unsigned_integer);
    case Kind::Float: return node().floating;
    default: WrongKind("a number");
  }
}

template <>
int64_t JsonValue::get<int64_t>() const {
  switch (kind()) {
    case Kind::Integer: return node().integer;
    case Kind::Unsigned: return static_cast<int64_t>(node().unsigned_integer);
    case Kind::Float: return static_cast<int64_t>(node().floating);
    default: WrongKind("a number");
  }
}

template <>
uint64_t JsonValue::get<uint64_t>() const {
  switch (kind()) {
    case Kind::Integer: return static_cast<uint64_t>(node().integer);
    case Kind::Unsigned: return node().unsigned_integer;
    case Kind::Float: return static_cast<uint64_t>(node().floating);
    default: WrongKind("a number");
  }
}

template <>
std::string JsonValue::get<std::string>() const {
  return std::string(string());
}

std::string_view JsonValue::string() const {
  if (kind() != Kind::String) WrongKind("a string");
  return text(node().span);
}

std::string_view JsonValue::key() const { return doc_ ? text(node().key) : std::string_view(); }

JsonValue JsonDocument::root() const {
  if (!storage_ || storage_->nodes.empty()) return {};
  return {storage_.get(), 0};
}

std::string JsonDocument::Dump(const JsonValue& value) {
  using json = nlohmann::json;
  switch (value.kind()) {
    case Kind::Absent: return json(json::value_t::discarded).dump();
    case Kind::Null: return json(nullptr).dump();
    case Kind::Boolean: return json(value.get<bool>()).dump();
    case Kind::Integer: return json(value.get<int64_t>()).dump();
    case Kind::Unsigned: return json(value.get<uint64_t>()).dump();
    case Kind::Float: return json(value.get<double>()).dump();
    case Kind::String: return json(value.get<std::string>()).dump();
    case Kind::Array: {
      std::string out = "[";
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (out.size() > 1) out += ',';
        out += Dump(*it);
      }
      return out + "]";
    }
    case Kind::Object: {
      std::string out = "{";
      for (auto [name, member] : value.items()) {
        if (out.size() > 1) out += ',';
        out += json(std::string(name)).dump() + ":" + Dump(member);
      }
      return out + "}";
    }
  }
  return {};
}

// --- Building ---

JsonDocument::Builder::Builder(size_t text_bytes) : doc_(std::make_unique<Storage>()) {
  // A value takes a few bytes of text at the least; most of the text is names and strings.
  doc_->nodes.reserve(text_bytes / 8 + 1);
  doc_->text.reserve(text_bytes / 2 + 1);
  pending_.reserve(64);
}

Node& JsonDocument::Builder::Add(Kind kind) {
  const uint32_t index = uint32_t(doc_->nodes.size());
  Node& n = doc_->nodes.emplace_back();
  n.kind = kind;
  if (!open_.empty()) {
    pending_.push_back(index);
    if (doc_->nodes[open_.back().node].kind == Kind::Object) n.key = key_;
  }
  return n;
}

void JsonDocument::Builder::Null() { Add(Kind::Null); }
void JsonDocument::Builder::Boolean(bool v) { Add(Kind::Boolean).boolean = v; }
void JsonDocument::Builder::Integer(int64_t v) { Add(Kind::Integer).integer = v; }
void JsonDocument::Builder::Unsigned(uint64_t v) { Add(Kind::Unsigned).unsigned_integer = v; }
void JsonDocument::Builder::Float(double v) { Add(Kind::Float).floating = v; }

void JsonDocument::Builder::String(std::string_view v) {
  const Span s{uint32_t(doc_->text.size()), uint32_t(v.size())};
  doc_->text.append(v);
  Add(Kind::String).span = s;
}

void JsonDocument::Builder::Key(std::string_view name) {
  key_ = {uint32_t(doc_->text.size()), uint32_t(name.size())};
  doc_->text.append(name);
}

void JsonDocument::Builder::Open(bool object, bool empty) {
  Node& n = Add(object ? Kind::Object : Kind::Array);
  n.span = {uint32_t(doc_->places.size()), 0};
  if (!empty) open_.push_back({uint32_t(doc_->nodes.size() - 1), pending_.size()});
}

void JsonDocument::Builder::Close() {
  const Container c = open_.back();
  open_.pop_back();
  auto first = pending_.begin() + std::ptrdiff_t(c.first_pending), last = pending_.end();
  if (doc_->nodes[c.node].kind == Kind::Object && last - first > 1) {
    // In order of their names; of a name given more than once, the last value stands.
    auto name_of = [this](uint32_t place) {
      const Span k = doc_->nodes[place].key;
      return std::string_view(doc_->text).substr(k.at, k.size);
    };
    std::stable_sort(first, last, [&](uint32_t a, uint32_t b) { return name_of(a) < name_of(b); });
    auto kept = first;
    for (auto it = first; it != last; ++it) {
      if (it + 1 != last && name_of(*(it + 1)) == name_of(*it)) continue;
      *kept++ = *it;
    }
    last = kept;
  }
  Node& n = doc_->nodes[c.node];
  n.span = {uint32_t(doc_->places.size()), uint32_t(last - first)};
  doc_->places.insert(doc_->places.end(), first, last);
  pending_.resize(c.first_pending);
}

JsonDocument JsonDocument::Builder::Take() {
  JsonDocument d;
  d.storage_ = std::move(doc_);
  return d;
}
