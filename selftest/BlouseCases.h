// The self-test's cases of the simple blouse, the blouse base and the blouse
// without tucks, one row each for the suite T_LightClothing: the expected
// points of their calculators and the data of their entities. The tables
// are the acceptance test of the three calculators; the GoogleTest cases of
// these families run the same rows.
#pragma once

#include "CaseTables.h"
#include "blouses/BlouseBase.h"
#include "blouses/BlouseNoTuck.h"
#include "blouses/BlouseSimple.h"
#include "zc/ge.h"

namespace blouse_cases {

// The three entity cases below place their blouses at this point. It matches
// CalculatorCase::kBasePoint, the base that every calculator row above was computed from. The
// first row of each table (Sy, S and 1) lies exactly on (100, 150, 0), and every other row is an
// absolute position offset from it; for example, the simple blouse's S at (32, 150) is 68 to its
// left. This constant does not feed the calculator comparisons. Changing kBasePoint alone would
// shift every expected point of the three tables, while changing this one moves only the entities.
inline constexpr ZcGePoint3d kEntityBasePoint{100.0, 150.0, 0.0};

// ---------------------------------------------------------------- simple blouse

inline constexpr PointRow kBlouseSimpleCalculatorRows[] = {
    {L"Sy", 100, 150, 0, 0.01, L"\n  Sy    failed "},
    {L"L", 100, 66, 0, 0.01, L"\n L        failed "},
    {L"P", 100, -50, 0, 0.01, L"\n P        failed "},
    {L"T", 100, -250, 0, 0.01, L"\n T        failed "},
    {L"B", 100, -460, 0, 0.01, L"\n B        failed "},
    {L"Dy", 80.9868, -429.9033, 0, 0.01, L"\n Dy       failed "},
    {L"By", 80, -460, 0, 0.01, L"\n By       failed "},
    {L"Py", 93.4426, -50, 0, 0.01, L"\n Py       failed "},
    {L"Ty", 86.8852, -250, 0, 0.01, L"\n Ty       failed "},
    {L"Ly", 97.2459, 66, 0, 0.01, L"\n Ly       failed "},
    {L"S", 32, 150, 0, 0.01, L"\n S        failed "},
    {L"Sv", 32, 170, 0, 0.01, L"\n Sv       failed "},
    {L"L1", 6.8443, 66, 0, 0.01, L"\n L1       failed "},
    {L"L2", -3, 150, 0, 0.01, L"\n L2       failed "},
    {L"Ac", -83.5574, 150, 0, 0.01, L"\n Ac       failed "},
    {L"A", -83.5574, 135, 0, 0.01, L"\n A        failed "},
    {L"Rv", -93.5574, 135, 0, 0.01, L"\n Rv       failed "},
    {L"L3", -83.5574, 46, 0, 0.01, L"\n L3       failed "},
    {L"Lc", -83.5574, 66, 0, 0.01, L"\n Lc       failed "},
    {L"C", -83.5574, -3.75, 0, 0.01, L"\n C        failed "},
    {L"C1", -93.5574, -3.75, 0, 0.01, L"\n C1       failed "},
    {L"Pc", -83.5574, -50, 0, 0.01, L"\n Pc       failed "},
    {L"Tc", -83.5574, -250, 0, 0.01, L"\n Tc       failed "},
    {L"Bc", -83.5574, -460, 0, 0.01, L"\n Bc       failed "},
    {L"P1", -164.224, -50, 0, 0.01, L"\n P1       failed "},
    {L"T1", -164.224, -240, 0, 0.01, L"\n T1       failed "},
    {L"D1", -164.224, -421.8636, 0, 0.01, L"\n D1       failed "},
    {L"B1", -164.224, -460, 0, 0.01, L"\n B1       failed "},
    {L"PL", -204.5574, -50, 0, 0.01, L"\n PL       failed "},
    {L"Dyp", -193.5059, -420.9036, 0, 0.01, L"\n Dyp      failed "},
    {L"T1p", -179.224, -240, 0, 0.01, L"\n T1p      failed "},
    {L"P1pp", -254.224, -50, 0, 0.01, L"\n P1pp     failed "},
    {L"P2", -254.224, -120, 0, 0.01, L"\n P2       failed "},
    {L"T1pp", -254.224, -240, 0, 0.01, L"\n T1pp     failed "},
    {L"D1pp", -254.224, -421.8636, 0, 0.01, L"\n D1pp     failed "},
    {L"B1pp", -254.224, -460, 0, 0.01, L"\n B1pp   failed "},
    {L"Bl", -294.5574, -460, 0, 0.01, L"\n Bl       failed "},
    {L"Tl", -294.5574, -250, 0, 0.01, L"\n Tl       failed "},
    {L"Pl", -294.5574, -50, 0, 0.01, L"\n Pl       failed "},
    {L"Lp", -294.5574, -3.75, 0, 0.01, L"\n Lp       failed "},
    {L"Rvpp", -274.0327, 113.7185, 0, 0.01, L"\n Rvpp     failed "},
    {L"Al", -294.5574, 192.7071, 0, 0.01, L"\n Al       failed "},
    {L"A1", -294.5574, 115, 0, 0.01, L"\n A1       failed "},
    {L"A2", -362.5574, 192.7071, 0, 0.01, L"\n A2       failed "},
    {L"A3", -337.9343, 170.7365, 0, 0.01, L"\n A3       failed "},
    {L"A4", -415.5574, 182.9415, 0, 0.01, L"\n A4       failed "},
    {L"App", -415.5574, 198, 0, 0.01, L"\n App      failed "},
    {L"Svpp", -448.5574, 198, 0, 0.01, L"\n Svpp     failed "},
    {L"Ax", -516.5574, 198, 0, 0.01, L"\n Ax       failed "},
    {L"Sx", -516.5574, 120, 0, 0.01, L"\n Sx       failed "},
    {L"Px", -516.5574, -50, 0, 0.01, L"\n Px       failed "},
    {L"X", -415.5574, -50, 0, 0.01, L"\n X        failed "},
    {L"X1", -415.5574, -70, 0, 0.01, L"\n X1       failed "},
    {L"Tv", -415.5574, -250, 0, 0.01, L"\n Tv       failed "},
    {L"To", -474.5574, -250, 0, 0.01, L"\n To       failed "},
    {L"Tx", -516.5574, -250, 0, 0.01, L"\n Tx       failed "},
    {L"Dx", -516.5574, -436.8636, 0, 0.01, L"\n Dx       failed "},
    {L"Txpp", -239.224, -240, 0, 0.01, L"\n Txpp     failed "},
    {L"Dxp", -224.9983, -420.1925, 0, 0.01, L"\n Dxp      failed "},
    {L"Bx", -516.5574, -460, 0, 0.01, L"\n Bx       failed "},
    {L"Bv", -415.5574, -460, 0, 0.01, L"\n Bv       failed "},
    {L"Byp", -196.5925, -460, 0, 0.01, L"\n Byp      failed "},
    {L"Bxp", -221.8556, -460, 0, 0.01, L"\n Bxp      failed "},
    {L"G", 300, -50, 0, 0.01, L"\n G      failed "},
    {L"R", 300, 80.672, 0, 0.01, L"\n R      failed "},
    {L"N", 300, -469.328, 0, 0.01, L"\n N      failed "},
    {L"N1", 300, -499.328, 0, 0.01, L"\n N1     failed "},
    {L"N2", 416.1895, -499.328, 0, 0.01, L"\n N2     failed "},
    {L"N3", 340, -479.656, 0, 0.01, L"\n N3     failed "},
    {L"E", 300, -244.328, 0, 0.01, L"\n E      failed "},
    {L"E1", 478.964, -244.328, 0, 0.01, L"\n E1     failed "},
    {L"E2", 310, -244.328, 0, 0.01, L"\n E2     failed "},
    {L"P1p", 340, -50, 0, 0.01, L"\n P1p failed "},
    {L"RL", 300, -25.8, 0, 0.01, L"\n RL     failed "},
    {L"E3", 468.964, -244.328, 0, 0.01, L"\n E3     failed "},
    {L"E4", 340, -244.328, 0, 0.01, L"\n E4     failed "},
    {L"G1", 478.964, 80.672, 0, 0.01, L"\n G1     failed "},
    {L"G2", 399.482, 80.672, 0, 0.01, L"\n G2     failed "},
    {L"G3", 349.741, 80.672, 0, 0.01, L"\n G3     failed "},
    {L"G4", 478.964, -50, 0, 0.01, L"\n G4     failed "},
    {L"G5", 478.964, 48.004, 0, 0.01, L"\n G5     failed "},
    {L"G6", 379.482, -50, 0, 0.01, L"\n G6     failed "},
    {L"GL", 324.8705, 27.436, 0, 0.01, L"\n GL     failed "},
};

// T_LightClothing #1. Every key from the defaults file.
inline constexpr CalculatorCaseData t_blouse_simple_calculator{L"t_blouse_simple_calculator",
                                                               InitializeKind::DrawingCheck,
                                                               CleanupKind::Purge,
                                                               &newCalculator<BlouseSimple_calculator>,
                                                               &kBlouseSimpleFamily,
                                                               {},
                                                               kBlouseSimpleCalculatorRows};

// T_LightClothing #2.
inline constexpr EntityCaseData t_blouse_simple{
    L"t_blouse_simple", &gridEntity<BlouseSimple>, &kBlouseSimpleFamily, {}, kEntityBasePoint, IdCheck::Yes};

// ---------------------------------------------------------------- blouse base

// P16pp, the end of the sleeve cap's searched arc, carries a wider tolerance.
inline constexpr PointRow kBlouseBaseCalculatorRows[] = {
    {L"S", 100, 150, 0, 0.01, L"\n  S      failed "},
    {L"S1", -85.3761, 150, 0, 0.01, L"\n  S1     failed "},
    {L"S2", 36, 150, 0, 0.01, L"\n  S2     failed "},
    {L"S3", 36, 170, 0, 0.01, L"\n  S3     failed "},
    {L"S4", -280.2115, 186.3301, 0, 0.01, L"\n  S4     failed "},
    {L"S5", -342.1386, 202.4864, 0, 0.01, L"\n  S5     failed "},
    {L"S6", -360.8194, 130.8831, 0, 0.01, L"\n  S6     failed "},
    {L"C", 100, 48.8333, 0, 0.01, L"\n  C      failed "},
    {L"C1", -85.3761, 48.8333, 0, 0.01, L"\n  C1     failed "},
    {L"P", 100, -52.3333, 0, 0.01, L"\n  P      failed "},
    {L"P1", 89.6239, -52.3333, 0, 0.01, L"\n  P1     failed "},
    {L"P2", -85.3761, -52.3333, 0, 0.01, L"\n  P2     failed "},
    {L"P3", -215.3761, -52.3333, 0, 0.01, L"\n  P3     failed "},
    {L"P4", -410.3761, -52.3333, 0, 0.01, L"\n  P4     failed "},
    {L"P5", -317.3761, -52.3333, 0, 0.01, L"\n  P5     failed "},
    {L"P6", -317.3761, -71, 0, 0.01, L"\n  P6     failed "},
    {L"P7", -410.3761, -71, 0, 0.01, L"\n  P7     failed "},
    {L"P8", -407.364, -47.5229, 0, 0.01, L"\n  P8     failed "},
    {L"P9", -85.3761, -62.3333, 0, 0.01, L"\n  P9     failed "},
    {L"P10", -215.3761, -62.3333, 0, 0.01, L"\n  P10    failed "},
    {L"P10pp", 300, -52.3333, 0, 0.01, L"\n  P10pp  failed "},
    {L"P11", -85.3761, -6.75, 0, 0.01, L"\n  P11    failed "},
    {L"P12", -90.3761, -6.75, 0, 0.01, L"\n  P12    failed "},
    {L"P13", -215.3761, -26.75, 0, 0.01, L"\n  P13    failed "},
    {L"P14", 300, -21.75, 0, 0.01, L"\n  P14    failed "},
    {L"P15", 390, -52.3333, 0, 0.01, L"\n  P15    failed "},
    {L"P16", -160.3761, -62.3333, 0, 0.01, L"\n  P16    failed "},
    {L"P16pp", 357.9193, -52.3527, 0, 1.01, L"\n  P16pp  failed "},
    {L"T", 100, -240, 0, 0.01, L"\n  T      failed "},
    {L"T1", 80, -240, 0, 0.01, L"\n  T1     failed "},
    {L"T2", -85.3761, -240, 0, 0.01, L"\n  T2     failed "},
    {L"T3", -215.3761, -240, 0, 0.01, L"\n  T3     failed "},
    {L"T4", -410.3761, -240, 0, 0.01, L"\n  T4     failed "},
    {L"T5", -317.3761, -240, 0, 0.01, L"\n  T5     failed "},
    {L"T5a", -332.3761, -240, 0, 0.01, L"\n  T5a    failed "},
    {L"T5b", -302.3761, -240, 0, 0.01, L"\n  T5b    failed "},
    {L"T5p", -317.3761, -101, 0, 0.01, L"\n  T5p    failed "},
    {L"T5pp", -317.3761, -380, 0, 0.01, L"\n  T5pp   failed "},
    {L"T6", 300, -251.3547, 0, 0.01, L"\n  T6     failed "},
    {L"T7", 470, -251.3547, 0, 0.01, L"\n  T7     failed "},
    {L"T8", 460, -251.3547, 0, 0.01, L"\n  T8     failed "},
    {L"T9", -160.3761, -240, 0, 0.01, L"\n  T9     failed "},
    {L"T9a", -170.3761, -230, 0, 0.01, L"\n  T9a    failed "},
    {L"T9b", -150.3761, -230, 0, 0.01, L"\n  T9b    failed "},
    {L"T10", 1.6667, -240, 0, 0.01, L"\n  T10    failed "},
    {L"T10p", 1.6667, -100, 0, 0.01, L"\n  T10p   failed "},
    {L"T10pp", 1.6667, -380, 0, 0.01, L"\n  T10pp  failed "},
    {L"T10a", -10.8333, -240, 0, 0.01, L"\n  T10a   failed "},
    {L"T10b", 14.1667, -240, 0, 0.01, L"\n  T10b   failed "},
    {L"B", 100, -434, 0, 0.01, L"\n  B      failed "},
    {L"B1", 80, -434, 0, 0.01, L"\n  B1     failed "},
    {L"B2", -85.3761, -434, 0, 0.01, L"\n  B2     failed "},
    {L"B3", -215.3761, -434, 0, 0.01, L"\n  B3     failed "},
    {L"B4", -410.3761, -434, 0, 0.01, L"\n  B4     failed "},
    {L"B5", -160.3761, -434, 0, 0.01, L"\n  B5     failed "},
    {L"B6", -165.1908, -434, 0, 0.01, L"\n  B6     failed "},
    {L"B7", -155.5614, -434, 0, 0.01, L"\n  B7     failed "},
    {L"D", 100, -450, 0, 0.01, L"\n  D      failed "},
    {L"D1", 80, -450, 0, 0.01, L"\n  D1     failed "},
    {L"D2", -85.3761, -450, 0, 0.01, L"\n  D2     failed "},
    {L"D3", -215.3761, -450, 0, 0.01, L"\n  D3     failed "},
    {L"D4", -410.3761, -450, 0, 0.01, L"\n  D4     failed "},
    {L"R", -85.3761, 140, 0, 0.01, L"\n  R      failed "},
    {L"R1", -215.3761, 120, 0, 0.01, L"\n  R1     failed "},
    {L"R2", -97.0255, 137.1207, 0, 0.01, L"\n  R2     failed "},
    {L"R3", -171.6975, 114.691, 0, 0.01, L"\n  R3     failed "},
    {L"R4", 300, 99.624, 0, 0.01, L"\n  R4     failed "},
    {L"R5", 470, 99.624, 0, 0.01, L"\n  R5     failed "},
    {L"R6", 470, 61.6346, 0, 0.01, L"\n  R6     failed "},
    {L"R7", 395, 99.624, 0, 0.01, L"\n  R7     failed "},
    {L"R8", 347.5, 99.624, 0, 0.01, L"\n  R8     failed "},
    {L"R9", 323.75, 38.937, 0, 0.01, L"\n  R9     failed "},
    {L"N", 300, -490.376, 0, 0.01, L"\n  N      failed "},
    {L"N1", 300, -510.376, 0, 0.01, L"\n  N1     failed "},
    {L"N2", 423.3896, -510.376, 0, 0.01, L"\n  N2     failed "},
};

// T_LightClothing #9. A missing point ends the comparison with its status.
inline constexpr CalculatorCaseData t_blouse_base_calculator{
    L"t_blouse_base_calculator", InitializeKind::DrawingCheck,
    CleanupKind::Purge,          &newCalculator<BlouseBase_calculator>,
    &kBlouseBaseFamily,          {},
    kBlouseBaseCalculatorRows,   CalculatorGuard::StatusInRows};

// T_LightClothing #10.
inline constexpr EntityCaseData t_blouse_base{
    L"t_blouse_base", &gridEntity<BlouseBase>, &kBlouseBaseFamily, {}, kEntityBasePoint, IdCheck::Yes};

// ---------------------------------------------------------------- blouse without tucks

// The shoulder seam's and the sleeve's points carry wider tolerances.
inline constexpr PointRow kBlouseNoTuckCalculatorRows[] = {
    {L"1", 100, 150, 0, 0.01, L"\n  1  failed "},
    {L"2", 100, -39, 0, 0.01, L"\n  2  failed "},
    {L"3", 100, -260, 0, 0.01, L"\n  3  failed "},
    {L"4", 100, -449, 0, 0.01, L"\n  4  failed "},
    {L"5", 80, -449, 0, 0.01, L"\n  5  failed "},
    {L"6", 86.3105, -260, 0, 0.01, L"\n  6  failed "},
    {L"7", 93.6895, -39, 0, 0.01, L"\n  7  failed "},
    {L"8", -81.3105, -39, 0, 0.01, L"\n  8  failed "},
    {L"8p", -81.3105, 4.5, 0, 0.01, L"\n  8p failed "},
    {L"9", -158.1105, -39, 0, 0.01, L"\n  9  failed "},
    {L"9p", -158.1105, -260, 0, 0.01, L"\n  9p failed "},
    {L"10", -196.5105, -39, 0, 0.01, L"\n 10  failed "},
    {L"11", -386.3105, -39, 0, 0.01, L"\n 11  failed "},
    {L"12", -386.3105, -260, 0, 0.01, L"\n 12  failed "},
    {L"13", -386.3105, -449, 0, 0.01, L"\n 13  failed "},
    {L"14", 34, 150, 0, 0.01, L"\n 14  failed "},
    {L"15", 34, 170, 0, 0.01, L"\n 15  failed "},
    {L"16", -81.3105, 150, 0, 0.01, L"\n 16  failed "},
    {L"17", -81.3105, 135, 0, 0.01, L"\n 17  failed "},
    {L"17p", -81.3105, 48, 0, 0.01, L"\n 17p failed "},
    {L"18", -110.0173, 126.2867, 0, 0.01, L"\n 18  failed "},
    {L"19", -196.5105, 145, 0, 0.01, L"\n 19  failed "},
    {L"20", -386.3105, 190, 0, 0.01, L"\n 20  failed "},
    {L"21", -315.3105, 190, 0, 0.01, L"\n 21  failed "},
    {L"22", -386.3105, 109, 0, 0.01, L"\n 22  failed "},
    {L"23", -177.2761, 143.9919, 0, 0.01, L"\n 23  failed "},
    {L"24", -196.5105, -10.2, 0, 0.01, L"\n 24  failed "},
    {L"25", -101.3105, 4.5, 0, 0.21, L"\n 25  failed "},
    {L"9pa", -168.1105, -260, 0, 0.21, L"\n 9pa failed "},
    {L"9pb", -148.1105, -260, 0, 0.21, L"\n 9pb failed "},
    {L"13p", -386.3105, -454, 0, 0.01, L"\n 13p failed "},
    {L"28", -158.1105, -441.0499, 0, 0.21, L"\n 28  failed "},
    {L"28p", -158.1105, -449, 0, 0.21, L"\n 28p failed "},
    {L"15p", 31.0956, 179.5689, 0, 0.21, L"\n 15p failed "},
    {L"18p", -112.9217, 135.8556, 0, 0.21, L"\n 18p failed "},
    {L"21p", -315.9944, 179.6871, 0, 0.21, L"\n 21p failed "},
    {L"23p", -182.2066, 135.0945, 0, 0.21, L"\n 23p failed "},
    {L"8pp", -112.9217, -39, 0, 0.21, L"\n 8pp failed "},
    {L"3R", 300, -39, 0, 0.01, L"\n 3R   failed "},
    {L"1R", 300, 135.5, 0, 0.31, L"\n 1R   failed "},
    {L"2R", 300, 102.5, 0, 1.11, L"\n 2R   failed "},
    {L"4R", 300, -239, 0, 1.11, L"\n 4R   failed "},
    {L"5R", 458.5, 102.5, 0, 1.11, L"\n 5R   failed "},
    {L"6R", 458.5, -39, 0, 1.11, L"\n 6R   failed "},
    {L"7R", 458.5, -239, 0, 1.11, L"\n 7R   failed "},
    {L"24g", 300, -10, 0, 1.11, L"\n 24g  failed "},
    {L"8R", 389.3, 102.5, 0, 1.11, L"\n 8R   failed "},
    {L"9R", 344.6, 102.5, 0, 1.11, L"\n 9R   failed "},
    {L"10R", 369, -39, 0, 1.11, L"\n 10R  failed "},
    {L"10Rp", 411.5062, 15.8524, 0, 1.11, L"\n 10Rp failed "},
    {L"11R", 458.5, 68.5, 0, 1.21, L"\n 11R  failed "},
    {L"11Rp", 454.0124, 70.7049, 0, 1.21, L"\n 11Rp failed "},
    {L"12R", 322.2665, 46.1655, 0, 1.11, L"\n 12R  failed "},
    {L"8Rr", 348.0628, 83.5194, 0, 1.11, L"\n 8Rr  failed "},
    {L"8Rs", 428.3098, 94.4752, 0, 1.11, L"\n 8Rs  failed "},
    {L"9g", 341.7108, -33.9951, 0, 1.11, L"\n 9g   failed "},
    {L"7Rr", 350.663, -239, 0, 1.11, L"\n 7Rr  failed "},
};

// T_LightClothing #11.
inline constexpr CalculatorCaseData t_blouse_NoTuck_calculator{L"t_blouse_NoTuck_calculator",
                                                               InitializeKind::DrawingCheck,
                                                               CleanupKind::Purge,
                                                               &newCalculator<BlouseNoTuck_calculator>,
                                                               &kBlouseNoTuckFamily,
                                                               {},
                                                               kBlouseNoTuckCalculatorRows};

// T_LightClothing #12.
inline constexpr EntityCaseData t_blouse_NoTuck{
    L"t_blouse_NoTuck", &gridEntity<BlouseNoTuck>, &kBlouseNoTuckFamily, {}, kEntityBasePoint, IdCheck::Yes};

}  // namespace blouse_cases
