// The constructions' own reference values and the invariants that a table
// of points at one base point cannot catch: translation, recalculation, the
// distances each construction guarantees, the bounded searches and the
// families' step tables.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>

#include "BlouseTesting.h"
#include "PlaneGeometry.h"

namespace {

using namespace blouse_testing;
namespace bk = blouse_base_keys;
namespace nk = blouse_notuck_keys;
namespace sk = blouse_simple_keys;

constexpr double kReferenceTolerance = 0.005;

struct ReferencePoint {
  const wchar_t* name;
  double x, y;
};

// The blouse base from its defaults at (100, 150): the values its
// construction is drawn up with (P16pp the end of the searched arc, which
// the self-test's row holds only to within 1.01).
TEST_F(BlousesTest, BlouseBaseMeetsItsReferenceValues) {
  const ReferencePoint reference[] = {
      {L"P", 100, -52.3333},          {L"C", 100, 48.8333},        {L"T", 100, -240},       {L"P1", 89.6239, -52.3333},
      {L"P10pp", 300, -52.3333},      {L"N2", 423.3896, -510.376}, {L"P14", 300, -21.75},   {L"P15", 390, -52.3333},
      {L"P16pp", 358.5833, -52.3333}, {L"T6", 300, -251.3547},     {L"T8", 460, -251.3547}, {L"P13", -215.3761, -26.75},
      {L"P16", -160.3761, -62.3333},  {L"P9", -85.3761, -62.3333},
  };
  BlouseBase_calculator calculator;
  const NamedPoints points = pointsOf(calculator, family("BlouseBase").measurements());
  for (const ReferencePoint& r : reference)
    EXPECT_LT(points.getPoint(r.name).distanceTo(ZcGePoint3d(r.x, r.y, 0)), kReferenceTolerance) << narrow(r.name);

  // The lower front armhole's central angle, taken as a length, and the
  // radius of that arc.
  const double length = calculator.frontArmholeArcAngle();
  EXPECT_NEAR(length, 65.8032, kReferenceTolerance);
  const double chord = points.getPoint(L"P13").distanceTo(points.getPoint(L"P16"));
  EXPECT_NEAR(0.5 * chord / std::sin(length * std::numbers::pi / 360.0), 60.2975, kReferenceTolerance);
  // The search stopped 58.5833 along the line from the foot under P14.
  EXPECT_NEAR(points.getPoint(L"P16pp").x - points.getPoint(L"P10pp").x, 58.5833, kReferenceTolerance);
}

// ---------------------------------------------------------------- invariants over the families

// Moving the base point moves every point by the same vector, and
// computing again gives the very same points.
TEST_F(BlousesTest, TranslationMovesEveryPointAndRecalculationRepeatsThem) {
  const ZcGeVector3d shift(-1234.5, 678.25, 0);
  for (const Family& f : families()) {
    const Measurements table = f.measurements();
    std::unique_ptr<GridCalculator> calculator(f.newCalculator());
    const NamedPoints here = pointsOf(*calculator, table);
    const NamedPoints again = pointsOf(*calculator, table);
    const NamedPoints there = pointsOf(*calculator, table, CalculatorCase::kBasePoint + shift);
    ASSERT_GT(here.size(), 50) << f.name;
    ASSERT_EQ(here.size(), there.size()) << f.name;
    for (const auto& [name, point] : here.points()) {
      EXPECT_TRUE(again.getPoint(name) == point) << f.name << " " << narrow(name);
      EXPECT_LT(there.getPoint(name).distanceTo(point + shift), 1e-7) << f.name << " " << narrow(name);
    }
  }
}

// The blouse base's circle constructions: R3 on both of its circles (the
// right-hand crossing), S5 and P8 the touching points of the centre front
// line, which is square to both radii.
TEST_F(BlousesTest, BlouseBaseCirclesGiveTheirDistances) {
  for (double opx : {800.0, 880.0, 1040.0}) {
    Measurements table = family("BlouseBase").measurements();
    table.setValue(bk::kOpx, opx);
    const NamedPoints p = pointsOf<BlouseBase_calculator>(table);
    const auto d = [&](const wchar_t* a, const wchar_t* b) { return p.getPoint(a).distanceTo(p.getPoint(b)); };
    EXPECT_NEAR(d(L"R1", L"R3"), opx * 0.05, 1e-9) << opx;
    EXPECT_NEAR(d(L"P10", L"R3"), d(L"P10", L"R1"), 1e-9) << opx;
    EXPECT_GT(p.getPoint(L"R3").x, p.getPoint(L"R1").x - 1e-9) << opx;
    EXPECT_NEAR(d(L"S4", L"S5"), d(L"S", L"S2"), 1e-9) << opx;
    EXPECT_NEAR(d(L"P6", L"P8"), d(L"P6", L"P7"), 1e-9) << opx;
    const ZcGeVector3d front = p.getPoint(L"P8") - p.getPoint(L"S5");
    EXPECT_NEAR(front.dotProduct(p.getPoint(L"S5") - p.getPoint(L"S4")), 0.0, 1e-6) << opx;
    EXPECT_NEAR(front.dotProduct(p.getPoint(L"P8") - p.getPoint(L"P6")), 0.0, 1e-6) << opx;
  }
}

// A size the method cannot build: its computation fails, and a grid of it,
// placed away from the origin, draws nothing and says nothing (the family's
// way of failing) rather than a piece built on the drawing's origin.
void expectNotBuiltNorDrawn(const Family& f, const Measurements& table) {
  const auto grid = placedGrid(f, table, ZcGePoint3d(1000, 2000, 0));
  EXPECT_TRUE(drawn(*grid)->primitives().empty()) << f.name;
  EXPECT_EQ(zcCommandLineTake(), L"") << f.name;
  std::unique_ptr<GridCalculator> calculator(f.newCalculator());
  calculator->setMeasurements(table);
  EXPECT_THROW(calculator->calculate(), Zcad::ErrorStatus) << f.name;
}

// Bodies whose front neck point cannot be placed, and the grid draws
// nothing rather than a front built on the drawing's origin: a men's 50 body
// (chest, neck, waist, seat, back length) with the shipped front lengths,
// whose circles miss each other; a front length to the bust shorter than
// the neck's drop, which leaves the circle about the bust no radius; and a
// neck circle about S4 that takes in the bust circle, which leaves the
// centre front no line touching both.
TEST_F(BlousesTest, BlouseBaseFrontThatCannotBeBuiltIsNotDrawn) {
  const Family& f = family("BlouseBase");
  using Body = std::initializer_list<std::pair<const wchar_t*, double>>;
  for (const Body body : {Body{{L"opx", 1316.0}, {L"os", 500.0}, {L"ot", 1027.0}, {L"obt", 1213.0},
                               {L"SyTy", 566.0}, {L"RvNv", 690.0}},
                          Body{{L"ZWo", 823.6}, {L"ot", 998.0}, {L"obt", 467.3}, {L"opx", 885.1}, {L"SyTy", 339.7},
                               {L"SySvXp", 102.8}, {L"SySvXpTp", 469.2}, {L"os", 536.1}, {L"DB", 404.7},
                               {L"RvNv", 707.7}},
                          Body{{L"ZWo", 1452.736}, {L"ot", 535.179}, {L"obt", 1809.244}, {L"opx", 430.579},
                               {L"SyTy", 274.481}, {L"SySvXp", 202.012}, {L"SySvXpTp", 354.174}, {L"os", 672.873},
                               {L"DB", 340.041}, {L"RvNv", 914.802}}}) {
    Measurements table = f.measurements();
    for (const auto& [key, value] : body) table.setValue(key, value);
    expectNotBuiltNorDrawn(f, table);
  }
  // A size it serves draws as ever.
  const auto grid = placedGrid(f, f.measurements(), ZcGePoint3d(1000, 2000, 0));
  EXPECT_FALSE(drawn(*grid)->primitives().empty());
}

// The arc length of the search's arc from P14 to an end point on the line
// from P10pp towards P15.
double searchedArcLength(const NamedPoints& p, const ZcGePoint3d& end) {
  const ZcGeVector3d u = (p.getPoint(L"P15") - p.getPoint(L"P10pp")).normal();
  const ArcCalculator arc(p.getPoint(L"P14"), end, end + u);
  return (arc.startAngle - arc.endAngle) * arc.radius;
}

// The sleeve cap's end lies on the armhole line a whole number of half
// steps past the quarter circle from P14. Where the arc was searched, it is
// at least the target and one step less is not; where the quarter circle
// is already long enough, or no arc turns the right way (P14 below the
// line), the end is that quarter circle's, and never the drawing's origin.
TEST_F(BlousesTest, BlouseBaseSleeveCapSearchStopsAtItsFirstSufficientStep) {
  for (double dt21 : {-5.0, -20.0, 0.0, 10.0, 25.0, -200.0}) {
    Measurements table = family("BlouseBase").measurements();
    table.setValue(bk::kDt21, dt21);
    BlouseBase_calculator calculator;
    const NamedPoints p = pointsOf(calculator, table);
    const double target = calculator.frontArmholeArcAngle();
    const ZcGePoint3d A = p.getPoint(L"P14"), B = p.getPoint(L"P10pp"), E = p.getPoint(L"P15");
    const ZcGePoint3d end = p.getPoint(L"P16pp");
    const double d = distanceToLine(A, B, E);
    const ZcGePoint3d firstCandidate = footOfPerpendicular(A, B, E) + (E - B).normal() * d;
    EXPECT_NEAR(end.y, B.y, 1e-9) << dt21;
    const double halfSteps = (end.x - firstCandidate.x) / 0.5;
    EXPECT_NEAR(halfSteps, std::round(halfSteps), 1e-6) << dt21;
    EXPECT_GE(halfSteps, -1e-6) << dt21;
    const bool searched = A.y > B.y && target - d * std::numbers::pi / 2 > 1e-5;
    if (!searched) {
      EXPECT_LT(end.distanceTo(firstCandidate), 1e-9) << dt21;
      continue;
    }
    EXPECT_GE(searchedArcLength(p, end), target - 1e-5) << dt21;
    if (halfSteps >= 1.0) {
      EXPECT_LT(searchedArcLength(p, end - ZcGeVector3d(0.5, 0, 0)), target - 1e-5) << dt21;
    }
  }
}

// N2 is the hem's width from N on the level of N1.
TEST_F(BlousesTest, SleeveHemPointsKeepTheirWidthOrFailTheComputation) {
  Measurements base = family("BlouseBase").measurements();
  NamedPoints p = pointsOf<BlouseBase_calculator>(base);
  EXPECT_NEAR(p.getPoint(L"N").distanceTo(p.getPoint(L"N2")),
              p.getPoint(L"T6").distanceTo(p.getPoint(L"T8")) - base.getValue(bk::kDK5), 1e-9);
  Measurements simple = family("BlouseSimple").measurements();
  p = pointsOf<BlouseSimple_calculator>(simple);
  EXPECT_NEAR(p.getPoint(L"N").distanceTo(p.getPoint(L"N2")), simple.getValue(sk::kSDR), 1e-9);

  // A hem narrower than N1 lies below N, or a narrowing wider than the
  // sleeve or a hem width below nothing (which, squared, drew a hem as wide
  // as its size), has no hem point: the computation fails rather than run the hem
  // line down to the drawing's origin.
  const struct {
    const char* family;
    const wchar_t* key;
    double value;
  } noHem[] = {{"BlouseBase", bk::kDK5, 150}, {"BlouseBase", bk::kDK5, 250}, {"BlouseBase", bk::kDK5, 300},
               {"BlouseSimple", sk::kSDR, 10}, {"BlouseSimple", sk::kSDR, -300}};
  for (const auto& c : noHem) {
    Measurements table = family(c.family).measurements();
    table.setValue(c.key, c.value);
    const std::unique_ptr<GridCalculator> calculator(family(c.family).newCalculator());
    EXPECT_THROW(pointsOf(*calculator, table), Zcad::ErrorStatus) << c.family << " " << c.value;
  }
}

// ---------------------------------------------------------------- the blouse without tucks

TEST_F(BlousesTest, BlouseNoTuckNeckStepsTakeTheirBoundsAsTheTablesSay) {
  struct Step {
    double opx;
    double neckWidthStep;
    double frontNeckStep;
  };
  const Step steps[] = {
      {760, 26, 4},     {860, 23, 4},  {880, 23, 4},     {881, 22, 4},  {899, 22, 4},  {900, 22, 4.5}, {1000, 20, 4.5},
      {1099, 18, 5.49}, {1100, 18, 6}, {1299, 14, 8.49}, {1300, 14, 9}, {1460, 12, 9}, {1461, 1.1, 9},
  };
  for (const Step& s : steps) {
    Measurements table = family("BlouseNoTuck").measurements();
    table.setValue(nk::kOpx, s.opx);
    const NamedPoints p = pointsOf<BlouseNoTuck_calculator>(table);
    EXPECT_NEAR(p.getPoint(L"14").x, 100 - (s.neckWidthStep + s.opx * 0.05), 1e-9) << s.opx;
    EXPECT_NEAR(p.getPoint(L"20").y - p.getPoint(L"12").y - table.getValue(nk::kZWo) * 0.25 - table.getValue(nk::kDt2),
                s.frontNeckStep * 10, 1e-9)
        << s.opx;
  }
}

// Without a shift the shoulder seam is the shoulder line itself; without a
// lift the sleeve's copy of 9 is only shifted; the arcs along the armhole
// are short arcs whatever the circles' angle 0.
TEST_F(BlousesTest, BlouseNoTuckShouldersAndSleeveFollowTheirAllowances) {
  Measurements table = family("BlouseNoTuck").measurements();
  table.setValue(nk::kDtoff, 0);
  table.setValue(nk::kDt30, 0);
  const NamedPoints p = pointsOf<BlouseNoTuck_calculator>(table);
  for (const auto& [shifted, plain] : {std::pair{L"15p", L"15"}, {L"18p", L"18"}, {L"21p", L"21"}, {L"23p", L"23"}})
    EXPECT_LT(p.getPoint(shifted).distanceTo(p.getPoint(plain)), 1e-7) << narrow(shifted);
  EXPECT_LT(p.getPoint(L"9g").distanceTo(p.getPoint(L"9") + (p.getPoint(L"24g") - p.getPoint(L"24"))), 1e-9);
  // The cap's width comes from half the armhole: some 26 degrees of the
  // upper back circle, never the rest of the turn.
  EXPECT_LT(p.getPoint(L"2R").distanceTo(p.getPoint(L"5R")), 300.0);

  // A lift of "_dt30" raises 9g by exactly that above a plain copy, at the
  // same distance from 24g; a lift beyond the arc still gives a point.
  for (double lift : {5.0, 1e6}) {
    table.setValue(nk::kDt30, lift);
    const NamedPoints lifted = pointsOf<BlouseNoTuck_calculator>(table);
    const ZcGePoint3d plainCopy = lifted.getPoint(L"9") + (lifted.getPoint(L"24g") - lifted.getPoint(L"24"));
    EXPECT_NEAR(lifted.getPoint(L"9g").distanceTo(lifted.getPoint(L"24g")),
                plainCopy.distanceTo(lifted.getPoint(L"24g")), 1e-9);
    if (lift < 100) {
      EXPECT_NEAR(lifted.getPoint(L"9g").y - plainCopy.y, lift, 1e-9);
    }
    EXPECT_TRUE(lifted.getPoint(L"7Rr").isFinite());
  }
}

// A front neck without a width has no centre: the calculation reports it
// and keeps the points before it; each part of the drawing that needs a
// missing point reports itself and the others are drawn.
TEST_F(BlousesTest, BlouseNoTuckReportsAFrontNeckWithoutCentreAndDrawsWhatItCan) {
  const Family& f = family("BlouseNoTuck");
  Measurements table = f.measurements();
  const double neckWidth = 23 + table.getValue(nk::kOpx) * 0.05;
  table.setValue(nk::kDt11, -neckWidth);
  auto grid = placedGrid(f, table, CalculatorCase::kBasePoint);
  EXPECT_EQ(zcCommandLineTake(), CString(BlouseNoTuck_calculator::kFailure) + L"\n");
  const NamedPoints& p = pointsOf(*grid);
  EXPECT_TRUE(p.hasPoint(L"18p"));
  for (const wchar_t* missing : {L"21p", L"23p", L"8pp", L"3R"}) EXPECT_FALSE(p.hasPoint(missing));

  const auto draw = drawn(*grid);
  // Each on a line of its own.
  EXPECT_EQ(zcCommandLineTake(), CString(BlouseNoTuck_calculator::kFailure) + L"\n23p\n" +
                                     L"falied to BlouseNoTuck_sketch::drawConstruction\n23p\n" +
                                     L"falied to BlouseNoTuck_sketch::drawFront\n12R\n" +
                                     L"falied to BlouseNoTuck_sketch::Sleeve\n");
  int backPrimitives = 0;
  for (const ZcGiPrimitive& prim : draw->primitives())
    if (prim.traits.colorIndex == DynamicGridEnt::kBackColorIndex) ++backPrimitives;
  EXPECT_EQ(backPrimitives, 8);
}

// Bodies whose front shoulder point 23 cannot be placed (a chest so large
// that the circles about 21 and 10 miss each other): the calculation
// reports itself there, keeping no point at the drawing's origin, and the
// grid's report says it cannot be built.
TEST_F(BlousesTest, BlouseNoTuckFrontShoulderThatCannotBeBuiltIsNotBuilt) {
  const Family& f = family("BlouseNoTuck");
  using Body = std::initializer_list<std::pair<const wchar_t*, double>>;
  for (const Body body : {Body{{L"ZWo", 2255.347}, {L"opx", 2375.610}, {L"ot", 1836.800}, {L"obt", 746.500}},
                          Body{{L"ZWo", 1314.242}, {L"opx", 2462.865}, {L"ot", 521.221}, {L"obt", 688.224}}}) {
    Measurements table = f.measurements();
    for (const auto& [key, value] : body) table.setValue(key, value);
    auto grid = placedGrid(f, table, ZcGePoint3d(1000, 2000, 0));
    EXPECT_EQ(zcCommandLineTake(), CString(BlouseNoTuck_calculator::kFailure) + L"\n");
    const NamedPoints& p = pointsOf(*grid);
    EXPECT_TRUE(p.hasPoint(L"22"));
    EXPECT_FALSE(p.hasPoint(L"23"));
    const GridBuildReport report = grid->buildReport();
    EXPECT_FALSE(report.builds() || report.drawnBut() || report.drawsAllBut());
    zcCommandLineTake();
  }
}

// ---------------------------------------------------------------- the simple blouse

// The dart's shift grows with the chest girth past 1000 and past 1200, both
// bounds strict.
TEST_F(BlousesTest, BlouseSimpleDartShiftStepsAtItsBounds) {
  for (const auto& [opx, extra] : {std::pair{1000.0, 0.0}, {1000.5, 10.0}, {1200.0, 10.0}, {1200.5, 20.0}}) {
    Measurements table = family("BlouseSimple").measurements();
    table.setValue(sk::kOpx, opx);
    const NamedPoints p = pointsOf<BlouseSimple_calculator>(table);
    const double neck = p.getPoint(L"Sy").distanceTo(p.getPoint(L"S"));
    EXPECT_NEAR(p.getPoint(L"Al").x - p.getPoint(L"A2").x, neck + extra, 1e-9) << opx;
  }
}

// A hem on the waist line and a seam on the sleeve's centre line still give
// their points on the lines they belong to.
TEST_F(BlousesTest, BlouseSimpleDegenerateLevelsStayOnTheirLines) {
  Measurements table = family("BlouseSimple").measurements();
  table.setValue(sk::kDK3, 0);
  table.setValue(sk::kDK4, 0);
  table.setValue(sk::kDt25, 0);
  const NamedPoints p = pointsOf<BlouseSimple_calculator>(table);
  EXPECT_TRUE(p.getPoint(L"Dy").isEqualTo(p.getPoint(L"Ty")));
  EXPECT_NEAR(distanceToLine(p.getPoint(L"D1"), p.getPoint(L"P1"), p.getPoint(L"T1")), 0.0, 1e-9);
  EXPECT_NEAR((p.getPoint(L"D1") - p.getPoint(L"Dy")).dotProduct(p.getPoint(L"By") - p.getPoint(L"Ty")), 0.0, 1e-6);
  EXPECT_TRUE(p.getPoint(L"P1p").isEqualTo(p.getPoint(L"G")));
  EXPECT_NEAR(p.getPoint(L"E4").x, p.getPoint(L"G").x, 1e-9);
  EXPECT_NEAR(p.getPoint(L"E4").y, p.getPoint(L"E").y, 1e-9);
  EXPECT_NEAR(p.getPoint(L"N3").x, p.getPoint(L"G").x, 1e-9);
}

// An armhole arc without a centre (the lower front armhole's start straight
// above its end, with no armhole width): the sleeve stage ends the
// computation at G1, and the grid is left undrawn without a word.
// A chest far below the sizes the method serves (600 against the shipped
// 960): the circles that place the front shoulder point miss each other,
// and the grid is not drawn rather than drawn on the drawing's origin. So
// is an armhole allowance that leaves the circle about Pl a radius below
// nothing: the computation ends there, with no Rvpp at the origin.
TEST_F(BlousesTest, BlouseSimpleFrontShoulderThatCannotBeBuiltIsNotDrawn) {
  const Family& f = family("BlouseSimple");
  for (const auto& [key, value] : {std::pair{sk::kOpx, 600.0}, {sk::kDt16, -500.0}}) {
    Measurements table = f.measurements();
    table.setValue(key, value);
    expectNotBuiltNorDrawn(f, table);
    std::unique_ptr<GridCalculator> calculator(f.newCalculator());
    calculator->setMeasurements(table);
    EXPECT_THROW(calculator->calculate(), Zcad::ErrorStatus);
    EXPECT_TRUE(calculator->namedPoints().hasPoint(L"A2"));
    EXPECT_FALSE(calculator->namedPoints().hasPoint(L"Rvpp"));
  }
}

TEST_F(BlousesTest, BlouseSimpleFailingSleeveStageLeavesTheGridUndrawnAndSilent) {
  const Family& f = family("BlouseSimple");
  Measurements table = f.measurements();
  table.setValue(sk::kDt8, -table.getValue(sk::kOpx) * 0.1);
  std::unique_ptr<DynamicGridEnt> grid(f.create());
  grid->setMeasurements(table);
  grid->setBasePoint(CalculatorCase::kBasePoint);
  EXPECT_EQ(zcCommandLineTake(), L"");
  EXPECT_TRUE(pointsOf(*grid).hasPoint(L"RL"));
  EXPECT_FALSE(pointsOf(*grid).hasPoint(L"G1"));

  const auto draw = drawn(*grid);
  EXPECT_EQ(zcCommandLineTake(), L"");
  EXPECT_TRUE(draw->primitives().empty());
}

}  // namespace

