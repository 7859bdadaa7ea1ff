// Node records for the level tool's tests: a kind, a number and a link list, the rest left at
// its defaults.
#pragma once

#include "game/model/detail.h"

namespace levels::test {

using T = ElementType;

inline Detail N(T type, int32_t count, const char* links) {
  Detail d;
  d.type = type;
  d.count = count;
  d.link_ids = links;
  return d;
}

}  // namespace levels::test
