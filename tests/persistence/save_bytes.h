// Helpers shared by the save tests: the progress of a record as one comparable value, the
// expected bytes of a save built by hand from the layout, and the table of damaged save files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "game/board/player_data.h"

namespace save_test {

using Bytes = std::vector<uint8_t>;

using Progress = std::tuple<bool, int32_t, std::vector<int32_t>, std::vector<int32_t>, std::vector<int32_t>, int32_t>;
inline Progress ProgressOf(const PlayerData& d) {
  return {d.isTouch, d.lock_chaper_id, d.chaper_easy, d.chaper_medium, d.chaper_hard, d.max_chaper_hard_count};
}

inline const char* kFreshText =
    R"({"isTouch":false,"lock_chaper_id":0,"chaper_easy":[],"chaper_medium":[],"chaper_hard":[],"max_chaper_hard_count":0})";
inline const char* kEasy123Text =
    R"({"isTouch":false,"lock_chaper_id":0,"chaper_easy":[1,2,3],"chaper_medium":[],"chaper_hard":[],"max_chaper_hard_count":4})";

// The file layout written out field by field, independent of the code under test: header,
// array record with the length, the ASCII text spread to two bytes a character, message end.
Bytes ExpectedFile(const std::string& ascii);

// A stream around arbitrary elements and a stream around arbitrary UTF-8 text, for building
// damaged files that get past the layers in front of the one a case is about.
Bytes StreamOf(const Bytes& elements);
Bytes StreamOfText(const std::string& utf8);

Bytes ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const Bytes& bytes);

struct Damaged {
  std::string name;
  Bytes bytes;
  std::string reason;  // a piece of the reason the reader must give
};
// Every way a save can be damaged that the reader must refuse, each with its reason.
std::vector<Damaged> DamagedFiles();

}  // namespace save_test
