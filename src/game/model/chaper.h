// One level of the chapter table (Chaper) and the table's root (Chapers). The game controller
// loads the chapter table once at start-up and finds levels by (name, type); the level tool
// reads and writes the same records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/table_json.h"
#include "game/model/tiers.h"

struct Chaper {
  int32_t id = 0;
  int32_t name = 0;  // level number within its tier, 1-based
  int32_t type = 0;  // tier: its number (tiers.h)
  std::string detail_id;  // node table name below "Tables/"
  int32_t scale = 0;  // node and line size in percent
  std::string answer_ids;  // number list of the answer path's nodes
  int32_t offset_x = 0;
  int32_t offset_y = 0;
};

struct Chapers {
  // The table's values sit at most this many arrays and objects deep (the root, the list, a
  // level): deeper ones are never part of a level.
  static constexpr int kValueDepth = 3;
  // Far more levels than a tier's list is meant to show: a table with more in one tier, or with
  // more records than the three tiers may hold together, is refused.
  static constexpr size_t kMaxLevelsPerTier = 1000;
  static constexpr int32_t kTiers = kTierCount;
  static constexpr size_t kMaxRecords = size_t(kTiers) * kMaxLevelsPerTier;

  std::vector<Chaper> simple_chapter;
};

// The number of levels of a tier in the chapter table: the level list shows that many, and the
// last of them has no next.
inline int32_t LevelsInTier(const std::vector<Chaper>& levels, int32_t tier) {
  int32_t count = 0;
  for (const Chaper& level : levels)
    if (level.type == tier) ++count;
  return count;
}

template <typename Json>
void from_json(const Json& j, Chaper& c) {
  table_json::RequireObject(j, "level");
  table_json::ReadInt(j, "id", c.id);
  table_json::ReadInt(j, "name", c.name);
  table_json::ReadInt(j, "type", c.type);
  table_json::ReadString(j, "detail_id", c.detail_id);
  table_json::ReadInt(j, "scale", c.scale);
  table_json::ReadString(j, "answer_ids", c.answer_ids);
  table_json::ReadInt(j, "offset_x", c.offset_x);
  table_json::ReadInt(j, "offset_y", c.offset_y);
}

// Members in declaration order (with an ordered json type), the order the tables are written in.
template <typename Json>
void to_json(Json& j, const Chaper& c) {
  j = Json::object();
  j["id"] = c.id;
  j["name"] = c.name;
  j["type"] = c.type;
  j["detail_id"] = c.detail_id;
  j["scale"] = c.scale;
  j["answer_ids"] = c.answer_ids;
  j["offset_x"] = c.offset_x;
  j["offset_y"] = c.offset_y;
}

template <typename Json>
void from_json(const Json& j, Chapers& c) {
  table_json::RequireObject(j, "chapter table");
  table_json::ReadList(j, "simple_chapter", c.simple_chapter, Chapers::kMaxRecords, "levels");
  size_t in_tier[Chapers::kTiers] = {};
  for (const Chaper& level : c.simple_chapter)
    if (level.type >= 0 && level.type < Chapers::kTiers && ++in_tier[level.type] > Chapers::kMaxLevelsPerTier)
      throw TableError(table_json::TooMany("simple_chapter", Chapers::kMaxLevelsPerTier,
                                           ("levels in tier " + std::to_string(level.type)).c_str()));
}
