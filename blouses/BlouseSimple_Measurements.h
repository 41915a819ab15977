// The data row of the simple blouse. Needs nothing but the framework's
// common part: the interface module reads the row too.
#pragma once

#include <span>

#include "BlouseFamilyData.h"

namespace blouse_simple_keys {

inline constexpr wchar_t kZWo[] = L"ZWo";    // body height
inline constexpr wchar_t kOpx[] = L"opx";    // chest girth
inline constexpr wchar_t kOt[] = L"ot";      // waist girth
inline constexpr wchar_t kObt[] = L"obt";    // hip girth (filed and listed only)
inline constexpr wchar_t kRvRv[] = L"RvRv";  // shoulder width (filed and listed only)
inline constexpr wchar_t kRX1[] = L"RX1";    // radius of the circle about the bust point
inline constexpr wchar_t kRvN[] = L"RvN";    // sleeve length
inline constexpr wchar_t kSDR[] = L"SDR";    // width of the sleeve hem
inline constexpr wchar_t kDK1[] = L"dK1";    // lowering of the back shoulder seam
inline constexpr wchar_t kDK2[] = L"dK2";    // position of the dart in the shoulder seam
inline constexpr wchar_t kDK3[] = L"dK3";    // hem line below the waist line
inline constexpr wchar_t kDK4[] = L"dK4";    // sleeve seam from the sleeve's centre line
using namespace construction_allowance_keys;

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
