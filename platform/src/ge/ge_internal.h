// Geometry the library's own areas share and the host's interface does not
// offer.
#pragma once

#include <algorithm>
#include <cmath>

#include "zc/ge.h"

// A count of samples from a real estimate, clamped before it becomes an
// int: a huge or infinite estimate (a huge curve) gives the most, one that
// is not a number too.
inline int clampedSampleCount(double estimate, int least, int most) {
  if (std::isnan(estimate)) return most;
  return static_cast<int>(std::clamp(estimate, static_cast<double>(least), static_cast<double>(most)));
}
