// The data row of the jeans. Needs nothing but the framework's common part:
// the interface module reads the row too.
#pragma once

#include <span>

#include "ConstructionKeys.h"
#include "TrouserFamilyData.h"

namespace jeans_keys {

using namespace construction_allowance_keys;

inline constexpr wchar_t kZWo[] = L"ZWo";  // body height (filed and listed only)
inline constexpr wchar_t kOt[] = L"ot";    // waist circumference
inline constexpr wchar_t kObt[] = L"obt";  // hip circumference
inline constexpr wchar_t kZTv[] = L"ZTv";  // waist height (outer leg length)
inline constexpr wchar_t kZUo[] = L"ZUo";  // crotch height (inner leg length)
inline constexpr wchar_t kZKo[] = L"ZKo";  // knee height from the floor
inline constexpr wchar_t kSN[] = L"SN";    // leg width at the hem
inline constexpr wchar_t kDK[] = L"DK";    // take-in at the centre back waist
inline constexpr wchar_t kA[] = L"a";      // knee width added to the hem half-width
inline constexpr wchar_t kSKT[] = L"SKT";  // back pocket width
inline constexpr wchar_t kPKT[] = L"PKT";  // back pocket position
inline constexpr wchar_t kSKP[] = L"SKP";  // front pocket width
inline constexpr wchar_t kGKP[] = L"GKP";  // front pocket depth
// Construction allowances of the method ("_dt12" is filed only).
inline constexpr wchar_t kBw[] = L"_bw";      // depth of the yoke line below T4
inline constexpr wchar_t kBpo[] = L"_bpo";    // further drop of the back pocket
inline constexpr wchar_t kBps0[] = L"_bps0";  // width of the back pocket template

// The measurements filed, in their order: the position is the key.
inline constexpr const wchar_t* kFilerOrder[] = {kZWo, kOt,  kObt,  kZTv,  kZUo,  kZKo, kSN,  kDK,  kA,   kSKT,
                                                 kPKT, kSKP, kGKP,  kDt1,  kDt2,  kDt3, kDt4, kDt5, kDt6, kDt7,
                                                 kDt8, kDt9, kDt10, kDt11, kDt12, kBw,  kBpo, kBps0};

}  // namespace jeans_keys

inline constexpr auto& kJeansKeys = jeans_keys::kFilerOrder;

// Entered before the defaults-file section is merged over them, in this order.
inline constexpr MeasurementDefault kJeansBuiltins[] = {
    {jeans_keys::kDt1, 30}, {jeans_keys::kDt2, 30},  {jeans_keys::kDt3, -10}, {jeans_keys::kDt4, 10},
    {jeans_keys::kDt5, 15}, {jeans_keys::kDt6, -5},  {jeans_keys::kDt7, -10}, {jeans_keys::kDt8, -20},
    {jeans_keys::kDt9, 10}, {jeans_keys::kDt10, 90}, {jeans_keys::kDt11, 40}, {jeans_keys::kDt12, 15},
    {jeans_keys::kBw, 40},  {jeans_keys::kBpo, 10},  {jeans_keys::kBps0, 150}};

// The listing shows the measurements, "ZWo" to "GKP", not the allowances.
inline constexpr std::size_t kJeansListedCount = 13;

// Trousers file no family version (the entity checks this against the
// trousers' own constant).
inline constexpr FamilyData kJeansFamily{L"Jeans",   L"Jeans", kJeansBuiltins,
                                         kJeansKeys, kTrousersFilesFamilyVersion,    std::span(kJeansKeys).first<kJeansListedCount>()};

struct Jeans_Measurements : Measurements {
  Jeans_Measurements() : Measurements(familyMeasurements(kJeansFamily)) {}
};
