// The self-test's cases of the base trousers by Virura and by Aldrich, one
// row each for the suite T_Trousers: the expected points of their
// calculators and the data of their entities. The unit tests of these
// families run the same rows.
#pragma once

#include "CaseTables.h"
#include "trousers/BaseTrousers_Aldrich.h"
#include "trousers/BaseTrousers_Virura.h"
#include "zc/ge.h"

namespace trouser_cases {

// ---------------------------------------------------------------- Virura

// The calculator case gives seven values under their older spelling
// ("dk1" ... "dt3"); the entity case gives them under the filed keys.
inline constexpr FixedValue kViruraCalculatorValues[] = {
    {virura_trouser_keys::kOt, 760},   {virura_trouser_keys::kOb, 1000},   {virura_trouser_keys::kObp, 240},
    {virura_trouser_keys::kObt, 260},  {virura_trouser_keys::kZTv, 1060},  {virura_trouser_keys::kZUo, 795},
    {virura_trouser_keys::kND, 420},   {virura_trouser_keys::kWT, 10},     {virura_trouser_keys::kWS, 265},
    {virura_trouser_keys::kWD, 30},    {virura_trouser_keys::kDK1Old, 5},  {virura_trouser_keys::kWPD, 60},
    {virura_trouser_keys::kMPP1, 10},  {virura_trouser_keys::kMPP2, 5},    {virura_trouser_keys::kMLT, 30},
    {virura_trouser_keys::kGZP, 15},   {virura_trouser_keys::kDT, 5},      {virura_trouser_keys::kDK3Old, 10},
    {virura_trouser_keys::kMLK, 10},   {virura_trouser_keys::kZP, 90},     {virura_trouser_keys::kLZT, 15},
    {virura_trouser_keys::kLBT, 40},   {virura_trouser_keys::kDK4Old, 10}, {virura_trouser_keys::kMPT, 5},
    {virura_trouser_keys::kGZT, 30},   {virura_trouser_keys::kZT, 140},    {virura_trouser_keys::kDK6Old, 5},
    {virura_trouser_keys::kDt1Old, 5}, {virura_trouser_keys::kDt2Old, 20}, {virura_trouser_keys::kDt3Old, 60},
};

// The same 30 values as kViruraCalculatorValues, in the same order. The seven entries at positions
// 11, 18, 23, 27, 28, 29 and 30 use kDK1, kDK3, kDK4, kDK6, kDt1, kDt2 and kDt3 in place of the
// Old keys, with equal numbers; for example kDt3 is 60 in both tables. Changing a number in only
// one table makes the calculator case and the entity case run on different inputs. t_baseTVirura
// uses DrawingCheckThenFill, so TableCase::Initialize builds this table once, after the drawing
// check, and measurementsOfRun returns that stored copy.
inline constexpr FixedValue kViruraEntityValues[] = {
    {virura_trouser_keys::kOt, 760},  {virura_trouser_keys::kOb, 1000},  {virura_trouser_keys::kObp, 240},
    {virura_trouser_keys::kObt, 260}, {virura_trouser_keys::kZTv, 1060}, {virura_trouser_keys::kZUo, 795},
    {virura_trouser_keys::kND, 420},  {virura_trouser_keys::kWT, 10},    {virura_trouser_keys::kWS, 265},
    {virura_trouser_keys::kWD, 30},   {virura_trouser_keys::kDK1, 5},    {virura_trouser_keys::kWPD, 60},
    {virura_trouser_keys::kMPP1, 10}, {virura_trouser_keys::kMPP2, 5},   {virura_trouser_keys::kMLT, 30},
    {virura_trouser_keys::kGZP, 15},  {virura_trouser_keys::kDT, 5},     {virura_trouser_keys::kDK3, 10},
    {virura_trouser_keys::kMLK, 10},  {virura_trouser_keys::kZP, 90},    {virura_trouser_keys::kLZT, 15},
    {virura_trouser_keys::kLBT, 40},  {virura_trouser_keys::kDK4, 10},   {virura_trouser_keys::kMPT, 5},
    {virura_trouser_keys::kGZT, 30},  {virura_trouser_keys::kZT, 140},   {virura_trouser_keys::kDK6, 5},
    {virura_trouser_keys::kDt1, 5},   {virura_trouser_keys::kDt2, 20},   {virura_trouser_keys::kDt3, 60},
};

// The row "dt1" is the point of that name, not the measurement.
inline constexpr PointRow kViruraCalculatorRows[] = {
    {L"1", 100, 150, 0, 0.01, L"\n 1   failed "},
    {L"2", 100, 140, 0, 0.01, L"\n 2   failed "},
    {L"3", 100, -115, 0, 0.01, L"\n 3   failed "},
    {L"3a", 105.3503, -115, 0, 0.01, L"\n 3a  failed "},
    {L"4", 100, -433, 0, 0.01, L"\n 4   failed "},
    {L"5", 100, -910, 0, 0.01, L"\n 5   failed "},
    {L"6", 100, -880, 0, 0.01, L"\n 6   failed "},
    {L"7", 100, -35, 0, 0.01, L"\n 7   failed "},
    {L"8", 340, -35, 0, 0.01, L"\n 8   failed "},
    {L"8a", 340, -115, 0, 0.01, L"\n 8a  failed "},
    {L"8b", 340, -90.175, 0, 0.01, L"\n 8b  failed "},
    {L"dt1", 345, -35, 0, 0.01, L"\n dt1 failed "},
    {L"9", 395, -35, 0, 0.01, L"\n 9   failed "},
    {L"10", 340, 140, 0, 0.01, L"\n 10  failed "},
    {L"11", 247.5, -35, 0, 0.01, L"\n 11  failed "},
    {L"12", 247.5, -880, 0, 0.01, L"\n 12  failed "},
    {L"13", 247.5, -433, 0, 0.01, L"\n 13  failed "},
    {L"14", 247.5, 140, 0, 0.01, L"\n 14  failed "},
    {L"14'", 277.5, 140, 0, 0.01, L"\n 14' failed "},
    {L"15", 152.5, -880, 0, 0.01, L"\n 15  failed "},
    {L"15a", 152.5, -820, 0, 0.01, L"\n 15a failed "},
    {L"16", 342.5, -880, 0, 0.01, L"\n 16  failed "},
    {L"16a", 342.5, -820, 0, 0.01, L"\n 16a failed "},
    {L"17", 389.6497, -115, 0, 0.01, L"\n 17  failed "},
    {L"18", 126.6178, -433, 0, 0.01, L"\n 18  failed "},
    {L"19", 368.3822, -433, 0, 0.01, L"\n 19  failed "},
    {L"20", 330, 140, 0, 0.01, L"\n 20  failed "},
    {L"20'", 330, 145, 0, 0.01, L"\n 20' failed "},
    {L"21", 120, 140, 0, 0.01, L"\n 21  failed "},
    {L"22", 120, 150, 0, 0.01, L"\n 22  failed "},
    {L"22'", 183.75, 145, 0, 0.01, L"\n 22' failed "},
    {L"22''", 178.75, 55, 0, 0.01, L"\n 22''failed "},
    {L"23", 136.6178, -433, 0, 0.01, L"\n 23  failed "},
    {L"24", 358.3822, -433, 0, 0.01, L"\n 24  failed "},
    {L"25", 262.5, -35, 0, 0.01, L"\n 25  failed "},
    {L"26", 327.5, -35, 0, 0.01, L"\n 26  failed "},
    {L"27", 100, -75, 0, 0.01, L"\n 27  failed "},
    {L"28", 319.5838, 10.0236, 0, 0.01, L"\n 28  failed "},
    {L"29", 63.5118, -35, 0, 0.01, L"\n 29  failed "},
    {L"30", 461.4882, -35, 0, 0.01, L"\n 30  failed "},
    {L"31", 378.3822, -433, 0, 0.01, L"\n 31  failed "},
    {L"32", 116.6178, -433, 0, 0.01, L"\n 32  failed "},
    {L"33", 132.5, -880, 0, 0.01, L"\n 33  failed "},
    {L"33a", 132.5, -820, 0, 0.01, L"\n 33a failed "},
    {L"34", 362.5, -880, 0, 0.01, L"\n 34  failed "},
    {L"34a", 362.5, -820, 0, 0.01, L"\n 34a failed "},
    {L"35", 40.1611, 140, 0, 0.01, L"\n 35  failed "},
    {L"36", 292.3922, 164.6754, 0, 0.01, L"\n 36  failed "},
    {L"37", 287.416, 164.1886, 0, 0.01, L"\n 37  failed "},
    {L"37'", 175.4505, 153.2352, 0, 0.01, L"\n 37' failed "},
    {L"37''", 189.0814, 13.9003, 0, 0.01, L"\n 37''failed "},
    {L"38", 63.485, 142.2817, 0, 0.01, L"\n 38 failed "},
    {L"39", 442.673, -125.1072, 0, 0.01, L"\n 39 failed "},
};

// Has the same coordinates as kEntityBasePoint in TrouserCasesB.h and as the calculator row "1".
// Both headers declare into namespace trouser_cases and Suites.cpp includes both, so each inline
// constexpr needs its own name: a second definition of one name in one translation unit does not
// compile.
inline constexpr ZcGePoint3d kViruraEntityBasePoint{100.0, 150.0, 0.0};

// ---------------------------------------------------------------- Aldrich

// Both Aldrich cases give the body measurements; the calculator case takes
// the allowances "_dt1" to "_dt25" from the defaults file.
inline constexpr FixedValue kAldrichBodyValues[] = {
    {aldrich_keys::kOt, 680}, {aldrich_keys::kOb, 940},   {aldrich_keys::kWB, 206},
    {aldrich_keys::kWS, 280}, {aldrich_keys::kZTv, 1040}, {aldrich_keys::kSN, 220},
};

// Forty-seven rows. Each gives a point name, its x, y and z, a tolerance of 0.01 and the failure
// text. The text pads the name to six characters after "\n ", so "16'" is followed by three spaces
// and "0" by five, and failures line up on the command line. Every z is 0. The case's inputs are
// kAldrichBodyValues together with what kBaseTrousersAldrichFamily supplies. With
// InitializeKind::None, TableCase::Initialize returns true without looking at the drawing, so the
// case also runs in a drawing that holds entities.
inline constexpr PointRow kAldrichCalculatorRows[] = {
    {L"0", 100, 150, 0, 0.01, L"\n 0     failed "},
    {L"0'", 100, 50, 0, 0.01, L"\n 0'    failed "},
    {L"0l", 90, 150, 0, 0.01, L"\n 0l    failed "},
    {L"0p", 110, 150, 0, 0.01, L"\n 0p    failed "},
    {L"1", 100, -130, 0, 0.01, L"\n 1     failed "},
    {L"2", 100, -56, 0, 0.01, L"\n 2     failed "},
    {L"3", 100, -890, 0, 0.01, L"\n 3     failed "},
    {L"3'", 100, -900, 0, 0.01, L"\n 3'    failed "},
    {L"4", 100, -460, 0, 0.01, L"\n 4     failed "},
    {L"5", 6.6667, -130, 0, 0.01, L"\n 5     failed "},
    {L"5'", -14.5465, -108.7868, 0, 0.01, L"\n 5'    failed "},
    {L"6", 6.6667, -56, 0, 0.01, L"\n 6     failed "},
    {L"7", 6.6667, 150, 0, 0.01, L"\n 7     failed "},
    {L"8", 246.6667, -56, 0, 0.01, L"\n 8     failed "},
    {L"9", -57.0833, -130, 0, 0.01, L"\n 9     failed "},
    {L"10", 16.6667, 150, 0, 0.01, L"\n 10    failed "},
    {L"11", 209.1667, 150, 0, 0.01, L"\n 11    failed "},
    {L"12", 205, -890, 0, 0.01, L"\n 12    failed "},
    {L"13", 218, -460, 0, 0.01, L"\n 13    failed "},
    {L"14", -5, -890, 0, 0.01, L"\n 14    failed "},
    {L"15", -18, -460, 0, 0.01, L"\n 15    failed "},
    {L"16", 30, -130, 0, 0.01, L"\n 16    failed "},
    {L"16'", -0.0524, -99.948, 0, 0.01, L"\n 16'   failed "},
    {L"17", 30, -56, 0, 0.01, L"\n 17    failed "},
    {L"18", 30, 150, 0, 0.01, L"\n 18    failed "},
    {L"19", 30, 10, 0, 0.01, L"\n 19    failed "},
    {L"20", 50, 150, 0, 0.01, L"\n 20    failed "},
    {L"21", 50, 170, 0, 0.01, L"\n 21    failed "},
    {L"22", 261.5564, 150, 0, 0.01, L"\n 22    failed "},
    {L"22'", 275.7581, 47.4459, 0, 0.01, L"\n 22'   failed "},
    {L"23", -88.9583, -130, 0, 0.01, L"\n 23    failed "},
    {L"24", -88.9583, -135, 0, 0.01, L"\n 24    failed "},
    {L"24'", -46.1934, -295.1956, 0, 0.01, L"\n 24'   failed "},
    {L"25", 280, -56, 0, 0.01, L"\n 25    failed "},
    {L"25'", 249.0407, -257.3617, 0, 0.01, L"\n 25'   failed "},
    {L"26", 215, -890, 0, 0.01, L"\n 26    failed "},
    {L"27", 228, -460, 0, 0.01, L"\n 27    failed "},
    {L"28", -15, -890, 0, 0.01, L"\n 28    failed "},
    {L"29", -28, -460, 0, 0.01, L"\n 29    failed "},
    {L"30", 120.5186, 163.3333, 0, 0.01, L"\n 30    failed "},
    {L"30'", 109.2248, 43.866, 0, 0.01, L"\n 30'   failed "},
    {L"30l", 110.563, 164.2745, 0, 0.01, L"\n 30l   failed "},
    {L"30p", 130.4742, 162.3922, 0, 0.01, L"\n 30p   failed "},
    {L"31", 191.0376, 156.6667, 0, 0.01, L"\n 31    failed "},
    {L"31'", 181.6258, 57.1106, 0, 0.01, L"\n 31'   failed "},
    {L"31l", 181.082, 157.6078, 0, 0.01, L"\n 31l   failed "},
    {L"31p", 200.9932, 155.7255, 0, 0.01, L"\n 31p   failed "},
};

// Unlike Virura's base point, this one lies at y 20, not 150. Calculator row "0" lies at (100,
// 150), so the two Aldrich cases do not share a base point. The name must stay distinct from the
// other base points declared in namespace trouser_cases.
inline constexpr ZcGePoint3d kAldrichEntityBasePoint{100.0, 20.0, 0.0};

// ---------------------------------------------------------------- T_Trousers #1, #2, #4, #5

inline constexpr CalculatorCaseData t_baseTViruraCalculator{
    L"t_baseTViruraCalculator", InitializeKind::DrawingCheck, CleanupKind::Nothing,
    &newCalculator<BaseTrousers_Virura_calculator>, nullptr, kViruraCalculatorValues, kViruraCalculatorRows};

// The drawing check, then the fill.
inline constexpr EntityCaseData t_baseTVirura{
    L"t_baseTVirura", &gridEntity<BaseTrousers_Virura>, nullptr, kViruraEntityValues, kViruraEntityBasePoint,
    IdCheck::No, InitializeKind::DrawingCheckThenFill};

// Runs whatever the drawing holds.
inline constexpr CalculatorCaseData t_baseTAldrichCalculator{
    L"t_baseTAldrichCalculator", InitializeKind::None, CleanupKind::Nothing,
    &newCalculator<BaseTrousers_Aldrich_calculator>, &kBaseTrousersAldrichFamily, kAldrichBodyValues,
    kAldrichCalculatorRows};

// Sets only five fields. The id check and the initialize kind take whatever EntityCaseData
// declares for omitted members, whereas t_baseTVirura sets IdCheck::No and DrawingCheckThenFill
// explicitly. The family pointer is null here, while the calculator case passes
// &kBaseTrousersAldrichFamily. kAldrichBodyValues is shared with t_baseTAldrichCalculator, so
// changing one of its six numbers changes the inputs of both cases, and kAldrichCalculatorRows
// must then change too.
inline constexpr EntityCaseData t_baseTAldrich{
    L"t_baseTAldrich", &gridEntity<BaseTrousers_Aldrich>, nullptr, kAldrichBodyValues, kAldrichEntityBasePoint};

}  // namespace trouser_cases
