#include "backend/headless/headless_backend.h"

#include <cmath>

#include "runtime/core/saturating_cast.h"
#include "runtime/loop/runtime.h"

void HeadlessBackend::RunFrames(int64_t count) {
  for (int64_t i = 0; i < count; ++i) runtime_.Frame(kFrameTime);
}

int64_t HeadlessBackend::RunSeconds(double seconds) {
  if (!(seconds > 0)) return 0;
  // Whole frames, counted in integers so 0.5 s is exactly 30 frames rather than 29 or 31 after
  // rounding errors pile up.
  const int64_t frames = SaturatingCast<int64_t>(std::ceil(seconds / kFrameTime - 1e-9));
  RunFrames(frames);
  return frames;
}
