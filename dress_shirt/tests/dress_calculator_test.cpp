// The dress's construction: the self-test's table row by row, the lengths
// the sleeve is fitted to, and what must hold whatever the measurements:
// a moved base point moves every point, the armhole dart sits on the
// armhole circle with its width, closing it turns the back rigidly, and the
// sleeve's searches end.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

#include "DressTesting.h"
#include "PlaneGeometry.h"
#include "tests/support/SelfTestCases.h"

namespace {

using namespace dress_testing;
namespace dk = dress_keys;

// The names of the sleeve stage, in the order they are set.
const wchar_t* const kSleevePoints[] = {L"Ppp",  L"Rpp",  L"R1pp", L"N",    L"N1",   L"Tpp",  L"P1pp", L"R2pp",
                                        L"R3pp", L"T2pp", L"N2",   L"T1pp", L"P2pp", L"T3pp", L"N3",   L"R4",
                                        L"R5",   L"R6",   L"P3pp", L"Pppa", L"P6pp", L"T4pp", L"N4",   L"R7",
                                        L"R8",   L"R9",   L"R10",  L"R11",  L"P6x"};

// Every row strictly within its own tolerance, and nothing printed.
TEST_F(DressTest, SelfTestCaseRowsHoldForTheShippedMeasurements) {
  expectCalculatorCase(dress_cases::t_dress_base_calculator);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// The lengths the sleeve cap and its underarm curve are fitted to, tighter
// than the points built on them.
TEST_F(DressTest, SleeveIsFittedToTheArmholeLengths) {
  ComputedDress d(dressMeasurements());
  EXPECT_NEAR(d.calculator.sleeveCapLength(), 206.72, 0.005);
  EXPECT_NEAR(d.calculator.frontUnderarmArcLength(), 53.09, 0.005);
  // The cap length is the distance of R2pp from P1pp.
  EXPECT_NEAR(d[L"P1pp"].distanceTo(d[L"R2pp"]), d.calculator.sleeveCapLength(), 1e-9);
  // Half the five pieces of the armhole, with the adjustment.
  const double pieces = d.calculator.frontUnderarmArcLength() + d.calculator.frontArmholeSplineLength() +
                        d.calculator.backUnderarmArcLength() + d.calculator.backArmholeLowerArcLength() +
                        d.calculator.backArmholeTopArcLength();
  EXPECT_NEAR(d.calculator.sleeveCapLength(), pieces * 0.5 - 5, 1e-12);
  // The underarm curve of the sleeve (arc from P1pp to Q, then straight on
  // to P6pp) is as long as the body's lower front armhole.
  const ZcGePoint3d P6pp = d[L"P6pp"];
  EXPECT_NEAR(P6pp.y, d[L"Pppa"].y, 1e-12);
  EXPECT_TRUE(std::isfinite(P6pp.x));
}

TEST_F(DressTest, MovingTheBasePointMovesEveryPoint) {
  const Measurements table = dressMeasurements();
  const ComputedDress at(table);
  const ZcGeVector3d shift(-3000.5, 2500.25, 0);
  const ComputedDress moved(table, CalculatorCase::kBasePoint + shift);
  ASSERT_EQ(at.calculator.namedPoints().size(), 90 + 29);
  ASSERT_EQ(moved.calculator.namedPoints().size(), at.calculator.namedPoints().size());
  for (const auto& [name, point] : at.calculator.namedPoints().points())
    EXPECT_LT(moved.calculator.namedPoints().getPoint(name).distanceTo(point + shift), 1e-7) << narrow(name);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// The dart's ends lie on the armhole circle about the back armhole centre
// (through P11), "_dt34" apart over the point where the line C-C1 meets it,
// Ca below Cb; closing it turns the back above
// it about C1 without changing a length, Cb onto the leg C1-Ca.
TEST_F(DressTest, ArmholeDartSitsOnTheArmholeAndClosesByARigidTurn) {
  for (double width : {15.0, 0.5, 40.0}) {
    ComputedDress d(dressMeasurements({{dk::kDt34, width}}));
    const std::string what = "width " + std::to_string(width);
    ASSERT_TRUE(d.has(L"R1pt")) << what;
    const ZcGePoint3d K = d.calculator.backArmholeCentre();
    const double radius = K.distanceTo(d[L"P11"]);
    const ZcGePoint3d Ca = d[L"Ca"], Cb = d[L"Cb"], C1 = d[L"C1"];
    EXPECT_NEAR(K.distanceTo(Ca), radius, 1e-9) << what;
    EXPECT_NEAR(K.distanceTo(Cb), radius, 1e-9) << what;
    EXPECT_NEAR(K.distanceTo(d[L"R1p"]), radius, 1e-9) << what;
    EXPECT_LT(Ca.y, Cb.y) << what;
    // Both ends half the width from H, where the line C-C1 meets the
    // armhole; so the ends are the width apart measured over H, and the
    // chord between them a little less.
    const ZcGePoint3d H = pointAlong(K, halfwayPoint(Ca, Cb), radius);
    EXPECT_LT(distanceToLine(H, d[L"C"], C1), 1e-9) << what;
    EXPECT_NEAR(H.distanceTo(Ca) + H.distanceTo(Cb), width, 1e-9) << what;
    EXPECT_NEAR(H.distanceTo(Ca), H.distanceTo(Cb), 1e-9) << what;
    const double lean = width / (4 * radius);
    EXPECT_NEAR(Ca.distanceTo(Cb), width * std::sqrt(1 - lean * lean), 1e-9) << what;

    const ZcGeMatrix3d turn = d.calculator.backDartRotation();
    const ZcGePoint3d turnedCb = turn * Cb;
    EXPECT_NEAR(C1.distanceTo(turnedCb), C1.distanceTo(Cb), 1e-9) << what;
    EXPECT_TRUE((turnedCb - C1).normal().isEqualTo((Ca - C1).normal(), ZcGeTol(1e-9, 1e-9))) << what;
    EXPECT_NEAR(C1.distanceTo(d[L"R1pt"]), C1.distanceTo(d[L"R1p"]), 1e-9) << what;
    EXPECT_NEAR(d[L"R1pt"].distanceTo(turn * d[L"R1p"]), 0.0, 1e-12) << what;
    EXPECT_NEAR(d[L"P2p"].x, d[L"R1pt"].x, 1e-9) << what;
    EXPECT_NEAR(d[L"P2p"].y, d[L"P"].y, 1e-9) << what;
  }
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// A dart of no width is closed: both ends where the line C-C1 meets the
// armhole, no turn, and the rest of the grid with its sleeve is there.
TEST_F(DressTest, ArmholeDartOfNoWidthIsClosed) {
  const ComputedDress open(dressMeasurements());
  for (double width : {0.0, -3.0}) {
    ComputedDress d(dressMeasurements({{dk::kDt34, width}}));
    EXPECT_EQ(zcCommandLineTake(), L"") << width;
    ASSERT_TRUE(d.has(L"Ca") && d.has(L"Cb")) << width;
    EXPECT_TRUE(d[L"Ca"].isEqualTo(d[L"Cb"])) << width;
    const ZcGePoint3d K = d.calculator.backArmholeCentre();
    EXPECT_NEAR(K.distanceTo(d[L"Ca"]), K.distanceTo(d[L"P11"]), 1e-9) << width;
    EXPECT_LT(distanceToLine(d[L"Ca"], d[L"C"], d[L"C1"]), 1e-9) << width;
    // The open dart's ends lie either side of the closed one.
    EXPECT_NEAR(d[L"Ca"].distanceTo(open[L"Ca"]), 7.5, 1e-9) << width;
    EXPECT_LT(d[L"R1pt"].distanceTo(d[L"R1p"]), 1e-9) << width;
    for (const wchar_t* name : kSleevePoints) {
      ASSERT_TRUE(d.has(name)) << narrow(name);
      EXPECT_TRUE(d[name].isFinite()) << narrow(name);
    }
    // Without the dart's opening the cap is fitted to the whole armhole.
    const double wholeBack = shorterArcLength(K, d[L"P11"], d[L"R1p"]);
    EXPECT_NEAR(d.calculator.backArmholeLowerArcLength() + d.calculator.backArmholeTopArcLength(), wholeBack,
                1e-9);
  }
}

// A dart wider than the armhole circle allows has no ends: the construction
// ends at the turn that needs them, with the look-up's and its own message.
TEST_F(DressTest, ArmholeDartWiderThanTheArmholeEndsTheConstruction) {
  ComputedDress d(dressMeasurements({{dk::kDt34, 1e4}}));
  EXPECT_EQ(zcCommandLineTake(), L"Ca\nfalied to calculate DressBase_calculator\n");
  EXPECT_TRUE(d.has(L"P11"));
  EXPECT_FALSE(d.has(L"Ca"));
  EXPECT_FALSE(d.has(L"R1pt"));
  EXPECT_FALSE(d.has(L"Ppp"));
}

// Shoulder circles that cannot meet: an armhole allowance that leaves the
// front armhole circle about P3 a radius below nothing, and a back shoulder
// allowance that does so to the circle about R3. The construction ends at the
// point they place, with its message, rather than going on from the
// drawing's origin.
TEST_F(DressTest, ShoulderCirclesThatCannotMeetEndTheConstruction) {
  const struct {
    const wchar_t* key;
    double value;
    const wchar_t* placed;
    const wchar_t* unplaced;
  } cases[] = {{dk::kDt19, -1e4, L"R2", L"R3"}, {dk::kDK1, -1e4, L"R3", L"S9"}};
  for (const auto& c : cases) {
    ComputedDress d(dressMeasurements({{c.key, c.value}}));
    EXPECT_EQ(zcCommandLineTake(), L"falied to calculate DressBase_calculator\n") << CString(c.key).toUtf8();
    EXPECT_TRUE(d.has(c.placed)) << CString(c.key).toUtf8();
    EXPECT_FALSE(d.has(c.unplaced)) << CString(c.key).toUtf8();
  }
}

// The underarm curve's arc is not grown when a quarter circle already
// reaches the target: the straight piece makes up the rest.
TEST_F(DressTest, UnderarmCurveNeedsNoSearchWhenAQuarterCircleReaches) {
  ComputedDress d(dressMeasurements({{dk::kDt37, -100}}));
  const ZcGePoint3d P1pp = d[L"P1pp"], Pppa = d[L"Pppa"];
  const double h = P1pp.y - Pppa.y;
  const double b = d.calculator.frontUnderarmArcLength();
  ASSERT_LE(b - 10 - h * UIGeConst::kHalfPi, 1e-5);
  EXPECT_LT(d[L"P6pp"].distanceTo(ZcGePoint3d(P1pp.x + h + b - h * UIGeConst::kHalfPi, Pppa.y, 0)), 1e-12);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// With the underarm line through P1pp there is no arc to grow: the sleeve
// has no P6pp, and the computation fails with its line rather than finish
// the sleeve from the drawing's origin.
TEST_F(DressTest, UnderarmCurveWithoutRoomFailsTheComputation) {
  const ComputedDress first(dressMeasurements());
  const double rise = first[L"P1pp"].y - first[L"Ppp"].y;
  zcCommandLineTake();
  ComputedDress d(dressMeasurements({{dk::kDt37, rise}}));
  ASSERT_TRUE(d[L"Pppa"].isEqualTo(d[L"P1pp"]));
  EXPECT_FALSE(d.has(L"P6pp"));
  EXPECT_FALSE(d.has(L"N4"));
  EXPECT_NE(zcCommandLineTake(), L"");
}

// An armhole far too long for the underarm curve's arc to reach in its
// bounded number of steps: the search stops and the last arc stands, with
// the straight piece making up the rest on the underarm line.
TEST_F(DressTest, UnderarmCurveSearchIsBoundedAndKeepsItsLastArc) {
  const Measurements wide = dressMeasurements({{dk::kDt7, 1e6}});
  const ComputedDress first(wide);
  Measurements table = wide;
  table.setValue(dk::kDt37, first[L"P1pp"].y - first[L"Ppp"].y - 1.0);
  ComputedDress d(table);
  const double target = d.calculator.frontUnderarmArcLength();
  const double reach = UIGeConst::kArcGrowthMaxSteps * UIGeConst::kArcGrowthStep;
  ASSERT_GT(target, 2 * reach);
  const ZcGePoint3d P6pp = d[L"P6pp"];
  ASSERT_TRUE(P6pp.isFinite());
  EXPECT_EQ(P6pp.y, d[L"Pppa"].y);
  // The last arc ends about `reach` along the line, more than 10 short of
  // the target, so the straight piece is longer than usual.
  EXPECT_GT(P6pp.x - d[L"P1pp"].x, reach + 10);
  EXPECT_TRUE(d.has(L"P6x"));
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// The waist and the hip of the pieces add up to the body's with their ease
// whichever way the block turns: a waist wider than the back's chest width
// lets the side seams out instead of taking darts in, the back's diamond
// darts close rather than cross, and a hip narrower than the block brings
// the side seams in. The sizes are those at which the block once came out
// up to 120 mm too small at the waist, or wider at a smaller hip.
TEST_F(DressTest, WaistAndHipOfThePiecesAddUpAtEverySize) {
  struct Size {
    const char* name;
    std::initializer_list<FixedValue> body;
  };
  const Size sizes[] = {{"shipped", {}},
                        {"small chest", {{dk::kOpx, 672}}},
                        {"large waist", {{dk::kOt, 1064}}},
                        {"small chest, large waist and hip", {{dk::kOpx, 768}, {dk::kOt, 950}, {dk::kObt, 1237.5}}},
                        {"small hip", {{dk::kObt, 693}}}};
  const auto along = [](const ComputedDress& d, const wchar_t* left, const wchar_t* right) {
    return d[right].x - d[left].x;
  };
  for (const Size& size : sizes) {
    const Measurements table = dressMeasurements(size.body);
    const ComputedDress d(table);
    EXPECT_EQ(zcCommandLineTake(), L"") << size.name;
    const double backDart = along(d, L"T9a", L"T9b"), sideDart = along(d, L"T10a", L"T10b");
    EXPECT_GE(std::min(backDart, sideDart), 0.0) << size.name;
    const double waist = along(d, L"T4p", L"T1") - backDart - sideDart + along(d, L"T3", L"T5p") -
                         along(d, L"T6p", L"T6pp");
    EXPECT_NEAR(waist, table.getValue(dk::kOt) * 0.5 + table.getValue(dk::kDKot), 1e-9) << size.name;
    const double hip = along(d, L"B9", L"B1") + along(d, L"B3", L"B10") - along(d, L"B8p", L"B8pp");
    EXPECT_NEAR(hip, table.getValue(dk::kObt) * 0.5 + table.getValue(dk::kDKobt), 1e-9) << size.name;
    // The side seams stay a pair.
    EXPECT_NEAR(d[L"T4p"].x - d[L"T4"].x, d[L"T5"].x - d[L"T5p"].x, 1e-9) << size.name;
    EXPECT_NEAR(d[L"B4"].x - d[L"B9"].x, d[L"B10"].x - d[L"B5"].x, 1e-9) << size.name;
  }
}

struct ShoulderRow {
  double chestGirth;
  double shoulderLength;
};

TEST(DressShoulderLength, StepsByChestGirth) {
  const ShoulderRow rows[] = {{-960, 118}, {800, 118},  {800.5, 120}, {960, 126},
                              {1100, 133}, {1340, 145}, {1340.5, 148}, {std::numeric_limits<double>::quiet_NaN(), 148}};
  for (const ShoulderRow& row : rows) EXPECT_EQ(dressShoulderLength(row.chestGirth), row.shoulderLength) << row.chestGirth;
}

TEST_F(DressTest, NoMeasurementsComputeNoPointsQuietly) {
  ComputedDress d{Measurements()};
  NamedPoints points;
  d.calculator.getNamedPoints(points);
  EXPECT_TRUE(points.isEmpty());
  EXPECT_EQ(zcCommandLineTake(), L"");
}

}  // namespace
