// The data row of the blouse base. Needs nothing but the framework's common
// part: the interface module reads the row too.
#pragma once

#include <span>

#include "BlouseFamilyData.h"

namespace blouse_base_keys {

inline constexpr const wchar_t* kZWo = L"ZWo";            // body height
inline constexpr const wchar_t* kOt = L"ot";              // waist girth (filed and listed only)
inline constexpr const wchar_t* kObt = L"obt";            // hip girth over the abdomen
inline constexpr const wchar_t* kOpx = L"opx";            // chest girth
inline constexpr const wchar_t* kSyTy = L"SyTy";          // back length arc
inline constexpr const wchar_t* kSySvXp = L"SySvXp";      // front length arc to the bust
inline constexpr const wchar_t* kSySvXpTp = L"SySvXpTp";  // front length arc over the bust
inline constexpr const wchar_t* kOs = L"os";              // neck girth
inline constexpr const wchar_t* kDB = L"DB";              // garment length
inline constexpr const wchar_t* kSZP = L"SZP";            // front dart width at the waist
inline constexpr const wchar_t* kSZT = L"SZT";            // back dart width at the waist
inline constexpr const wchar_t* kSWB = L"SWB";            // side shaping width at the waist
inline constexpr const wchar_t* kZPD = L"ZPD";            // front dart length downwards
inline constexpr const wchar_t* kZTG = L"ZTG";            // back dart length upwards
inline constexpr const wchar_t* kZTD = L"ZTD";            // back dart length downwards
inline constexpr const wchar_t* kRvNv = L"RvNv";          // arm length
inline constexpr const wchar_t* kDKopx = L"dKopx";        // ease to the chest girth
inline constexpr const wchar_t* kDKobt = L"dKobt";        // ease to the hip girth
inline constexpr const wchar_t* kDKpp = L"dKpp";          // deepening of the armhole
inline constexpr const wchar_t* kDK1 = L"dK1";            // allowance to the bust span
inline constexpr const wchar_t* kDK3 = L"dK3";            // allowance to the sleeve length
inline constexpr const wchar_t* kDK4 = L"dK4";            // allowance to the sleeve width
inline constexpr const wchar_t* kDK5 = L"dK5";            // narrowing of the sleeve hem
// Construction constants: each acts only where the calculator uses it.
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
// listing shows the first 23, the body measurements and allowances.
inline constexpr const wchar_t* kFilerOrder[] = {
    kZWo,  kOt,   kObt,  kOpx,  kSyTy, kSySvXp, kSySvXpTp, kOs,   kDB,   kSZP,  kSZT,  kSWB,  kZPD,  kZTG,
    kZTD,  kRvNv, kDKopx, kDKobt, kDKpp, kDK1,  kDK3,      kDK4,  kDK5,  kDt1,  kDt2,  kDt3,  kDt4,  kDt5,
    kDt6,  kDt7,  kDt8,  kDt9,  kDt10, kDt11,   kDt12,     kDt13, kDt14, kDt15, kDt16, kDt17, kDt18, kDt19,
    kDt20, kDt21, kDt22, kDt23, kDt24, kDt25,   kDt26,     kDt27, kDt28, kDt29, kDt30};
inline constexpr std::size_t kListedCount = 23;

}  // namespace blouse_base_keys

inline constexpr auto& kBlouseBaseKeys = blouse_base_keys::kFilerOrder;

inline constexpr FamilyData kBlouseBaseFamily{L"BlouseBase",
                                              L"BlouseBase-DedodaredVedavezudazid",
                                              {},
                                              kBlouseBaseKeys,
                                              kBlousesFilesFamilyVersion,
                                              std::span<const wchar_t* const>(kBlouseBaseKeys)
                                                  .first(blouse_base_keys::kListedCount)};

struct BlouseBase_Measurements : Measurements {
  BlouseBase_Measurements() : Measurements(familyMeasurements(kBlouseBaseFamily)) {}
};
