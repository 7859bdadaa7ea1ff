// A small random source of our own (SplitMix64), so the generated tables and the challenge draws
// do not depend on how a standard library implements its distributions.
#pragma once

#include <cstdint>
#include <vector>

namespace levels {

class Rng {
public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi], both included.
  int Range(int lo, int hi) { return hi <= lo ? lo : lo + int(Next() % uint64_t(int64_t(hi) - lo + 1)); }
  bool Chance(int percent) { return Range(1, 100) <= percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& v) {
    return v[size_t(Range(0, int(v.size()) - 1))];
  }

private:
  uint64_t state_;
};

// A seed for one part of a whole (a level of a set, a run of a series) from the whole's seed.
inline uint64_t Mix(uint64_t seed, uint64_t a, uint64_t b) {
  Rng r(seed ^ (a * 0xD6E8FEB86659FD93ull) ^ (b * 0xA0761D6478BD642Full));
  r.Next();
  return r.Next();
}

}  // namespace levels
