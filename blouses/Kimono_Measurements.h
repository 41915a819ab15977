// The data row of the kimono. Needs nothing but the framework's common
// part: the interface module reads the row too.
#pragma once

#include "FamilyData.h"

namespace kimono_keys {

inline constexpr wchar_t kZWo[] = L"ZWo";    // body height
inline constexpr wchar_t kOpx[] = L"opx";    // chest girth
inline constexpr wchar_t kOs[] = L"os";      // neck girth
inline constexpr wchar_t kSyTy[] = L"SyTy";  // back length arc to the waist
inline constexpr wchar_t kRvRv[] = L"RvRv";  // shoulder width arc
inline constexpr wchar_t kRvNv[] = L"RvNv";  // arm length
inline constexpr wchar_t kLB[] = L"LB";      // lowering of the shoulder line
inline constexpr wchar_t kSR[] = L"SR";      // sleeve width at the hem line
// Slope of the sleeve: how far the sleeve end drops across the shoulder line.
inline constexpr wchar_t kKNR[] = L"KNR";
inline constexpr wchar_t kPP[] = L"PP";  // deepening of the underarm curve
inline constexpr wchar_t kSL[] = L"SL";  // widening of the boat neckline
inline constexpr wchar_t kGL[] = L"GL";  // depth of the boat neckline
inline constexpr wchar_t kDt1[] = L"_dt1";  // added to the armhole depth
inline constexpr wchar_t kDt2[] = L"_dt2";  // added to the hip depth
inline constexpr wchar_t kDt3[] = L"_dt3";  // added to the body width
inline constexpr wchar_t kDt4[] = L"_dt4";  // rise of the shoulder line
inline constexpr wchar_t kDt5[] = L"_dt5";  // added to the shoulder width
// Distance of the front and back outlines from the shoulder-and-sleeve line.
inline constexpr wchar_t kDt6[] = L"_dt6";
inline constexpr wchar_t kDt7[] = L"_dt7";  // held and filed; no point reads it

// The measurements filed, in their order: the position is the key.
inline constexpr const wchar_t* kFilerOrder[] = {kZWo, kOpx, kOs,  kSyTy, kRvRv, kRvNv, kLB,
                                                 kSR,  kKNR, kPP,  kSL,   kGL,   kDt1,  kDt2,
                                                 kDt3, kDt4, kDt5, kDt6,  kDt7};

// The listing prints the body measurements, the first twelve filed keys.
inline constexpr const wchar_t* kListed[] = {kZWo, kOpx, kOs, kSyTy, kRvRv, kRvNv, kLB, kSR, kKNR, kPP, kSL, kGL};
// ... each padded with blanks to four characters, but for "ZWo".
inline constexpr const wchar_t* kListedLabels[] = {L"ZWo",  L"opx ", L"os  ", L"SyTy", L"RvRv", L"RvNv",
                                                   L"LB  ", L"SR  ", L"KNR ", L"PP  ", L"SL  ", L"GL  "};

}  // namespace kimono_keys

// No built-in values and no family version; DXF reading starts from the
// grid's own values.
inline constexpr FamilyData kKimonoFamily{L"Kimono",
                                          L"Kimono",
                                          {},
                                          kimono_keys::kFilerOrder,
                                          false,
                                          kimono_keys::kListed,
                                          kimono_keys::kListedLabels,
                                          DxfReadingStart::CurrentValues};

struct Kimono_Measurements : Measurements {
  Kimono_Measurements() : Measurements(familyMeasurements(kKimonoFamily)) {}
};
