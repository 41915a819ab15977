// The data rows of the circle skirts. The database module keeps no
// defaults for them: filed data is read into an empty table, and a new
// grid gets its measurements from whoever creates it.
#pragma once

#include "SkirtFamilyData.h"
#include "SkirtKeys.h"

inline constexpr const wchar_t* kCircleSkirtKeys[] = {skirt_keys::kOt, skirt_keys::kDS, skirt_keys::kDk};

inline constexpr FamilyData kFullCircleSkirtFamily{
    L"FullCircle_Skirt", nullptr, {}, kCircleSkirtKeys, kSkirtFilesFamilyVersion, {}};
inline constexpr FamilyData kHalfCircleSkirtFamily{
    L"HalfCircle_Skirt", nullptr, {}, kCircleSkirtKeys, kSkirtFilesFamilyVersion, {}};
inline constexpr FamilyData kQuarterCircleSkirtFamily{
    L"QuarterCircle_Skirt", nullptr, {}, kCircleSkirtKeys, kSkirtFilesFamilyVersion, {}};
