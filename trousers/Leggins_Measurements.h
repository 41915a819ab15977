// The data row of the leggings. Needs nothing but the framework's common
// part: the interface module reads the row too.
#pragma once

#include "ConstructionKeys.h"

#include "TrouserFamilyData.h"

namespace leggins_keys {

using namespace construction_allowance_keys;

inline constexpr wchar_t kOt[] = L"ot";    // waist circumference (filed and listed only)
inline constexpr wchar_t kOb[] = L"ob.";   // hip circumference
inline constexpr wchar_t kOl[] = L"ol";    // calf circumference
inline constexpr wchar_t kOh[] = L"oh";    // ankle circumference
inline constexpr wchar_t kZTv[] = L"ZTv";  // outside leg length (filed and listed only)
inline constexpr wchar_t kZUo[] = L"ZUo";  // inside leg length
inline constexpr wchar_t kWS[] = L"WS";    // seat height
inline constexpr wchar_t kWL[] = L"WL";    // calf height below the knee line
inline constexpr wchar_t kWD[] = L"WD";    // hem height above the floor
inline constexpr wchar_t kDK1[] = L"dK1";  // allowance to the front crotch width
inline constexpr wchar_t kDK2[] = L"dK2";  // back crotch curve's top above the waist
inline constexpr wchar_t kDK3[] = L"dK3";  // raise of the waist at the side
inline constexpr wchar_t kDT[] = L"dT";    // height of the waist elastic
// The shrink for elasticity as a fraction: girths and the seat height are
// taken times (1 - Shrink).
inline constexpr wchar_t kShrink[] = L"Shrink";
// "_dt1": back waist point in from the corner
// "_dt2": front waist point in from the corner
// "_dt3": knee points in from the inside legs
// "_dt4": hip level above the crotch level
// "_dt5": hem extended on each side

// The measurements filed, in their order: the position is the key.
inline constexpr const wchar_t* kFilerOrder[] = {kOt,  kOb,  kOl, kOh,     kZTv, kZUo, kWS,  kWL,  kWD, kDK1,
                                                 kDK2, kDK3, kDT, kShrink, kDt1, kDt2, kDt3, kDt4, kDt5};

}  // namespace leggins_keys

inline constexpr auto& kLegginsKeys = leggins_keys::kFilerOrder;

// Entered before the defaults-file section is merged over them, in this order.
inline constexpr MeasurementDefault kLegginsBuiltins[] = {{leggins_keys::kDt1, 30},
                                                          {leggins_keys::kDt2, 10},
                                                          {leggins_keys::kDt3, 20},
                                                          {leggins_keys::kDt4, 30},
                                                          {leggins_keys::kDt5, 10}};

// Trousers file no family version (the entity checks this against the
// trousers' own constant). The listing shows every key.
inline constexpr FamilyData kLegginsFamily{L"Leggins",   L"Leggins", kLegginsBuiltins,
                                           kLegginsKeys, kTrousersFilesFamilyVersion,      kLegginsKeys};

struct Leggins_Measurements : Measurements {
  Leggins_Measurements() : Measurements(familyMeasurements(kLegginsFamily)) {}
};
