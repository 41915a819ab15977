// The data row of the blouse base. Needs nothing but the framework's common
// part: the interface module reads the row too.
#pragma once

#include <span>

#include "BlouseFamilyData.h"

namespace blouse_base_keys {

inline constexpr wchar_t kZWo[] = L"ZWo";            // body height
inline constexpr wchar_t kOt[] = L"ot";              // waist girth (filed and listed only)
inline constexpr wchar_t kObt[] = L"obt";            // hip girth over the abdomen
inline constexpr wchar_t kOpx[] = L"opx";            // chest girth
inline constexpr wchar_t kSyTy[] = L"SyTy";          // back length arc
inline constexpr wchar_t kSySvXp[] = L"SySvXp";      // front length arc to the bust
inline constexpr wchar_t kSySvXpTp[] = L"SySvXpTp";  // front length arc over the bust
inline constexpr wchar_t kOs[] = L"os";              // neck girth
inline constexpr wchar_t kDB[] = L"DB";              // garment length
inline constexpr wchar_t kSZP[] = L"SZP";            // front dart width at the waist
inline constexpr wchar_t kSZT[] = L"SZT";            // back dart width at the waist
inline constexpr wchar_t kSWB[] = L"SWB";            // side shaping width at the waist
inline constexpr wchar_t kZPD[] = L"ZPD";            // front dart length downwards
inline constexpr wchar_t kZTG[] = L"ZTG";            // back dart length upwards
inline constexpr wchar_t kZTD[] = L"ZTD";            // back dart length downwards
inline constexpr wchar_t kRvNv[] = L"RvNv";          // arm length
inline constexpr wchar_t kDKopx[] = L"dKopx";        // ease to the chest girth
inline constexpr wchar_t kDKobt[] = L"dKobt";        // ease to the hip girth
inline constexpr wchar_t kDKpp[] = L"dKpp";          // deepening of the armhole
inline constexpr wchar_t kDK1[] = L"dK1";            // allowance to the bust span
inline constexpr wchar_t kDK3[] = L"dK3";            // allowance to the sleeve length
inline constexpr wchar_t kDK4[] = L"dK4";            // allowance to the sleeve width
inline constexpr wchar_t kDK5[] = L"dK5";            // narrowing of the sleeve hem
using namespace construction_allowance_keys;

// The measurements filed, in their order: the position is the key. The
// listing shows the first 23, the body measurements and allowances.
inline constexpr const wchar_t* kFilerOrder[] = {
    kZWo,  kOt,   kObt,   kOpx,   kSyTy, kSySvXp, kSySvXpTp, kOs,   kDB,   kSZP,  kSZT,  kSWB,  kZPD,  kZTG,
    kZTD,  kRvNv, kDKopx, kDKobt, kDKpp, kDK1,    kDK3,      kDK4,  kDK5,  kDt1,  kDt2,  kDt3,  kDt4,  kDt5,
    kDt6,  kDt7,  kDt8,   kDt9,   kDt10, kDt11,   kDt12,     kDt13, kDt14, kDt15, kDt16, kDt17, kDt18, kDt19,
    kDt20, kDt21, kDt22,  kDt23,  kDt24, kDt25,   kDt26,     kDt27, kDt28, kDt29, kDt30};
inline constexpr std::size_t kListedCount = 23;

}  // namespace blouse_base_keys

inline constexpr auto& kBlouseBaseKeys = blouse_base_keys::kFilerOrder;

inline constexpr FamilyData kBlouseBaseFamily{
    L"BlouseBase",
    L"BlouseBase-DedodaredVedavezudazid",
    {},
    kBlouseBaseKeys,
    kBlousesFilesFamilyVersion,
    std::span<const wchar_t* const>(kBlouseBaseKeys).first(blouse_base_keys::kListedCount)};

struct BlouseBase_Measurements : Measurements {
  BlouseBase_Measurements() : Measurements(familyMeasurements(kBlouseBaseFamily)) {}
};
