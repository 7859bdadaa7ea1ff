// 32-bit integer arithmetic that wraps, as the game's counters and table sums are defined to,
// written so that no input can make it overflow (signed overflow has no defined meaning in C++).
#pragma once

#include <cstdint>

// a + b modulo 2^32: 2147483647 + 1 is -2147483648.
inline int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
