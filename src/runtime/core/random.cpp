#include "runtime/core/random.h"

#include <mutex>
#include <random>

namespace {
std::mutex mutex;
std::mt19937_64& engine() {
  static std::mt19937_64 e(std::random_device{}());
  return e;
}
}  // namespace

void Random::Seed(uint64_t seed) {
  std::lock_guard lock(mutex);
  engine().seed(seed);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::lock_guard lock(mutex);
  // Drawn by hand from the 64-bit engine (not std::uniform_int_distribution) so the sequence
  // for a seed is the same with every standard library.
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  do v = engine()(); while (v >= limit);
  return int(int64_t(min) + int64_t(v % span));
}
