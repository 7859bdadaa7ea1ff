// The game's sprites: the five node icons (start/end, +, -, x, ÷) and the white UI pieces the
// scene tints (rounded panel, disc, lock, check, line, music note, help, close, bulb, ring, star).
// Used by the asset set (asset_set.cpp), which writes them under Elements/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sprites {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Node icons by their resource name, as the operations name them ("1000" … "1004"); an unknown
// name gives an empty picture.
Picture NodeIcon(const std::string& name);
// UI sprites by resource name ("ui_round", "ui_circle", …); an unknown name gives an empty picture.
Picture Ui(const std::string& name);

}  // namespace sprites
