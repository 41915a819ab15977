// What the upper-body families' data rows share.
#pragma once

#include "ConstructionKeys.h"
#include "FamilyData.h"

// No upper-body family files a version of its own after the base part.
inline constexpr bool kBlousesFilesFamilyVersion = false;
