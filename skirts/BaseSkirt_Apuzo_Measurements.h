// The data row of the base skirt by Apuzo.
#pragma once

#include "SkirtFamilyData.h"
#include "SkirtKeys.h"

// Holds the eight measurement keys that BaseSkirt_Apuzo_calculator::calculate reads through
// getMeasurement.
inline constexpr const wchar_t* kBaseSkirtApuzoKeys[] = {
    skirt_keys::kAB,  skirt_keys::kAC, skirt_keys::kOt,  skirt_keys::kOb,
    skirt_keys::kDD1, skirt_keys::kCF, skirt_keys::kFF1, skirt_keys::kFrontDD1};

// Its built-in defaults are left empty, as in the Ignatowski row.
inline constexpr FamilyData kBaseSkirtApuzoFamily{
    L"BaseSkirtApuzo", L"BaseSkirt-Apuzo", {}, kBaseSkirtApuzoKeys, kSkirtFilesFamilyVersion, {}};

struct BaseSkirt_Apuzo_Measurements : Measurements {
  // Builds the measurement set from this family's row.
  BaseSkirt_Apuzo_Measurements() : Measurements(familyMeasurements(kBaseSkirtApuzoFamily)) {}
};