namespace {

// Whether the simple blouse's upper back armhole, from C1 through its bulge
// to Rv, passes the angle 0 of its circle.
bool upperBackArcPassesAngleZero(BlouseSimple_calculator& calculator) {
  const ArcCalculator arc(calculator.getPoint(L"C1"), calculator.getPoint(L"Rv"), calculator.upperBackArmholeMiddle(),
                          ZcGeVector3d::kZAxis);
  return arc.startAngle > arc.endAngle;
}

// The armhole's length changes smoothly as its points move, also where an
// arc stops passing the angle 0 of its circle (there, a measure taken
// without bringing it into one turn would jump by a full circle of nearly
// 300 mm radius).
TEST_F(BlousesTest, BlouseSimpleArmholeLengthIsSmoothWhereAnArcLeavesAngleZero) {
  Measurements table = family("BlouseSimple").measurements();
  bool flipped = false;
  double lastLength = 0.0;
  bool lastPasses = false;
  for (double dt10 = -150.0; dt10 <= 150.0; dt10 += 1.0) {
    table.setValue(sk::kDt10, dt10);
    BlouseSimple_calculator calculator;
    pointsOf(calculator, table);
    const double length = calculator.armholeLength();
    const bool passes = upperBackArcPassesAngleZero(calculator);
    if (dt10 > -150.0) {
      EXPECT_LT(std::fabs(length - lastLength), 20.0) << dt10;
      flipped = flipped || passes != lastPasses;
    }
    lastLength = length;
    lastPasses = passes;
  }
  EXPECT_TRUE(flipped);
}

}  // namespace

