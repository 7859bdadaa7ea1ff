#include "game/board/player_data.h"

#include <utility>

void PlayerData::InitPlayerData(PlayerData& loaded, CallBack callback) {
  isTouch = false;
  lock_chaper_id = loaded.lock_chaper_id;
  // The loaded lists themselves are taken over, not copied.
  chaper_easy = std::move(loaded.chaper_easy);
  chaper_medium = std::move(loaded.chaper_medium);
  chaper_hard = std::move(loaded.chaper_hard);
  nodes = {};
  updateLine = std::move(callback);
  max_chaper_hard_count = loaded.max_chaper_hard_count;
}
