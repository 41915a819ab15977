// The data row of the base dress. Needs nothing but the framework's common
// part: the interface module reads the row too.
#pragma once

#include "ConstructionKeys.h"
#include "FamilyData.h"

namespace dress_keys {

using namespace construction_allowance_keys;

inline constexpr wchar_t kZWo[] = L"ZWo";      // body height
inline constexpr wchar_t kOpx[] = L"opx";      // chest girth
inline constexpr wchar_t kOt[] = L"ot";        // waist girth
inline constexpr wchar_t kObt[] = L"obt";      // hip girth over the abdomen
inline constexpr wchar_t kRvNv[] = L"RvNv";    // arm length
inline constexpr wchar_t kSR[] = L"SR";        // sleeve width at the hem line
inline constexpr wchar_t kSD[] = L"SD";        // dress length
inline constexpr wchar_t kDD[] = L"DD";        // free allowance between back and front
inline constexpr wchar_t kDK1[] = L"dK1";      // construction allowance to the back shoulder seam
inline constexpr wchar_t kDT1[] = L"dT1";      // easing allowance to the back shoulder seam
inline constexpr wchar_t kDK2[] = L"dK2";      // construction allowance to the back armhole
inline constexpr wchar_t kDKopx[] = L"dKopx";  // construction allowance to the chest girth
inline constexpr wchar_t kDKot[] = L"dKot";    // construction allowance to the waist girth
inline constexpr wchar_t kDKobt[] = L"dKobt";  // construction allowance to the hip girth
inline constexpr wchar_t kZG1[] = L"ZG1";      // back dart 1 reaches this far above the waist
inline constexpr wchar_t kZD1[] = L"ZD1";      // ... and this far below it
inline constexpr wchar_t kZG2[] = L"ZG2";      // the same for back dart 2
inline constexpr wchar_t kZD2[] = L"ZD2";
inline constexpr wchar_t kDK3[] = L"dK3";  // sleeve width at the elbow line, front
inline constexpr wchar_t kDK4[] = L"dK4";  // sleeve width at the elbow line, back

// Construction constants of the body ("_dt23" to "_dt28" and "_dt36" on
// belong to the sleeve); the formulas say where each acts.
// "_dt34": width of the back armhole dart
inline constexpr wchar_t kDoff[] = L"_doff";  // shoulder seam moved from the back to the front

// The measurements filed, in their order: the position is the key, so
// "_doff" stands between "_dt35" and "_dt36" for good.
inline constexpr const wchar_t* kFilerOrder[] = {
    kZWo,  kOpx,  kOt,   kObt,   kRvNv,  kSR,   kSD,   kDD,   kDK1,  kDT1,  kDK2,  kDKopx, kDKot,
    kDKobt, kZG1, kZD1,  kZG2,   kZD2,   kDK3,  kDK4,  kDt1,  kDt2,  kDt3,  kDt4,  kDt5,   kDt6,
    kDt7,  kDt8,  kDt9,  kDt10,  kDt11,  kDt12, kDt13, kDt14, kDt15, kDt16, kDt17, kDt18,  kDt19,
    kDt20, kDt21, kDt22, kDt23,  kDt24,  kDt25, kDt26, kDt27, kDt28, kDt29, kDt30, kDt31,  kDt32,
    kDt33, kDt34, kDt35, kDoff,  kDt36,  kDt37, kDt38, kDt39, kDt40, kDt41, kDt42};

// The body measurements and adjustments: the listing shows these, not the
// construction constants.
inline constexpr std::size_t kListedCount = 20;

}  // namespace dress_keys

inline constexpr std::span<const wchar_t* const> kDressBaseKeys = dress_keys::kFilerOrder;

// The light-clothing families file no family version.
inline constexpr bool kDressBaseFilesFamilyVersion = false;

// No built-in values: every key comes from the defaults-file section.
inline constexpr FamilyData kDressBaseFamily{L"DressBase",
                                             L"DressBase-Virura",
                                             {},
                                             kDressBaseKeys,
                                             kDressBaseFilesFamilyVersion,
                                             kDressBaseKeys.first(dress_keys::kListedCount)};

struct DressBase_Measurements : Measurements {
  DressBase_Measurements() : Measurements(familyMeasurements(kDressBaseFamily)) {}
};
