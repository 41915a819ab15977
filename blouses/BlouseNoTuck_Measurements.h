// The data row of the blouse without tucks. Needs nothing but the
// framework's common part: the interface module reads the row too.
#pragma once

#include <span>

#include "BlouseFamilyData.h"

namespace blouse_notuck_keys {

inline constexpr wchar_t kZWo[] = L"ZWo";      // body height
inline constexpr wchar_t kOpx[] = L"opx";      // chest girth
inline constexpr wchar_t kOt[] = L"ot";        // waist girth (filed and listed only)
inline constexpr wchar_t kObt[] = L"obt";      // hip girth (filed and listed only)
inline constexpr wchar_t kDKopx[] = L"DKopx";  // allowance to the chest girth
inline constexpr wchar_t kRv1[] = L"Rv1";      // lowering of the back shoulder line
inline constexpr wchar_t kRv2[] = L"Rv2";      // lengthening of the back shoulder line
inline constexpr wchar_t kSp[] = L"Sp";        // deepening of the front neckline
inline constexpr wchar_t kRvh[] = L"Rvh";      // sleeve head height (filed and listed only)
inline constexpr wchar_t kDKr[] = L"DKr";      // allowance to the sleeve cap's height
// Of the construction allowances there is no "_dt8" and no "_dt10".
using namespace construction_allowance_keys;
inline constexpr wchar_t kDtoff[] = L"_dtoff";  // shift of the shoulder seam

// The measurements filed, in their order: the position is the key. The
// listing shows the first ten, the body measurements and allowances.
inline constexpr const wchar_t* kFilerOrder[] = {kZWo,  kOpx,   kOt,   kObt,  kDKopx, kRv1,  kRv2,  kSp,   kRvh,  kDKr,
                                                 kDt1,  kDt2,   kDt3,  kDt4,  kDt5,   kDt6,  kDt7,  kDt9,  kDt11, kDt12,
                                                 kDt13, kDt14,  kDt15, kDt16, kDt17,  kDt18, kDt19, kDt20, kDt21, kDt22,
                                                 kDt23, kDtoff, kDt24, kDt25, kDt26,  kDt27, kDt28, kDt29, kDt30};
inline constexpr std::size_t kListedCount = 10;

}  // namespace blouse_notuck_keys

inline constexpr auto& kBlouseNoTuckKeys = blouse_notuck_keys::kFilerOrder;

// DXF reading starts from the grid's current values, not the defaults.
inline constexpr FamilyData kBlouseNoTuckFamily{
    L"BlouseNoTuck",
    L"Blouse-NoTuck",
    {},
    kBlouseNoTuckKeys,
    kBlousesFilesFamilyVersion,
    std::span<const wchar_t* const>(kBlouseNoTuckKeys).first(blouse_notuck_keys::kListedCount),
    {},
    DxfReadingStart::CurrentValues};

struct BlouseNoTuck_Measurements : Measurements {
  BlouseNoTuck_Measurements() : Measurements(familyMeasurements(kBlouseNoTuckFamily)) {}
};
