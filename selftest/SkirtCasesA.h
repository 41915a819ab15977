// The self-test's cases of the base skirt by Vedavezudazid, the base skirt
// by Virura and the three circle skirts, one row each for the suite
// T_Skirts. The same rows drive the unit tests of these families.
#pragma once

#include "CaseTables.h"
#include "skirts/BaseSkirt_Vedavezudazid.h"
#include "skirts/BaseSkirt_Virura.h"
#include "skirts/CircleSkirts.h"

namespace skirt_cases {

using namespace skirt_keys;

// This is the base point of the four entity cases in this file: the Vedavezudazid base skirt and
// the three circle skirts.
inline constexpr ZcGePoint3d kEntityBasePoint{100.0, 20.0, 0.0};
// This is the tolerance of every check built by distance() and of the HorizontalOffset row. The
// test is strict, so a difference of exactly 0.1 fails.
inline constexpr double kDimensionTolerance = 0.1;
// Only the Level row of the Virura table uses this tolerance.
inline constexpr double kLevelTolerance = 0.01;

// Several values reappear as expected distances. kTD 650 is checked as T–D 650, and kDzt 140 as
// T6–T8 140.
inline constexpr FixedValue kVedavezudazidValues[] = {
    {kZWo, 1640}, {kOt, 780}, {kObt, 1040}, {kTD, 650}, {kDzp, 90},
    {kDzt, 140},  {kDk1, 5},  {kDt1, 5},    {kDkB, 10},
};

// Several values here also reappear as checks: kTD 640 as T–D, kTB 200 as T–B, and kDzt 140 as
// T5–T7.
inline constexpr FixedValue kViruraValues[] = {
    {kZWo, 1640}, {kOt, 780}, {kObt, 1040}, {kTB, 200}, {kTD, 640}, {kDzt, 140},
    {kDzp, 60},   {kUzp, 60}, {kDk1, 10},   {kSzp, 15}, {kSzt, 35}, {kSwb, 80},
};

// These values are shared by all three circle entity cases and by the full and half circle
// dimension cases.
inline constexpr FixedValue kCircleValues[] = {{kOt, 700}, {kDS, 650}, {kDk, 10}};
// This table differs from kCircleValues only in kDk (20 instead of 10). Only the quarter circle
// dimension case uses it; the quarter circle entity case takes kCircleValues.
inline constexpr FixedValue kQuarterCircleValues[] = {{kOt, 700}, {kDS, 650}, {kDk, 20}};

// Builds a Distance check, in which b is looked up first, with the shared tolerance, so the tables
// can stay constant expressions.
constexpr DimensionCheck distance(const wchar_t* a, const wchar_t* b, double expected, const wchar_t* text) {
  return {DimensionKind::Distance, a, b, expected, kDimensionTolerance, text};
}

// The checks run in order, and the first failure ends the case, so a later row is reached only
// when every earlier row has passed.
inline constexpr DimensionCheck kVedavezudazidChecks[] = {
    distance(L"T", L"D", 650, L"\n TD failed "),      distance(L"T", L"B", 204, L"\n TB failed "),
    distance(L"B", L"B1", 530, L"\n BB1 failed "),    distance(L"B", L"B2", 265, L"\n BB2 failed "),
    distance(L"T2", L"T3", 10, L"\n T2T3 failed "),   distance(L"T3", L"T4", 37, L"\n T3T4 failed "),
    distance(L"T3", L"T5", 37, L"\n T3T5 failed "),   distance(L"T", L"T6", 114.11, L"\n TT6 failed "),
    distance(L"T1", L"T7", 134.11, L"\n T1T7 failed "), distance(L"T7", L"T9", 90, L"\n T7T9 failed "),
    distance(L"T6", L"T8", 140, L"\n T6T8 failed "),
};

// The ExactMeasurement row reads a value the calculator wrote back into its measurements, and its
// tolerance is not used. The Level row compares y(T6) with y(T5), and its expected value of 0 is
// not used.
inline constexpr DimensionCheck kViruraChecks[] = {
    distance(L"T", L"D", 640, L"\n TD failed "),
    distance(L"T", L"B", 200, L"\n TB failed "),
    distance(L"B", L"B1", 530, L"\n BB1 failed "),
    {DimensionKind::ExactMeasurement, kDartIntake, nullptr, 130, 0, L"\n t failed "},
    distance(L"T2'", L"T3", 35, L"\n T2'T3 failed "),
    distance(L"T2'", L"T4", 45, L"\n T2'T4 failed "),
    distance(L"T3", L"T5", 115.1, L"\n T3T5 failed "),
    distance(L"T5", L"T7", 140, L"\n T5T7 failed "),
    distance(L"T5''", L"T5'", 35, L"\n T5''T5' failed "),
    {DimensionKind::HorizontalOffset, L"T6", L"T4", 60, kDimensionTolerance, L"\n T4T6 failed "},
    {DimensionKind::Level, L"T6", L"T5", 0, kLevelTolerance, L"\n T4T6 failed "},
    distance(L"T6", L"T8", 60, L"\n T6T8 failed "),
    distance(L"T6''", L"T6'", 15, L"\n T6''T6' failed "),
};

inline constexpr DimensionCheck kFullCircleChecks[] = {
    distance(L"O", L"T", 113, L"\n OT failed "),
    distance(L"T", L"D", 650, L"\n TD failed "),
};

// The expected O–T distance, 226, is twice that of the full circle (113), while T–D stays at 650.
inline constexpr DimensionCheck kHalfCircleChecks[] = {
    distance(L"O", L"T", 226, L"\n OT failed "),
    distance(L"T", L"D", 650, L"\n TD failed "),
};

inline constexpr DimensionCheck kQuarterCircleChecks[] = {
    distance(L"T", L"T1", 152.78, L"\n TT1 failed "),
    distance(L"T1", L"D", 650, L"\n T1D failed "),
};

// T_Skirts #1, #7, #8, #9: fixed measurements only.
inline constexpr EntityCaseData t_addBaseSkirt{L"t_addBaseSkirt", &gridEntity<BaseSkirt_Vedavezudazid>, nullptr,
                                               kVedavezudazidValues, kEntityBasePoint};
// This row and the next two list no IdCheck and pass a null family, so only the fixed values are
// handed on.
inline constexpr EntityCaseData t_addFullCircleSkirt{L"t_addFullCircleSkirt", &gridEntity<FullCircle_Skirt>, nullptr,
                                                     kCircleValues, kEntityBasePoint};
inline constexpr EntityCaseData t_addHalfCircleSkirt{L"t_addHalfCircleSkirt", &gridEntity<HalfCircle_Skirt>, nullptr,
                                                     kCircleValues, kEntityBasePoint};
inline constexpr EntityCaseData t_addQuarterCircleSkirt{
    L"t_addQuarterCircleSkirt", &gridEntity<QuarterCircle_Skirt>, nullptr, kCircleValues, kEntityBasePoint};

// T_Skirts #2 to #6.
inline constexpr DimensionCaseData t_baseSkirtDimensions{
    L"t_baseSkirtDimensions", InitializeKind::None, CleanupKind::Nothing,
    &newCalculator<BaseSkirt_Vedavezudazid_calculator>, kVedavezudazidValues, kVedavezudazidChecks};
// Unlike the Vedavezudazid dimension case, this one runs the drawing check on initialise. Neither
// case cleans up.
inline constexpr DimensionCaseData t_BaseSkirtVirura{
    L"t_BaseSkirtVirura", InitializeKind::DrawingCheck, CleanupKind::Nothing,
    &newCalculator<BaseSkirt_Virura_calculator>, kViruraValues, kViruraChecks};
// The full and half circle dimension cases erase and purge afterwards, but only the half circle
// case runs the drawing check first.
inline constexpr DimensionCaseData t_FullCircleSkirtDimesions{
    L"t_FullCircleSkirtDimesions", InitializeKind::None, CleanupKind::EraseAndPurge,
    &newCalculator<FullCircle_calculator>, kCircleValues, kFullCircleChecks};
inline constexpr DimensionCaseData t_HalfCircleSkirtDimesions{
    L"t_HalfCircleSkirtDimesions", InitializeKind::DrawingCheck, CleanupKind::EraseAndPurge,
    &newCalculator<HalfCircle_calculator>, kCircleValues, kHalfCircleChecks};
// The quarter circle case neither checks the drawing first nor cleans up afterwards.
inline constexpr DimensionCaseData t_QuarterCircleSkirtDimesions{
    L"t_QuarterCircleSkirtDimesions", InitializeKind::None, CleanupKind::Nothing,
    &newCalculator<QuarterCircle_calculator>, kQuarterCircleValues, kQuarterCircleChecks};

}  // namespace skirt_cases
