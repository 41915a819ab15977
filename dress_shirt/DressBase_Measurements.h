// The data row of the base dress. Needs nothing but the framework's common
// part: the interface module reads the row too.
#pragma once

#include "FamilyData.h"

namespace dress_keys {

inline constexpr const wchar_t* kZWo = L"ZWo";      // body height
inline constexpr const wchar_t* kOpx = L"opx";      // chest girth
inline constexpr const wchar_t* kOt = L"ot";        // waist girth
inline constexpr const wchar_t* kObt = L"obt";      // hip girth over the abdomen
inline constexpr const wchar_t* kRvNv = L"RvNv";    // arm length
inline constexpr const wchar_t* kSR = L"SR";        // sleeve width at the hem line
inline constexpr const wchar_t* kSD = L"SD";        // dress length
inline constexpr const wchar_t* kDD = L"DD";        // free allowance between back and front
inline constexpr const wchar_t* kDK1 = L"dK1";      // construction allowance to the back shoulder seam
inline constexpr const wchar_t* kDT1 = L"dT1";      // easing allowance to the back shoulder seam
inline constexpr const wchar_t* kDK2 = L"dK2";      // construction allowance to the back armhole
inline constexpr const wchar_t* kDKopx = L"dKopx";  // construction allowance to the chest girth
inline constexpr const wchar_t* kDKot = L"dKot";    // construction allowance to the waist girth
inline constexpr const wchar_t* kDKobt = L"dKobt";  // construction allowance to the hip girth
inline constexpr const wchar_t* kZG1 = L"ZG1";      // back dart 1 reaches this far above the waist
inline constexpr const wchar_t* kZD1 = L"ZD1";      // ... and this far below it
inline constexpr const wchar_t* kZG2 = L"ZG2";      // the same for back dart 2
inline constexpr const wchar_t* kZD2 = L"ZD2";
inline constexpr const wchar_t* kDK3 = L"dK3";  // sleeve width at the elbow line, front
inline constexpr const wchar_t* kDK4 = L"dK4";  // sleeve width at the elbow line, back

// Construction constants of the body ("_dt23" to "_dt28" and "_dt36" on
// belong to the sleeve); the formulas say where each acts.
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
inline constexpr const wchar_t* kDt26 = L"_dt26";
inline constexpr const wchar_t* kDt27 = L"_dt27";
inline constexpr const wchar_t* kDt28 = L"_dt28";
inline constexpr const wchar_t* kDt29 = L"_dt29";
inline constexpr const wchar_t* kDt30 = L"_dt30";
inline constexpr const wchar_t* kDt31 = L"_dt31";
inline constexpr const wchar_t* kDt32 = L"_dt32";
inline constexpr const wchar_t* kDt33 = L"_dt33";
inline constexpr const wchar_t* kDt34 = L"_dt34";  // width of the back armhole dart
inline constexpr const wchar_t* kDt35 = L"_dt35";
inline constexpr const wchar_t* kDoff = L"_doff";  // shoulder seam moved from the back to the front
inline constexpr const wchar_t* kDt36 = L"_dt36";
inline constexpr const wchar_t* kDt37 = L"_dt37";
inline constexpr const wchar_t* kDt38 = L"_dt38";
inline constexpr const wchar_t* kDt39 = L"_dt39";
inline constexpr const wchar_t* kDt40 = L"_dt40";
inline constexpr const wchar_t* kDt41 = L"_dt41";
inline constexpr const wchar_t* kDt42 = L"_dt42";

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
