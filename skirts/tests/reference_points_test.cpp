// The families' own reference dimensions, worked out by hand from the
// methods' formulas for a few sets of measurements: what the self-test
// checks for none (Apuzo, Ruzezaduv) or leaves out (the intake, the dart
// legs, the hem and the edge cases).
#include <cmath>

#include "SkirtTesting.h"

namespace {

using namespace skirt_testing;

// A row passes only when its measured value lies strictly within 0.005 of the expected one, so
// 115.10864433221339 accepts a measured 115.110 but not 115.114.
constexpr double kTolerance = 0.005;
// Every grid is placed at this base point, and no row measures an absolute coordinate: rows read
// only distances, signed coordinate differences or stored measurement values.
constexpr ZcGePoint3d kBase{250.0, -40.0, 0.0};

// How a row's expected value is read off the placed grid; a and b name points, except for
// Measurement, where a is a measurement key and b goes unused.
enum class Measure {
  Distance,     // |a b|
  DeltaX,       // x(b) - x(a)
  DeltaY,       // y(b) - y(a)
  Measurement,  // the value the calculator keeps under the key a
};

// One expected dimension: the family named here, with its values changed by `changes`, is built
// into a fresh grid and measured as `measure` says.
struct ReferenceRow {
  const char* family;
  std::span<const FixedValue> changes;  // over the family's sound measurements
  Measure measure;
  // A point name, or the measurement key for Measurement rows.
  const wchar_t* a;
  // The second point; left null by Measurement rows, which the failure label allows for.
  const wchar_t* b;
  // The hand-worked value, compared within kTolerance; signed for DeltaX and DeltaY rows.
  double expected;
};

// No changes, so the row measures the family with only its own values.
constexpr std::span<const FixedValue> kNoChange{};
// Sets dt1 to 0, as the Vedavezudazid heading lists; the other Vedavezudazid sets leave dt1 as the
// family ships it.
constexpr FixedValue kWithoutDt1[] = {{kDt1, 0}};
// With ot 780 and obt 855, the rows expect T4 and T5 to fall on T3, both distances 0.
constexpr FixedValue kNoSideShaping[] = {{kObt, 855}};    // obt - ot = 75
// The hip ease of 100 gives the intake of -38.56 named in the comment above those rows.
constexpr FixedValue kNegativeIntake[] = {{kDk1, 100}};   // t < 0
// Pleat depth and height both 0, so the rows expect F, F1 and F1x all to coincide with C.
constexpr FixedValue kNoPleat[] = {{kCF, 0}, {kFF1, 0}};
// With dk1 raised from 0 to 50, Ty to Dy grows from 630 to 680 while Ty to By stays at 210.
constexpr FixedValue kLongerSkirt[] = {{kDk1, 50}};
// With ot 700, the darts close (widths 0) and each side takes 10, as T to Txx shows.
constexpr FixedValue kNoDarts[] = {{kOb, 740}};           // ob - ot = 40
// With ot 700, the 28 the hip falls short of the waist splits into 7 on each side: Txx lies 7
// right of T and Tyy 7 left.
constexpr FixedValue kHipsUnderWaist[] = {{kOb, 672}};    // ob - ot = -28

// Each row builds its own grid, so the order of rows does not matter and no row sees another's
// changes.
constexpr ReferenceRow kRows[] = {
    // Virura: ot 780, obt 1040, dk1 10, swb 80, szt 35, szp 15.
    {"Virura", kNoChange, Measure::Measurement, kHipWidthVirura, nullptr, 530},
    {"Virura", kNoChange, Measure::Measurement, kDartIntake, nullptr, 130},
    {"Virura", kNoChange, Measure::Distance, L"B", L"B1", 530},
    {"Virura", kNoChange, Measure::Distance, L"D", L"D1", 530},
    {"Virura", kNoChange, Measure::DeltaY, L"T", L"T2'", 10},
    {"Virura", kNoChange, Measure::Distance, L"T2'", L"T3", 35},
    {"Virura", kNoChange, Measure::Distance, L"T2'", L"T4", 45},
    {"Virura", kNoChange, Measure::Distance, L"T3", L"T5", 115.10864433221339},
    {"Virura", kNoChange, Measure::DeltaX, L"T", L"T6", 160},
    {"Virura", kNoChange, Measure::DeltaX, L"T6", L"T6'", 7.5},
    {"Virura", kNoChange, Measure::DeltaX, L"T6''", L"T6", 7.5},
    {"Virura", kNoChange, Measure::DeltaY, L"T5", L"B3", -200},
    {"Virura", kNoChange, Measure::DeltaY, L"T6", L"B4", -200},

    // Vedavezudazid: ZWo 1640, ot 780, obt 1040, dk1 5, dkB 10, dt1 0.
    {"Vedavezudazid", kWithoutDt1, Measure::Measurement, kHipWidth, nullptr, 530},
    {"Vedavezudazid", kWithoutDt1, Measure::Measurement, kDartIntake, nullptr, 61.43838576526406},
    {"Vedavezudazid", kWithoutDt1, Measure::Distance, L"T", L"B", 204},
    {"Vedavezudazid", kWithoutDt1, Measure::Distance, L"B", L"B1", 530},
    {"Vedavezudazid", kWithoutDt1, Measure::Distance, L"B", L"B2", 265},
    {"Vedavezudazid", kWithoutDt1, Measure::Distance, L"T3", L"T4", 37},
    {"Vedavezudazid", kWithoutDt1, Measure::Distance, L"T", L"T6", 114.10959644131601},
    {"Vedavezudazid", kWithoutDt1, Measure::Distance, L"T1", L"T7", 134.10959644131603},
    {"Vedavezudazid", kWithoutDt1, Measure::Distance, L"T", L"T4", 228.21919288263203},
    {"Vedavezudazid", kWithoutDt1, Measure::Distance, L"T1", L"T5", 228.21919288263203},
    {"Vedavezudazid", kWithoutDt1, Measure::Distance, L"T6", L"T8a", 20.479461921754687},
    {"Vedavezudazid", kWithoutDt1, Measure::Distance, L"T6", L"T8b", 20.479461921754687},
    {"Vedavezudazid", kWithoutDt1, Measure::Distance, L"T7", L"T9a", 10.239730960877344},
    {"Vedavezudazid", kWithoutDt1, Measure::Distance, L"T7", L"T9b", 10.239730960877344},
    {"Vedavezudazid", kWithoutDt1, Measure::DeltaX, L"T", L"B3", -114},
    {"Vedavezudazid", kWithoutDt1, Measure::DeltaY, L"T", L"B3", -204},
    {"Vedavezudazid", kWithoutDt1, Measure::DeltaX, L"T", L"B4", -396.01920897886487},
    {"Vedavezudazid", kNoSideShaping, Measure::Distance, L"T3", L"T4", 0},
    {"Vedavezudazid", kNoSideShaping, Measure::Distance, L"T3", L"T5", 0},
    // A negative intake (t = -38.56) turns the dart legs outwards.
    {"Vedavezudazid", kNegativeIntake, Measure::Distance, L"T", L"T8a", 126.96346785289466},
    {"Vedavezudazid", kNegativeIntake, Measure::Distance, L"T4", L"T8b", 126.96346785289466},
    {"Vedavezudazid", kNegativeIntake, Measure::Distance, L"T1", L"T9a", 140.53653214710535},

    // Apuzo: ot 680, ob 960, AB 200, AC 600, DD1 140, CF 40, FF1 200, D'D1' 90.
    {"Apuzo", kNoChange, Measure::Distance, L"A", L"A1", 190},
    {"Apuzo", kNoChange, Measure::Distance, L"A1", L"A2", 10},
    {"Apuzo", kNoChange, Measure::Distance, L"A", L"D", 95},
    {"Apuzo", kNoChange, Measure::Distance, L"D", L"D1", 140},
    {"Apuzo", kNoChange, Measure::Distance, L"E", L"E1", 30},
    {"Apuzo", kNoChange, Measure::Distance, L"A", L"A'", 690},
    {"Apuzo", kNoChange, Measure::Distance, L"A'", L"A3", 200},
    {"Apuzo", kNoChange, Measure::Distance, L"A3", L"A4", 10},
    {"Apuzo", kNoChange, Measure::Distance, L"B'", L"B2", 250},
    {"Apuzo", kNoChange, Measure::Distance, L"A'", L"D'", 88},
    {"Apuzo", kNoChange, Measure::Distance, L"D'", L"D1'", 90},
    {"Apuzo", kNoChange, Measure::Distance, L"E'", L"E1'", 20},
    {"Apuzo", kNoChange, Measure::DeltaX, L"A", L"B1", 230},
    {"Apuzo", kNoChange, Measure::DeltaX, L"A", L"B2", 440},
    {"Apuzo", kNoChange, Measure::DeltaY, L"A", L"B", -200},
    {"Apuzo", kNoChange, Measure::DeltaY, L"A", L"C'", -600},
    {"Apuzo", kNoChange, Measure::DeltaX, L"C", L"F", -40},
    {"Apuzo", kNoChange, Measure::DeltaY, L"F", L"F1", 200},
    {"Apuzo", kNoChange, Measure::DeltaY, L"C", L"F1x", 200},
    {"Apuzo", kNoPleat, Measure::Distance, L"C", L"F", 0},
    {"Apuzo", kNoPleat, Measure::Distance, L"C", L"F1", 0},
    {"Apuzo", kNoPleat, Measure::Distance, L"C", L"F1x", 0},

    // Ruzezaduv: ZW 1680, ot 700, ob 960, dk1 0.
    {"Ruzezaduv", kNoChange, Measure::Distance, L"Ty", L"By", 210},
    {"Ruzezaduv", kNoChange, Measure::Distance, L"Ty", L"Dy", 630},
    {"Ruzezaduv", kNoChange, Measure::Distance, L"Ty", L"Tx", 490},
    {"Ruzezaduv", kNoChange, Measure::Distance, L"By", L"B", 235},
    {"Ruzezaduv", kNoChange, Measure::Distance, L"B", L"Bx", 255},
    {"Ruzezaduv", kNoChange, Measure::DeltaY, L"B", L"T", 220},
    {"Ruzezaduv", kNoChange, Measure::Distance, L"T", L"Txx", 37.5},
    {"Ruzezaduv", kNoChange, Measure::Distance, L"T", L"Tyy", 37.5},
    {"Ruzezaduv", kNoChange, Measure::Distance, L"Tx'x", L"Tx'y", 18.333333333333333},
    {"Ruzezaduv", kNoChange, Measure::Distance, L"Ty'x", L"Ty'y", 36.666666666666667},
    {"Ruzezaduv", kNoChange, Measure::Distance, L"Tx'", L"Tx''", 70},
    {"Ruzezaduv", kNoChange, Measure::Distance, L"Ty'", L"Ty''", 140},
    {"Ruzezaduv", kNoChange, Measure::DeltaX, L"Tx", L"Tx'", 85},
    {"Ruzezaduv", kNoChange, Measure::DeltaX, L"Ty", L"Ty'", -78.333333333333333},
    {"Ruzezaduv", kNoChange, Measure::DeltaX, L"Ty", L"B1", -78.333333333333333},
    {"Ruzezaduv", kNoChange, Measure::DeltaX, L"Bx", L"B2", 85},
    {"Ruzezaduv", kLongerSkirt, Measure::Distance, L"Ty", L"Dy", 680},
    {"Ruzezaduv", kLongerSkirt, Measure::Distance, L"Tx", L"Dx", 680},
    {"Ruzezaduv", kLongerSkirt, Measure::Distance, L"Ty", L"By", 210},
    {"Ruzezaduv", kNoDarts, Measure::Distance, L"Tx'x", L"Tx'y", 0},
    {"Ruzezaduv", kNoDarts, Measure::Distance, L"Ty'x", L"Ty'y", 0},
    {"Ruzezaduv", kNoDarts, Measure::Distance, L"T", L"Txx", 10},
    // Hips narrower than the waist: the darts stay closed and the side takes
    // the whole difference, turning outwards.
    {"Ruzezaduv", kHipsUnderWaist, Measure::Distance, L"Tx'x", L"Tx'y", 0},
    {"Ruzezaduv", kHipsUnderWaist, Measure::Distance, L"Ty'x", L"Ty'y", 0},
    {"Ruzezaduv", kHipsUnderWaist, Measure::DeltaX, L"T", L"Txx", 7},
    {"Ruzezaduv", kHipsUnderWaist, Measure::DeltaX, L"T", L"Tyy", -7},

    // Circle skirts: ot 700, dk 10 (quarter: dk 20), DS 650.
    {"FullCircle", kNoChange, Measure::Distance, L"O", L"T", 113.00000959524569},
    {"FullCircle", kNoChange, Measure::DeltaX, L"O", L"T1", 113.00000959524569},
    {"FullCircle", kNoChange, Measure::DeltaX, L"O", L"T2", -113.00000959524569},
    {"FullCircle", kNoChange, Measure::DeltaY, L"T", L"D", -650},
    {"FullCircle", kNoChange, Measure::DeltaX, L"T1", L"D1", 650},
    {"FullCircle", kNoChange, Measure::DeltaX, L"T2", L"D2", -650},
    {"HalfCircle", kNoChange, Measure::Distance, L"O", L"T", 226.00001919049137},
    {"HalfCircle", kNoChange, Measure::DeltaX, L"O", L"T1", 226.00001919049137},
    {"HalfCircle", kNoChange, Measure::DeltaX, L"T1", L"D1", 650},
    {"QuarterCircle", kNoChange, Measure::DeltaY, L"T", L"T1", -152.78874536821954},
    {"QuarterCircle", kNoChange, Measure::DeltaX, L"T", L"T2", -152.78874536821954},
    {"QuarterCircle", kNoChange, Measure::DeltaY, L"T", L"T3", 152.78874536821954},
    {"QuarterCircle", kNoChange, Measure::DeltaX, L"T", L"T4", -108.03795793885273},
    {"QuarterCircle", kNoChange, Measure::DeltaY, L"T", L"T4", 108.03795793885274},
    {"QuarterCircle", kNoChange, Measure::DeltaX, L"T", L"T5", -141.15839464377672},
    {"QuarterCircle", kNoChange, Measure::DeltaY, L"T", L"T5", -58.46972150426595},
    {"QuarterCircle", kNoChange, Measure::Distance, L"T1", L"D", 650},
    {"QuarterCircle", kNoChange, Measure::Distance, L"T4", L"D1", 650},
    {"QuarterCircle", kNoChange, Measure::Distance, L"T", L"D2", 802.78874536821954},
    {"QuarterCircle", kNoChange, Measure::DeltaX, L"T", L"D3", -802.78874536821954},
};

// Measurement rows read the value kept under key a without touching any point, so their null b is
// never looked up. Distance is unsigned, while DeltaX and DeltaY run from a to b: the Virura row
// T6'' to T6 expecting 7.5 means T6'' lies 7.5 left of T6, and swapping the names would flip the
// sign.
double measured(const ReferenceRow& row, GridCalculator& calculator) {
  if (row.measure == Measure::Measurement) return calculator.getMeasurement(row.a);
  const ZcGePoint3d a = calculator.getPoint(row.a);
  const ZcGePoint3d b = calculator.getPoint(row.b);
  switch (row.measure) {
    case Measure::Distance:
      return a.distanceTo(b);
    case Measure::DeltaX:
      return b.x - a.x;
    case Measure::DeltaY:
      return b.y - a.y;
    // Measurement already returned above; it is listed so the switch names every enumerator.
    case Measure::Measurement:
      break;
  }
  // A NaN result makes the fabs comparison false, so the row fails rather than passes.
  return NAN;
}

// Every row of kRows is checked against a grid of its own family, built from the family's values
// with the row's changes and placed at kBase.
TEST_F(SkirtFamilyTest, ReferenceDimensionsOfEveryFamily) {
  for (const ReferenceRow& row : kRows) {
    const Family& f = family(row.family);
    auto grid = placedGrid(f, measurementsOf(f.values, row.changes), kBase);
    // The failure label names the family and point names; b is appended only when present, so a
    // Measurement row never narrows a null pointer.
    const std::string what = std::string(row.family) + " " + narrow(row.a) + (row.b ? " " + narrow(row.b) : "");
    EXPECT_LT(std::fabs(measured(row, *grid->gridCalculator()) - row.expected), kTolerance) << what;
  }
  // Checked once after all rows, so this covers building and measuring every grid as a whole, not
  // each row on its own.
  EXPECT_EQ(zcCommandLineTake(), L"");
}

}  // namespace
