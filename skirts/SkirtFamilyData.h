// What the data rows of every skirt family share. Needs nothing but the
// framework's common part: the interface module reads the rows too.
#pragma once

#include "FamilyData.h"

// Every skirt family files a family version after the base part in DWG.
inline constexpr bool kSkirtFilesFamilyVersion = true;
