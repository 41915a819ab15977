// The data row of the base skirt by Virura.
#pragma once

#include "SkirtFamilyData.h"
#include "SkirtKeys.h"

// The last three are the intakes: the calculator writes them when it splits the waist intake, and
// reads them back to place the side points and the darts.
inline constexpr const wchar_t* kBaseSkirtViruraKeys[] = {
    skirt_keys::kZWo, skirt_keys::kOt,  skirt_keys::kObt, skirt_keys::kTB,  skirt_keys::kTD,  skirt_keys::kDzp,
    skirt_keys::kUzp, skirt_keys::kDzt, skirt_keys::kDk1, skirt_keys::kSzp, skirt_keys::kSzt, skirt_keys::kSwb};

// The row pairs this key list with the skirt files' version.
inline constexpr FamilyData kBaseSkirtViruraFamily{
    L"BaseSkirtVirura", L"BaseSkirt-Virura", {}, kBaseSkirtViruraKeys, kSkirtFilesFamilyVersion, {}};

struct BaseSkirt_Virura_Measurements : Measurements {
  // A new table is built from that row.
  BaseSkirt_Virura_Measurements() : Measurements(familyMeasurements(kBaseSkirtViruraFamily)) {}
};
