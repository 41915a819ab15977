// The data row of the banana skirt. Needs nothing but the framework's
// common part: the interface module reads the row too.
#pragma once

#include "SkirtFamilyData.h"
#include "SkirtKeys.h"

// The banana skirt's own keys (the others are the skirts' common ones).
namespace banana_keys {
inline constexpr wchar_t kObt2[] = L"obt2";  // girth above the hips
inline constexpr wchar_t kDS[] = L"DS.";     // skirt length
inline constexpr wchar_t kHipDepthAllowance[] = L"_dt1";
inline constexpr wchar_t kHipWidthAllowance[] = L"_dt2";
inline constexpr wchar_t kAboveHipsAllowance[] = L"_dt3";
inline constexpr wchar_t kWaistAllowance[] = L"_dt4";
}  // namespace banana_keys

// Filer order, the allowances last; part of the file format.
inline constexpr const wchar_t* kSkirtBananaKeys[] = {
    skirt_keys::kZWo,
    skirt_keys::kOt,
    skirt_keys::kObt,
    banana_keys::kObt2,
    banana_keys::kDS,
    banana_keys::kHipDepthAllowance,
    banana_keys::kHipWidthAllowance,
    banana_keys::kAboveHipsAllowance,
    banana_keys::kWaistAllowance,
};
// The body measurements; the allowances are not listed.
inline constexpr const wchar_t* kSkirtBananaListedKeys[] = {skirt_keys::kZWo, skirt_keys::kOt, skirt_keys::kObt,
                                                            banana_keys::kObt2, banana_keys::kDS};
// What a new banana skirt starts with, before the defaults-file section.
inline constexpr MeasurementDefault kSkirtBananaDefaults[] = {
    {banana_keys::kHipDepthAllowance, 40.0},
    {banana_keys::kHipWidthAllowance, 10.0},
    {banana_keys::kAboveHipsAllowance, 5.0},
    {banana_keys::kWaistAllowance, 3.0},
};

inline constexpr FamilyData kSkirtBananaFamily{
    L"Skirt_Banana",  L"Skirt-Banana",          kSkirtBananaDefaults,
    kSkirtBananaKeys, kSkirtFilesFamilyVersion, kSkirtBananaListedKeys,
};

struct Skirt_Banana_Measurements : Measurements {
  Skirt_Banana_Measurements() : Measurements(familyMeasurements(kSkirtBananaFamily)) {}
};
