// The calculators of the Ignatowski, banana and bell skirts: the self-test's
// expected tables, the families' own reference points, and invariants that a
// table of points at one base point cannot catch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "BaseSkirt_Ignatowski.h"
#include "IgnatowskiBananaBellTesting.h"
#include "Skirt_Banana.h"
#include "Skirt_Bell.h"
#include "selftest/SkirtCasesB.h"
#include "tests/support/SelfTestCases.h"
#include "zc/dbentities.h"
#include "zc/output.h"

namespace {

using namespace ibb_testing;
using namespace skirt_cases;

// ---------------------------------------------------------------- the self-test's tables

TEST(SkirtCalculatorCases, t_baseSkirt_Ignatowski_calculator) {
  expectCalculatorCase(skirt_cases::t_baseSkirt_Ignatowski_calculator);
}

TEST(SkirtCalculatorCases, t_bananaSkirt_calculator) { expectCalculatorCase(skirt_cases::t_bananaSkirt_calculator); }

TEST(SkirtCalculatorCases, t_bellSkirt_calculator) { expectCalculatorCase(skirt_cases::t_bellSkirt_calculator); }

// ---------------------------------------------------------------- reference points

// Points the families' own worked examples give and the self-test does not
// compare (the bell skirt's dart legs, side seam ends and flare points).
constexpr double kReferenceTolerance = 0.005;
constexpr PointRow kBellReferenceRows[] = {
    {L"Ty'l", -42.5, 150, 0, kReferenceTolerance, L""},
    {L"Ty'p", -2.5, 150, 0, kReferenceTolerance, L""},
    {L"Tx'l", -287.5, 150, 0, kReferenceTolerance, L""},
    {L"Tx'p", -267.5, 150, 0, kReferenceTolerance, L""},
    {L"Tl", -185, 160, 0, kReferenceTolerance, L""},
    {L"Tp", -105, 160, 0, kReferenceTolerance, L""},
    {L"S1ll", -509.7849, -934.3243, 0, kReferenceTolerance, L""},
    {L"S1l", -410, -940, 0, kReferenceTolerance, L""},
    {L"S1pp", -177.7151, -934.3243, 0, kReferenceTolerance, L""},
    {L"S4p", 100, -940, 0, kReferenceTolerance, L""},
    {L"S4pp", 199.7849, -934.3243, 0, kReferenceTolerance, L""},
};

TEST(SkirtReferencePoints, BellFlarePointsDartLegsAndSideSeam) {
  expectRows(pointsOf<Skirt_Bell_calculator>(caseMeasurements(&kSkirtBellFamily, kBellSkirtValues)),
             kBellReferenceRows);
}

// The banana skirt's edges of its worked example: the inner one about 937
// long, the outer one about 1059, so that "L5" lies on the outer edge.
TEST(SkirtReferencePoints, BananaEdgeLengths) {
  Skirt_Banana_calculator calculator;
  calculator.setMeasurements(caseMeasurements(&kSkirtBananaFamily, kBananaSkirtValues));
  calculator.setBasePoint(CalculatorCase::kBasePoint);
  const auto lengthOf = [](const BananaEdge& edge) {
    ZcDbSpline spline(edge.fitPoints, edge.startTangent, edge.endTangent);
    double end = 0.0, length = 0.0;
    EXPECT_EQ(spline.getEndParam(end), Zcad::eOk);
    EXPECT_EQ(spline.getDistAtParam(end, length), Zcad::eOk);
    return length;
  };
  EXPECT_NEAR(lengthOf(Skirt_Banana_calculator::innerEdge(calculator)), 937.0, 1.0);
  EXPECT_NEAR(lengthOf(Skirt_Banana_calculator::outerEdge(calculator)), 1059.0, 1.0);
}

// ---------------------------------------------------------------- invariants

struct FamilyCalculator {
  const char* name;
  std::function<NamedPoints(const Measurements&, const ZcGePoint3d&)> points;
  Measurements reference;
};

const std::vector<FamilyCalculator>& familyCalculators() {
  static const std::vector<FamilyCalculator> all = {
      {"Ignatowski", &pointsOf<BaseSkirt_Ignatowski_calculator>,
       caseMeasurements(&kBaseSkirtIgnatowskiFamily)},
      {"Banana", &pointsOf<Skirt_Banana_calculator>,
       caseMeasurements(&kSkirtBananaFamily, kBananaSkirtValues)},
      {"Bell", &pointsOf<Skirt_Bell_calculator>,
       caseMeasurements(&kSkirtBellFamily, kBellSkirtValues)},
  };
  return all;
}

TEST(SkirtInvariants, MovingTheBasePointMovesEveryPointByTheSameVector) {
  const ZcGeVector3d moves[] = {{250.0, -75.0, 0.0}, {-1234.5, 6789.25, 7.0}};
  for (const FamilyCalculator& family : familyCalculators()) {
    const NamedPoints atOrigin = family.points(family.reference, ZcGePoint3d::kOrigin);
    for (const ZcGeVector3d& move : moves) {
      const NamedPoints moved = family.points(family.reference, ZcGePoint3d::kOrigin + move);
      ASSERT_EQ(moved.size(), atOrigin.size()) << family.name;
      for (const auto& [name, p] : atOrigin.points()) {
        ASSERT_TRUE(moved.hasPoint(name)) << family.name << " " << name.toUtf8();
        EXPECT_LT(moved.getPoint(name).distanceTo(p + move), 1e-6)
            << family.name << " " << name.toUtf8() << " by (" << move.x << ", " << move.y << ", " << move.z << ")";
      }
    }
  }
}

TEST(SkirtInvariants, IgnatowskiWithoutGirthDifferenceHasNoShapingAndClosedDarts) {
  const Measurements equalGirths =
      changed(familyCalculators()[0].reference, {{skirt_keys::kOt, 900.0}, {skirt_keys::kOb, 900.0}});
  const NamedPoints points = pointsOf<BaseSkirt_Ignatowski_calculator>(equalGirths);
  const struct {
    const wchar_t* on;
    std::vector<const wchar_t*> points;
  } coincide[] = {
      {L"8", {L"10", L"11", L"19", L"20"}},
      {L"12", {L"15", L"16", L"17", L"18"}},
      {L"21", {L"24", L"25", L"26", L"27"}},
  };
  for (const auto& group : coincide)
    for (const wchar_t* name : group.points)
      EXPECT_LT(points.getPoint(name).distanceTo(points.getPoint(group.on)), 1e-9)
          << narrow(name) << " on " << narrow(group.on);
}

// A waist as wide as the hips or wider (the self-test's body graded to a
// waist 1.4 times its own, or to hips 0.7 times theirs) leaves the darts
// nothing to take: their legs close instead of crossing, and the side takes
// the whole difference, so that the waist still closes.
TEST(SkirtInvariants, AWaistWiderThanTheHipsClosesTheDartsAndTheWaist) {
  const auto x = [](const NamedPoints& p, const wchar_t* name) { return p.getPoint(name).x; };
  const struct {
    const FamilyCalculator& family;
    std::vector<std::vector<const wchar_t*>> closedDarts;  // each dart's axis point, then its legs
    std::function<double(const NamedPoints&)> waistAcross;
    std::function<double(const Measurements&)> closes;
    std::vector<std::pair<const wchar_t*, double>> sizes;
  } cases[] = {
      {familyCalculators()[0],
       {{L"12", L"15", L"16", L"17", L"18"}, {L"21", L"24", L"25", L"26", L"27"}},
       [&](const NamedPoints& p) {
         return (x(p, L"25") - x(p, L"5")) + (x(p, L"19") - x(p, L"24")) + (x(p, L"16") - x(p, L"10")) +
                (x(p, L"1") - x(p, L"15"));
       },
       [](const Measurements& m) { return m.getValue(skirt_keys::kOt) * 0.5 + 0.01 * m.getValue(skirt_keys::kOb); },
       {{skirt_keys::kOt, 1064.0}, {skirt_keys::kOb, 714.0}}},
      {familyCalculators()[2],
       {{L"Tx'", L"Tx'l", L"Tx'p"}, {L"Ty'", L"Ty'l", L"Ty'p"}},
       [&](const NamedPoints& p) {
         return (x(p, L"Tx'l") - x(p, L"Tx")) + (x(p, L"Tl") - x(p, L"Tx'p")) + (x(p, L"Ty'l") - x(p, L"Tp")) +
                (x(p, L"Ty") - x(p, L"Ty'p"));
       },
       [](const Measurements& m) {
         return m.getValue(skirt_keys::kOt) * 0.5 + m.getValue(bell_keys::kHalfHipAllowance);
       },
       {{skirt_keys::kOt, 1008.0}, {skirt_keys::kOb, 700.0}}},
  };
  for (const auto& c : cases)
    for (const auto& [key, value] : c.sizes) {
      const Measurements size = changed(c.family.reference, {{key, value}});
      const std::string what = std::string(c.family.name) + " at " + narrow(key) + " " + std::to_string(value);
      const NamedPoints points = c.family.points(size, ZcGePoint3d::kOrigin);
      for (const auto& dart : c.closedDarts)
        for (const wchar_t* leg : dart)
          EXPECT_LT(points.getPoint(leg).distanceTo(points.getPoint(dart.front())), 1e-9) << what << " " << narrow(leg);
      EXPECT_NEAR(c.waistAcross(points), c.closes(size), 1e-9) << what;
    }
}

// The 20-unit cross line through "L5" along the outer edge's bend, and no
// line at all where the outer edge is too short to reach the inner edge's
// length.
TEST(SkirtInvariants, BananaMarkIsTwentyLongAroundL5OrAbsent) {
  const Measurements reference = familyCalculators()[1].reference;
  const struct {
    const char* what;
    Measurements table;
    bool marked;
  } cases[] = {
      {"worked example", reference, true},
      {"wide waist", changed(reference, {{skirt_keys::kOt, 3000.0}}), true},
      {"no body measurements",
       changed(reference,
               {{skirt_keys::kZWo, 0.0}, {skirt_keys::kOt, 0.0}, {skirt_keys::kObt, 0.0}, {banana_keys::kObt2, 0.0}}),
       true},
      {"long hip depth", changed(reference, {{skirt_keys::kZWo, 8000.0}}), false},
      {"wide hips", changed(reference, {{skirt_keys::kObt, 3000.0}}), false},
      {"short skirt", changed(reference, {{banana_keys::kDS, 300.0}}), false},
  };
  for (const auto& c : cases) {
    const NamedPoints points = pointsOf<Skirt_Banana_calculator>(c.table);
    for (const wchar_t* name : {L"L5", L"L5a", L"L5b"}) EXPECT_EQ(points.hasPoint(name), c.marked) << c.what;
    if (!c.marked) continue;
    const ZcGePoint3d mark = points.getPoint(L"L5"), a = points.getPoint(L"L5a"), b = points.getPoint(L"L5b");
    EXPECT_NEAR(a.distanceTo(b), 20.0, 1e-9) << c.what;
    EXPECT_LT(mark.distanceTo(a + (b - a) * 0.5), 1e-9) << c.what;
  }
}

// Every flare point lies at the gore's length from its hip point, turned
// out by the angle of an arc "dk2" long; without "dk2" the seams run
// straight down, and a gore without length has no flare at all.
TEST(SkirtInvariants, BellFlarePointsLieAtTheGoreLengthFromTheirHipPoints) {
  const Measurements reference = familyCalculators()[2].reference;
  const struct {
    const char* what;
    Measurements table;
    double goreLength;
    double flare;
  } cases[] = {
      {"worked example", reference, 880.0, 100.0 / 880.0},
      {"no widening", changed(reference, {{bell_keys::kDk2, 0.0}}), 880.0, 0.0},
      {"no gore length", changed(reference, {{skirt_keys::kZW, 0.0}, {skirt_keys::kDk1, 0.0}}), 0.0, 0.0},
  };
  const struct {
    const wchar_t* flarePoint;
    const wchar_t* hipPoint;
    double side;  // -1 turned to the left, 1 to the right
  } seams[] = {
      {L"S1ll", L"Bx", -1}, {L"S1pp", L"B2", 1}, {L"S2ll", L"B2", -1}, {L"S2pp", L"B", 1},
      {L"S3ll", L"B", -1},  {L"S3pp", L"B1", 1}, {L"S4ll", L"B1", -1}, {L"S4pp", L"By", 1},
  };
  for (const auto& c : cases) {
    const NamedPoints points = pointsOf<Skirt_Bell_calculator>(c.table);
    for (const auto& seam : seams) {
      const ZcGePoint3d hip = points.getPoint(seam.hipPoint);
      const ZcGePoint3d expected(hip.x + seam.side * c.goreLength * std::sin(c.flare),
                                 hip.y - c.goreLength * std::cos(c.flare), hip.z);
      EXPECT_LT(points.getPoint(seam.flarePoint).distanceTo(expected), 1e-9)
          << c.what << " " << narrow(seam.flarePoint);
    }
  }
}

}  // namespace
