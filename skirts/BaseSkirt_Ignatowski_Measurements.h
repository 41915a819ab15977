// The data row of the base skirt by Ignatowski. Needs nothing but the
// framework's common part: the interface module reads the row too.
#pragma once

#include "SkirtFamilyData.h"
#include "SkirtKeys.h"

// Filer order; part of the file format. Listed in the same order.
inline constexpr const wchar_t* kBaseSkirtIgnatowskiKeys[] = {skirt_keys::kZWo, skirt_keys::kOt, skirt_keys::kOb};

inline constexpr FamilyData kBaseSkirtIgnatowskiFamily{
    L"BaseSkirt_Ignatowski",  L"BaseSkirt-Ignatowski",  {},  // no built-in defaults: the defaults-file section alone
    kBaseSkirtIgnatowskiKeys, kSkirtFilesFamilyVersion, kBaseSkirtIgnatowskiKeys,
};

struct BaseSkirt_Ignatowski_Measurements : Measurements {
  BaseSkirt_Ignatowski_Measurements() : Measurements(familyMeasurements(kBaseSkirtIgnatowskiFamily)) {}
};
