// The data row of the base trousers by Aldrich: six body measurements and
// twenty-five construction allowances. Needs nothing but the framework's
// common part: the interface module reads the row too.
#pragma once

#include <span>

#include "ConstructionKeys.h"
#include "TrouserFamilyData.h"

namespace aldrich_keys {

using namespace construction_allowance_keys;

inline constexpr wchar_t kOt[] = L"ot";    // waist circumference
inline constexpr wchar_t kOb[] = L"ob.";   // hip circumference (with the full stop)
inline constexpr wchar_t kWB[] = L"WB";    // depth of the hip line below the waist
inline constexpr wchar_t kWS[] = L"WS";    // seat height below the waist
inline constexpr wchar_t kZTv[] = L"ZTv";  // outside leg length
inline constexpr wchar_t kSN[] = L"SN";    // width of the leg at the hem

// Construction allowances; the calculator says what each one moves.

}  // namespace aldrich_keys

inline constexpr const wchar_t* kBaseTrousersAldrichKeys[] = {
    aldrich_keys::kOt,   aldrich_keys::kOb,   aldrich_keys::kWB,   aldrich_keys::kWS,   aldrich_keys::kZTv,
    aldrich_keys::kSN,   aldrich_keys::kDt1,  aldrich_keys::kDt2,  aldrich_keys::kDt3,  aldrich_keys::kDt4,
    aldrich_keys::kDt5,  aldrich_keys::kDt6,  aldrich_keys::kDt7,  aldrich_keys::kDt8,  aldrich_keys::kDt9,
    aldrich_keys::kDt10, aldrich_keys::kDt11, aldrich_keys::kDt12, aldrich_keys::kDt13, aldrich_keys::kDt14,
    aldrich_keys::kDt15, aldrich_keys::kDt16, aldrich_keys::kDt17, aldrich_keys::kDt18, aldrich_keys::kDt19,
    aldrich_keys::kDt20, aldrich_keys::kDt21, aldrich_keys::kDt22, aldrich_keys::kDt23, aldrich_keys::kDt24,
    aldrich_keys::kDt25};

// The listing shows the body measurements only.
inline constexpr std::size_t kBaseTrousersAldrichListedKeyCount = 6;

inline constexpr FamilyData kBaseTrousersAldrichFamily{
    L"BaseTrousersAldrich",
    L"BaseTrousers-Aldrich",
    {},
    kBaseTrousersAldrichKeys,
    kTrousersFilesFamilyVersion,
    std::span<const wchar_t* const>(kBaseTrousersAldrichKeys).first(kBaseTrousersAldrichListedKeyCount)};

struct BaseTrousers_Aldrich_Measurements : Measurements {
  BaseTrousers_Aldrich_Measurements() : Measurements(familyMeasurements(kBaseTrousersAldrichFamily)) {}
};