namespace {

using blouse_testing::family;

// Whether the arc from `from` to `to` about `centre` turns anticlockwise.
bool turnsAnticlockwise(const ZcGePoint3d& centre, const ZcGePoint3d& from, const ZcGePoint3d& to) {
  const ZcGeVector3d a = from - centre, b = to - centre;
  return a.x * b.y - a.y * b.x > 0.0;
}

// Grows the chest girth of a family's defaults step by step: somewhere on
// the way `turned` changes its answer, and `size` never jumps by more than
// 2 mm a step; nothing is printed.
template <class Calculator, class Size, class Turned>
void expectSmoothWhereAnArcTurnsOver(const char* name, const wchar_t* girthKey, double from, double to, double step,
                                     Size size, Turned turned) {
  Measurements table = family(name).measurements();
  bool turnedOver = false, lastTurned = false;
  double lastSize = 0.0;
  for (double girth = from; girth <= to; girth += step) {
    table.setValue(girthKey, girth);
    Calculator calculator;
    pointsOf(calculator, table);
    const bool turns = turned(calculator);
    const double value = size(calculator);
    if (girth > from) {
      EXPECT_LT(std::fabs(value - lastSize), 2.0) << girth;
      turnedOver = turnedOver || turns != lastTurned;
    }
    lastSize = value;
    lastTurned = turns;
  }
  EXPECT_TRUE(turnedOver);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// Small chest girths put the front shoulder point on the other side of the
// front armhole's line: its upper arc turns the other way round a circle of
// metres, and the armhole (hence the sleeve cap) still grows smoothly with
// the girth instead of jumping by the rest of that circle.
TEST_F(BlousesTest, BlouseSimpleArmholeGrowsSmoothlyWhereItsUpperFrontArcTurnsOver) {
  expectSmoothWhereAnArcTurnsOver<BlouseSimple_calculator>(
      "BlouseSimple", sk::kOpx, 680.0, 820.0, 2.0, [](BlouseSimple_calculator& c) { return c.armholeLength(); },
      [](BlouseSimple_calculator& c) { return c.getPoint(L"Rvpp").x < c.getPoint(L"Lp").x; });
}

// Large chest girths turn the upper front armhole arc of the blouse without
// tucks the other way round its centre; the sleeve cap's radius, half the
// armhole, grows on smoothly.
TEST_F(BlousesTest, BlouseNoTuckCapGrowsSmoothlyWhereTheUpperFrontArmholeTurnsOver) {
  expectSmoothWhereAnArcTurnsOver<BlouseNoTuck_calculator>(
      "BlouseNoTuck", nk::kOpx, 1200.0, 1400.0, 4.0,
      [](BlouseNoTuck_calculator& c) { return c.getPoint(L"24g").distanceTo(c.getPoint(L"5R")); },
      [](BlouseNoTuck_calculator& c) {
        return turnsAnticlockwise(c.frontArmholeUpperCentre(), c.getPoint(L"23p"), c.getPoint(L"24"));
      });
}

}  // namespace
