// What the dress's and the shirt's sleeve heads are eased into their
// armholes by: both methods give the head about a ninth more than the
// armhole it is set into (11 to 12 per cent at their reference bodies); a
// head with much less or much more ease would not set.
#pragma once

#include "ShapeCheck.h"

inline constexpr CapEase kSleeveHeadEase{0.08, 0.15};
