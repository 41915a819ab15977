// The self-test's cases of the base skirt by Ignatowski, the banana skirt
// and the bell skirt, one row each for the suite T_Skirts: the expected
// points of their calculators and the data of their entities. The tables
// are the acceptance test of the three calculators; the GoogleTest cases of
// these families run the same rows.
#pragma once

#include "CaseTables.h"
#include "skirts/BaseSkirt_Ignatowski.h"
#include "skirts/Skirt_Banana.h"
#include "skirts/Skirt_Bell.h"
#include "zc/ge.h"

namespace skirt_cases {

// ---------------------------------------------------------------- calculator cases

// No fixed values: "ZWo", "ot" and "ob" come from the defaults file alone.
inline constexpr PointRow kBaseSkirtIgnatowskiCalculatorRows[] = {
    {L"1", 100, 150, 0, 0.01, L"\n  1   failed "},
    {L"2", 100, -522, 0, 0.01, L"\n  2   failed "},
    {L"3", 100, -42, 0, 0.01, L"\n  3   failed "},
    {L"4", -420.2, -42, 0, 0.01, L"\n  4   failed "},
    {L"5", -420.2, 150, 0, 0.01, L"\n  5   failed "},
    {L"6", -420.2, -522, 0, 0.01, L"\n  6   failed "},
    {L"7", -144.8, -42, 0, 0.01, L"\n  7   failed "},
    {L"8", -144.8, 150, 0, 0.01, L"\n  8   failed "},
    {L"9", -144.8, -522, 0, 0.01, L"\n  9   failed "},
    {L"10", -109.7, 150, 0, 0.01, L"\n 10   failed "},
    {L"11", -107.8297, 160.2305, 0, 0.01, L"\n 11   failed "},
    {L"12", 5, 150, 0, 0.01, L"\n 12   failed "},
    {L"13", 5, -42, 0, 0.01, L"\n 13   failed "},
    {L"14", 5, -3.6, 0, 0.01, L"\n 14   failed "},
    {L"15", 25.8, 150, 0, 0.01, L"\n 15   failed "},
    {L"16", -15.8, 150, 0, 0.01, L"\n 16   failed "},
    {L"17", -16.4978, 155.153, 0, 0.01, L"\n 17   failed "},
    {L"18", 26.4978, 155.153, 0, 0.01, L"\n 18   failed "},
    {L"19", -179.9, 150, 0, 0.01, L"\n 19   failed "},
    {L"20", -181.7703, 160.2305, 0, 0.01, L"\n 20   failed "},
    {L"21", -306.2, 150, 0, 0.01, L"\n 21   failed "},
    {L"22", -306.2, -42, 0, 0.01, L"\n 22   failed "},
    {L"23", -306.2, 44.4, 0, 0.01, L"\n 23   failed "},
    {L"24", -297.1, 150, 0, 0.01, L"\n 24   failed "},
    {L"25", -315.3, 150, 0, 0.01, L"\n 25   failed "},
    {L"26", -315.7465, 155.1808, 0, 0.01, L"\n 26   failed "},
    {L"27", -296.6535, 155.1808, 0, 0.01, L"\n 27   failed "},
};

// The banana skirt's body measurements. The calculator case adds them where
// its measurements (the allowances and the defaults file) lack the key; the
// entity case hands them alone, in a plain table.
inline constexpr FixedValue kBananaSkirtValues[] = {
    {skirt_keys::kZWo, 1640},  {skirt_keys::kOt, 700},   {skirt_keys::kObt, 960},
    {banana_keys::kObt2, 920}, {banana_keys::kDS, 1000},
};

// "L5" lies on a fitted curve: its tolerance is the spline's.
inline constexpr PointRow kBananaSkirtCalculatorRows[] = {
    {L"T", 100, 150, 0, 0.01, L"\n T   failed "},
    {L"T1", 40, 150, 0, 0.01, L"\n T1   failed "},
    {L"T2", -5.25, 150, 0, 0.01, L"\n T2   failed "},
    {L"T3", 85.25, 150, 0, 0.01, L"\n T3   failed "},
    {L"B", 100, -54, 0, 0.01, L"\n B   failed "},
    {L"B1", -30, -54, 0, 0.01, L"\n B1   failed "},
    {L"B2", 100, 48, 0, 0.01, L"\n B2   failed "},
    {L"B3", -20, 48, 0, 0.01, L"\n B3   failed "},
    {L"D", 100, -610, 0, 0.01, L"\n D   failed "},
    {L"D1", -660, -610, 0, 0.01, L"\n D1   failed "},
    {L"D2", -660, 150, 0, 0.01, L"\n D2   failed "},
    {L"L", -430, -610, 0, 0.01, L"\n L   failed "},
    {L"L1", -55.5635, -454.4365, 0, 0.01, L"\n L1   failed "},
    {L"L2", -189.9138, -320.0862, 0, 0.01, L"\n L2   failed "},
    {L"L3", -592.6346, -542.6346, 0, 0.01, L"\n L3   failed "},
    {L"L4", -380.5025, -330.5025, 0, 0.01, L"\n L4   failed "},
    {L"L5", -308.7836, -595.3639, 0, 0.5, L"\n L5   failed "},
    {L"K1", -660, -150, 0, 0.01, L"\n K1   failed "},
    {L"K2", -660, -380, 0, 0.01, L"\n K2   failed "},
    {L"K3", -430, -150, 0, 0.01, L"\n K3   failed "},
    {L"K4", -430, -380, 0, 0.01, L"\n K4   failed "},
    {L"K5", -480, -150, 0, 0.01, L"\n K5   failed "},
};

// The bell skirt's body measurements and construction allowances. Both bell
// cases add them where the bell skirt's measurements (the allowances and the
// defaults file) lack the key.
inline constexpr FixedValue kBellSkirtValues[] = {
    {skirt_keys::kZW, 1680}, {skirt_keys::kOt, 720}, {skirt_keys::kOb, 1000},
    {skirt_keys::kDk1, 460}, {bell_keys::kDk2, 100},
};

// The base point is "Ty"; the first row is the side point "T".
inline constexpr PointRow kBellSkirtCalculatorRows[] = {
    {L"T", -145, 160, 0, 0.01, L"\n T   failed "},         {L"Tx", -410, 150, 0, 0.01, L"\n Tx   failed "},
    {L"Tx'", -277.5, 150, 0, 0.01, L"\n Tx'  failed "},    {L"Tx''", -277.5, 80, 0, 0.01, L"\n Tx'' failed "},
    {L"Ty", 100, 150, 0, 0.01, L"\n Ty   failed "},        {L"Ty'", -22.5, 150, 0, 0.01, L"\n Ty'  failed "},
    {L"Ty''", -22.5, 10, 0, 0.01, L"\n Ty'' failed "},     {L"B", -145, -60, 0, 0.01, L"\n B    failed "},
    {L"B1", -22.5, -60, 0, 0.01, L"\n B1   failed "},      {L"B2", -277.5, -60, 0, 0.01, L"\n B2   failed "},
    {L"Bx", -410, -60, 0, 0.01, L"\n Bx   failed "},       {L"By", 100, -60, 0, 0.01, L"\n By   failed "},
    {L"Dx", -457.9338, -480, 0, 0.01, L"\n Dx   failed "}, {L"Dy", 147.9338, -480, 0, 0.01, L"\n Dy   failed "},
};

// ---------------------------------------------------------------- entity cases

// Where the three entity cases place their grid.
inline constexpr ZcGePoint3d kSkirtEntityCaseBasePoint{100.0, 130.0, 0.0};

// ---------------------------------------------------------------- T_Skirts

// T_Skirts #10
inline constexpr CalculatorCaseData t_baseSkirt_Ignatowski_calculator{
    L"t_baseSkirt_Ignatowski_calculator", InitializeKind::DrawingCheck, CleanupKind::Nothing,
    &newCalculator<BaseSkirt_Ignatowski_calculator>, &kBaseSkirtIgnatowskiFamily, {},
    kBaseSkirtIgnatowskiCalculatorRows};
// T_Skirts #11
inline constexpr EntityCaseData t_addBaseSkirtIgnatowski{
    L"t_addBaseSkirtIgnatowski", &gridEntity<BaseSkirt_Ignatowski>, &kBaseSkirtIgnatowskiFamily, {},
    kSkirtEntityCaseBasePoint, IdCheck::Yes};
// T_Skirts #12
inline constexpr CalculatorCaseData t_bananaSkirt_calculator{
    L"t_bananaSkirt_calculator", InitializeKind::DrawingCheck, CleanupKind::Purge,
    &newCalculator<Skirt_Banana_calculator>, &kSkirtBananaFamily, kBananaSkirtValues, kBananaSkirtCalculatorRows};
// T_Skirts #13
inline constexpr EntityCaseData t_addbananaSkirt{
    L"t_addbananaSkirt", &gridEntity<Skirt_Banana>, nullptr, kBananaSkirtValues, kSkirtEntityCaseBasePoint,
    IdCheck::Yes};
// T_Skirts #14
inline constexpr CalculatorCaseData t_bellSkirt_calculator{
    L"t_bellSkirt_calculator", InitializeKind::DrawingCheck, CleanupKind::Nothing,
    &newCalculator<Skirt_Bell_calculator>, &kSkirtBellFamily, kBellSkirtValues, kBellSkirtCalculatorRows};
// T_Skirts #15
inline constexpr EntityCaseData t_addbellSkirt{
    L"t_addbellSkirt", &gridEntity<Skirt_Bell>, &kSkirtBellFamily, kBellSkirtValues, kSkirtEntityCaseBasePoint,
    IdCheck::Yes};

}  // namespace skirt_cases
