// The data row of the base trousers by Vedavezudazid. Needs nothing but the
// framework's common part: the interface module reads the row too.
#pragma once

#include <span>

#include "TrouserFamilyData.h"

namespace vedavezudazid_trouser_keys {

inline constexpr wchar_t kZWo[] = L"ZWo";  // body height (filed and listed only)
inline constexpr wchar_t kOt[] = L"ot";    // waist circumference
inline constexpr wchar_t kObt[] = L"obt";  // hip circumference with the belly
inline constexpr wchar_t kZTv[] = L"ZTv";  // waist height (outer leg length)
inline constexpr wchar_t kZUo[] = L"ZUo";  // crotch height (inner leg length)
inline constexpr wchar_t kZKo[] = L"ZKo";  // knee height from the floor
inline constexpr wchar_t kSN[] = L"SN";    // leg width at the hem
inline constexpr wchar_t kSP[] = L"SP";    // waistband width
inline constexpr wchar_t kA[] = L"a";      // knee width added to the hem half-width
inline constexpr wchar_t kZP[] = L"ZP";    // front dart length
inline constexpr wchar_t kZT[] = L"ZT";    // back dart length
inline constexpr wchar_t kDK[] = L"DK";    // allowance of the dart intake
// Construction allowances of the method.
inline constexpr wchar_t kDt1[] = L"dt1";
inline constexpr wchar_t kDt2[] = L"dt2";
inline constexpr wchar_t kDt3[] = L"dt3";
inline constexpr wchar_t kDt4[] = L"dt4";
inline constexpr wchar_t kDt5[] = L"dt5";
inline constexpr wchar_t kDt6[] = L"dt6";
inline constexpr wchar_t kDt7[] = L"dt7";
inline constexpr wchar_t kDt8[] = L"dt8";
inline constexpr wchar_t kDt9[] = L"dt9";
inline constexpr wchar_t kDt10[] = L"dt10";

// The measurements filed, in their order: the position is the key.
inline constexpr const wchar_t* kFilerOrder[] = {kZWo, kOt,  kObt, kZTv, kZUo, kZKo, kSN,  kSP,
                                                 kA,   kZP,  kZT,  kDK,  kDt1, kDt2, kDt3, kDt4,
                                                 kDt5, kDt6, kDt7, kDt8, kDt9, kDt10};

}  // namespace vedavezudazid_trouser_keys

inline constexpr auto& kBaseTrousersVedavezudazidKeys = vedavezudazid_trouser_keys::kFilerOrder;

// The listing shows the body measurements, "ZWo" to "DK", not the allowances.
inline constexpr std::size_t kBaseTrousersVedavezudazidListedCount = 12;

// Trousers file no family version (the entity checks this against the
// trousers' own constant).
inline constexpr FamilyData kBaseTrousersVedavezudazidFamily{
    L"BaseTrousersVedavezudazid",
    L"BaseTrousers-Vedavezudazid",
    {},
    kBaseTrousersVedavezudazidKeys,
    kTrousersFilesFamilyVersion,
    std::span(kBaseTrousersVedavezudazidKeys).first<kBaseTrousersVedavezudazidListedCount>()};

struct BaseTrousers_Vedavezudazid_Measurements : Measurements {
  BaseTrousers_Vedavezudazid_Measurements() : Measurements(familyMeasurements(kBaseTrousersVedavezudazidFamily)) {}
};
