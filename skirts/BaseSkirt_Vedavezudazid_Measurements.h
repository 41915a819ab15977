// The data row of the base skirt by Vedavezudazid.
#pragma once

#include "SkirtFamilyData.h"
#include "SkirtKeys.h"

// The calculator reads all nine keys: the height, the two girths and the length, the two dart
// depths and three allowances.
inline constexpr const wchar_t* kBaseSkirtVedavezudazidKeys[] = {
    skirt_keys::kZWo, skirt_keys::kOt,  skirt_keys::kObt, skirt_keys::kTD, skirt_keys::kDzp,
    skirt_keys::kDzt, skirt_keys::kDk1, skirt_keys::kDt1, skirt_keys::kDkB};

// The row has the same layout as the other skirt families, with this family's key list and the
// skirt files' version.
inline constexpr FamilyData kBaseSkirtVedavezudazidFamily{
    L"BaseSkirtVedavezudazid", L"BaseSkirt-Vedavezudazid", {}, kBaseSkirtVedavezudazidKeys,
    kSkirtFilesFamilyVersion, {}};

struct BaseSkirt_Vedavezudazid_Measurements : Measurements {
  // A new table is built from that row.
  BaseSkirt_Vedavezudazid_Measurements() : Measurements(familyMeasurements(kBaseSkirtVedavezudazidFamily)) {}
};
