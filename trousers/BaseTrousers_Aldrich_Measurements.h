// The data row of the base trousers by Aldrich: six body measurements and
// twenty-five construction allowances. Needs nothing but the framework's
// common part: the interface module reads the row too.
#pragma once

#include <span>

#include "TrouserFamilyData.h"

namespace aldrich_keys {

inline constexpr const wchar_t* kOt = L"ot";    // waist circumference
inline constexpr const wchar_t* kOb = L"ob.";   // hip circumference (with the full stop)
inline constexpr const wchar_t* kWB = L"WB";    // depth of the hip line below the waist
inline constexpr const wchar_t* kWS = L"WS";    // seat height below the waist
inline constexpr const wchar_t* kZTv = L"ZTv";  // outside leg length
inline constexpr const wchar_t* kSN = L"SN";    // width of the leg at the hem

// Construction allowances; the calculator says what each one moves.
inline constexpr const wchar_t* kDt1 = L"_dt1";
inline constexpr const wchar_t* kDt2 = L"_dt2";
inline constexpr const wchar_t* kDt3 = L"_dt3";
inline constexpr const wchar_t* kDt4 = L"_dt4";
inline constexpr const wchar_t* kDt5 = L"_dt5";
inline constexpr const wchar_t* kDt6 = L"_dt6";
inline constexpr const wchar_t* kDt7 = L"_dt7";
inline constexpr const wchar_t* kDt8 = L"_dt8";
inline constexpr const wchar_t* kDt9 = L"_dt9";
inline constexpr const wchar_t* kDt10 = L"_dt10";
inline constexpr const wchar_t* kDt11 = L"_dt11";
inline constexpr const wchar_t* kDt12 = L"_dt12";
inline constexpr const wchar_t* kDt13 = L"_dt13";
inline constexpr const wchar_t* kDt14 = L"_dt14";
inline constexpr const wchar_t* kDt15 = L"_dt15";
inline constexpr const wchar_t* kDt16 = L"_dt16";
inline constexpr const wchar_t* kDt17 = L"_dt17";
inline constexpr const wchar_t* kDt18 = L"_dt18";
inline constexpr const wchar_t* kDt19 = L"_dt19";
inline constexpr const wchar_t* kDt20 = L"_dt20";
inline constexpr const wchar_t* kDt21 = L"_dt21";
inline constexpr const wchar_t* kDt22 = L"_dt22";
inline constexpr const wchar_t* kDt23 = L"_dt23";
inline constexpr const wchar_t* kDt24 = L"_dt24";
inline constexpr const wchar_t* kDt25 = L"_dt25";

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
