// The data row of the base shirt. Needs nothing but the framework's common
// part: the interface module reads the row too.
#pragma once

#include "FamilyData.h"

namespace shirt_base_keys {

// Body measurements and pattern settings: filed first and listed.
inline constexpr const wchar_t* kZWo = L"ZWo";      // body height
inline constexpr const wchar_t* kOpx = L"opx";      // chest girth
inline constexpr const wchar_t* kOt = L"ot";        // waist girth
inline constexpr const wchar_t* kObt = L"obt";      // hip girth over the abdomen
inline constexpr const wchar_t* kDB = L"DB";        // garment length
inline constexpr const wchar_t* kDR = L"DR";        // sleeve length
inline constexpr const wchar_t* kSlz = L"Slz";      // width of the button stand
inline constexpr const wchar_t* kSR = L"SR";        // sleeve width at the hem
inline constexpr const wchar_t* kDKot = L"dKot";    // allowance to half the waist girth
inline constexpr const wchar_t* kDKobt = L"dKobt";  // allowance to half the hip girth
inline constexpr const wchar_t* kDKopx = L"dKopx";  // allowance to half the chest girth
inline constexpr const wchar_t* kDK5 = L"dK5";      // allowance to the back shoulder seam
inline constexpr const wchar_t* kDK6 = L"dK6";      // allowance to the front neckline arc
inline constexpr const wchar_t* kZG1 = L"ZG1";      // back dart 1 upwards
inline constexpr const wchar_t* kZD1 = L"ZD1";      // back dart 1 downwards
inline constexpr const wchar_t* kZG2 = L"ZG2";      // back dart 2 upwards
inline constexpr const wchar_t* kZD2 = L"ZD2";      // back dart 2 downwards
inline constexpr const wchar_t* kKws = L"Kws";      // collar: height of the stand
inline constexpr const wchar_t* kKwk = L"Kwk";      // collar: height
inline constexpr const wchar_t* kKmk = L"Kmk";      // collar: shape of the corner
inline constexpr const wchar_t* kMw = L"Mw";        // wristband: height
inline constexpr const wchar_t* kMor = L"Mor";      // wristband: girth
inline constexpr const wchar_t* kMz = L"Mz";        // wristband: closure
// Construction constants: filed after them, never listed. "_dt45" is the
// seam offset of every offset line.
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
inline constexpr const wchar_t* kDt34 = L"_dt34";
inline constexpr const wchar_t* kDt35 = L"_dt35";
inline constexpr const wchar_t* kDt36 = L"_dt36";
inline constexpr const wchar_t* kDt37 = L"_dt37";
inline constexpr const wchar_t* kDt38 = L"_dt38";
inline constexpr const wchar_t* kDt39 = L"_dt39";
inline constexpr const wchar_t* kDt40 = L"_dt40";
inline constexpr const wchar_t* kDt41 = L"_dt41";
inline constexpr const wchar_t* kDt42 = L"_dt42";
inline constexpr const wchar_t* kDt43 = L"_dt43";
inline constexpr const wchar_t* kDt44 = L"_dt44";
inline constexpr const wchar_t* kDt45 = L"_dt45";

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
