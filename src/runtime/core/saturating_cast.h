// Float-to-integer conversion defined for every input. A plain cast of a float beyond the
// integer's range (or of NaN) is undefined, and values from files and scripts can be anything,
// so every such conversion goes through here: NaN and values below the range give `lo`, values
// above it give `hi`.
#pragma once

#include <limits>

template <typename Int>
constexpr Int SaturatingCast(double v, Int lo = std::numeric_limits<Int>::lowest(),
                             Int hi = std::numeric_limits<Int>::max()) {
  if (!(v > double(lo))) return lo;  // NaN too
  if (!(v < double(hi))) return hi;  // double(hi) may round up to 2^63; anything below it fits
  return static_cast<Int>(v);
}
