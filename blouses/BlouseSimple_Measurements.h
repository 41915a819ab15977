// The data row of the simple blouse. Needs nothing but the framework's
// common part: the interface module reads the row too.
#pragma once

#include <span>

#include "BlouseFamilyData.h"

namespace blouse_simple_keys {

inline constexpr const wchar_t* kZWo = L"ZWo";    // body height
inline constexpr const wchar_t* kOpx = L"opx";    // chest girth
inline constexpr const wchar_t* kOt = L"ot";      // waist girth
inline constexpr const wchar_t* kObt = L"obt";    // hip girth (filed and listed only)
inline constexpr const wchar_t* kRvRv = L"RvRv";  // shoulder width (filed and listed only)
inline constexpr const wchar_t* kRX1 = L"RX1";    // radius of the circle about the bust point
inline constexpr const wchar_t* kRvN = L"RvN";    // sleeve length
inline constexpr const wchar_t* kSDR = L"SDR";    // width of the sleeve hem
inline constexpr const wchar_t* kDK1 = L"dK1";    // lowering of the back shoulder seam
inline constexpr const wchar_t* kDK2 = L"dK2";    // position of the dart in the shoulder seam
inline constexpr const wchar_t* kDK3 = L"dK3";    // hem line below the waist line
inline constexpr const wchar_t* kDK4 = L"dK4";    // sleeve seam from the sleeve's centre line
// Construction allowances: each acts only where the calculator uses it.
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

// The measurements filed, in their order: the position is the key. The
// listing shows the first twelve, the body measurements and allowances.
inline constexpr const wchar_t* kFilerOrder[] = {
    kZWo,  kOpx,  kOt,   kObt,  kRvRv, kRX1,  kRvN,  kSDR,  kDK1,  kDK2,  kDK3,  kDK4,  kDt1,  kDt2,
    kDt3,  kDt4,  kDt5,  kDt6,  kDt7,  kDt8,  kDt9,  kDt10, kDt11, kDt12, kDt13, kDt14, kDt15, kDt16,
    kDt17, kDt18, kDt19, kDt20, kDt21, kDt22, kDt23, kDt24, kDt25, kDt26, kDt27, kDt28, kDt29, kDt30};
inline constexpr std::size_t kListedCount = 12;

}  // namespace blouse_simple_keys

inline constexpr auto& kBlouseSimpleKeys = blouse_simple_keys::kFilerOrder;

inline constexpr FamilyData kBlouseSimpleFamily{
    L"BlouseSimple",
    L"BlouseSimple-Ruzezaduv",
    {},
    kBlouseSimpleKeys,
    kBlousesFilesFamilyVersion,
    std::span<const wchar_t* const>(kBlouseSimpleKeys).first(blouse_simple_keys::kListedCount)};

struct BlouseSimple_Measurements : Measurements {
  BlouseSimple_Measurements() : Measurements(familyMeasurements(kBlouseSimpleFamily)) {}
};
