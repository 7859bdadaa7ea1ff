// The uniform random integer source. One seeded generator for the whole game (the current
// session's), so a run with a given seed (the driver's --seed) draws the same numbers every time.
#pragma once

#include <cstdint>

class Random {
public:
  static void Seed(uint64_t seed);
  // A uniform integer from min (inclusive) to max (exclusive); min when the range is empty.
  static int Range(int min, int max);
};
