// One node of a level's node table (Detail) and the table's root (Details). Board loading reads
// a level's node table each time it lays out the board; the level tool solves and writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/element_type.h"
#include "game/model/table_json.h"

struct Detail {
  int32_t id = 0;
  std::string name;
  int32_t pos_x = 0;  // in the node container's local units, before the level's offset
  int32_t pos_y = 0;
  std::string link_ids;  // number list of linked nodes (1-based)
  int32_t count = 0;  // starting number, operand or target
  ElementType type = ElementType::起点;
};

struct Details {
  // Far more nodes than a board on a phone's screen can show; a table with more is refused.
  static constexpr size_t kMaxNodes = 256;

  std::vector<Detail> simple_detail;  // node number n is entry n - 1
};

template <typename Json>
void from_json(const Json& j, Detail& d) {
  table_json::RequireObject(j, "node");
  table_json::ReadInt(j, "id", d.id);
  table_json::ReadString(j, "name", d.name);
  table_json::ReadInt(j, "pos_x", d.pos_x);
  table_json::ReadInt(j, "pos_y", d.pos_y);
  table_json::ReadString(j, "link_ids", d.link_ids);
  table_json::ReadInt(j, "count", d.count);
  // The kind is written as its integer value; any 32-bit value is kept as it is.
  int32_t type = static_cast<int32_t>(d.type);
  table_json::ReadInt(j, "type", type);
  d.type = static_cast<ElementType>(type);
}

template <typename Json>
void to_json(Json& j, const Detail& d) {
  j = Json::object();
  j["id"] = d.id;
  j["name"] = d.name;
  j["pos_x"] = d.pos_x;
  j["pos_y"] = d.pos_y;
  j["link_ids"] = d.link_ids;
  j["count"] = d.count;
  j["type"] = static_cast<int32_t>(d.type);
}

template <typename Json>
void from_json(const Json& j, Details& d) {
  table_json::RequireObject(j, "node table");
  table_json::ReadList(j, "simple_detail", d.simple_detail, Details::kMaxNodes, "nodes");
}
