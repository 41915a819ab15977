// The data row of the princess-line blouse. Needs nothing but the
// framework's common part: the interface module reads the row too.
#pragma once

#include "FamilyData.h"

namespace princesse_keys {

inline constexpr wchar_t kZWo[] = L"ZWo";    // body height
inline constexpr wchar_t kOpx2[] = L"opx2";  // chest girth above the bust
inline constexpr wchar_t kOpx[] = L"opx";    // bust girth, over the bust
inline constexpr wchar_t kOt[] = L"ot";      // waist girth
inline constexpr wchar_t kOb[] = L"ob";      // hip girth (held and filed; no point reads it)
// Drop below 23 of the point that fixes the second back seam curve.
inline constexpr wchar_t kDt1[] = L"_dt1";
inline constexpr wchar_t kDt2[] = L"_dt2";  // width of the front extension
inline constexpr wchar_t kDt3[] = L"_dt3";  // lengthening of the sleeve line beyond S22
inline constexpr wchar_t kDt4[] = L"_dt4";  // shift of S32 from S20

// The measurements filed, in their order: the position is the key.
inline constexpr const wchar_t* kFilerOrder[] = {kZWo, kOpx2, kOpx, kOt, kOb, kDt1, kDt2, kDt3, kDt4};
// The listing prints the body measurements, the first five filed keys.
inline constexpr const wchar_t* kListed[] = {kZWo, kOpx2, kOpx, kOt, kOb};

}  // namespace princesse_keys

// No built-in values and no family version; DXF reading starts from the
// grid's own values.
inline constexpr FamilyData kPrincesseFamily{L"Princesse",
                                             L"Blouse-Princesse",
                                             {},
                                             princesse_keys::kFilerOrder,
                                             false,
                                             princesse_keys::kListed,
                                             {},
                                             DxfReadingStart::CurrentValues};

struct Princesse_Measurements : Measurements {
  Princesse_Measurements() : Measurements(familyMeasurements(kPrincesseFamily)) {}
};
