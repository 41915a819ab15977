// The data row of the bell skirt. Needs nothing but the framework's common
// part: the interface module reads the row too.
#pragma once

#include "SkirtFamilyData.h"
#include "SkirtKeys.h"

// The bell skirt's own keys (the others are the skirts' common ones; its
// body height is "ZW", not "ZWo").
namespace bell_keys {
inline constexpr wchar_t kDk2[] = L"dk2";  // widening of each gore seam along the hem
inline constexpr wchar_t kHalfHipAllowance[] = L"_dt1";
inline constexpr wchar_t kBackWidthReduction[] = L"_dt2";
inline constexpr wchar_t kSideRaise[] = L"_dt3";
inline constexpr wchar_t kSuppressionShift[] = L"_dt4";  // from the darts to the side
}  // namespace bell_keys

// Filer order, the allowances last; part of the file format.
inline constexpr const wchar_t* kSkirtBellKeys[] = {
    skirt_keys::kZW,
    skirt_keys::kOt,
    skirt_keys::kOb,
    skirt_keys::kDk1,
    bell_keys::kDk2,
    bell_keys::kHalfHipAllowance,
    bell_keys::kBackWidthReduction,
    bell_keys::kSideRaise,
    bell_keys::kSuppressionShift,
};
// The body measurements and the two construction allowances.
inline constexpr const wchar_t* kSkirtBellListedKeys[] = {skirt_keys::kZW, skirt_keys::kOt, skirt_keys::kOb,
                                                          skirt_keys::kDk1, bell_keys::kDk2};
// What a new bell skirt starts with, before the defaults-file section.
inline constexpr MeasurementDefault kSkirtBellDefaults[] = {
    {bell_keys::kHalfHipAllowance, 10.0},
    {bell_keys::kBackWidthReduction, 10.0},
    {bell_keys::kSideRaise, 10.0},
    {bell_keys::kSuppressionShift, 10.0},
};

inline constexpr FamilyData kSkirtBellFamily{
    L"Skirt_Bell", L"Skirt-Bell", kSkirtBellDefaults, kSkirtBellKeys, kSkirtFilesFamilyVersion, kSkirtBellListedKeys,
};

struct Skirt_Bell_Measurements : Measurements {
  Skirt_Bell_Measurements() : Measurements(familyMeasurements(kSkirtBellFamily)) {}
};
