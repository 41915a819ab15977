// The data row of the base trousers by Virura: body measurements, modelling
// values and construction allowances. Needs nothing but the framework's
// common part: the interface module reads the row too.
#pragma once

#include <span>

#include "TrouserFamilyData.h"

namespace virura_trouser_keys {

inline constexpr wchar_t kOt[] = L"ot";      // waist circumference
inline constexpr wchar_t kOb[] = L"ob.";     // hip circumference (with the full stop)
inline constexpr wchar_t kObp[] = L"obp";    // hip width of the front leg (filed only)
inline constexpr wchar_t kObt[] = L"obt";    // hip width of the back leg
inline constexpr wchar_t kZTv[] = L"ZTv";    // outer leg length
inline constexpr wchar_t kZUo[] = L"ZUo";    // inner leg length
inline constexpr wchar_t kND[] = L"ND";      // circumference of the leg at the hem
inline constexpr wchar_t kWT[] = L"WT";      // height of the waist line
inline constexpr wchar_t kWS[] = L"WS";      // seat height
inline constexpr wchar_t kWD[] = L"WD";      // height of the hem line
inline constexpr wchar_t kDK1[] = L"DK1";    // allowance to the width of the front crotch
inline constexpr wchar_t kWPD[] = L"WPD";    // where the legs stand square to the hem (filed only)
inline constexpr wchar_t kMPP1[] = L"MPP1";  // front centre moved sideways at the waist
inline constexpr wchar_t kMPP2[] = L"MPP2";  // front centre raised at the waist
inline constexpr wchar_t kMLT[] = L"MLT";    // shaping of the waist line
inline constexpr wchar_t kGZP[] = L"GZP";    // intake of the front dart
inline constexpr wchar_t kDT[] = L"DT";      // easing for the waistband
inline constexpr wchar_t kDK3[] = L"DK3";    // hip curve raised at the waist line
inline constexpr wchar_t kMLK[] = L"MLK";    // shaping of the leg at the knee line
inline constexpr wchar_t kZP[] = L"ZP";      // length of the front dart
inline constexpr wchar_t kLZT[] = L"LZT";    // back centre line off the crease line
inline constexpr wchar_t kLBT[] = L"LBT";    // hip line of the back leg
inline constexpr wchar_t kDK4[] = L"DK4";    // height of the top of the back crotch
inline constexpr wchar_t kMPT[] = L"MPT";    // shaping of the back crotch at the waist
inline constexpr wchar_t kGZT[] = L"GZT";    // intake of the back dart
inline constexpr wchar_t kZT[] = L"ZT";      // length of the back dart
inline constexpr wchar_t kDK6[] = L"DK6";    // length of the back leg's inner seam
inline constexpr wchar_t kDt1[] = L"Dt1";    // the point "dt1" right of 8
inline constexpr wchar_t kDt2[] = L"Dt2";    // back leg wider at knee and hem
inline constexpr wchar_t kDt3[] = L"Dt3";    // where the legs stand square above the hem

// Older spellings of seven keys, in which some measurement sets (and the
// self-test's calculator case) still give them; read only where the filed
// spelling is absent.
inline constexpr wchar_t kDK1Old[] = L"dk1";
inline constexpr wchar_t kDK3Old[] = L"dk3";
inline constexpr wchar_t kDK4Old[] = L"dk4";
inline constexpr wchar_t kDK6Old[] = L"dk6";
inline constexpr wchar_t kDt1Old[] = L"dt1";
inline constexpr wchar_t kDt2Old[] = L"dt2";
inline constexpr wchar_t kDt3Old[] = L"dt3";

}  // namespace virura_trouser_keys

inline constexpr const wchar_t* kBaseTrousersViruraKeys[] = {
    virura_trouser_keys::kOt,   virura_trouser_keys::kOb,   virura_trouser_keys::kObp, virura_trouser_keys::kObt,
    virura_trouser_keys::kZTv,  virura_trouser_keys::kZUo,  virura_trouser_keys::kND,  virura_trouser_keys::kWT,
    virura_trouser_keys::kWS,   virura_trouser_keys::kWD,   virura_trouser_keys::kDK1, virura_trouser_keys::kWPD,
    virura_trouser_keys::kMPP1, virura_trouser_keys::kMPP2, virura_trouser_keys::kMLT, virura_trouser_keys::kGZP,
    virura_trouser_keys::kDT,   virura_trouser_keys::kDK3,  virura_trouser_keys::kMLK, virura_trouser_keys::kZP,
    virura_trouser_keys::kLZT,  virura_trouser_keys::kLBT,  virura_trouser_keys::kDK4, virura_trouser_keys::kMPT,
    virura_trouser_keys::kGZT,  virura_trouser_keys::kZT,   virura_trouser_keys::kDK6, virura_trouser_keys::kDt1,
    virura_trouser_keys::kDt2,  virura_trouser_keys::kDt3};

// The listing stops before the three allowances "Dt1" to "Dt3".
inline constexpr std::size_t kBaseTrousersViruraListedKeyCount = 27;

inline constexpr FamilyData kBaseTrousersViruraFamily{
    L"BaseTrousersVirura",
    L"BaseTrousers-Virura",
    {},
    kBaseTrousersViruraKeys,
    kTrousersFilesFamilyVersion,
    std::span<const wchar_t* const>(kBaseTrousersViruraKeys).first(kBaseTrousersViruraListedKeyCount)};

struct BaseTrousers_Virura_Measurements : Measurements {
  BaseTrousers_Virura_Measurements() : Measurements(familyMeasurements(kBaseTrousersViruraFamily)) {}
};
