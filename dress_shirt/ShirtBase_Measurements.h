// The data row of the base shirt. Needs nothing but the framework's common
// part: the interface module reads the row too.
#pragma once

#include "ConstructionKeys.h"
#include "FamilyData.h"

namespace shirt_base_keys {

using namespace construction_allowance_keys;

// Body measurements and pattern settings: filed first and listed.
inline constexpr wchar_t kZWo[] = L"ZWo";      // body height
inline constexpr wchar_t kOpx[] = L"opx";      // chest girth
inline constexpr wchar_t kOt[] = L"ot";        // waist girth
inline constexpr wchar_t kObt[] = L"obt";      // hip girth over the abdomen
inline constexpr wchar_t kDB[] = L"DB";        // garment length
inline constexpr wchar_t kDR[] = L"DR";        // sleeve length
inline constexpr wchar_t kSlz[] = L"Slz";      // width of the button stand
inline constexpr wchar_t kSR[] = L"SR";        // sleeve width at the hem
inline constexpr wchar_t kDKot[] = L"dKot";    // allowance to half the waist girth
inline constexpr wchar_t kDKobt[] = L"dKobt";  // allowance to half the hip girth
inline constexpr wchar_t kDKopx[] = L"dKopx";  // allowance to half the chest girth
inline constexpr wchar_t kDK5[] = L"dK5";      // allowance to the back shoulder seam
inline constexpr wchar_t kDK6[] = L"dK6";      // allowance to the front neckline arc
inline constexpr wchar_t kZG1[] = L"ZG1";      // back dart 1 upwards
inline constexpr wchar_t kZD1[] = L"ZD1";      // back dart 1 downwards
inline constexpr wchar_t kZG2[] = L"ZG2";      // back dart 2 upwards
inline constexpr wchar_t kZD2[] = L"ZD2";      // back dart 2 downwards
inline constexpr wchar_t kKws[] = L"Kws";      // collar: height of the stand
inline constexpr wchar_t kKwk[] = L"Kwk";      // collar: height
inline constexpr wchar_t kKmk[] = L"Kmk";      // collar: shape of the corner
inline constexpr wchar_t kMw[] = L"Mw";        // wristband: height
inline constexpr wchar_t kMor[] = L"Mor";      // wristband: girth
inline constexpr wchar_t kMz[] = L"Mz";        // wristband: closure
// Construction constants: filed after them, never listed. "_dt45" is the
// seam offset of every offset line.

// The measurements filed, in their order: the position is the key, so
// this order is part of the file format and never changes.
inline constexpr const wchar_t* kFilerOrder[] = {
    kZWo, kOpx, kOt, kObt, kDB, kDR, kSlz, kSR, kDKot, kDKobt, kDKopx, kDK5, kDK6, kZG1, kZD1, kZG2, kZD2,
    kKws, kKwk, kKmk, kMw, kMor, kMz, kDt1, kDt2, kDt3, kDt4, kDt5, kDt6, kDt7, kDt8, kDt9, kDt10, kDt11,
    kDt12, kDt13, kDt14, kDt15, kDt16, kDt17, kDt18, kDt19, kDt20, kDt21, kDt22, kDt23, kDt24, kDt25, kDt26,
    kDt27, kDt28, kDt29, kDt30, kDt31, kDt32, kDt33, kDt34, kDt35, kDt36, kDt37, kDt38, kDt39, kDt40, kDt41,
    kDt42, kDt43, kDt44, kDt45
};

// The body measurements and settings: the listing prints these.
inline constexpr std::span<const wchar_t* const> kListed{kFilerOrder, 23};

}  // namespace shirt_base_keys

// Light-clothing families file no family version; no built-in defaults.
inline constexpr FamilyData kShirtBaseFamily{L"ShirtBase", L"ShirtBase-Virura", {},
                                             shirt_base_keys::kFilerOrder, false, shirt_base_keys::kListed};

struct ShirtBase_Measurements : Measurements {
  ShirtBase_Measurements() : Measurements(familyMeasurements(kShirtBaseFamily)) {}
};
