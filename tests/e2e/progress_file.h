// Test helper of the end-to-end tests: a save file holding the progress a run starts from,
// written the way the game writes it, by a game of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/player_data.h"
#include "game/persistence/save_date.h"
#include "runtime/core/session.h"
#include "runtime/platform/data_directory.h"

namespace progress_file {

inline std::vector<int32_t> Numbers(const std::string& list) {
  std::vector<int32_t> out;
  std::istringstream in(list);
  std::string piece;
  while (std::getline(in, piece, ','))
    if (!piece.empty()) out.push_back(std::stoi(piece));
  return out;
}

// "easy=1,2,3 medium= hard= record=4" into the save file of the data directory `dir`.
inline void Write(const std::string& text, const std::filesystem::path& dir) {
  Session game;
  PlayerData& p = PlayerData::Instance();
  std::istringstream in(text);
  std::string field;
  while (in >> field) {
    auto eq = field.find('=');
    std::string key = field.substr(0, eq), value = field.substr(eq + 1);
    if (key == "easy") p.chaper_easy = Numbers(value);
    else if (key == "medium") p.chaper_medium = Numbers(value);
    else if (key == "hard") p.chaper_hard = Numbers(value);
    else if (key == "record") p.max_chaper_hard_count = std::stoi(value);
  }
  DataDirectory::Set(dir);
  SaveDate::Instance().SavePlayerDate();
}

}  // namespace progress_file
