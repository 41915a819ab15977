// The base shirt's construction: the self-test's rows, the reference values
// of the construction at a tighter tolerance, the rules at its edges, and the
// invariants that a table of points at one base point cannot show.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "CurveDrawing.h"
#include "ShirtTesting.h"
#include "tests/support/SelfTestCases.h"

namespace {

using namespace shirt_testing;

TEST(ShirtBaseCalculatorTest, SelfTestRowsHold) { expectCalculatorCase(shirt_cases::t_shirt_base_calculator); }

// ---------------------------------------------------------------- reference values

struct ReferencePoint {
  const wchar_t* name;
  double x, y;
  double tolerance;  // half a unit of the last decimal given
};

// Where the self-test's rows are looser (T13, T14, T4a, R6, R7, R8, N...),
// these hold the construction to its own figures.
constexpr double k4 = 0.00051;
constexpr double k2 = 0.0051;
constexpr ReferencePoint kReferencePoints[] = {
    {L"P", 100, -66, k4},
    {L"T", 100, -250, k4},
    {L"B", 100, -451, k4},
    {L"D", 100, -480, k4},
    {L"D1", 79.0349, -480, k4},
    {L"P1", 92.812, -66, k4},
    {L"S3", 32, 170, k4},
    {L"P2", -92.178, -66, k4},
    {L"P3", -175.528, -66, k4},
    {L"P5", -317.203, -66, k4},
    {L"P6", -532.188, -66, k4},
    {L"P7", -431.188, -66, k4},
    {L"R", -92.178, 135, k4},
    {L"S3p", -6.5, 159.1486, k4},
    {L"S3a", 25.784, 178.6376, k4},
    {L"R2", -101.803, 132.2872, k4},
    {L"R2p", -104.5159, 141.9122, k4},
    {L"P10", -105.178, -15.75, k4},
    {L"C", -92.178, 34.5, k4},
    {L"Cp", -6.5, 34.5, k4},
    {L"Ca", -95.7661, 41.9749, k4},
    {L"Cb", -97.167, 27.0415, k4},
    {L"R2pp", -120.883, 124.2831, k4},
    {L"P13", -120.883, -66, k4},
    {L"S4", -431.188, 195, k4},
    {L"S7", -487.0473, 140.1975, k4},
    {L"S8", -532.188, 112, k4},
    {L"P8", -431.188, -70, k4},
    {L"R3", -269.6269, 108.6354, k4},
    {L"S9", -369.2094, 190.6627, k4},
    {L"S10", -343.738, 169.6816, k4},
    {L"R3p", -275.9848, 100.9167, k4},
    {L"S10p", -347.3727, 159.7198, k4},
    {L"R4", -293.4149, 46.4427, k4},
    {L"R5", -302.755, 50.0152, k4},
    {L"S11p", -431.188, 174.6997, k4},
    {L"S6p", -466.1912, 185.1616, k4},
    {L"T8", -507.203, -250, k4},
    {L"T9", 12.797, -250, k4},
    {L"T12", 15.0255, -250, k4},
    {L"T13", -14.531, -250, 0.0005},
    {L"T14", 0.247, -250, 0.0005},
    {L"T4a", -286.6118, -240, k4},
    {L"B9", 102.797, -451, k4},
    {L"B12", -186.9265, -451, k4},
    {L"B12p", -186.9265, -471.1494, k4},
    {L"S3pa", -6.5, 169.5383, k4},
    // Sleeve and wristband.
    {L"P5pp", 350, -66, k2},
    {L"R6", 350, 115.11, k2},
    {L"R7", 350, 90.11, k2},
    {L"P14", 350, -34.75, k2},
    {L"R8", 523.09, 90.11, k2},
    {L"R9", 446.54, 90.11, k2},
    {L"R10", 398.27, 90.11, k2},
    {L"R11", 374.14, 27.68, k2},
    {L"R12", 523.09, 53.86, k2},
    {L"R12p", 514.05, 58.14, k2},
    {L"P15", 523.09, -66, k2},
    {L"P16", 426.54, -66, k2},
    {L"P17", 396.75, -61, k2},
    {L"N", 350, -499.89, k2},
    {L"N1", 350, -479.89, k2},
    {L"N2", 488.56, -499.89, k2},
    {L"N3", 350, -429.89, k2},
    {L"N3p", 523.09, -454.88, k2},
    {L"Np", 523.09, -499.89, k2},
    {L"P17p", 396.75, -436.64, k2},
    {L"T15", 350, -262.95, k2},
    {L"T16", 523.09, -262.95, k2},
    {L"M1", 396.75, -636.64, k2},
    {L"M2", 596.75, -636.64, k2},
    {L"M3", 376.75, -636.64, k2},
    {L"M4", 616.75, -636.64, k2},
    {L"M5", 396.75, -586.64, k2},
    {L"M2p", 596.75, -586.64, k2},
    {L"M3p", 376.75, -586.64, k2},
    {L"M4p", 616.75, -586.64, k2},
    // Collar.
    {L"K", 100, 250, k2},
    {L"K1", -88.07, 250, k2},
    {L"K2", -88.07, 270, k2},
    {L"K4", 100, 275, k2},
    {L"K5", 100, 320, k2},
    {L"K6", 100, 360, k2},
    {L"K3", -88.07, 360, k2},
    {L"K7", -98.07, 360, k2},
    {L"K2p", -82.82, 294.44, k2},
    {L"K8", -112.52, 275.26, k2},
    {L"K8p", -107.26, 299.70, k2},
};

TEST(ShirtBaseCalculatorTest, ReferencePointsHoldToTheirOwnDecimals) {
  const auto calculator = computed(shirtMeasurements());
  const NamedPoints& points = calculator->namedPoints();
  for (const ReferencePoint& r : kReferencePoints) {
    ASSERT_TRUE(points.hasPoint(r.name)) << narrow(r.name);
    const ZcGePoint3d p = points.getPoint(r.name);
    EXPECT_NEAR(p.x, r.x, r.tolerance) << narrow(r.name);
    EXPECT_NEAR(p.y, r.y, r.tolerance) << narrow(r.name);
    EXPECT_EQ(p.z, 0.0) << narrow(r.name);
  }
  EXPECT_EQ(points.size(), 134u);
}

struct ReferenceLength {
  const char* what;
  std::function<double(ShirtBase_calculator&)> measure;
  double expected;
};

// Lengths along the armhole and the neckline, the cap's radius and the
// dart's turn, to the figures the construction is known by.
TEST(ShirtBaseCalculatorTest, ArmholeAndNeckLengthsAndTheCapRadiusHold) {
  const auto calculator = computed(shirtMeasurements());
  const ReferenceLength lengths[] = {
      {"front armhole spline", &ShirtBase_calculator::frontArmholeSplineLength, 144.41},
      {"front underarm arc", &ShirtBase_calculator::frontUnderarmArcLength, 55.87},
      {"back underarm arcs (92.26 + 43.57)", &ShirtBase_calculator::backUnderarmArcsLength, 135.82},
      {"back armhole top arc", &ShirtBase_calculator::backArmholeTopArcLength, 100.74},
      {"cap radius", [](ShirtBase_calculator& c) { return c.distance(L"P14", L"R8"); }, 213.42},
      {"back neck spline", &ShirtBase_calculator::backNeckSplineLength, 83.64},
      {"lower front neck arc", &ShirtBase_calculator::frontNeckLowerArcLength, 54.55},
      {"upper front neck arc", &ShirtBase_calculator::frontNeckUpperArcLength, 49.88},
      {"back armhole radius",
       [](ShirtBase_calculator& c) { return c.backArmholeCentre().distanceTo(c.getPoint(L"P10")); }, 319.944},
      {"dart turn, R2p to R2pp about Cp",
       [](ShirtBase_calculator& c) {
         const ZcGePoint3d Cp = c.getPoint(L"Cp");
         return angleOf(Cp, c.getPoint(L"R2pp")) - angleOf(Cp, c.getPoint(L"R2p"));
       },
       0.1656},
  };
  for (const ReferenceLength& l : lengths) EXPECT_NEAR(l.measure(*calculator), l.expected, 0.005) << l.what;
}

struct ReferenceConstruction {
  const char* what;
  std::function<ZcGePoint3d(ShirtBase_calculator&)> point;
  double x, y, tolerance;
};

TEST(ShirtBaseCalculatorTest, AuxiliaryConstructionsHold) {
  const auto calculator = computed(shirtMeasurements());
  const ReferenceConstruction constructions[] = {
      {"back armhole centre", &ShirtBase_calculator::backArmholeCentre, -414.9243, 64.3834, k4},
      {"front neck tangent point", &ShirtBase_calculator::frontNeckTangentPoint, -522.3399, 113.7365, k4},
      {"front neck arc centre", &ShirtBase_calculator::frontNeckArcCentre, -544.5286, 181.9868, k4},
      {"front neck mid tangent point", &ShirtBase_calculator::frontNeckMidTangentPoint, -445.2579, 197.6787, k4},
      {"collar curve centre", &ShirtBase_calculator::collarCurveCentre, 100, 1144.30, 0.005},
      {"collar curve tangent", [](ShirtBase_calculator& c) { return ZcGePoint3d::kOrigin + c.collarCurveTangent(); },
       -0.9776, 0.2103, 0.00005},
  };
  for (const ReferenceConstruction& c : constructions) {
    const ZcGePoint3d p = c.point(*calculator);
    EXPECT_NEAR(p.x, c.x, c.tolerance) << c.what;
    EXPECT_NEAR(p.y, c.y, c.tolerance) << c.what;
  }
}

// The lower cap starts as a quarter circle of radius 26.25 (41.23 long,
// short of the 55.87 of the front underarm) and ends 46.75 right of P14,
// the first end whose arc reaches that length.
TEST(ShirtBaseCalculatorTest, CapSearchEndsAtTheFirstArcLongEnough) {
  const auto calculator = computed(shirtMeasurements());
  const ZcGePoint3d P14 = calculator->getPoint(L"P14");
  const ZcGePoint3d P17 = calculator->getPoint(L"P17");
  EXPECT_DOUBLE_EQ(P17.x - P14.x, 46.75);
  EXPECT_DOUBLE_EQ(P17.y, calculator->getPoint(L"P5").y + 5.0);
  const double target = calculator->frontUnderarmArcLength();
  const auto arcTo = [&](double w) {
    const ZcGePoint3d Q(P14.x + w, P17.y, 0.0);
    const ArcCalculator arc(Q, P14, Q + ZcGeVector3d::kXAxis);
    return arc.radius * std::fabs(arc.endAngle - arc.startAngle);
  };
  EXPECT_NEAR(arcTo(46.75), 56.03, 0.005);
  EXPECT_NEAR(arcTo(46.25), 55.62, 0.005);
  EXPECT_GE(arcTo(46.75), target);
  EXPECT_LT(arcTo(46.25), target);
}

// ---------------------------------------------------------------- rules at the edges

TEST(ShirtBaseCalculatorTest, WithoutMeasurementsThereAreNoPoints) {
  ShirtBase_calculator calculator;
  calculator.setBasePoint(ZcGePoint3d(1, 2, 0));
  EXPECT_EQ(calculator.namedPoints().size(), 0u);
  const auto atOrigin = computed(shirtMeasurements(), ZcGePoint3d::kOrigin);
  EXPECT_TRUE(atOrigin->getPoint(L"S").isEqualTo(ZcGePoint3d::kOrigin));
}

struct FrontHeightCase {
  double opx;
  double step;  // what the front height adds to the waist height
};

// 40 mm up to a chest of 810, 5 mm more per 200 mm; over 1010 a tenth of
// what exceeds 1000 on top.
TEST(ShirtBaseCalculatorTest, FrontHeightGrowsInStepsOfTheChestGirth) {
  const FrontHeightCase cases[] = {{611, 40}, {810, 40}, {811, 45}, {1010, 45}, {1011, 50 + 1.1}, {1210, 50 + 21},
                                   {1211, 55 + 21.1}};
  for (const FrontHeightCase& c : cases) {
    const Measurements table = shirtMeasurements({{sk::kOpx, c.opx}});
    const auto calculator = computed(table);
    const double waistHeight = table.getValue(sk::kDt2) + table.getValue(sk::kZWo) * 0.25;
    EXPECT_NEAR(calculator->getPoint(L"S4").y - calculator->getPoint(L"T7").y, waistHeight + c.step, 1e-9)
        << "opx " << c.opx;
  }
}

// The waist and the hip of the pieces add up to the body's with their ease
// whichever way the block turns: a front waist or hip wider than the front
// overlaps the panels either side of the front dart, a back waist wider
// than the back closes its diamond darts and lets the side seams out, a hip
// narrower than the block brings the side seams in. The sizes are those at
// which the block once came out up to 110 mm too small at the waist, or
// wider at a smaller hip.
TEST(ShirtBaseCalculatorTest, WaistAndHipOfThePiecesAddUpAtEverySize) {
  struct Size {
    const char* name;
    std::initializer_list<FixedValue> body;
  };
  const Size sizes[] = {{"shipped", {}},
                        {"small chest", {{sk::kOpx, 672}}},
                        {"large waist", {{sk::kOt, 1064}}},
                        {"small chest, large waist and hip", {{sk::kOpx, 768}, {sk::kOt, 950}, {sk::kObt, 1225}}},
                        {"small hip", {{sk::kObt, 686}}},
                        {"large chest", {{sk::kOpx, 1344}}}};
  for (const Size& size : sizes) {
    const Measurements table = shirtMeasurements(size.body);
    const auto c = computed(table);
    const auto along = [&c](const wchar_t* from, const wchar_t* to) { return c->getPoint(to).x - c->getPoint(from).x; };
    EXPECT_EQ(zcCommandLineTake(), L"") << size.name;
    const double firstDart = along(L"T13", L"T12"), secondDart = along(L"T2a", L"T2b");
    EXPECT_GE(std::min(firstDart, secondDart), 0.0) << size.name;
    const double waist = along(L"T3a", L"T1") - firstDart - secondDart + along(L"T6", L"T4a") - along(L"T11", L"T10");
    EXPECT_NEAR(waist, table.getValue(sk::kOt) * 0.5 + table.getValue(sk::kDKot), 1e-9) << size.name;
    const double hip = along(L"B12", L"B1") + along(L"B6", L"B13") - along(L"B11", L"B10");
    EXPECT_NEAR(hip, table.getValue(sk::kObt) * 0.5 + table.getValue(sk::kDKobt), 1e-9) << size.name;
    // The side seams stay a pair, and the front dart is as wide at the hem
    // as at the hip.
    EXPECT_NEAR(c->getPoint(L"T3a").x - c->getPoint(L"T3").x, c->getPoint(L"T4").x - c->getPoint(L"T4a").x, 1e-9)
        << size.name;
    EXPECT_NEAR(along(L"B3", L"B12"), along(L"B13", L"B4"), 1e-9) << size.name;
    EXPECT_NEAR(along(L"D11", L"D10"), along(L"B11", L"B10"), 1e-9) << size.name;
  }
}

// Without a seam offset the offset lines are their base lines.
TEST(ShirtBaseCalculatorTest, NoSeamOffsetPutsTheOffsetPointsOnTheirBaseLines) {
  const auto calculator = computed(shirtMeasurements({{sk::kDt45, 0.0}}));
  const std::pair<const wchar_t*, const wchar_t*> same[] = {{L"S3a", L"S3"},  {L"R2p", L"R2"},   {L"R3p", L"R3"},
                                                            {L"S10p", L"S10"}, {L"S11p", L"S11"}, {L"S6p", L"S6"}};
  for (const auto& [offset, base] : same)
    EXPECT_LT(calculator->getPoint(offset).distanceTo(calculator->getPoint(base)), 1e-9) << narrow(offset);
}

// A dart of no width is closed: both ends where the horizontal through C
// meets the armhole, no turn, and the rest of the grid as usual.
TEST(ShirtBaseCalculatorTest, ADartOfNoWidthIsClosed) {
  const auto calculator = computed(shirtMeasurements({{sk::kDt43, 0.0}}));
  const ZcGePoint3d Ca = calculator->getPoint(L"Ca");
  EXPECT_TRUE(Ca.isEqualTo(calculator->getPoint(L"Cb")));
  EXPECT_NEAR(Ca.y, calculator->getPoint(L"C").y, 1e-9);
  EXPECT_NEAR(Ca.distanceTo(calculator->backArmholeCentre()), calculator->backArmholeCentre().distanceTo(
                                                                  calculator->getPoint(L"P10")),
              1e-9);
  EXPECT_TRUE(calculator->getPoint(L"R2pp").isEqualTo(calculator->getPoint(L"R2p")));
  EXPECT_EQ(calculator->namedPoints().size(), 134u);
}

// A step that cannot make its point stops the computation rather than go
// on from the drawing's origin: shoulder circles that do not meet (R3), a
// sleeve hem circle that misses its level (N2), a cap end level with the
// cap's top, which leaves no arc to grow (P17).
TEST(ShirtBaseCalculatorTest, StepsThatCannotMakeTheirPointStopTheComputation) {
  const Measurements table = shirtMeasurements();
  const double capHeight = (table.getValue(sk::kDt20) + table.getValue(sk::kOpx) * 0.125) * 0.25;
  const struct {
    const wchar_t* key;
    double value;
  } cases[] = {{sk::kDt14, -190.0}, {sk::kSR, 10.0}, {sk::kDt35, capHeight}};
  for (const auto& c : cases) {
    ShirtBase_calculator calculator;
    calculator.setMeasurements(shirtMeasurements({{c.key, c.value}}));
    EXPECT_THROW(calculator.setBasePoint(CalculatorCase::kBasePoint), Zcad::ErrorStatus) << narrow(c.key);
    zcCommandLineTake();
  }
}

// The cap search stops at its bound with the last end it reached.
TEST(ShirtBaseCalculatorTest, CapSearchIsBoundedAndKeepsItsLastPoint) {
  // A front armhole line 100 km from the side seam: no cap arc from the
  // sleeve's usual height gets that long within the bound.
  const auto farSide = computed(shirtMeasurements({{sk::kDt8, 3e8}}));
  const ZcGePoint3d P14 = farSide->getPoint(L"P14");
  const double start = P14.y - farSide->getPoint(L"P17").y;
  ASSERT_GT(farSide->frontUnderarmArcLength(), 1e8);
  EXPECT_DOUBLE_EQ(farSide->getPoint(L"P17").x - P14.x,
                   start + 0.5 * (ShirtBase_calculator::kCapSearchMaxSteps - 1));

  const Measurements table = shirtMeasurements();
  const double capHeight = (table.getValue(sk::kDt20) + table.getValue(sk::kOpx) * 0.125) * 0.25;
  const auto below = computed(shirtMeasurements({{sk::kDt35, capHeight + 30.0}}));
  EXPECT_GT(below->getPoint(L"P17").x, below->getPoint(L"P14").x);
}

// An open dart whose circle misses the armhole has no ends: the computation
// stops after the dart's corner, with the missing name on the command line.
TEST(ShirtBaseCalculatorTest, ADartWithoutEndsStopsTheComputationAfterCp) {
  ShirtBase_calculator calculator;
  calculator.setMeasurements(shirtMeasurements({{sk::kDt43, 2000.0}}));
  zcCommandLineTake();
  EXPECT_THROW(calculator.setBasePoint(CalculatorCase::kBasePoint), Zcad::ErrorStatus);
  EXPECT_EQ(zcCommandLineTake(), L"Cb\n");
  EXPECT_TRUE(calculator.namedPoints().hasPoint(L"Cp"));
  EXPECT_FALSE(calculator.namedPoints().hasPoint(L"Ca"));
  EXPECT_FALSE(calculator.namedPoints().hasPoint(L"R2pp"));
  EXPECT_EQ(calculator.namedPoints().size(), 42u);
}

// A front shoulder point S9 whose circles cannot meet (the circle about R3
// taking in the one about T7, or left a radius below nothing): the
// computation stops there rather than going on from the drawing's origin.
TEST(ShirtBaseCalculatorTest, AFrontShoulderPointThatCannotBePlacedStopsTheComputation) {
  for (const double dt17 : {1e4, -1e4}) {
    ShirtBase_calculator calculator;
    calculator.setMeasurements(shirtMeasurements({{sk::kDt17, dt17}}));
    zcCommandLineTake();
    EXPECT_THROW(calculator.setBasePoint(CalculatorCase::kBasePoint), Zcad::ErrorStatus) << dt17;
    EXPECT_EQ(zcCommandLineTake(), L"") << dt17;
    EXPECT_TRUE(calculator.namedPoints().hasPoint(L"R3")) << dt17;
    EXPECT_FALSE(calculator.namedPoints().hasPoint(L"S9")) << dt17;
  }
}

// ---------------------------------------------------------------- invariants

// Moving the base point moves every point by as much.
TEST(ShirtBaseCalculatorTest, EveryPointFollowsTheBasePoint) {
  const Measurements table = shirtMeasurements();
  const auto reference = computed(table);
  for (const ZcGeVector3d shift : {ZcGeVector3d(-1234.5, 678.25, 0), ZcGeVector3d(1e5, -1e5, 0)}) {
    const auto moved = computed(table, CalculatorCase::kBasePoint + shift);
    ASSERT_EQ(moved->namedPoints().size(), reference->namedPoints().size());
    for (const auto& [name, point] : reference->namedPoints().points())
      EXPECT_LT(moved->getPoint(name).distanceTo(point + shift), 1e-6) << narrow(name);
  }
}

struct ShapeCase {
  const char* what;
  std::initializer_list<FixedValue> changes;
};

// Over sound measurements of several shapes: the dart's ends lie on the
// back armhole circle a dart width apart, the turn keeps |Cp R2p| and lays
// Ca onto the leg Cp-Cb, the collar's front edge is the stand high, and the
// wristband is (Mor + 2 Mz) by Mw.
TEST(ShirtBaseCalculatorTest, DartCollarAndWristbandKeepTheirMeasures) {
  const ShapeCase shapes[] = {
      {"shipped", {}},
      {"narrow dart", {{sk::kDt43, 4.0}}},
      {"wide dart, tall stand", {{sk::kDt43, 30.0}, {sk::kKws, 40.0}}},
      {"large chest", {{sk::kOpx, 1200.0}, {sk::kMor, 260.0}, {sk::kMz, 35.0}, {sk::kMw, 70.0}}},
      {"straight collar band", {{sk::kDt25, 0.0}}},
  };
  for (const ShapeCase& shape : shapes) {
    const Measurements table = shirtMeasurements(shape.changes);
    const auto c = computed(table);
    const ZcGePoint3d O = c->backArmholeCentre();
    const double r = O.distanceTo(c->getPoint(L"P10"));
    const ZcGePoint3d Ca = c->getPoint(L"Ca"), Cb = c->getPoint(L"Cb"), Cp = c->getPoint(L"Cp");
    EXPECT_NEAR(O.distanceTo(c->getPoint(L"R2p")), r, 1e-9) << shape.what;
    EXPECT_NEAR(O.distanceTo(Ca), r, 1e-9) << shape.what;
    EXPECT_NEAR(O.distanceTo(Cb), r, 1e-9) << shape.what;
    // Each end half a dart width from where the horizontal through C meets
    // the armhole; so the ends are the width apart but for the arc's bow.
    const ZcGePoint3d C = c->getPoint(L"C");
    const ZcGePoint3d meeting(O.x + std::sqrt(r * r - (C.y - O.y) * (C.y - O.y)), C.y, 0.0);
    const double width = table.getValue(sk::kDt43);
    EXPECT_NEAR(meeting.distanceTo(Ca), width * 0.5, 1e-9) << shape.what;
    EXPECT_NEAR(meeting.distanceTo(Cb), width * 0.5, 1e-9) << shape.what;
    EXPECT_NEAR(Ca.distanceTo(Cb), width, width * width / r) << shape.what;
    EXPECT_GT(Ca.y, Cb.y) << shape.what;
    EXPECT_NEAR(Cp.distanceTo(c->getPoint(L"R2pp")), Cp.distanceTo(c->getPoint(L"R2p")), 1e-9) << shape.what;
    const ZcGePoint3d turnedCa = c->backDartRotation() * Ca;
    EXPECT_NEAR(Cp.distanceTo(turnedCa), Cp.distanceTo(Ca), 1e-9) << shape.what;
    EXPECT_NEAR(distanceToLine(turnedCa, Cp, Cb), 0.0, 1e-9) << shape.what;
    EXPECT_GT((turnedCa - Cp).dotProduct(Cb - Cp), 0.0) << shape.what;

    EXPECT_NEAR(c->distance(L"K2", L"K2p"), table.getValue(sk::kKws), 1e-9) << shape.what;
    EXPECT_NEAR(c->distance(L"K2", L"K8"), table.getValue(sk::kSlz), 1e-9) << shape.what;
    EXPECT_NEAR(c->distance(L"K2p", L"K8p"), table.getValue(sk::kSlz), 1e-9) << shape.what;

    const double length = table.getValue(sk::kMor) + 2 * table.getValue(sk::kMz);
    const double height = table.getValue(sk::kMw);
    EXPECT_NEAR(c->distance(L"M3", L"M4"), length, 1e-9) << shape.what;
    EXPECT_NEAR(c->distance(L"M3p", L"M4p"), length, 1e-9) << shape.what;
    EXPECT_NEAR(c->distance(L"M3", L"M3p"), height, 1e-9) << shape.what;
    EXPECT_NEAR(c->distance(L"M4", L"M4p"), height, 1e-9) << shape.what;
    EXPECT_NEAR(c->distance(L"M1", L"M2"), table.getValue(sk::kMor), 1e-9) << shape.what;
  }
}

// A straight band: the front edge stands square on it, the placket goes on
// along it, away from the centre back.
TEST(ShirtBaseCalculatorTest, CollarLevelWithItsBackIsStraight) {
  const auto c = computed(shirtMeasurements({{sk::kDt25, 0.0}}));
  const ZcGePoint3d K2 = c->getPoint(L"K2");
  EXPECT_TRUE(c->getPoint(L"K2p").isEqualTo(K2 + ZcGeVector3d(0, 25, 0)));
  EXPECT_TRUE(c->getPoint(L"K8").isEqualTo(K2 - ZcGeVector3d(25, 0, 0)));
}

// The lengths the sleeve and collar are built from are those of the curves
// drawn: the front armhole and back neck splines as recorded.
TEST(ShirtBaseCalculatorTest, MeasuredSplineLengthsAreThoseOfTheDrawnCurves) {
  const Measurements table = shirtMeasurements();
  auto grid = families().front().create();
  std::unique_ptr<DynamicGridEnt> owned(grid);
  owned->setMeasurements(table);
  owned->setBasePoint(CalculatorCase::kBasePoint);
  ZcGiRecordingWorldDraw draw;
  ASSERT_TRUE(owned->worldDraw(&draw));
  const auto calculator = computed(table);
  const auto drawnLength = [&](const wchar_t* first) {
    for (const ZcGiPrimitive& p : draw.primitives())
      if (p.kind == ZcGiPrimitive::kSpline && p.fitPoints.first().isEqualTo(calculator->getPoint(first)))
        return ZcGeFitSpline(p.fitPoints, p.startTangent, p.endTangent).length();
    ADD_FAILURE() << "no spline from " << narrow(first);
    return 0.0;
  };
  EXPECT_NEAR(drawnLength(L"R3p"), calculator->frontArmholeSplineLength(), 1e-9);
  EXPECT_NEAR(drawnLength(L"S"), calculator->backNeckSplineLength(), 1e-9);
  EXPECT_EQ(fitSplineLength({ZcGePoint3d(0, 0, 0), ZcGePoint3d(std::numeric_limits<double>::infinity(), 0, 0)},
                            ZcGeVector3d::kXAxis, ZcGeVector3d::kXAxis),
            0.0);
}

// A construction the calculator keeps follows the points it is built from:
// taken over from another computation, computed afresh, or copied.
TEST(ShirtBaseCalculatorTest, KeptConstructionsFollowTheirPoints) {
  const auto exact = [](const ZcGePoint3d& a, const ZcGePoint3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  const auto larger = computed(shirtMeasurements({{sk::kOpx, 1100.0}, {sk::kDt41, 30.0}}));
  auto c = computed(shirtMeasurements());
  const ZcGePoint3d ownCentre = c->backArmholeCentre();
  const double ownUnderarm = c->frontUnderarmArcLength();
  c->frontNeckArcCentre();
  c->collarCurveCentre();
  c->replaceNamedPoints(larger->namedPoints());
  EXPECT_FALSE(exact(c->backArmholeCentre(), ownCentre));
  EXPECT_TRUE(exact(c->backArmholeCentre(), larger->backArmholeCentre()));
  EXPECT_TRUE(exact(c->frontNeckArcCentre(), larger->frontNeckArcCentre()));
  EXPECT_TRUE(exact(c->collarCurveCentre(), larger->collarCurveCentre()));
  EXPECT_EQ(c->frontUnderarmArcLength(), larger->frontUnderarmArcLength());
  EXPECT_NE(c->frontUnderarmArcLength(), ownUnderarm);

  c->setMeasurement(sk::kOpx, 1100.0);
  c->setMeasurement(sk::kDt41, 30.0);
  EXPECT_TRUE(exact(c->backArmholeCentre(), larger->backArmholeCentre()));
  const ShirtBase_calculator copy(*c);
  c->setBasePoint(CalculatorCase::kBasePoint + ZcGeVector3d(10, 0, 0));
  EXPECT_TRUE(exact(copy.namedPoints().getPoint(L"P10"), larger->getPoint(L"P10")));
  EXPECT_TRUE(exact(ShirtBase_calculator(copy).backArmholeCentre(), larger->backArmholeCentre()));
  EXPECT_FALSE(exact(c->backArmholeCentre(), larger->backArmholeCentre()));
}

}  // namespace

// Small necks and chests put S6p on the far side of S7's tangent, and the
// upper neck arc turns clockwise. The neckline is measured along the arcs
// the sketch draws (shorter than a half circle), so the collar band stays
// the neck's length instead of running metres away.
TEST(ShirtBaseCalculatorTest, NeckArcsAreMeasuredAsDrawnWhicheverWayTheyTurn) {
  struct Body {
    const char* what;
    std::initializer_list<FixedValue> changes;
  };
  const Body bodies[] = {
      {"opx 760, dK6 0", {{L"opx", 760.0}, {L"dK6", 0.0}}},
      {"opx 760, _dt15 19.5", {{L"opx", 760.0}, {L"_dt15", 19.5}}},
      {"the chart's women's 28, dK6 0",
       {{L"opx", 762.0}, {L"ot", 638.0}, {L"obt", 903.0}, {L"DR", 559.0}, {L"dK6", 0.0}}},
      {"the chart's women's 30, dK6 0",
       {{L"opx", 816.0}, {L"ot", 675.0}, {L"obt", 939.0}, {L"DR", 569.0}, {L"dK6", 0.0}}},
  };
  std::vector<std::pair<std::string, Measurements>> tables;
  for (const Body& body : bodies) tables.emplace_back(body.what, shirtMeasurements(body.changes));
  // Small chests to the shipped one, with the neckline's allowance at 0 and 1.
  for (double opx = 672.0; opx <= 960.0; opx += 24.0)
    for (double dK6 : {0.0, 1.0})
      tables.emplace_back("opx " + std::to_string(static_cast<int>(opx)) + ", dK6 " +
                              std::to_string(static_cast<int>(dK6)),
                          shirtMeasurements({{L"opx", opx}, {L"dK6", dK6}}));
  for (const auto& [what, table] : tables) {
    const auto c = computed(table);
    const auto withinHalfCircle = [&](const char* arc, double length, const wchar_t* from, const wchar_t* to) {
      const double chord = c->distance(from, to);
      EXPECT_GE(length, chord - 1e-9) << what << ": " << arc;
      EXPECT_LE(length, chord * UIGeConst::kHalfPi + 1e-9) << what << ": " << arc;
    };
    withinHalfCircle("lower front neck arc", c->frontNeckLowerArcLength(), L"S8", L"S7");
    withinHalfCircle("upper front neck arc", c->frontNeckUpperArcLength(), L"S7", L"S6p");
    withinHalfCircle("back armhole top arc", c->backArmholeTopArcLength(), L"Ca", L"R2p");
    EXPECT_LT(c->distance(L"S", L"K8p"), 1000.0) << what;
  }
}
