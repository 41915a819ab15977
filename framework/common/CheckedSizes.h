// The sizes each garment's method is checked over, which the user guide
// states. The garment tests' size sweep grades every garment across these
// sizes and holds each text to the sizes its table serves, so the guide
// cannot promise what the sweep does not check.
#pragma once

#include <string_view>

struct CheckedSizes {
  const wchar_t* className;
  const wchar_t* sizes;
};

inline constexpr const wchar_t* kAllSizesChecked =
    L"each girth 0.7-1.4 times and each length 0.8-1.2 times its shipped default; the adult size chart's women's "
    L"28-46 and men's 32-50";

inline constexpr CheckedSizes kCheckedSizes[] = {
    {L"BaseSkirt_Virura", kAllSizesChecked},
    {L"BaseSkirt_Vedavezudazid", kAllSizesChecked},
    {L"BaseSkirt_Apuzo", kAllSizesChecked},
    {L"BaseSkirt_Ruzezaduv", kAllSizesChecked},
    {L"BaseSkirt_Ignatowski", kAllSizesChecked},
    {L"FullCircle_Skirt", kAllSizesChecked},
    {L"HalfCircle_Skirt", kAllSizesChecked},
    {L"QuarterCircle_Skirt", kAllSizesChecked},
    {L"Skirt_Banana", kAllSizesChecked},
    {L"Skirt_Bell", kAllSizesChecked},
    {L"BaseTrousers_Aldrich", kAllSizesChecked},
    {L"BaseTrousers_Virura", kAllSizesChecked},
    {L"BaseTrousers_Vedavezudazid",
     L"each girth 0.85-1.2 times and each length 0.9-1.2 times its shipped default; the adult size chart's women's "
     L"28-46 and men's 32-50"},
    {L"Jeans",
     L"each girth 1-1.2 times and each length 0.9-1.1 times its shipped default; the adult size chart's women's 28-46"},
    {L"Leggins", kAllSizesChecked},
    {L"BlouseBase", kAllSizesChecked},
    {L"BlouseSimple", kAllSizesChecked},
    {L"BlouseNoTuck", kAllSizesChecked},
    {L"Princesse", kAllSizesChecked},
    {L"Kimono", kAllSizesChecked},
    {L"DressBase", kAllSizesChecked},
    {L"ShirtBase", kAllSizesChecked},
};

// The text for a grid class; null for a class without one.
inline const wchar_t* checkedSizesOf(std::wstring_view className) {
  for (const CheckedSizes& row : kCheckedSizes)
    if (className == row.className) return row.sizes;
  return nullptr;
}
