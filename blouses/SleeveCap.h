// A set-in sleeve's cap against the armhole it is sewn into.
#pragma once

#include "ShapeCheck.h"

// The cap is eased into its armhole: no shorter than the armhole, and
// longer by no more than this share of it.
inline constexpr CapEase kCapEase{0.0, 0.15};
