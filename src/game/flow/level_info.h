// The data component of a level button: its 0-based position in the level list (the level's
// number is level_id + 1). It has no behaviour of its own.
#pragma once

#include <cstdint>

#include "runtime/scene/component.h"

class LevelInfo final : public Component {
public:
  std::string_view TypeName() const override { return "LevelInfo"; }
  int32_t level_id = 0;
};
