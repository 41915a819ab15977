// Geometry the library's own areas share and the host's interface does not
// offer.
#pragma once

#include <algorithm>
#include <cmath>

#include "zc/ge.h"

// Whether the arc from `start` through `point` to `end` can be formed (the
// three points neither coincide nor lie on one line): the test of
// ZcGeCircArc3d's three-point constructor, without building the arc.
bool arcThroughIsValid(const ZcGePoint3d& start, const ZcGePoint3d& point, const ZcGePoint3d& end,
                       const ZcGeTol& tol = ZcGeContext::gTol);

// A count of samples from a real estimate, clamped before it becomes an
// int: a huge or infinite estimate (a huge curve) gives the most, one that
// is not a number too.
inline int clampedSampleCount(double estimate, int least, int most) {
  if (std::isnan(estimate)) return most;
  return static_cast<int>(std::clamp(estimate, static_cast<double>(least), static_cast<double>(most)));
}
