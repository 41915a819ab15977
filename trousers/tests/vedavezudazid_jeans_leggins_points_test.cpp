// The calculators of the base trousers by Vedavezudazid, the jeans and the
// leggings: every point of each family's own reference grid, tighter than
// the self-test and including the points it does not compare, and
// invariants that a table of points at one base point cannot catch.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "TrouserTestingB.h"
#include "tests/support/GridDrawing.h"

namespace {

using namespace trouser_testing;

constexpr double kReferenceTolerance = 0.005;

struct ReferencePoint {
  const wchar_t* name;
  double x;
  double y;
};

// The family's built-in values (no defaults file) with `values` set over them.
Measurements referenceMeasurements(const FamilyData& family, std::span<const FixedValue> values) {
  Measurements table;
  for (const MeasurementDefault& d : family.builtins) table.setValue(d.key, d.value);
  for (const FixedValue& v : values) table.setValue(v.key, v.value);
  return table;
}

void expectReferencePoints(const NamedPoints& points, std::span<const ReferencePoint> expected) {
  for (const ReferencePoint& r : expected) {
    ASSERT_TRUE(points.hasPoint(r.name)) << "point " << narrow(r.name) << " not computed";
    const ZcGePoint3d p = points.getPoint(r.name);
    EXPECT_LT(p.distanceTo(ZcGePoint3d(r.x, r.y, 0.0)), kReferenceTolerance)
        << "point " << narrow(r.name) << " at (" << p.x << ", " << p.y << "), expected (" << r.x << ", " << r.y
        << ")";
  }
}

// ---------------------------------------------------------------- reference grids

constexpr ReferencePoint kVedavezudazidReference[] = {
    {L"T", 100, 150},
    {L"T1", 100, 120},
    {L"T2", -160, 120},
    {L"T3", -61, 120},
    {L"T3'", -61, 30},
    {L"T4", -150, 120},
    {L"T5", 74, 120},
    {L"B", 100, -43},
    {L"B1", -160, -43},
    {L"B2", -222, -43},
    {L"B3", -61, -43},
    {L"B4", -165, -43},
    {L"B5", -76, -43},
    {L"B6", -141, -43},
    {L"B7", 129, -43},
    {L"B8", -281, -43},
    {L"U", 100, -125},
    {L"U1", -211.0524, -125},
    {L"U1'", -160, -125},
    {L"U1''", -261.6806, -125},
    {L"U2", 100, -83},
    {L"U3", -260.4074, -130.4040},
    {L"K", 100, -425},
    {L"K1", -61, -425},
    {L"K2", 49, -425},
    {L"K3", -171, -425},
    {L"K4", 69, -425},
    {L"K5", -191, -425},
    {L"K6", 109, -425},
    {L"D", 100, -885},
    {L"D1", -61, -885},
    {L"D2", 49, -885},
    {L"D3", -171, -885},
    {L"D4", 69, -885},
    {L"D5", -191, -885},
    {L"T6", 137.5340, 120},
    {L"T7", 111.5340, 120},
    {L"T8", -107.9011, 156.4208},
    {L"T9", 1.8165, 138.2104},
    {L"T9'", -19.4691, 9.9648},
    {L"T3a", -71, 120},
    {L"T3b", -51, 120},
    {L"T9a", -8.7574, 139.9654},
    {L"T9b", 12.3903, 136.4554},
};

TEST(TrousersBReferenceGrids, BaseTrousersVedavezudazid) {
  BaseTrousers_Vedavezudazid_calculator calculator;
  const NamedPoints points = pointsOf(
      calculator, referenceMeasurements(kBaseTrousersVedavezudazidFamily, trouser_cases::kVedavezudazidValues));
  EXPECT_EQ(points.size(), static_cast<int>(std::size(kVedavezudazidReference)));
  expectReferencePoints(points, kVedavezudazidReference);
}

constexpr FixedValue kJeansReferenceValues[] = {
    {jeans_keys::kOt, 780},  {jeans_keys::kObt, 1040}, {jeans_keys::kZTv, 1035}, {jeans_keys::kZUo, 760},
    {jeans_keys::kZKo, 450}, {jeans_keys::kSN, 230},   {jeans_keys::kA, 0},      {jeans_keys::kDK, 10},
    {jeans_keys::kSKT, 150}, {jeans_keys::kPKT, 40},   {jeans_keys::kSKP, 125},  {jeans_keys::kGKP, 80},
};

// T6r, T6'r, T7l and T7p as the construction gives them; the self-test's
// table holds them a little apart, within its own wider tolerances.
constexpr ReferencePoint kJeansReference[] = {
    {L"T", 100, 150},
    {L"T1", 100, 120},
    {L"T2", -150, 120},
    {L"T3", -135, 120},
    {L"T4", 79, 120},
    {L"T4'", 84.1534, 80},
    {L"T5", -132.5597, 159.1777},
    {L"T6", -122.7269, 157.3568},
    {L"T6'", -140.9788, 80},
    {L"T7", -21.8634, 138.6784},
    {L"T7'", -32.7298, 80},
    {L"T7l", -28.8234, 139.9673},
    {L"T7p", -14.9034, 137.3895},
    {L"T6r", -102.1333, 176.2637},
    {L"T6'r", -137.9752, 105.3232},
    {L"B", 100, -43},
    {L"B1", -150, -43},
    {L"B2", -212, -43},
    {L"B3", -56, -43},
    {L"B4", -170, -43},
    {L"B5", -278, -43},
    {L"B6", -225, -43},
    {L"B7", -265, -43},
    {L"U", 100, -125},
    {L"U1", -150, -125},
    {L"U2", 100, -93},
    {L"U3", -251.6122, -125},
    {L"U4", -211.6122, -125},
    {L"K", 100, -435},
    {L"K1", -56, -435},
    {L"K1'", -76, -435},
    {L"K2", 49, -435},
    {L"K3", -161, -435},
    {L"K4", -201, -435},
    {L"D", 100, -885},
    {L"D1", -56, -885},
    {L"D1'", -76, -885},
    {L"D2", 49, -885},
    {L"D3", -161, -885},
    {L"D4", -201, -885},
    {L"Tx", -56, 145},
    {L"BP1", 60, 70},
    {L"BP2", -90, 70},
    {L"BP3", 50, -60},
    {L"BP4", -80, -60},
    {L"BP5", -15, -80},
    {L"FP1", -46, 120},
    {L"FPc", 34, 120},
    {L"FP2", 34, 40},
    {L"FP3", 89.3067, 40},
};

TEST(TrousersBReferenceGrids, Jeans) {
  Jeans_calculator calculator;
  const NamedPoints points = pointsOf(calculator, referenceMeasurements(kJeansFamily, kJeansReferenceValues));
  EXPECT_EQ(points.size(), static_cast<int>(std::size(kJeansReference)));
  expectReferencePoints(points, kJeansReference);
  // The yoke dart takes its intake, half on either side of T7.
  const ZcGePoint3d T7 = points.getPoint(L"T7");
  EXPECT_NEAR(T7.distanceTo(points.getPoint(L"T7l")), 14.1567 / 2, 0.00005);
  EXPECT_NEAR(T7.distanceTo(points.getPoint(L"T7p")), 14.1567 / 2, 0.00005);
}

constexpr ReferencePoint kLegginsReference[] = {
    {L"1", 100, 150},
    {L"2", 100, -62},
    {L"3", 100, -380},
    {L"4", 100, -857},
    {L"5", 100, -797},
    {L"6", 100, -539},
    {L"7", 100, 8},
    {L"7'", -100, 8},
    {L"7''", 300, 8},
    {L"8", 300, -62},
    {L"9", -100, -62},
    {L"10", -100, 150},
    {L"11", 300, 150},
    {L"12", 355, -62},
    {L"13", -180, -62},
    {L"14", -40, -539},
    {L"15", 240, -539},
    {L"16", 4, -797},
    {L"16'", -6, -797},
    {L"17", 196, -797},
    {L"17'", 206, -797},
    {L"18", 290, 150},
    {L"18'", 291.405, 169.9506},
    {L"19", -70, 150},
    {L"K18", -86.6667, -380},
    {L"K18'", -66.6667, -380},
    {L"K19", 278.3333, -380},
    {L"K19'", 258.3333, -380},
    {L"20", -60.6983, 194.0281},
    {L"20'", -56.5642, 213.5962},
    {L"8a", 300, -34.5},
    {L"21", 100, 170},
    {L"21'", 100, 190},
    {L"t13", -180, 18},
};

TEST(TrousersBReferenceGrids, Leggins) {
  Leggins_calculator calculator;
  const NamedPoints points =
      pointsOf(calculator, referenceMeasurements(kLegginsFamily, trouser_cases::kLegginsValues));
  EXPECT_EQ(points.size(), static_cast<int>(std::size(kLegginsReference)));
  expectReferencePoints(points, kLegginsReference);
  // The front crotch arc's centre: the hip line meets the front inside leg's line.
  const ZcGePoint3d centre = calculator.intersectLines(L"7", L"7'", L"12", L"15");
  EXPECT_LT(centre.distanceTo(ZcGePoint3d(371.8763, 8, 0)), kReferenceTolerance);
}

// ---------------------------------------------------------------- invariants

// The sound measurements of a family, as its self-test cases give them.
Measurements soundMeasurements(const Family& f) { return f.measurements(); }

NamedPoints familyPoints(const Family& f, const Measurements& table, const ZcGePoint3d& base) {
  std::unique_ptr<GridCalculator> calculator(f.newCalculator());
  return pointsOf(*calculator, table, base);
}

struct Invariant {
  const char* name;
  const char* family;
  // Changes to the sound measurements.
  std::vector<FixedValue> changes;
  std::function<void(const NamedPoints&)> check;
};

ZcGeVector3d offset(const NamedPoints& p, const wchar_t* from, const wchar_t* to) {
  return p.getPoint(to) - p.getPoint(from);
}

// The signed turn (radians, anticlockwise) about `centre` from a to b.
double turn(const ZcGePoint3d& centre, const ZcGePoint3d& a, const ZcGePoint3d& b) {
  const ZcGeVector3d u = a - centre, w = b - centre;
  return std::atan2(u.x * w.y - u.y * w.x, u.x * w.x + u.y * w.y);
}

const std::vector<Invariant>& invariants() {
  static const std::vector<Invariant> all = {
      {"JeansYokeTurnKeepsDistancesFromTheDartPoint",
       "Jeans",
       {},
       [](const NamedPoints& p) {
         const ZcGePoint3d pivot = p.getPoint(L"T7'");
         EXPECT_NEAR(pivot.distanceTo(p.getPoint(L"T6r")), pivot.distanceTo(p.getPoint(L"T6")), 1e-9);
         EXPECT_NEAR(pivot.distanceTo(p.getPoint(L"T6'r")), pivot.distanceTo(p.getPoint(L"T6'")), 1e-9);
         EXPECT_NEAR(p.getPoint(L"T6r").distanceTo(p.getPoint(L"T6'r")),
                     p.getPoint(L"T6").distanceTo(p.getPoint(L"T6'")), 1e-9);
       }},
      // The turn is the dart's full angle, clockwise: it carries the dart's
      // back leg onto its front leg.
      {"JeansYokeTurnClosesTheDart",
       "Jeans",
       {},
       [](const NamedPoints& p) {
         const ZcGePoint3d pivot = p.getPoint(L"T7'");
         const double yokeTurn = turn(pivot, p.getPoint(L"T6"), p.getPoint(L"T6r"));
         EXPECT_LT(yokeTurn, 0.0);
         EXPECT_NEAR(yokeTurn, turn(pivot, p.getPoint(L"T7l"), p.getPoint(L"T7p")), 1e-12);
         EXPECT_NEAR(yokeTurn, turn(pivot, p.getPoint(L"T6'"), p.getPoint(L"T6'r")), 1e-12);
       }},
      {"JeansHalfWidePocketHalvesEveryOffset",
       "Jeans",
       {{jeans_keys::kSKT, 75}},
       [](const NamedPoints& p) {
         EXPECT_LT((offset(p, L"BP1", L"BP2") - ZcGeVector3d(-75, 0, 0)).length(), 1e-12);
         EXPECT_LT((offset(p, L"BP1", L"BP3") - ZcGeVector3d(-5, -65, 0)).length(), 1e-12);
         EXPECT_LT((offset(p, L"BP1", L"BP4") - ZcGeVector3d(-70, -65, 0)).length(), 1e-12);
         EXPECT_LT((offset(p, L"BP1", L"BP5") - ZcGeVector3d(-37.5, -75, 0)).length(), 1e-12);
       }},
      // The template width moves only the points drawn from it.
      {"JeansPocketTemplateWidthMovesOnlyItsOwnPoints",
       "Jeans",
       {{jeans_keys::kBps0, 100}},
       [](const NamedPoints& p) {
         EXPECT_LT((offset(p, L"BP1", L"BP2") - ZcGeVector3d(-100, 0, 0)).length(), 1e-12);
         EXPECT_LT((offset(p, L"BP1", L"BP3") - ZcGeVector3d(-10, -130, 0)).length(), 1e-12);
         EXPECT_LT((offset(p, L"BP1", L"BP4") - ZcGeVector3d(-140, -130, 0)).length(), 1e-12);
         EXPECT_LT((offset(p, L"BP1", L"BP5") - ZcGeVector3d(-50, -150, 0)).length(), 1e-12);
       }},
      // Without shrink the seat height and the girths count in full.
      {"LegginsWithoutShrinkTakeTheFullSeatHeightAndGirths",
       "Leggins",
       {{leggins_keys::kShrink, 0}},
       [](const NamedPoints& p) {
         EXPECT_NEAR(p.getPoint(L"1").distanceTo(p.getPoint(L"2")), 265, 1e-12);
         EXPECT_LT((offset(p, L"7", L"7''") - ZcGeVector3d(250, 0, 0)).length(), 1e-12);
         EXPECT_LT((offset(p, L"6", L"15") - ZcGeVector3d(175, 0, 0)).length(), 1e-12);
         EXPECT_LT((offset(p, L"5", L"17") - ZcGeVector3d(120, 0, 0)).length(), 1e-12);
       }},
      // The knee width "a" widens the legs at the knee only, by a each side.
      {"VedavezudazidKneeWidthWidensTheKneeOnly",
       "Vedavezudazid",
       {{vedavezudazid_trouser_keys::kA, 25}},
       [](const NamedPoints& p) {
         EXPECT_NEAR(p.getPoint(L"K2").x - p.getPoint(L"D2").x, 25, 1e-12);
         EXPECT_NEAR(p.getPoint(L"D3").x - p.getPoint(L"K3").x, 25, 1e-12);
         EXPECT_NEAR(p.getPoint(L"D2").x - p.getPoint(L"D3").x, 220, 1e-12);
       }},
      // The back waist ends square above B6 and runs parallel to U2-B6.
      {"VedavezudazidBackWaistStandsSquareOnTheSeatLine",
       "Vedavezudazid",
       {},
       [](const NamedPoints& p) {
         const ZcGeVector3d seat = offset(p, L"U2", L"B6");
         EXPECT_NEAR(seat.dotProduct(offset(p, L"B6", L"T8")), 0.0, 1e-9);
         EXPECT_NEAR(seat.crossProduct(offset(p, L"T7", L"T8")).length(), 0.0, 1e-9);
       }},
  };
  return all;
}

class TrousersBInvariantTest : public ::testing::TestWithParam<Invariant> {};

TEST_P(TrousersBInvariantTest, Holds) {
  const Invariant& invariant = GetParam();
  const Family& f = family(invariant.family);
  Measurements table = soundMeasurements(f);
  for (const FixedValue& change : invariant.changes) table.setValue(change.key, change.value);
  invariant.check(familyPoints(f, table, CalculatorCase::kBasePoint));
}

INSTANTIATE_TEST_SUITE_P(TrousersBInvariants, TrousersBInvariantTest, ::testing::ValuesIn(invariants()),
                         [](const auto& test) { return std::string(test.param.name); });

class TrousersBFamilyTest : public ::testing::TestWithParam<Family> {};

// Moving the base point moves every point by the same offset, z included.
TEST_P(TrousersBFamilyTest, MovingTheBasePointMovesEveryPointAlike) {
  const Family& f = GetParam();
  const ZcGePoint3d base(100, 150, 0);
  const ZcGeVector3d shift(-250.5, 1234.25, 7);
  const NamedPoints there = familyPoints(f, soundMeasurements(f), base);
  const NamedPoints moved = familyPoints(f, soundMeasurements(f), base + shift);
  ASSERT_EQ(there.size(), moved.size());
  for (const auto& [name, point] : there.points())
    EXPECT_LT(moved.getPoint(name).distanceTo(point + shift), 1e-9) << narrow(name);
}

// Keys the construction does not read leave every point where it was.
TEST_P(TrousersBFamilyTest, KeysTheConstructionDoesNotReadChangeNoPoint) {
  const Family& f = GetParam();
  const std::map<std::string, std::vector<const wchar_t*>> unread = {
      {"Vedavezudazid", {vedavezudazid_trouser_keys::kZWo}},
      {"Jeans", {jeans_keys::kZWo, jeans_keys::kDt12}},
      {"Leggins", {leggins_keys::kOt, leggins_keys::kZTv}},
  };
  const NamedPoints before = familyPoints(f, soundMeasurements(f), CalculatorCase::kBasePoint);
  for (const wchar_t* key : unread.at(f.name)) {
    Measurements changed = soundMeasurements(f);
    changed.setValue(key, 1234.5);
    const NamedPoints after = familyPoints(f, changed, CalculatorCase::kBasePoint);
    for (const auto& [name, point] : before.points())
      EXPECT_TRUE(after.getPoint(name).isEqualTo(point)) << narrow(key) << " moves " << narrow(name);
  }
}

INSTANTIATE_TEST_SUITE_P(Trousers, TrousersBFamilyTest, ::testing::ValuesIn(families()),
                         [](const auto& test) { return std::string(test.param.name); });


// ---------------------------------------------------------------- waists and rises at the method's limits

// The reference body with one measurement changed, placed at the origin,
// the command line emptied.
std::unique_ptr<DynamicGridEnt> placedWith(const Family& f, const wchar_t* key, double value) {
  Measurements table = soundMeasurements(f);
  table.setValue(key, value);
  auto grid = placedGrid(f, table);
  zcCommandLineTake();
  return grid;
}

// A waist of 858 over the hip of 1040 leaves the darts less than the front
// dart's share: the front dart takes all of it and the back dart none (its
// legs used to cross), and the waist still adds up to half the waist and
// the allowance.
TEST_F(TrousersBTest, VedavezudazidIntakeBelowTheFrontShareGoesToTheFrontDart) {
  auto grid = placedWith(family("Vedavezudazid"), vedavezudazid_trouser_keys::kOt, 858.0);
  const NamedPoints& p = pointsOf(*grid);
  const double front = p.getPoint(L"T3a").distanceTo(p.getPoint(L"T3b"));
  EXPECT_GT(front, 1.0);
  EXPECT_LT(front, BaseTrousers_Vedavezudazid_calculator::kFrontDartIntake);
  EXPECT_TRUE(p.getPoint(L"T9a").isEqualTo(p.getPoint(L"T9")));
  EXPECT_TRUE(p.getPoint(L"T9b").isEqualTo(p.getPoint(L"T9")));
  const double waist = p.getPoint(L"T4").distanceTo(p.getPoint(L"T5")) +
                       p.getPoint(L"T7").distanceTo(p.getPoint(L"T8")) - front;
  EXPECT_NEAR(waist, 858.0 * 0.5 + 15.0, 1e-9);
  drawn(*grid);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// A waist of 858 over the jeans' hip of 1040 leaves the yoke's waist line
// short of half the waist and its ease: the yoke has no dart and is not
// turned (it used to open the other way), and the waist keeps what ease is
// left.
TEST_F(TrousersBTest, JeansWaistLineShortOfItsEaseLeavesTheYokeUndarted) {
  auto grid = placedWith(family("Jeans"), jeans_keys::kOt, 858.0);
  const NamedPoints& p = pointsOf(*grid);
  EXPECT_TRUE(p.getPoint(L"T7l").isEqualTo(p.getPoint(L"T7")));
  EXPECT_TRUE(p.getPoint(L"T7p").isEqualTo(p.getPoint(L"T7")));
  EXPECT_TRUE(p.getPoint(L"T6r").isEqualTo(p.getPoint(L"T6")));
  EXPECT_TRUE(p.getPoint(L"T6'r").isEqualTo(p.getPoint(L"T6'")));
  const double waist =
      p.getPoint(L"T3").distanceTo(p.getPoint(L"T4")) + p.getPoint(L"T4").distanceTo(p.getPoint(L"T6"));
  EXPECT_GT(waist, 858.0 * 0.5);
  EXPECT_LT(waist, 858.0 * 0.5 + Jeans_calculator::kWaistEase);
  drawn(*grid);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// Where the method cannot construct a body, the family names the point it
// leaves out, once per draw, and draws what does not hang on it: a waist
// the back's waist line cannot hold leaves the back undrawn; an outside leg
// whose rise cannot hold the hip line leaves nothing.
struct MethodLimit {
  const char* family;
  const wchar_t* key;
  double value;
  const wchar_t* named;
  bool frontDrawn;
};

TEST_F(TrousersBTest, ABodyTheMethodCannotConstructIsNamedNotDrawnCrossed) {
  const MethodLimit limits[] = {
      {"Vedavezudazid", vedavezudazid_trouser_keys::kOt, 975.0, L"T9'", true},
      {"Jeans", jeans_keys::kOt, 975.0, L"T7l", true},
      {"Vedavezudazid", vedavezudazid_trouser_keys::kZTv, 828.0, L"B", false},
      {"Jeans", jeans_keys::kZTv, 828.0, L"B", false},
  };
  for (const MethodLimit& limit : limits) {
    const std::string what = std::string(limit.family) + " " + narrow(limit.key);
    auto grid = placedWith(family(limit.family), limit.key, limit.value);
    const auto draw = drawn(*grid);
    EXPECT_EQ(zcCommandLineTake(), std::wstring(limit.named) + L"\n") << what;  // on a line of its own
    const PartCounts front = countPart(*draw, DynamicGridEnt::kFrontColorIndex);
    const PartCounts back = countPart(*draw, DynamicGridEnt::kBackColorIndex);
    EXPECT_EQ(front.polylines > 0, limit.frontDrawn) << what;
    EXPECT_EQ(back.polylines + back.arcs + back.splines, 0) << what;
  }
}

}  // namespace
