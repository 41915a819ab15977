// The data row of the base skirt by Ruzezaduv.
#pragma once

#include "SkirtFamilyData.h"
#include "SkirtKeys.h"

// Every key the calculator reads from this family's table, in the order the row lists them.
inline constexpr const wchar_t* kBaseSkirtRuzezaduvKeys[] = {skirt_keys::kZW, skirt_keys::kOt, skirt_keys::kOb,
                                                              skirt_keys::kDk1};

// The family row holds its two name strings, this key list and the version shared by the skirt
// files; its braced fields stay empty.
inline constexpr FamilyData kBaseSkirtRuzezaduvFamily{
    L"BaseSkirtRuzezaduv", L"BaseSkirt-Ruzezaduv", {}, kBaseSkirtRuzezaduvKeys, kSkirtFilesFamilyVersion, {}};

struct BaseSkirt_Ruzezaduv_Measurements : Measurements {
  // A new table starts as familyMeasurements builds it from that row.
  BaseSkirt_Ruzezaduv_Measurements() : Measurements(familyMeasurements(kBaseSkirtRuzezaduvFamily)) {}
};
