// What every trouser family's data row shares; needs only the framework's
// common headers, as the data rows do.
#pragma once

#include "FamilyData.h"

// The trouser families file no family version.
inline constexpr bool kTrousersFilesFamilyVersion = false;
