// The constructions of the kimono and the princess-line blouse: their
// points against values worked out from the formulas, what each
// construction guarantees whatever the measurements, and where they end
// when the measurements give them no room.
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>

#include "KimonoPrincesseTesting.h"

namespace {

using namespace kimono_princesse_testing;
namespace kk = kimono_keys;
namespace pk = princesse_keys;

struct ExpectedPoint {
  const wchar_t* name;
  double x;
  double y;
  double tolerance = 0.0;  // 0: the table's
};

// Each coordinate within `tolerance` (values given to two decimals are
// within half a unit of their last digit).
void expectPoints(const NamedPoints& points, std::span<const ExpectedPoint> table, double tolerance,
                  const std::string& what) {
  for (const ExpectedPoint& e : table) {
    ASSERT_TRUE(points.hasPoint(e.name)) << what << " " << narrow(e.name);
    const ZcGePoint3d p = points.getPoint(e.name);
    const double allowed = e.tolerance > 0.0 ? e.tolerance : tolerance;
    EXPECT_NEAR(p.x, e.x, allowed) << what << " " << narrow(e.name);
    EXPECT_NEAR(p.y, e.y, allowed) << what << " " << narrow(e.name);
  }
}

constexpr double kTight = 0.005;

// ---------------------------------------------------------------- princess-line values

// Body height 1680, chest above the bust 900, bust 960, waist 720, no
// allowances, at the origin.
Measurements typicalPrincesse() {
  Measurements table;
  for (const auto& [key, value] : {std::pair{pk::kZWo, 1680.0}, {pk::kOpx2, 900.0}, {pk::kOpx, 960.0},
                                   {pk::kOt, 720.0}, {pk::kDt1, 0.0}, {pk::kDt2, 0.0}, {pk::kDt3, 0.0},
                                   {pk::kDt4, 0.0}})
    table.setValue(key, value);
  return table;
}

constexpr ExpectedPoint kTypicalPrincesse[] = {
    {L"2", 0, -403.2},         {L"3", 0, -208.512},         {L"5", -198, -208.512},
    {L"6", -319.5, -208.512},  {L"7", -530.7, -208.512},    {L"21", -66.24, -403.2},
    // The crossings' x is -201.7749: the two decimals given round it up.
    {L"22", -90, -208.512},    {L"23", -201.78, -73.92, 0.01}, {L"24", -201.78, -73.92, 0.01},
    {L"47", -309.04, -97.51},  {L"50r", -441.42, -623.81},  {L"R3", 300, -208.512},
    {L"R1", 300, -60.012},     {L"R2", 300, -664.812},      {L"R4", 300, -436.662},
    {L"R16", 229.89, -208.512}, {L"R18", 598.89, -208.512}, {L"S3", 800, -208.512},
    {L"S19", 759.41, -664.812}, {L"S22", 1039.85, -664.812}, {L"R15", 437.91, -69.93},
    {L"R23", 414.68, -178},    {L"R26", 552.78, -179.58},   {L"S20", 744.65, -436.66},
    {L"S27", 959.06, -692.45}, {L"S31", 870.11, -675.41},
};

TEST_F(KimonoPrincesseTest, PrincesseGivesItsWorkedValuesAtTheOrigin) {
  const NamedPoints points = familyPoints(family("Princesse"), typicalPrincesse(), ZcGePoint3d::kOrigin);
  expectPoints(points, kTypicalPrincesse, kTight, "typical");
  // 37 lies 28.8 up and to the left of 35, at 135 degrees.
  const ZcGeVector3d neck = points.getPoint(L"37") - points.getPoint(L"35");
  EXPECT_NEAR(neck.length(), 28.8, 1e-9);
  EXPECT_NEAR(neck.x, -neck.y, 1e-9);
  EXPECT_LT(neck.x, 0.0);
}

// Where the self-test's rows were rounded (their own tolerance lets them
// pass), the points are the formulas' values: the defaults file's section
// at the self-test's base point.
constexpr ExpectedPoint kPrincesseFormulaValues[] = {
    {L"8", -430.7, 150},          {L"9", -430.7, -234},          {L"10", -430.7, -426},
    {L"33", -362.3, 150},         {L"34", -362.3, 179.568},      {L"35", -362.3, 107.568},
    {L"36", -430.7, 107.568},     {L"37", -382.6647, 127.9327},  {L"38", -219.5, 150},
    {L"39", -219.5, 179.568},     {L"39p", -219.5, 148.752},     {L"40", -219.5, 137.2666},
    {L"41", -320.9504, 170.6448}, {L"42", -334.7, -55.44},       {L"43", -259.0161, 157.2795},
    {L"44", -178.758, 116.6328},  {L"45", -219.5, -14.352},      {L"46", -360.78, -234},
    {L"47", -209.0794, 54.2354},  {L"48", -342.4419, -108.4456}, {L"49", -320.091, -234},
    {L"50", -340.4355, -234},     {L"50p", -340.4355, -426},     {L"50r", -340.4355, -444.9601},
    {L"52", -179.0945, -234},     {L"53", -149.15, -426},        {L"54", -185.1225, -234},
    {L"55", -430.7, -447.12},     {L"56", -450.7, -447.12},      {L"57", -450.7, 107.568},
};

TEST_F(KimonoPrincesseTest, PrincesseRoundedRowsHoldTheFormulasValues) {
  const Family& f = family("Princesse");
  expectPoints(familyPoints(f, f.measurements()), kPrincesseFormulaValues, kTight, "self-test");
}

// ---------------------------------------------------------------- what each construction guarantees

double offLine(const ZcGePoint3d& p, const ZcGePoint3d& a, const ZcGePoint3d& b) {
  const ZcGeVector3d u = (b - a).normal();
  const ZcGeVector3d v = p - a;
  return std::fabs(u.x * v.y - u.y * v.x);
}

// Sound measurements and variations of them: the guarantees hold for all.
std::vector<std::pair<std::string, Measurements>> kimonoVariants() {
  const Measurements sound = family("Kimono").measurements();
  std::vector<std::pair<std::string, Measurements>> variants{{"defaults", sound}};
  for (const auto& [key, value] : {std::pair{kk::kLB, 80.0}, {kk::kKNR, 120.0}, {kk::kRvNv, 300.0},
                                   {kk::kSR, 40.0}, {kk::kDt6, 25.0}, {kk::kRvRv, 440.0}}) {
    Measurements changed = sound;
    changed.setValue(key, value);
    variants.emplace_back(narrow(key) + " = " + std::to_string(value), changed);
  }
  return variants;
}

TEST_F(KimonoPrincesseTest, KimonoKeepsItsShoulderSleeveAndOutlineDistances) {
  for (const auto& [what, table] : kimonoVariants()) {
    const NamedPoints p = familyPoints(family("Kimono"), table);
    const auto at = [&](const wchar_t* name) { return p.getPoint(name); };
    const double dt6 = table.getValue(kk::kDt6);
    EXPECT_NEAR(at(L"R").distanceTo(at(L"R1")), table.getValue(kk::kLB), 1e-9) << what;
    EXPECT_NEAR(at(L"Sp").distanceTo(at(L"R1")), table.getValue(kk::kDt5) + table.getValue(kk::kRvRv) * 0.5, 1e-9)
        << what;
    EXPECT_LT(at(L"R1").y, at(L"R").y) << what;
    EXPECT_EQ(at(L"S2").y, at(L"Sp").y) << what;
    // N carries the shoulder line on by the arm length; N1, N2 drop from it.
    EXPECT_NEAR(offLine(at(L"N"), at(L"S2"), at(L"R1")), 0.0, 1e-9) << what;
    EXPECT_NEAR(at(L"R1").distanceTo(at(L"N")), table.getValue(kk::kRvNv), 1e-9) << what;
    EXPECT_GT(at(L"N").distanceTo(at(L"S2")), at(L"R1").distanceTo(at(L"S2"))) << what;
    EXPECT_NEAR(at(L"N").distanceTo(at(L"N1")), table.getValue(kk::kKNR), 1e-9) << what;
    EXPECT_NEAR(at(L"N1").distanceTo(at(L"N2")), table.getValue(kk::kSR), 1e-9) << what;
    EXPECT_LT(at(L"N1").y, at(L"N").y) << what;
    // The outlines run dt6 off the shoulder-and-sleeve line, back above and
    // front below.
    for (const auto& [name, a, b] : {std::tuple{L"S2a", L"S2", L"R1"}, {L"S2b", L"S2", L"R1"},
                                     {L"R1a", L"S2", L"R1"}, {L"R1b", L"S2", L"R1"}, {L"R1a", L"R1", L"N1"},
                                     {L"R1b", L"R1", L"N1"}, {L"N1a", L"R1", L"N1"}, {L"N1b", L"R1", L"N1"},
                                     {L"R2a", L"S2", L"R1"}, {L"R2b", L"S2", L"R1"}})
      EXPECT_NEAR(offLine(at(name), at(a), at(b)), dt6, 1e-9) << what << " " << narrow(name);
    EXPECT_GT(at(L"S2a").y, at(L"S2b").y) << what;
    EXPECT_GT(at(L"N1a").y, at(L"N1b").y) << what;
  }
}

TEST_F(KimonoPrincesseTest, PrincesseSecondSleeveFrameIsTheFirstMovedRight) {
  for (const ZcGePoint3d& base : {CalculatorCase::kBasePoint, ZcGePoint3d(-40, 7, 5)}) {
    const Family& f = family("Princesse");
    const NamedPoints p = familyPoints(f, f.measurements(), base);
    for (int i = 1; i <= 15; ++i) {
      const std::wstring n = std::to_wstring(i);
      EXPECT_TRUE(p.getPoint(L"S" + n).isEqualTo(p.getPoint(L"R" + n) + ZcGeVector3d(500, 0, 0))) << i;
    }
  }
}

// Moving the base point moves every point with it, in the plane; computing
// again gives exactly the same points.
TEST_F(KimonoPrincesseTest, PointsFollowTheBasePointAndRecomputeIdentically) {
  const ZcGeVector3d shift(123.25, -47.5, 0);
  for (const Family& f : families()) {
    const Measurements table = f.measurements();
    const NamedPoints here = familyPoints(f, table);
    const NamedPoints there = familyPoints(f, table, CalculatorCase::kBasePoint + shift);
    ASSERT_EQ(here.size(), there.size()) << f.name;
    for (const auto& [name, point] : here.points())
      EXPECT_LT(there.getPoint(name).distanceTo(point + shift), 1e-9) << f.name << " " << narrow(name);

    std::unique_ptr<GridCalculator> calculator(f.newCalculator());
    const NamedPoints first = pointsOf(*calculator, table);
    calculator->calculate();
    NamedPoints again;
    calculator->getNamedPoints(again);
    ASSERT_EQ(again.size(), first.size()) << f.name;
    for (const auto& [name, point] : first.points()) {
      const ZcGePoint3d q = again.getPoint(name);
      EXPECT_TRUE(q.x == point.x && q.y == point.y && q.z == point.z) << f.name << " " << narrow(name);
    }
  }
}

// ---------------------------------------------------------------- single keys

struct KeyEffect {
  const char* family;
  const wchar_t* key;
  double value;
  std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> samePoints;  // (a, b): a at b
};

// Keys that no point reads change nothing; allowances of 0 bring points
// together.
TEST_F(KimonoPrincesseTest, KeysThatNoPointReadsChangeNothingAndZeroAllowancesJoinPoints) {
  const KeyEffect effects[] = {
      {"Kimono", kk::kDt7, 333.0, {}},
      {"Princesse", pk::kOb, 1.0, {}},
      {"Princesse", pk::kDt1, 0.0, {{L"24", L"23"}}},
      {"Princesse", pk::kDt2, 0.0, {{L"56", L"55"}, {L"57", L"36"}}},
      {"Princesse", pk::kDt3, 0.0, {{L"S23", L"S22"}}},
      {"Princesse", pk::kDt4, 0.0, {{L"S32", L"S20"}}},
      {"Kimono", kk::kSL, 0.0, {{L"R2", L"S2"}, {L"R2a", L"S2"}, {L"R2b", L"S2"}}},
      {"Kimono", kk::kRvNv, 0.0, {{L"N", L"R1"}, {L"N1", L"R1"}, {L"N1a", L"R1"}, {L"N1b", L"R1"}}},
  };
  for (const KeyEffect& e : effects) {
    const Family& f = family(e.family);
    const NamedPoints sound = familyPoints(f, f.measurements());
    Measurements changed = f.measurements();
    changed.setValue(e.key, e.value);
    const NamedPoints p = familyPoints(f, changed);
    const std::string what = std::string(e.family) + " " + narrow(e.key);
    ASSERT_EQ(p.size(), sound.size()) << what;
    for (const auto& [name, point] : p.points()) EXPECT_TRUE(point.isFinite()) << what << " " << narrow(name);
    if (e.samePoints.size() == 0) {
      for (const auto& [name, point] : sound.points())
        EXPECT_TRUE(p.getPoint(name).isEqualTo(point)) << what << " " << narrow(name);
    }
    for (const auto& [a, b] : e.samePoints)
      EXPECT_TRUE(p.getPoint(a).isEqualTo(p.getPoint(b))) << what << " " << narrow(a) << " at " << narrow(b);
  }
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// Crossings of circles and arcs included: the construction lies in the
// plane of the base point.
TEST_F(KimonoPrincesseTest, PrincesseEveryPointKeepsTheBaseHeight) {
  const Family& f = family("Princesse");
  const NamedPoints p = familyPoints(f, f.measurements(), ZcGePoint3d(100, 150, 5));
  for (const auto& [name, point] : p.points()) EXPECT_EQ(point.z, 5.0) << narrow(name);
  for (const wchar_t* name : {L"23", L"24", L"50r", L"R3", L"S31"}) EXPECT_TRUE(p.hasPoint(name)) << narrow(name);
}

// ---------------------------------------------------------------- no room

// Without measurements nothing is computed and nothing printed; with one
// key alone every point is computed from zeros.
TEST_F(KimonoPrincesseTest, NoMeasurementsGiveNoPointsAndOneKeyGivesThemAll) {
  for (const Family& f : families()) {
    std::unique_ptr<GridCalculator> calculator(f.newCalculator());
    calculator->setBasePoint(CalculatorCase::kBasePoint);
    EXPECT_TRUE(calculator->namedPoints().isEmpty()) << f.name;
    EXPECT_EQ(zcCommandLineTake(), L"") << f.name;
    const wchar_t* first = f.name == std::string("Kimono") ? L"S" : L"1";
    EXPECT_THROW(calculator->getPoint(first), Zcad::ErrorStatus);
    zcCommandLineTake();

  }
  // Any key of the kimono brings all its points.
  Kimono_calculator kimono;
  kimono.setBasePoint(CalculatorCase::kBasePoint);
  kimono.setMeasurement(kk::kDt7, 1.0);
  EXPECT_EQ(kimono.namedPoints().size(), 29);
  for (const auto& [name, point] : kimono.namedPoints().points()) EXPECT_TRUE(point.isFinite()) << narrow(name);
  EXPECT_EQ(zcCommandLineTake(), L"");
  // The princess-line back collapses onto its base point.
  Princesse_calculator princesse;
  princesse.setBasePoint(CalculatorCase::kBasePoint);
  princesse.setMeasurement(pk::kOb, 1000.0);
  for (int i = 1; i <= 22; ++i)
    EXPECT_TRUE(princesse.namedPoints().getPoint(std::to_wstring(i)).isEqualTo(CalculatorCase::kBasePoint)) << i;
  for (const auto& [name, point] : princesse.namedPoints().points()) EXPECT_TRUE(point.isFinite()) << narrow(name);
  zcCommandLineTake();
}

// A chest line whose seam points 21 and 22 stand on one vertical admits no
// arc between them: the calculation reports itself and keeps the back's
// points made so far.
TEST_F(KimonoPrincesseTest, PrincesseWithoutASeamArcReportsAndKeepsThePointsMadeSoFar) {
  Measurements table = family("Princesse").measurements();
  table.setValue(pk::kOt, table.getValue(pk::kOpx2) * 0.1 / 0.092);
  const NamedPoints p = familyPoints(family("Princesse"), table);
  EXPECT_EQ(zcCommandLineTake(), L"falied to calculate Princesse_calculator\n");
  EXPECT_EQ(p.size(), 22);
  EXPECT_TRUE(p.hasPoint(L"22"));
  EXPECT_FALSE(p.hasPoint(L"23"));
}

// Bodies whose back seam point 23 cannot be placed (the circles of the arcs
// from 17 and from 22 miss each other): the calculation reports itself and
// the grid's report says it cannot be built, rather than a back drawn with
// an arc to the drawing's origin and judged sound. As for any calculation
// that fails, the construction lines of the points made so far stay, all of
// them by the grid, placed far from the origin.
TEST_F(KimonoPrincesseTest, PrincesseBackSeamThatCannotBeBuiltIsNotDrawn) {
  const Family& f = family("Princesse");
  const ZcGePoint3d base(5000, -3000, 7);
  using Body = std::initializer_list<std::pair<const wchar_t*, double>>;
  for (const Body body : {Body{{L"ZWo", 860.799}, {L"opx2", 421.113}, {L"opx", 868.984}, {L"ot", 1692.226},
                               {L"ob", 1003.845}},
                          Body{{L"ZWo", 941.373}, {L"opx2", 437.591}, {L"opx", 767.790}, {L"ot", 1709.155},
                               {L"ob", 1179.559}}}) {
    Measurements table = f.measurements();
    for (const auto& [key, value] : body) table.setValue(key, value);
    EXPECT_FALSE(familyPoints(f, table).hasPoint(L"23"));
    EXPECT_EQ(zcCommandLineTake(), L"falied to calculate Princesse_calculator\n");
    const auto grid = placedGrid(f, table, base);
    ZcGiRecordingWorldDraw draw;
    grid->worldDraw(&draw);
    for (const ZcGiPrimitive& drawn : draw.primitives()) {
      EXPECT_EQ(drawn.kind, ZcGiPrimitive::kPolyline);
      for (const ZcGePoint3d& p : drawn.points) EXPECT_LT(p.distanceTo(base), 2000.0);
    }
    const GridBuildReport report = grid->buildReport();
    EXPECT_FALSE(report.builds() || report.drawnBut() || report.drawsAllBut());
    zcCommandLineTake();
  }
  // A size it serves draws and builds as ever.
  const auto grid = placedGrid(f, f.measurements(), base);
  ZcGiRecordingWorldDraw draw;
  grid->worldDraw(&draw);
  EXPECT_FALSE(draw.primitives().empty());
  EXPECT_TRUE(grid->buildReport().builds());
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// A shoulder lowered by more than twice its width: the circles that place
// the shoulder point R1 miss each other, and the calculation reports itself
// there rather than going on from the drawing's origin; the grid's report
// says it cannot be built.
TEST_F(KimonoPrincesseTest, KimonoShoulderThatCannotBeBuiltIsNotBuilt) {
  const Family& f = family("Kimono");
  Measurements table = f.measurements();
  table.setValue(kk::kLB, 3.0 * (table.getValue(kk::kDt5) + table.getValue(kk::kRvRv) * 0.5));
  const NamedPoints p = familyPoints(f, table);
  EXPECT_EQ(zcCommandLineTake(), L"falied to calculate Kimono_calculator\n");
  EXPECT_TRUE(p.hasPoint(L"R"));
  EXPECT_FALSE(p.hasPoint(L"R1"));
  const auto grid = placedGrid(f, table, ZcGePoint3d(5000, -3000, 7));
  const GridBuildReport report = grid->buildReport();
  EXPECT_FALSE(report.builds() || report.drawnBut() || report.drawsAllBut());
  zcCommandLineTake();
}

// The sleeve without a chest girth above the bust collapses onto the line
// 300 right of 3; the points off the undefined directions stay finite.
TEST_F(KimonoPrincesseTest, PrincesseSleeveWithoutChestWidthCollapsesFinitely) {
  Measurements table = typicalPrincesse();
  table.setValue(pk::kOpx2, 0.0);
  const NamedPoints p = familyPoints(family("Princesse"), table, ZcGePoint3d::kOrigin);
  const ZcGePoint3d R3 = p.getPoint(L"R3");
  for (const wchar_t* name : {L"R1", L"R5", L"R6", L"R9", L"R13", L"R14", L"R18", L"R21", L"R25"})
    EXPECT_TRUE(p.getPoint(name).isEqualTo(R3)) << narrow(name);
  for (const wchar_t* name : {L"R8", L"R17", L"R19", L"R27"})
    EXPECT_TRUE(p.getPoint(name).isEqualTo(p.getPoint(L"R2"))) << narrow(name);
  for (const auto& [name, point] : p.points()) EXPECT_TRUE(point.isFinite()) << narrow(name);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

}  // namespace

namespace {

// The princess seams and the sides share at the waist what the bust line is
// wider than half the waist, and leave some of it as ease; a waist wider
// than the bust line lets them out by the whole difference. The body with a
// small bust over a large waist once closed 11 mm tighter than the body.
TEST_F(KimonoPrincesseTest, PrincesseWaistOfThePiecesIsNeverTighterThanTheBody) {
  struct Size {
    const char* name;
    double opx2, opx, ot;
    double ease;  // on half the waist
  };
  const Size sizes[] = {{"shipped", 900, 960, 760, 16.577}, {"waist as wide as the bust line", 900, 960, 1061.4, 0},
                        {"small bust, large waist", 720, 768, 950, 0}};
  for (const Size& size : sizes) {
    Measurements table = family("Princesse").measurements();
    table.setValue(pk::kOpx2, size.opx2);
    table.setValue(pk::kOpx, size.opx);
    table.setValue(pk::kOt, size.ot);
    const NamedPoints p = familyPoints(family("Princesse"), table);
    EXPECT_EQ(zcCommandLineTake(), L"") << size.name;
    const auto run = [&p](const wchar_t* left, const wchar_t* right) {
      return p.getPoint(right).x - p.getPoint(left).x;
    };
    const double waist = run(L"21", L"2") + run(L"32", L"25") + run(L"49", L"54") + run(L"9", L"46");
    EXPECT_NEAR(waist, size.ot * 0.5 + size.ease, 0.001) << size.name;
  }
}

}  // namespace
