// The self-test's cases of the base trousers by Vedavezudazid, the leggings
// and the jeans, one row each for the suite T_Trousers: the expected points
// of their calculators and the data of their entities. The tables are the
// acceptance test of the three calculators; the GoogleTest cases of these
// families run the same rows.
#pragma once

#include "CaseTables.h"
#include "trousers/BaseTrousers_Vedavezudazid.h"
#include "trousers/Jeans.h"
#include "trousers/Leggins.h"
#include "zc/ge.h"

namespace trouser_cases {

namespace vk = vedavezudazid_trouser_keys;
namespace lk = leggins_keys;

// Shared by t_AddLeggins and t_addJeans. Its coordinates equal the first row of each calculator
// table here ("T", "1" and "T" at 100, 150) and equal kViruraEntityBasePoint. Suites.cpp includes
// both trouser headers into one translation unit, so this name must not be reused in namespace
// trouser_cases.
inline constexpr ZcGePoint3d kEntityBasePoint{100.0, 150.0, 0.0};

// ---------------------------------------------------------------- base trousers by Vedavezudazid

inline constexpr FixedValue kVedavezudazidValues[] = {
    {vk::kZWo, 1640}, {vk::kOt, 780}, {vk::kObt, 1040}, {vk::kZTv, 1035}, {vk::kZUo, 760}, {vk::kZKo, 460},
    {vk::kSN, 240},   {vk::kSP, 30},  {vk::kA, 0},      {vk::kZP, 90},    {vk::kZT, 130},  {vk::kDK, 15},
    {vk::kDt1, 30},   {vk::kDt2, 10}, {vk::kDt3, 5},    {vk::kDt4, 10},   {vk::kDt5, 10},  {vk::kDt6, 15},
    {vk::kDt7, 10},   {vk::kDt8, 10}, {vk::kDt9, 20},   {vk::kDt10, 40},
};

// Thirty-nine rows, all with z 0 and tolerance 0.01. The K and D rows come in pairs with one x: K1
// and D1 at -61, K2 and D2 at 49, K3 and D3 at -171, K4 and D4 at 69, K5 and D5 at -191. The B
// rows all sit at y -43, the K rows at -425 and the D rows at -885. The case's inputs are only
// kVedavezudazidValues, built in TableCase::Initialize after the drawing check. A drawing that is
// not empty therefore skips the case before any of these rows is compared.
inline constexpr PointRow kVedavezudazidCalculatorRows[] = {
    {L"T", 100, 150, 0, 0.01, L"\n  T     failed "},
    {L"T1", 100, 120, 0, 0.01, L"\n  T1   failed "},
    {L"T2", -160, 120, 0, 0.01, L"\n  T2   failed "},
    {L"T3", -61, 120, 0, 0.01, L"\n  T3   failed "},
    {L"T3'", -61, 30, 0, 0.01, L"\n  T3'  failed "},
    {L"T4", -150, 120, 0, 0.01, L"\n  T4   failed "},
    {L"T5", 74, 120, 0, 0.01, L"\n  T5   failed "},
    {L"B", 100, -43, 0, 0.01, L"\n  B    failed "},
    {L"B1", -160, -43, 0, 0.01, L"\n  B1   failed "},
    {L"B2", -222, -43, 0, 0.01, L"\n  B2   failed "},
    {L"B3", -61, -43, 0, 0.01, L"\n  B3   failed "},
    {L"B4", -165, -43, 0, 0.01, L"\n  B4   failed "},
    {L"U", 100, -125, 0, 0.01, L"\n  U    failed "},
    {L"U1", -211.0524, -125, 0, 0.01, L"\n  U1   failed "},
    {L"U1'", -160, -125, 0, 0.01, L"\n  U1'  failed "},
    {L"K", 100, -425, 0, 0.01, L"\n  K    failed "},
    {L"K1", -61, -425, 0, 0.01, L"\n  K1   failed "},
    {L"K2", 49, -425, 0, 0.01, L"\n  K2   failed "},
    {L"K3", -171, -425, 0, 0.01, L"\n  K3   failed "},
    {L"D", 100, -885, 0, 0.01, L"\n  D    failed "},
    {L"D1", -61, -885, 0, 0.01, L"\n  D1   failed "},
    {L"D2", 49, -885, 0, 0.01, L"\n  D2   failed "},
    {L"D3", -171, -885, 0, 0.01, L"\n  D3   failed "},
    {L"T6", 137.534, 120, 0, 0.01, L"\n  T6   failed "},
    {L"T7", 111.534, 120, 0, 0.01, L"\n  T7   failed "},
    {L"T8", -107.9011, 156.4208, 0, 0.01, L"\n  T8   failed "},
    {L"T9", 1.8165, 138.2104, 0, 0.01, L"\n  T9   failed "},
    {L"T9'", -19.4691, 9.9648, 0, 0.01, L"\n  T9'  failed "},
    {L"B5", -76, -43, 0, 0.01, L"\n  B5   failed "},
    {L"B6", -141, -43, 0, 0.01, L"\n  B6   failed "},
    {L"B7", 129, -43, 0, 0.01, L"\n  B7   failed "},
    {L"B8", -281, -43, 0, 0.01, L"\n  B8   failed "},
    {L"U3", -260.4074, -130.404, 0, 0.01, L"\n  U3   failed "},
    {L"U2", 100, -83, 0, 0.01, L"\n  U2   failed "},
    {L"K4", 69, -425, 0, 0.01, L"\n  K4   failed "},
    {L"K5", -191, -425, 0, 0.01, L"\n  K5   failed "},
    {L"K6", 109, -425, 0, 0.01, L"\n  K6   failed "},
    {L"D4", 69, -885, 0, 0.01, L"\n  D4   failed "},
    {L"D5", -191, -885, 0, 0.01, L"\n  D5   failed "},
};

// T_Trousers #3. No defaults file: Initialize fills a plain table.
inline constexpr CalculatorCaseData t_baseTVedavezudazidCalculator{
    L"t_baseTVedavezudazidCalculator",
    InitializeKind::DrawingCheckThenFill,
    CleanupKind::Nothing,
    &newCalculator<BaseTrousers_Vedavezudazid_calculator>,
    nullptr,
    kVedavezudazidValues,
    kVedavezudazidCalculatorRows};

// ---------------------------------------------------------------- leggings

// Added where the leggings' measurements (the allowances and the defaults
// file) lack the key.
inline constexpr FixedValue kLegginsValues[] = {
    {lk::kOt, 760},  {lk::kOb, 1000}, {lk::kOl, 350}, {lk::kOh, 240},     {lk::kZTv, 1060},
    {lk::kZUo, 795}, {lk::kWS, 265},  {lk::kWL, 159}, {lk::kWD, 60},      {lk::kDK1, 15},
    {lk::kDK2, 45},  {lk::kDK3, 20},  {lk::kDT, 20},  {lk::kShrink, 0.2},
};

// Thirty-three rows, all with z 0 and tolerance 0.01. Several points lie symmetrically about x
// 100. For example, 7' at -100 and 7'' at 300 are 200 either side, 14 at -40 and 15 at 240 are 140
// either side, and 16 at 4 and 17 at 196 are 96 either side. Each primed point of 16 and 17 sits
// 10 further out, and K18' and K19' sit 20 further in. The inputs are kLegginsValues plus the
// family's own measurements, and t_AddLeggins uses the same values.
inline constexpr PointRow kLegginsCalculatorRows[] = {
    {L"1", 100, 150, 0, 0.01, L"\n 1     failed "},
    {L"2", 100, -62, 0, 0.01, L"\n 2    failed "},
    {L"3", 100, -380, 0, 0.01, L"\n 3    failed "},
    {L"4", 100, -857, 0, 0.01, L"\n 4    failed "},
    {L"5", 100, -797, 0, 0.01, L"\n 5    failed "},
    {L"6", 100, -539, 0, 0.01, L"\n 6    failed "},
    {L"7", 100, 8, 0, 0.01, L"\n 7    failed "},
    {L"7'", -100, 8, 0, 0.01, L"\n 7'   failed "},
    {L"7''", 300, 8, 0, 0.01, L"\n 7''  failed "},
    {L"8", 300, -62, 0, 0.01, L"\n 8    failed "},
    {L"8a", 300, -34.5, 0, 0.01, L"\n 8a    failed "},
    {L"9", -100, -62, 0, 0.01, L"\n 9    failed "},
    {L"10", -100, 150, 0, 0.01, L"\n 10   failed "},
    {L"11", 300, 150, 0, 0.01, L"\n 11   failed "},
    {L"12", 355, -62, 0, 0.01, L"\n 12   failed "},
    {L"13", -180, -62, 0, 0.01, L"\n 13   failed "},
    {L"14", -40, -539, 0, 0.01, L"\n 14   failed "},
    {L"15", 240, -539, 0, 0.01, L"\n 15   failed "},
    {L"16", 4, -797, 0, 0.01, L"\n 16   failed "},
    {L"16'", -6, -797, 0, 0.01, L"\n 16'  failed "},
    {L"17", 196, -797, 0, 0.01, L"\n 17   failed "},
    {L"17'", 206, -797, 0, 0.01, L"\n 17'  failed "},
    {L"18", 290, 150, 0, 0.01, L"\n 18   failed "},
    {L"18'", 291.405, 169.9506, 0, 0.01, L"\n 18'  failed "},
    {L"19", -70, 150, 0, 0.01, L"\n 19   failed "},
    {L"K18", -86.6667, -380, 0, 0.01, L"\n K18  failed "},
    {L"K18'", -66.6667, -380, 0, 0.01, L"\n K18' failed "},
    {L"K19", 278.3333, -380, 0, 0.01, L"\n K19  failed "},
    {L"K19'", 258.3333, -380, 0, 0.01, L"\n K19' failed "},
    {L"20", -60.6983, 194.0281, 0, 0.01, L"\n 20   failed "},
    {L"20'", -56.5642, 213.5962, 0, 0.01, L"\n 20'  failed "},
    {L"21", 100, 170, 0, 0.01, L"\n 21   failed "},
    {L"21'", 100, 190, 0, 0.01, L"\n 21'  failed "},
};

// T_Trousers #6; runs whatever the drawing holds.
inline constexpr CalculatorCaseData t_LegginsCalculator{
    L"t_LegginsCalculator", InitializeKind::None, CleanupKind::Nothing,  &newCalculator<Leggins_calculator>,
    &kLegginsFamily,        kLegginsValues,       kLegginsCalculatorRows};

// T_Trousers #7.
inline constexpr EntityCaseData t_AddLeggins{L"t_AddLeggins", &gridEntity<Leggins>, &kLegginsFamily,
                                             kLegginsValues,  kEntityBasePoint,     IdCheck::No};

// ---------------------------------------------------------------- jeans

// Every key from the jeans' measurements: the built-in allowances and the
// defaults file. The yoke's turned points T6r, T6'r and the dart's legs T7l,
// T7p carry wider tolerances.
inline constexpr PointRow kJeansCalculatorRows[] = {
    {L"T", 100, 150, 0, 0.01, L"\n  T    failed "},
    {L"T1", 100, 120, 0, 0.01, L"\n  T1   failed "},
    {L"T2", -150, 120, 0, 0.01, L"\n  T2   failed "},
    {L"T3", -135, 120, 0, 0.01, L"\n  T3   failed "},
    {L"T4", 79, 120, 0, 0.01, L"\n  T4   failed "},
    {L"T4'", 84.1534, 80, 0, 0.01, L"\n  T4p  failed "},
    {L"T5", -132.5597, 159.1777, 0, 0.01, L"\n  T5   failed "},
    {L"T6", -122.7269, 157.3568, 0, 0.01, L"\n  T6   failed "},
    {L"T6r", -102.0643, 176.3134, 0, 0.11, L"\n  T6r  failed "},
    {L"T6'", -140.9788, 80, 0, 0.01, L"\n  T6'  failed "},
    {L"T6'r", -137.957, 105.3985, 0, 0.11, L"\n  T6'r failed "},
    {L"T7", -21.8634, 138.6784, 0, 0.01, L"\n  T7   failed "},
    {L"T7'", -32.7298, 80, 0, 0.01, L"\n  T7'  failed "},
    {L"T7l", -28.8447, 139.9712, 0, 0.03, L"\n  T7l  failed "},
    {L"T7p", -14.8821, 137.3856, 0, 0.03, L"\n  T7p  failed "},
    {L"B", 100, -43, 0, 0.01, L"\n  B    failed "},
    {L"B1", -150, -43, 0, 0.01, L"\n  B1   failed "},
    {L"B2", -212, -43, 0, 0.01, L"\n  B2   failed "},
    {L"B3", -56, -43, 0, 0.01, L"\n  B3   failed "},
    {L"B4", -170, -43, 0, 0.01, L"\n  B4   failed "},
    {L"B5", -278, -43, 0, 0.01, L"\n  B5   failed "},
    {L"B6", -225, -43, 0, 0.01, L"\n  B6   failed "},
    {L"B7", -265, -43, 0, 0.01, L"\n  B7   failed "},
    {L"U", 100, -125, 0, 0.01, L"\n  U    failed "},
    {L"U2", 100, -93, 0, 0.01, L"\n  U2   failed "},
    {L"K", 100, -435, 0, 0.01, L"\n  K    failed "},
    {L"K1", -56, -435, 0, 0.01, L"\n  K1   failed "},
    {L"K1'", -76, -435, 0, 0.01, L"\n  K1'  failed "},
    {L"K2", 49, -435, 0, 0.01, L"\n  K2   failed "},
    {L"K3", -161, -435, 0, 0.01, L"\n  K3   failed "},
    {L"K4", -201, -435, 0, 0.01, L"\n  K4   failed "},
    {L"D", 100, -885, 0, 0.01, L"\n  D    failed "},
    {L"D1", -56, -885, 0, 0.01, L"\n  D1   failed "},
    {L"D1'", -76, -885, 0, 0.01, L"\n  D1'  failed "},
    {L"D2", 49, -885, 0, 0.01, L"\n  D2   failed "},
    {L"D3", -161, -885, 0, 0.01, L"\n  D3   failed "},
    {L"D4", -201, -885, 0, 0.01, L"\n  D4   failed "},
    {L"BP1", 60, 70, 0, 0.01, L"\n  BP1  failed "},
    {L"BP2", -90, 70, 0, 0.01, L"\n  BP2  failed "},
    {L"BP3", 50, -60, 0, 0.01, L"\n  BP3  failed "},
    {L"BP4", -80, -60, 0, 0.01, L"\n  BP4  failed "},
    {L"BP5", -15, -80, 0, 0.01, L"\n  BP5  failed "},
    {L"FP1", -46, 120, 0, 0.01, L"\n  FP1  failed "},
    {L"FP2", 34, 40, 0, 0.01, L"\n  FP2  failed "},
    {L"FP3", 89.3067, 40, 0, 0.01, L"\n  FP3  failed "},
    {L"FPc", 34, 120, 0, 0.01, L"\n  FPc  failed "},
};

// T_Trousers #8.
inline constexpr CalculatorCaseData t_Jeans_calculator{L"t_Jeans_calculator", InitializeKind::DrawingCheck,
                                                       CleanupKind::Purge,    &newCalculator<Jeans_calculator>,
                                                       &kJeansFamily,         {},
                                                       kJeansCalculatorRows};

// T_Trousers #9.
inline constexpr EntityCaseData t_addJeans{L"t_addJeans",    &gridEntity<Jeans>, &kJeansFamily, {},
                                           kEntityBasePoint, IdCheck::Yes};

}  // namespace trouser_cases
