// The table loader; see reade_data.h.
#include "game/board/reade_data.h"

#include <array>
#include <cstring>

#include "runtime/core/bounded_json.h"
#include "runtime/core/debug.h"
#include "runtime/core/excerpt.h"
#include "runtime/core/json_document.h"
#include "runtime/platform/streaming_assets.h"
#include "runtime/resources/resources.h"

namespace {

// Maps a node table onto Details while the parser reads it. The records and the errors are those
// of mapping a parsed document with from_json (detail.h): a repeated member counts with its last
// value, a node's members are checked in from_json's order whatever order the text has, the
// first bad node names itself, and a text that is not JSON reports the parser's error even when
// a member error came before it in the text.
class NodeTableReader {
public:
  using json = nlohmann::json;

  // The outcome once sax_parse has run over the whole text.
  Result<Details> Take() {
    const std::string& fault = !parse_error_.empty() ? parse_error_ : !root_error_.empty() ? root_error_ : list_error_;
    if (fault.empty()) return std::move(table_);
    return Failure{fault};
  }

  bool null() { return Value(Kind::Null); }
  bool boolean(bool) { return Value(Kind::Boolean); }
  bool number_integer(json::number_integer_t v) {
    signed_ = v;
    return Value(Kind::Integer);
  }
  bool number_unsigned(json::number_unsigned_t v) {
    unsigned_ = v;
    return Value(Kind::Unsigned);
  }
  bool number_float(json::number_float_t, const json::string_t&) { return Value(Kind::Float); }
  bool string(json::string_t& v) {
    string_ = &v;
    return Value(Kind::String);
  }
  bool binary(json::binary_t&) { return Value(Kind::Null); }  // JSON text has none
  bool start_object(std::size_t) { return Open(Kind::Object); }
  bool start_array(std::size_t) { return Open(Kind::Array); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(json::string_t& name) {
    if (skip_ > 0) return true;
    if (level_ == Level::Root) list_key_ = Is(name, "simple_detail");
    else if (level_ == Level::Node) member_ = MemberOf(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // Worded as the document route words it; the message is cut short there.
    parse_error_ = BoundedJson::Reason(e);
    return false;
  }

private:
  // Room for the node list before its size is known; boards have a few dozen nodes at most.
  static constexpr size_t kListGuess = 32;

  using Kind = json_document::Kind;
  // Where the parser is: outside the root, in the root object, in the node list, in a node.
  enum class Level { Outside, Root, List, Node };
  enum Member { kId, kName, kPosX, kPosY, kLinkIds, kCount, kType, kMemberCount, kOther = kMemberCount };

  static constexpr const char* kMemberNames[kMemberCount] = {"id", "name", "pos_x", "pos_y", "link_ids", "count", "type"};

  // The last value each member had in the current node; strings go straight into the record.
  struct Slot {
    Kind kind = Kind::Absent;
    int64_t signed_value = 0;
    uint64_t unsigned_value = 0;
  };

  template <size_t N>
  static bool Is(std::string_view name, const char (&key)[N]) {
    return name.size() == N - 1 && std::memcmp(name.data(), key, N - 1) == 0;
  }

  // Every key of every node passes through here, so it is sorted by length first.
  static Member MemberOf(std::string_view name) {
    switch (name.size()) {
      case 2: return Is(name, "id") ? kId : kOther;
      case 4: return Is(name, "name") ? kName : Is(name, "type") ? kType : kOther;
      case 5: return Is(name, "pos_x") ? kPosX : Is(name, "pos_y") ? kPosY : Is(name, "count") ? kCount : kOther;
      case 8: return Is(name, "link_ids") ? kLinkIds : kOther;
      default: return kOther;
    }
  }

  bool Open(Kind kind) {
    // Counted before anything else, so a table nested too deep stops the parser at once.
    if (++depth_ > BoundedJson::kMaxDepth) {
      parse_error_ = BoundedJson::TooDeepReason();
      return false;
    }
    if (skip_ > 0) {
      ++skip_;
      return true;
    }
    return Value(kind);
  }

  bool Close() {
    --depth_;
    if (skip_ > 0) {
      --skip_;
      return true;
    }
    switch (level_) {
      case Level::Node:
        EndNode();
        level_ = Level::List;
        break;
      case Level::List:
        // The DOM route refuses a list by its length before it looks at any entry.
        if (index_ > Details::kMaxNodes) list_error_ = table_json::TooMany("simple_detail", Details::kMaxNodes, "nodes");
        level_ = Level::Root;
        break;
      case Level::Root: level_ = Level::Outside; break;
      case Level::Outside: break;
    }
    return true;
  }

  // A value (a scalar, or the start of a container) at the parser's current place.
  bool Value(Kind kind) {
    if (skip_ > 0) return true;
    const bool container = kind == Kind::Object || kind == Kind::Array;
    bool enter = false;
    switch (level_) {
      case Level::Outside:
        if (kind == Kind::Object) enter = true;
        else root_error_ = Fault("node table", "an object", kind);
        break;
      case Level::Root:
        if (!list_key_) break;
        // A repeated list member replaces the earlier one, with its errors.
        table_.simple_detail.clear();
        list_error_.clear();
        index_ = 0;
        if (kind == Kind::Array) {
          enter = true;
          table_.simple_detail.reserve(kListGuess);
        } else {
          list_error_ = Fault("simple_detail", "an array", kind);
        }
        break;
      case Level::List:
        if (kind == Kind::Object) {
          enter = true;
          node_ = Detail{};
          slots_ = {};
        } else {
          if (list_error_.empty()) list_error_ = "simple_detail[" + std::to_string(index_) + "]." + Fault("node", "an object", kind);
          ++index_;
        }
        break;
      case Level::Node:
        if (member_ != kOther) {
          slots_[member_].kind = kind;
          if (kind == Kind::Integer) slots_[member_].signed_value = signed_;
          else if (kind == Kind::Unsigned) slots_[member_].unsigned_value = unsigned_;
          else if (kind == Kind::String && member_ == kName) node_.name = *string_;
          else if (kind == Kind::String && member_ == kLinkIds) node_.link_ids = *string_;
        }
        break;
    }
    if (enter) level_ = Level(int(level_) + 1);
    else if (container) skip_ = 1;
    return true;
  }

  static std::string Fault(const char* what, const char* expected, Kind found) {
    return table_json::WrongKind(what, expected, json_document::KindName(found));
  }

  void EndNode() {
    try {
      ReadInt(kId, node_.id);
      ReadString(kName);
      ReadInt(kPosX, node_.pos_x);
      ReadInt(kPosY, node_.pos_y);
      ReadString(kLinkIds);
      ReadInt(kCount, node_.count);
      // The kind is written as its integer value; any 32-bit value is kept as it is.
      int32_t type = static_cast<int32_t>(node_.type);
      ReadInt(kType, type);
      node_.type = static_cast<ElementType>(type);
      // Past the limit the list is refused once it closes, so the nodes are no longer kept.
      if (list_error_.empty() && index_ < Details::kMaxNodes) table_.simple_detail.push_back(std::move(node_));
    } catch (const TableError& e) {
      if (list_error_.empty()) list_error_ = "simple_detail[" + std::to_string(index_) + "]." + e.what();
    }
    ++index_;
  }

  void ReadInt(Member m, int32_t& out) const {
    const Slot& slot = slots_[m];
    switch (slot.kind) {
      case Kind::Absent: return;
      case Kind::Unsigned: out = table_json::CheckedInt(kMemberNames[m], slot.unsigned_value); return;
      case Kind::Integer: out = table_json::CheckedInt(kMemberNames[m], slot.signed_value); return;
      default: table_json::ThrowWrongKind(kMemberNames[m], "an integer", json_document::KindName(slot.kind));
    }
  }

  // The string itself is already in the record.
  void ReadString(Member m) const {
    const Slot& slot = slots_[m];
    if (slot.kind != Kind::Absent && slot.kind != Kind::String)
      table_json::ThrowWrongKind(kMemberNames[m], "a string", json_document::KindName(slot.kind));
  }

  Details table_;
  std::string parse_error_, root_error_, list_error_;
  Level level_ = Level::Outside;
  int depth_ = 0;  // arrays and objects open around the parser
  int skip_ = 0;   // depth inside a value that maps onto nothing
  bool list_key_ = false;
  Member member_ = kOther;
  size_t index_ = 0;  // position of the next entry in the node list
  Detail node_;
  std::array<Slot, kMemberCount> slots_{};
  // The scalar being delivered to Value.
  int64_t signed_ = 0;
  uint64_t unsigned_ = 0;
  const std::string* string_ = nullptr;
};

}  // namespace

Result<Details> ReadeData::ParseNodeTable(std::string_view text) {
  if (text.size() > kMaxTableBytes) return Failure{TooLong(text.size())};
  Result<std::string_view> whole = BoundedJson::WholeText(text);
  if (!whole) return Failure{whole.error()};
  NodeTableReader reader;
  try {
    nlohmann::json::sax_parse(whole->begin(), whole->end(), &reader);
  } catch (const std::exception& e) {
    return Failure{Excerpt(e.what(), BoundedJson::kReasonBytes)};
  }
  return reader.Take();
}

std::optional<std::string> ReadeData::LoadTable(std::string_view name) {
  // Resources refuses names that would leave the assets root ("..", a leading "/"), so such a
  // name is simply a missing table.
  auto text = Resources::LoadText("Tables/" + std::string(name), kMaxTableBytes);
  if (!text) Debug::LogError(kMissingTable);
  return text;
}

std::optional<std::string> ReadeData::LoadStreamingFile(std::string_view name) {
  auto text = StreamingAssets::LoadText(std::string(name) + ".json");
  if (!text) Debug::LogError(kMissingTable);
  return text;
}

Result<JsonDocument> ReadeData::ParseJson(std::string_view text, int value_depth) {
  if (text.size() > kMaxTableBytes) return Failure{TooLong(text.size())};
  return BoundedJson::Read(text, kMaxTableBytes, BoundedJson::kMaxDepth, value_depth);
}

std::string ReadeData::TooLong(size_t bytes) {
  return "the table is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(kMaxTableBytes) +
         " a table may have";
}

std::string ReadeData::ShortReason(std::string_view what) { return Excerpt(what, BoundedJson::kReasonBytes); }

void ReadeData::LogParseError(const std::string& error) { Debug::LogError(error); }
