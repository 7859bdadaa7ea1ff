#include "runtime/core/random.h"

#include <mutex>
#include <random>

#include "runtime/core/session.h"

namespace {
// The current session's generator, seeded from the device until the session seeds it.
struct Source {
  std::mutex mutex;
  std::mt19937_64 engine{std::random_device{}()};
};
}  // namespace

void Random::Seed(uint64_t seed) {
  Source& s = Session::Get<Source>();
  std::lock_guard lock(s.mutex);
  s.engine.seed(seed);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  Source& s = Session::Get<Source>();
  std::lock_guard lock(s.mutex);
  // Drawn by hand from the 64-bit engine (not std::uniform_int_distribution) so the sequence
  // for a seed is the same with every standard library.
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  do v = s.engine(); while (v >= limit);
  return int(int64_t(min) + int64_t(v % span));
}
