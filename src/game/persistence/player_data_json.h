// The JSON form of the persisted progress: PlayerData's six public fields as one compact object
// in declaration order. Used by the save file's encoder and reader.
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/result.h"

class PlayerData;

class PlayerDataJson {
public:
  // {"isTouch":false,"lock_chaper_id":0,"chaper_easy":[],...,"max_chaper_hard_count":0}
  static std::string Write(const PlayerData& data);

  // Reads the six fields into `out`. White space is allowed, a missing key keeps the field's
  // value in `out`, a key the record does not have is ignored. Fails with why the text is not the
  // record (not JSON, not an object, a field of the wrong kind, an integer that does not fit
  // 32 bits); on a failure `out` may hold part of the text.
  static Result<> Read(std::string_view text, PlayerData& out);
};
