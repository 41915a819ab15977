// The self-test's cases of the kimono and the princess-line blouse, rows of
// the suite T_LightClothing: the expected points of their calculators and
// the data of their entities. The tables are the acceptance test of the two
// calculators; the GoogleTest cases of these families run the same rows.
#pragma once

#include "CaseTables.h"
#include "blouses/Kimono.h"
#include "blouses/Princesse.h"
#include "zc/ge.h"

namespace kimono_princesse_cases {

// Both entity cases here, t_kimono and t_blouse_Princesse, place their grid at this point. It
// equals the expected coordinates of the kimono's "S" row and the blouse's "1" row, (100, 150).
inline constexpr ZcGePoint3d kEntityBasePoint{100.0, 150.0, 0.0};

// ---------------------------------------------------------------- kimono

// Every key from the defaults file's section "Kimono".
inline constexpr PointRow kKimonoCalculatorRows[] = {
    {L"S", 100, 150, 0, 0.01, L"\n  S   ailed "},
    {L"P", 100, -60.3333, 0, 0.01, L"\n  P   ailed "},
    {L"T", 100, -240, 0, 0.01, L"\n  T   ailed "},
    {L"B", 100, -434, 0, 0.01, L"\n  B   ailed "},
    {L"D", 100, -670, 0, 0.01, L"\n  D   ailed "},
    {L"S1", 170, 150, 0, 0.01, L"\n  S1  failed "},
    {L"S2", 170, 170, 0, 0.01, L"\n  S2  failed "},
    {L"P1", 390, -60.3333, 0, 0.01, L"\n  P1  failed "},
    {L"T1", 390, -240, 0, 0.01, L"\n  T1  failed "},
    {L"T2", 390, -320, 0, 0.01, L"\n  T2  failed "},
    {L"B1", 390, -434, 0, 0.01, L"\n  B1  failed "},
    {L"D1", 390, -670, 0, 0.01, L"\n  D1  failed "},
    {L"S3", 100, 80, 0, 0.01, L"\n  S3  failed "},
    {L"S4", 100, 87, 0, 0.01, L"\n  S4  failed "},
    {L"Sp", 100, 170, 0, 0.01, L"\n  Sp  failed "},
    {L"R", 308, 170, 0, 0.01, L"\n  R   failed "},
    {L"R1", 305.0553, 135.1241, 0, 0.01, L"\n  R1  failed "},
    {L"R2", 247.459, 149.9974, 0, 0.01, L"\n  R2  failed "},
    {L"N", 847.2683, -4.8939, 0, 0.01, L"\n  N   failed "},
    {L"N1", 839.7673, -33.941, 0, 0.01, L"\n  N1  failed "},
    {L"N2", 808.5133, -154.9707, 0, 0.01, L"\n  N2  failed "},
    {L"N1a", 842.782, -24.4063, 0, 0.01, L"\n  N1a failed "},
    {L"N1b", 836.7527, -43.4758, 0, 0.01, L"\n  N1b failed "},
    {L"S2a", 172.5003, 179.6824, 0, 0.01, L"\n  S2a failed "},
    {L"S2b", 167.4997, 160.3176, 0, 0.01, L"\n  S2b failed "},
    {L"R1a", 307.8148, 144.7395, 0, 0.01, L"\n  R1a failed "},
    {L"R1b", 302.2958, 125.5086, 0, 0.01, L"\n  R1b failed "},
    {L"R2a", 249.9593, 159.6798, 0, 0.01, L"\n  R2a failed "},
    {L"R2b", 244.9587, 140.3151, 0, 0.01, L"\n  R2b failed "},
};

// T_LightClothing #7.
inline constexpr CalculatorCaseData t_kimono_calculator{
    L"t_kimono_calculator", InitializeKind::DrawingCheck, CleanupKind::Purge, &newCalculator<Kimono_calculator>,
    &kKimonoFamily,         {},                           kKimonoCalculatorRows};

// T_LightClothing #8.
inline constexpr EntityCaseData t_kimono{L"t_kimono",       &gridEntity<Kimono>, &kKimonoFamily, {},
                                         kEntityBasePoint, IdCheck::Yes};

// ---------------------------------------------------------------- princess-line blouse

// Every key from the defaults file's section "Blouse-Princesse". The first
// seven rows are tight; the others allow 0.51, and "57" is compared twice.
inline constexpr PointRow kPrincesseCalculatorRows[] = {
    {L"1", 100, 150, 0, 0.01, L"\n  1 failed "},
    {L"2", 100, -234, 0, 0.01, L"\n  2 failed "},
    {L"3", 100, -55.44, 0, 0.01, L"\n  3 failed "},
    {L"4", 100, -426, 0, 0.01, L"\n  4 failed "},
    {L"5", -98, -55.44, 0, 0.01, L"\n  5 failed "},
    {L"6", -219.5, -55.44, 0, 0.01, L"\n  6 failed "},
    {L"7", -430.7, -55.44, 0, 0.01, L"\n  7 failed "},
    {L"8", -430.7, 150.44, 0, 0.51, L"\n  8 failed "},
    {L"9", -430.7, -234.44, 0, 0.51, L"\n  9 failed "},
    {L"10", -430.7, -426.44, 0, 0.51, L"\n 10 failed "},
    {L"11", -98, 150, 0, 0.51, L"\n 11 failed "},
    {L"12", 31.6, 150, 0, 0.51, L"\n 12 failed "},
    {L"13", 31.6, 172.78, 0, 0.51, L"\n 13 failed "},
    {L"14", -98, 143.84, 0, 0.51, L"\n 14 failed "},
    {L"15", -105.191, 142.2342, 0, 0.51, L"\n 15 failed "},
    {L"16", -98, -14.35, 0, 0.51, L"\n 16 failed "},
    {L"17", -107.9, -14.35, 0, 0.51, L"\n 17 failed "},
    {L"18", -158.75, -55.44, 0, 0.51, L"\n 18 failed "},
    {L"19", -158.75, -234, 0, 0.51, L"\n 19 failed "},
    {L"20", -158.75, -426, 0, 0.51, L"\n 20 failed "},
    {L"21", 30.08, -234, 0, 0.51, L"\n 21 failed "},
    {L"22", 10, -55.44, 0, 0.51, L"\n 22 failed "},
    {L"23", -98.8885, 75.8171, 0, 0.51, L"\n 23 failed "},
    {L"24", -98.8578, 70.7651, 0, 0.51, L"\n 24 failed "},
    {L"25", -10.62, -234, 0, 0.51, L"\n 25 failed "},
    {L"26", 9.73, -234, 0, 0.51, L"\n 26 failed "},
    {L"27", 9.73, -426, 0, 0.51, L"\n 27 failed "},
    {L"28", 0.13, -426, 0, 0.51, L"\n 28 failed "},
    {L"29", 19.33, -426, 0, 0.51, L"\n 29 failed "},
    {L"30", -138.45, -234, 0, 0.51, L"\n 30 failed "},
    {L"31", -168.35, -426, 0, 0.51, L"\n 31 failed "},
    {L"32", -132.45, -234, 0, 0.51, L"\n 32 failed "},
    {L"33", -362.3, 150, 0, 0.51, L"\n 33 failed "},
    {L"34", -362.3, 179.6, 0, 0.51, L"\n 34 failed "},
    {L"35", -362.3, 107.6, 0, 0.51, L"\n 35 failed "},
    {L"36", -430.7, 107.6, 0, 0.51, L"\n 36 failed "},
    {L"37", -382.6647, 127.9647, 0, 0.51, L"\n 37 failed "},
    {L"38", -219.5, 150, 0, 0.51, L"\n 38 failed "},
    {L"39", -219.5, 179.6, 0, 0.51, L"\n 39 failed "},
    {L"39p", -219.5, 148.784, 0, 0.51, L"\n 39p failed "},
    {L"40", -219.5, 137.2986, 0, 0.51, L"\n 40 failed "},
    {L"41", -320.9518, 170.6771, 0, 0.51, L"\n 41 failed "},
    {L"42", -334.7, -55.44, 0, 0.51, L"\n 42 failed "},
    {L"43", -258.9761, 157.3029, 0, 0.51, L"\n 43 failed "},
    {L"44", -178.7275, 116.6374, 0, 0.51, L"\n 44 failed "},
    {L"45", -219.5, -14.352, 0, 0.51, L"\n 45 failed "},
    {L"46", -360.8, -234, 0, 0.51, L"\n 46 failed "},
    {L"47", -209.0713, 54.2421, 0, 0.51, L"\n 47 failed "},
    {L"48", -342.4523, -108.4764, 0, 0.51, L"\n 48 failed "},
    {L"49", -320.1, -234, 0, 0.51, L"\n 49 failed "},
    {L"50", -340.45, -234, 0, 0.51, L"\n 50 failed "},
    {L"50p", -340.45, -426, 0, 0.51, L"\n 50p failed "},
    {L"50r", -340.45, -444.9608, 0, 0.51, L"\n 50r failed "},
    {L"52", -179.05, -234, 0, 0.51, L"\n 52 failed "},
    {L"53", -149.15, -426, 0, 0.51, L"\n 53 failed "},
    {L"54", -185.05, -234, 0, 0.51, L"\n 54 failed "},
    {L"55", -430.7, -447.12, 0, 0.51, L"\n 55 failed "},
    {L"56", -450.7, -447.12, 0, 0.51, L"\n 56 failed "},
    {L"57", -450.7, 107.6, 0, 0.51, L"\n 57 failed "},
    {L"57", -450.7, 107.6, 0, 0.51, L"\n 57 failed "},
    {L"R1", 400, 93.06, 0, 0.51, L"\n R1 failed "},
    {L"R2", 400, -482.94, 0, 0.51, L"\n R2 failed "},
    {L"R3", 400, -55.44, 0, 0.51, L"\n R3 failed "},
    {L"R4", 400, -269.19, 0, 0.51, L"\n R4 failed "},
    {L"R5", 584.5, 93.06, 0, 0.51, L"\n R5 failed "},
    {L"R6", 584.5, -55.44, 0, 0.51, L"\n R6 failed "},
    {L"R7", 584.5, -269.19, 0, 0.51, L"\n R7 failed "},
    {L"R8", 584.5, -482.94, 0, 0.51, L"\n R8 failed "},
    {L"R9", 400, -6.435, 0, 0.51, L"\n R9 failed "},
    {L"R10", 484.87, 93.06, 0, 0.51, L"\n R10 failed "},
    {L"R11", 442.435, 93.06, 0, 0.51, L"\n R11 failed "},
    {L"R12", 421.2175, 43.3125, 0, 0.51, L"\n R12 failed "},
    {L"R13", 584.5, 55.935, 0, 0.51, L"\n R13 failed "},
    {L"R14", 534.685, 74.4975, 0, 0.51, L"\n R14 failed "},
    {L"R15", 537.9061, 83.1419, 0, 0.51, L"\n R15 failed "},
    {L"R16", 329.89, -55.44, 0, 0.51, L"\n R16 failed "},
    {L"R17", 329.89, -482.94, 0, 0.51, L"\n R17 failed "},
    {L"R18", 698.89, -55.44, 0, 0.51, L"\n R18 failed "},
    {L"R19", 698.89, -482.94, 0, 0.51, L"\n R19 failed "},
    {L"R20", 470.11, -55.44, 0, 0.51, L"\n R20 failed "},
    {L"R20p", 470.11, -482.94, 0, 0.51, L"\n R20p failed "},
    {L"R21", 508.24, -18.315, 0, 0.51, L"\n R21 failed "},
    {L"R22", 546.37, 18.81, 0, 0.51, L"\n R22 failed "},
    {L"R23", 514.6754, -24.9246, 0, 0.51, L"\n R23 failed "},
    {L"R24", 660.76, -18.315, 0, 0.51, L"\n R24 failed "},
    {L"R25", 622.63, 18.81, 0, 0.51, L"\n R25 failed "},
    {L"R26", 652.7801, -26.5109, 0, 0.51, L"\n R26 failed "},
    {L"R27", 584.5, -510.615, 0, 0.51, L"\n R27 failed "},
    {L"S1", 900, 93.06, 0, 0.51, L"\n S1 failed "},
    {L"S2", 900, -482.94, 0, 0.51, L"\n S2 failed "},
    {L"S3", 900, -55.44, 0, 0.51, L"\n S3 failed "},
    {L"S4", 900, -269.19, 0, 0.51, L"\n S4 failed "},
    {L"S5", 1084.5, 93.06, 0, 0.51, L"\n S5 failed "},
    {L"S6", 1084.5, -55.44, 0, 0.51, L"\n S6 failed "},
    {L"S7", 1084.5, -269.19, 0, 0.51, L"\n S7 failed "},
    {L"S8", 1084.5, -482.94, 0, 0.51, L"\n S8 failed "},
    {L"S9", 900, -6.435, 0, 0.51, L"\n S9 failed "},
    {L"S10", 984.87, 93.06, 0, 0.51, L"\n S10 failed "},
    {L"S11", 942.435, 93.06, 0, 0.51, L"\n S11 failed "},
    {L"S12", 921.2175, 43.3125, 0, 0.51, L"\n S12 failed "},
    {L"S13", 1084.5, 55.935, 0, 0.51, L"\n S13 failed "},
    {L"S14", 1034.685, 74.4975, 0, 0.51, L"\n S14 failed "},
    {L"S15", 1037.9061, 83.1419, 0, 0.51, L"\n S15 failed "},
    {L"S16", 970.11, -55.44, 0, 0.51, L"\n S16 failed "},
    {L"S17", 970.11, -482.94, 0, 0.51, L"\n S17 failed "},
    {L"S18", 829.89, -55.44, 0, 0.51, L"\n S18 failed "},
    {L"S19", 859.41, -482.94, 0, 0.51, L"\n S19 failed "},
    {L"S20", 844.65, -269.19, 0, 0.51, L"\n S20 failed "},
    {L"S21", 1198.89, -55.44, 0, 0.51, L"\n S21 failed "},
    {L"S22", 1139.85, -482.94, 0, 0.51, L"\n S22 failed "},
    {L"S23", 1138.4819, -492.846, 0, 0.51, L"\n S23 failed "},
    {L"S24", 1169.37, -269.19, 0, 0.51, L"\n S24 failed "},
    {L"S25", 914.76, -482.94, 0, 0.51, L"\n S25 failed "},
    {L"S26", 1060.515, -482.94, 0, 0.51, L"\n S26 failed "},
    {L"S27", 1058.9647, -510.5715, 0, 0.51, L"\n S27 failed "},
    {L"S28", 1072.5075, -269.19, 0, 0.51, L"\n S28 failed "},
    {L"S29", 1035.4083, -506.0578, 0, 0.51, L"\n S29 failed "},
    {L"S30", 1082.3751, -505.353, 0, 0.51, L"\n S30 failed "},
    {L"S31", 970.11, -493.5458, 0, 0.51, L"\n S31 failed "},
    {L"S32", 859.65, -269.19, 0, 0.51, L"\n S32 failed "},
};

// T_LightClothing #13.
inline constexpr CalculatorCaseData t_blouse_Princesse_calculator{L"t_blouse_Princesse_calculator",
                                                                  InitializeKind::DrawingCheck,
                                                                  CleanupKind::Purge,
                                                                  &newCalculator<Princesse_calculator>,
                                                                  &kPrincesseFamily,
                                                                  {},
                                                                  kPrincesseCalculatorRows};

// T_LightClothing #14, the last case of the run.
inline constexpr EntityCaseData t_blouse_Princesse{
    L"t_blouse_Princesse", &gridEntity<Princesse>, &kPrincesseFamily, {}, kEntityBasePoint, IdCheck::Yes};

}  // namespace kimono_princesse_cases
