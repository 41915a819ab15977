// Geometry the library's own areas share and the host's interface does not
// offer.
#pragma once

#include "zc/ge.h"

// Whether the arc from `start` through `point` to `end` can be formed (the
// three points neither coincide nor lie on one line): the test of
// ZcGeCircArc3d's three-point constructor, without building the arc.
bool arcThroughIsValid(const ZcGePoint3d& start, const ZcGePoint3d& point, const ZcGePoint3d& end,
                       const ZcGeTol& tol = ZcGeContext::gTol);
