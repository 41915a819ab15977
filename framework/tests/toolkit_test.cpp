#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ConstructionToolkit.h"
#include "Measurements.h"
#include "NamedPoints.h"
#include "zc/errors.h"
#include "zc/output.h"

namespace {

constexpr double kEps = 1e-9;

void expectPoint(const ZcGePoint3d& actual, const ZcGePoint3d& expected, double eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// A calculator in miniature: the lazy look-up fills the table through
// `calculate` when it is empty, the direct one never does.
class Toolkit : public ConstructionToolkit {
 public:
  ZcGePoint3d lookupDirect(KeyView name) override { return points.getPoint(name); }
  ZcGePoint3d lookupLazy(KeyView name) override {
    if (points.isEmpty()) {
      ++calculations;
      if (calculate) calculate(points);
    }
    return points.getPoint(name);
  }
  double getMeasurement(KeyView key) const override { return measurements.getValue(key); }

  NamedPoints points;
  Measurements measurements;
  std::function<void(NamedPoints&)> calculate;
  int calculations = 0;
};

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override { zcCommandLineTake(); }
  void add(const wchar_t* name, const ZcGePoint3d& p) { kit.points.addPoint(name, p); }
  Toolkit kit;
};

TEST_F(ToolkitTest, AxisOffsetsKeepZ) {
  add(L"P", {5, 20, 3});
  expectPoint(kit.below(L"P", 10), {5, 10, 3});
  expectPoint(kit.above(L"P", 10), {5, 30, 3});
  expectPoint(kit.rightOf(L"P", 4), {9, 20, 3});
  expectPoint(kit.leftOf(L"P", -4), {9, 20, 3});
}

TEST_F(ToolkitTest, LineIntersections) {
  expectPoint(lineIntersection({0, 0, 0}, {10, 0, 10}, {5, -5, 0}, {5, 5, 0}), {5, 0, 5});
  expectPoint(lineIntersection({0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {9, 0, 0}), {5, 0, 0});
  // Lines that do not cross leave the step without its point; a line of no
  // length is none, as a circle of no radius is.
  EXPECT_THROW(lineIntersection({1, 1, 0}, {10, 1, 0}, {1, 2, 0}, {10, 2, 0}), Zcad::ErrorStatus);
  EXPECT_THROW(lineIntersection({1, 1, 0}, {10, 1, 0}, {3, 1, 0}, {7, 1, 0}), Zcad::ErrorStatus);
  expectPoint(lineIntersection({1, 1, 0}, {1, 1, 0}, {1, 2, 0}, {10, 2, 0}), {0, 0, 0});
  // Where one size is none, a step that needs both fails.
  EXPECT_THROW(unmadePoint(0, 3), Zcad::ErrorStatus);
  EXPECT_THROW(unmadePoint(-1, 0), Zcad::ErrorStatus);
  expectPoint(unmadePoint(0, 0), {0, 0, 0});

  add(L"a", {0, 0, 0});
  add(L"b", {10, 0, 10});
  add(L"c", {5, -5, 0});
  add(L"d", {5, 5, 0});
  expectPoint(kit.intersectLines(L"a", L"b", L"c", L"d"), {5, 0, 5});
  expectPoint(kit.intersectLines(L"a", ZcGeVector2d(1, 1), L"c", ZcGeVector2d(0, 1)), {5, 5, 0});
  expectPoint(kit.intersectLines(L"a", L"b", L"c", ZcGePoint3d(5, 1, 0)), {5, 0, 5});
  expectPoint(kit.intersectLines(L"a", L"b", ZcGePoint3d(2, 3, 0), ZcGePoint3d(2, 4, 0)), {2, 0, 2});
}

TEST_F(ToolkitTest, PointsTowardsPerpendicularAndBisector) {
  expectPoint(pointTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  expectPoint(pointTowards({0, 0, 0}, {10, 0, 0}, -3), {-3, 0, 0});
  expectPoint(pointTowards({1, 2, 3}, {1, 2, 3}, 5), {1, 2, 3});
  expectPoint(midPoint({0, 0, 0}, {4, 2, 6}), {2, 1, 3});

  add(L"a", {0, 0, 0});
  add(L"b", {10, 0, 0});
  add(L"c", {5, 0, 0});
  expectPoint(kit.pointTowards(L"a", L"b", 4), {4, 0, 0});
  expectPoint(kit.pointOnPerpendicular(L"a", L"b", L"c", 2), {5, 2, 0});
  expectPoint(kit.pointOnPerpendicular(L"a", L"b", L"c", -2), {5, -2, 0});
  expectPoint(kit.pointOnBisector(L"a", L"b", 2), {5, 2, 0});
  expectPoint(kit.pointOnBisector(L"b", L"a", 2), {5, -2, 0});
  expectPoint(kit.midPoint(L"a", L"b"), {5, 0, 0});
  expectPoint(kit.polarPoint(L"c", 3.141592653589793 / 2, 2), {5, 2, 0});
  // Coinciding a and b: no direction, the point itself.
  expectPoint(kit.pointOnPerpendicular(L"a", L"a", L"c", 2), {5, 0, 0});
  expectPoint(kit.pointOnBisector(L"c", L"c", 2), {5, 0, 0});
}

TEST_F(ToolkitTest, CircleIntersectionsByName) {
  add(L"A", {0, 0, 7});
  add(L"B", {6, 0, 7});
  add(L"down", {3, -9, 7});
  add(L"tie", {3, 0, 7});
  for (TouchRule rule : {TouchRule::TouchGivesOrigin, TouchRule::TouchGivesPoint}) {
    // Hits lie at the centres' height; the host's first hit is right of A->B.
    expectPoint(kit.intersectCircles(L"A", 5, L"B", 5, L"down", rule), {3, -4, 7});
    expectPoint(kit.intersectCircles(L"A", 5, L"B", 5, ZcGePoint3d(0, -1, 0), rule), {3, -4, 7});
    expectPoint(kit.intersectCircles(L"A", 5, L"B", 5, ZcGePoint2d(0, 1), rule), {3, 4, 7});
    // A tie gives the second hit.
    expectPoint(kit.intersectCircles(L"A", 5, L"B", 5, L"tie", rule), {3, 4, 7});
    // Apart, nested and concentric circles give the origin.
    expectPoint(kit.intersectCircles(L"A", 2, L"B", 2, L"tie", rule), {0, 0, 0});
    expectPoint(kit.intersectCircles(L"A", 10, L"B", 1, L"tie", rule), {0, 0, 0});
    expectPoint(kit.intersectCircles(L"A", 5, L"A", 5, L"tie", rule), {0, 0, 0});
  }
  // Touching circles: the rule decides.
  expectPoint(kit.intersectCircles(L"A", 3, L"B", 3, L"tie", TouchRule::TouchGivesOrigin), {0, 0, 0});
  expectPoint(kit.intersectCircles(L"A", 3, L"B", 3, ZcGePoint3d(), TouchRule::TouchGivesOrigin), {0, 0, 0});
  expectPoint(kit.intersectCircles(L"A", 3, L"B", 3, L"tie", TouchRule::TouchGivesPoint), {3, 0, 7});
  expectPoint(kit.intersectCircles(L"A", 3, L"B", 3, ZcGePoint2d(), TouchRule::TouchGivesPoint), {3, 0, 7});
  // The same two touching circles as host arcs give the touching point.
  const ZcGeCircArc2d c1(ZcGePoint2d(0, 0), 3), c2(ZcGePoint2d(6, 0), 3);
  expectPoint(intersectCircles(c1, c2, ZcGePoint3d(0, 0, 0)), {3, 0, 0});
  expectPoint(kit.intersectCircles(c1, c2, L"tie"), {3, 0, 7});
  const ZcGeCircArc2d d1(ZcGePoint2d(0, 0), 5), d2(ZcGePoint2d(6, 0), 5);
  expectPoint(kit.intersectCircles(d1, d2, L"down"), {3, -4, 7});
  expectPoint(kit.intersectCircles(d1, d2, L"tie"), {3, 4, 7});
  // Host circles that miss fail the step; a circle of no radius gives the
  // origin.
  EXPECT_THROW(intersectCircles(d1, ZcGeCircArc2d(ZcGePoint2d(20, 0), 1), ZcGePoint3d()), Zcad::ErrorStatus);
  expectPoint(intersectCircles(d1, ZcGeCircArc2d(ZcGePoint2d(20, 0), 0), ZcGePoint3d()), {0, 0, 0});
}

// A crossing a construction needs: a hit as intersectCircles gives it;
// real circles that miss, and a radius below nothing, fail; a circle of no
// radius still gives the origin.
TEST_F(ToolkitTest, CrossingsAConstructionNeedsFailWhereRealCirclesMiss) {
  add(L"A", {0, 0, 7});
  add(L"B", {6, 0, 7});
  add(L"down", {3, -9, 7});
  expectPoint(kit.intersectCirclesOrFail(L"A", 5, L"B", 5, L"down", TouchRule::TouchGivesPoint), {3, -4, 7});
  expectPoint(kit.intersectCirclesOrFail(L"A", 3, L"B", 3, ZcGePoint3d(), TouchRule::TouchGivesPoint), {3, 0, 7});
  const struct {
    const wchar_t* b;
    double r1, r2;
  } misses[] = {{L"B", 2, 2}, {L"B", 10, 1}, {L"A", 5, 5}, {L"B", 5, -5}, {L"B", -5, 5}};
  for (const auto& m : misses)
    EXPECT_THROW(kit.intersectCirclesOrFail(L"A", m.r1, m.b, m.r2, L"down", TouchRule::TouchGivesPoint),
                 Zcad::ErrorStatus)
        << m.r1 << " " << m.r2;
  // Touching counts as no hit where the rule says so.
  EXPECT_THROW(kit.intersectCirclesOrFail(L"A", 3, L"B", 3, L"down", TouchRule::TouchGivesOrigin), Zcad::ErrorStatus);
  expectPoint(kit.intersectCirclesOrFail(L"A", 0, L"B", 2, L"down", TouchRule::TouchGivesPoint), {0, 0, 0});
  expectPoint(kit.intersectCirclesOrFail(L"A", 0, L"A", 0, L"down", TouchRule::TouchGivesPoint), {0, 0, 0});
  expectPoint(missedCrossing(0, 4), {0, 0, 0});
  EXPECT_THROW(missedCrossing(3, 4), Zcad::ErrorStatus);
  EXPECT_THROW(missedCrossing(-1, 0), Zcad::ErrorStatus);
}

TEST_F(ToolkitTest, CircleWithLine) {
  const ZcGeCircArc2d circle(ZcGePoint2d(0, 0), 5);
  const ZcGeLine2d across(ZcGePoint2d(-10, 3), ZcGePoint2d(10, 3));
  expectPoint(intersectCircleLine(circle, across, {-5, 3, 9}), {-4, 3, 9});
  expectPoint(intersectCircleLine(circle, across, {5, 3, 0}), {4, 3, 0});
  // Tie: the host's second hit, in the line's direction.
  expectPoint(intersectCircleLine(circle, across, {0, 3, 0}), {4, 3, 0});
  expectPoint(intersectCircleLine(circle, ZcGeLine2d(ZcGePoint2d(-10, 5), ZcGePoint2d(10, 5)), {}), {0, 5, 0});
  // A line that misses the circle fails the step; a circle of no radius
  // gives the origin.
  EXPECT_THROW(intersectCircleLine(circle, ZcGeLine2d(ZcGePoint2d(-10, 6), ZcGePoint2d(10, 6)), {}),
               Zcad::ErrorStatus);
  expectPoint(intersectCircleLine(ZcGeCircArc2d(ZcGePoint2d(0, 0), 0),
                                  ZcGeLine2d(ZcGePoint2d(-10, 6), ZcGePoint2d(10, 6)), {}),
              {0, 0, 0});
  add(L"left", {-5, 3, 0});
  expectPoint(kit.intersectCircleLine(circle, across, L"left"), {-4, 3, 0});
}

TEST_F(ToolkitTest, ArcLengthByName) {
  add(L"p", {10, 0, 0});
  add(L"q", {0, 10, 0});
  const ZcGeCircArc2d circle(ZcGePoint2d(0, 0), 10);
  EXPECT_NEAR(kit.arcLength(circle, L"p", L"q"), 10 * 3.141592653589793 / 2, 1e-9);
  EXPECT_NEAR(kit.arcLength(circle, L"q", L"p"), 10 * 3 * 3.141592653589793 / 2, 1e-9);
}

// Direct look-ups read the table as it is; lazy ones compute an empty table
// first. A missing name prints itself and throws 22, uncaught.
TEST_F(ToolkitTest, DirectAndLazyLookUps) {
  kit.calculate = [](NamedPoints& p) {
    p.addPoint(L"A", {0, 0, 0});
    p.addPoint(L"B", {10, 0, 0});
  };
  EXPECT_THROW(kit.below(L"A", 1), Zcad::ErrorStatus);
  EXPECT_THROW(kit.intersectLines(L"A", L"B", L"A", L"B"), Zcad::ErrorStatus);
  EXPECT_THROW(kit.pointTowards(L"A", L"B", 1), Zcad::ErrorStatus);
  EXPECT_EQ(kit.calculations, 0);
  EXPECT_EQ(zcCommandLineTake(), L"A\nA\nA\n");

  expectPoint(kit.midPoint(L"A", L"B"), {5, 0, 0});
  EXPECT_EQ(kit.calculations, 1);
  expectPoint(kit.below(L"B", 1), {10, -1, 0});

  // The reference name is looked up before the centres.
  try {
    kit.intersectCircles(L"x", 1, L"y", 1, L"ref", TouchRule::TouchGivesPoint);
    ADD_FAILURE() << "no status thrown";
  } catch (Zcad::ErrorStatus es) {
    EXPECT_EQ(es, Zcad::eKeyNotFound);
  }
  EXPECT_EQ(zcCommandLineTake(), L"ref\n");
}

TEST_F(ToolkitTest, OneKeyGetters) {
  using Getter = double (*)(const ConstructionToolkit&);
  struct Case {
    Getter get;
    const wchar_t* key;
  };
  const std::vector<Case> cases = {
      {getZWo, L"ZWo"},   {getOpx, L"opx"},   {getOt, L"ot"},     {getDKopx, L"dKopx"}, {getDD, L"DD"},
      {getDKot, L"dKot"}, {getObt, L"obt"},   {getDKobt, L"dKobt"}, {getDT1, L"dT1"},   {getDK1, L"dK1"},
      {getDK3, L"dK3"},   {getDK4, L"dK4"},   {getDoff, L"_doff"}, {getDt12, L"_dt12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.key).toUtf8());
    EXPECT_EQ(c.get(kit), 0.0);
    kit.measurements.setValue(c.key, 42.5);
    EXPECT_EQ(c.get(kit), 42.5);
    kit.measurements = Measurements();
    // Keys are case-sensitive.
    CString other(c.key);
    other.MakeUpper();
    if (other != CString(c.key)) {
      kit.measurements.setValue(other, 1.0);
      EXPECT_EQ(c.get(kit), 0.0);
      kit.measurements = Measurements();
    }
  }
}

}  // namespace
