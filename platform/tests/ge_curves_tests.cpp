// Lines and circular arcs: intersections with their hit order, parameters
// and lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "zc/ge.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEps = 1e-9;
// The output points start here, and a point with no hit must still equal it afterwards. This shows
// the call did not write it.
const ZcGePoint2d kUntouched(-999.0, -999.0);

using Hit = std::optional<ZcGePoint2d>;

// The expected count follows from which hits are set: none is 0, h1 alone is 1, and both is 2. ok
// must be true exactly when there is at least one hit. An output with no expected hit must keep
// the kUntouched value.
void expectHits(bool ok, int count, const ZcGePoint2d& p1, const ZcGePoint2d& p2, const Hit& h1, const Hit& h2) {
  const int expected = h1 ? (h2 ? 2 : 1) : 0;
  EXPECT_EQ(ok, expected > 0);
  EXPECT_EQ(count, expected);
  if (h1) {
    EXPECT_NEAR(p1.x, h1->x, kEps);
    EXPECT_NEAR(p1.y, h1->y, kEps);
  } else {
    EXPECT_TRUE(p1.isEqualTo(kUntouched));
  }
  if (h2) {
    EXPECT_NEAR(p2.x, h2->x, kEps);
    EXPECT_NEAR(p2.y, h2->y, kEps);
  } else {
    EXPECT_TRUE(p2.isEqualTo(kUntouched));
  }
}

// These are the two curves intersected as a.intersectWith(b), with the hits expected in p1 then p2
// order.
struct CirclePair {
  const char* name;
  ZcGeCircArc2d a, b;
  Hit h1, h2;
};

TEST(GeCircArc2d, IntersectCircles) {
  // s is 5/√2, so the centre (2s,2s) lies 10 from the origin and two radius-5 circles touch at
  // (s,s).
  const double s = std::sqrt(0.5) * 5.0;
  // The first hit lies to the right of the direction from a's centre to b's. From (0,0) to (6,0)
  // the right is -y, so (3,-4) comes first. Swapping the circles reverses the direction and the
  // order. Upwards, the right is +x, so (4,3) comes first.
  const CirclePair cases[] = {
      {"two hits: right of centre to centre first", {{0, 0}, 5}, {{6, 0}, 5}, ZcGePoint2d(3, -4), ZcGePoint2d(3, 4)},
      {"the other way round swaps them", {{6, 0}, 5}, {{0, 0}, 5}, ZcGePoint2d(3, 4), ZcGePoint2d(3, -4)},
      {"upwards: right is +x", {{0, 0}, 5}, {{0, 6}, 5}, ZcGePoint2d(4, 3), ZcGePoint2d(-4, 3)},
      {"unequal radii", {{0, 0}, 5}, {{3, 0}, 4}, ZcGePoint2d(3, -4), ZcGePoint2d(3, 4)},
      {"unequal radii the other way round", {{3, 0}, 4}, {{0, 0}, 5}, ZcGePoint2d(3, 4), ZcGePoint2d(3, -4)},
      {"touching outside is one hit", {{0, 0}, 3}, {{6, 0}, 3}, ZcGePoint2d(3, 0), std::nullopt},
      {"touching inside is one hit", {{0, 0}, 5}, {{2, 0}, 3}, ZcGePoint2d(5, 0), std::nullopt},
      {"small one touching inside", {{2, 0}, 3}, {{0, 0}, 5}, ZcGePoint2d(5, 0), std::nullopt},
      {"overlapping by less than the tolerance", {{0, 0}, 3}, {{6 - 5e-11, 0}, 3}, ZcGePoint2d(3, 0), std::nullopt},
      {"inside, apart by less than the tolerance", {{0, 0}, 5}, {{2 + 5e-11, 0}, 3}, ZcGePoint2d(5, 0),
       std::nullopt},
      {"diagonal touch", {{0, 0}, 5}, {{2 * s, 2 * s}, 5}, ZcGePoint2d(s, s), std::nullopt},
      {"one inside the other", {{0, 0}, 5}, {{1, 0}, 2}, std::nullopt, std::nullopt},
      {"concentric", {{1, 1}, 5}, {{1, 1}, 3}, std::nullopt, std::nullopt},
      {"identical", {{1, 1}, 5}, {{1, 1}, 5}, std::nullopt, std::nullopt},
      {"apart", {{0, 0}, 2}, {{6, 0}, 2}, std::nullopt, std::nullopt},
      {"zero radius on the other circle", {{5, 0}, 0}, {{0, 0}, 5}, ZcGePoint2d(5, 0), std::nullopt},
      {"zero radius off it", {{5, 1}, 0}, {{0, 0}, 5}, std::nullopt, std::nullopt},
  };
  // An overlap or gap of 5e-11 still counts as touching, with one hit. Concentric and identical
  // circles report no hits.
  for (const CirclePair& c : cases) {
    SCOPED_TRACE(c.name);
    int count = -1;
    ZcGePoint2d p1 = kUntouched, p2 = kUntouched;
    const bool ok = c.a.intersectWith(c.b, count, p1, p2);
    expectHits(ok, count, p1, p2, c.h1, c.h2);
  }
}

TEST(GeCircArc2d, ArcsKeepOnlyHitsOnBothCurves) {
  // The arc runs from angle 0 to π, anticlockwise.
  const ZcGeCircArc2d upperHalf({0, 0}, 5, 0.0, kPi);
  // The start angle is greater than the end angle, so the sweep passes through angle 0.
  const ZcGeCircArc2d rightHalfThroughZero({0, 0}, 5, 1.5 * kPi, 0.5 * kPi);
  const ZcGeCircArc2d lowerRightThreePoint(ZcGePoint2d(5, 0), ZcGePoint2d(std::sqrt(12.5), -std::sqrt(12.5)),
                                           ZcGePoint2d(0, -5));  // clockwise
  // A hit off either curve is dropped and the remaining one moves up into p1, leaving p2
  // untouched. The upper half against (6,0)r5 loses (3,-4) and keeps (3,4) as the only hit.
  const CirclePair cases[] = {
      {"first hit off the arc: the second moves up", upperHalf, {{6, 0}, 5}, ZcGePoint2d(3, 4), std::nullopt},
      {"arc as the other curve", {{6, 0}, 5}, upperHalf, ZcGePoint2d(3, 4), std::nullopt},
      {"both off", upperHalf, {{0, -6}, 5}, std::nullopt, std::nullopt},
      {"arc through angle 0", rightHalfThroughZero, {{0, 6}, 5}, ZcGePoint2d(4, 3), std::nullopt},
      {"clockwise three-point arc", lowerRightThreePoint, {{6, 0}, 5}, ZcGePoint2d(3, -4), std::nullopt},
      {"hit at the arc's end counts", upperHalf, {{-8, 0}, 3}, ZcGePoint2d(-5, 0), std::nullopt},
  };
  // A hit exactly at an arc end, such as (-5,0) on the upper half, counts as on the arc.
  for (const CirclePair& c : cases) {
    SCOPED_TRACE(c.name);
    int count = -1;
    ZcGePoint2d p1 = kUntouched, p2 = kUntouched;
    const bool ok = c.a.intersectWith(c.b, count, p1, p2);
    expectHits(ok, count, p1, p2, c.h1, c.h2);
  }
}

TEST(GeCircArc2d, IntersectLineInTheLinesDirection) {
  const ZcGeCircArc2d circle({0, 0}, 5);
  const ZcGeCircArc2d upperHalf({0, 0}, 5, 0.0, kPi);
  const double s = std::sqrt(12.5);
  struct Case {
    const char* name;
    ZcGeCircArc2d arc;
    ZcGeLine2d line;
    Hit h1, h2;
  };
  // Hits follow the line's direction, and its length does not matter: direction (-2,0) gives (4,3)
  // before (-4,3). Through the centre, s√2 = 5, so ±(s,s) lie on the circle. A line built from one
  // point twice has no direction and no hits.
  const Case cases[] = {
      {"rightwards", circle, {{-10, 3}, ZcGeVector2d(1, 0)}, ZcGePoint2d(-4, 3), ZcGePoint2d(4, 3)},
      {"leftwards", circle, {{-10, 3}, ZcGeVector2d(-2, 0)}, ZcGePoint2d(4, 3), ZcGePoint2d(-4, 3)},
      {"through the centre", circle, {ZcGePoint2d(-10, -10), ZcGePoint2d(1, 1)}, ZcGePoint2d(-s, -s),
       ZcGePoint2d(s, s)},
      {"tangent is one hit", circle, {{-10, 5}, ZcGeVector2d(1, 0)}, ZcGePoint2d(0, 5), std::nullopt},
      {"missing", circle, {{-10, 6}, ZcGeVector2d(1, 0)}, std::nullopt, std::nullopt},
      {"zero direction", circle, {ZcGePoint2d(3, 4), ZcGePoint2d(3, 4)}, std::nullopt, std::nullopt},
      {"arc keeps the upper hit", upperHalf, {{4, -10}, ZcGeVector2d(0, 1)}, ZcGePoint2d(4, 3), std::nullopt},
      {"arc keeps both", upperHalf, {{10, 3}, ZcGeVector2d(-1, 0)}, ZcGePoint2d(4, 3), ZcGePoint2d(-4, 3)},
      {"arc keeps none", upperHalf, {{10, -3}, ZcGeVector2d(-1, 0)}, std::nullopt, std::nullopt},
      // A contact 5e-12 short of the arc's start is on it within the tolerance.
      {"tangent just outside the end", upperHalf, {{5, -5e-12}, ZcGeVector2d(1e-12, 1)}, ZcGePoint2d(5, 0),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int count = -1;
    ZcGePoint2d p1 = kUntouched, p2 = kUntouched;
    const bool ok = c.arc.intersectWith(c.line, count, p1, p2);
    expectHits(ok, count, p1, p2, c.h1, c.h2);
  }
}

TEST(GeCircArc2d, FullCircleLengthSweepsAnticlockwiseThroughZero) {
  const ZcGePoint2d c(10, 10);
  const double r = 2.0;
  const ZcGeCircArc2d circle(c, r);
  // Returns the point at angle deg and distance dist from the centre. Points off the circle test
  // that paramOf projects them onto it.
  auto at = [&](double deg, double dist) {
    const double a = deg * kPi / 180.0;
    return ZcGePoint2d(c.x + dist * std::cos(a), c.y + dist * std::sin(a));
  };
  struct Case {
    double fromDeg, toDeg, sweepDeg;
  };
  // The length runs anticlockwise from the first parameter to the second, at radius 2. For 120 to
  // 30 that is 270°, and for 350 to 10 it is 20°, so 2·20π/180. Equal parameters give 0.
  const Case cases[] = {
      {30, 120, 90}, {120, 30, 270}, {350, 10, 20}, {10, 350, 340}, {0, 270, 270}, {45, 45, 0}, {180, 0, 180},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.fromDeg) + " -> " + std::to_string(k.toDeg));
    const double from = circle.paramOf(at(k.fromDeg, r));
    const double to = circle.paramOf(at(k.toDeg, 7.0));  // projected onto the circle
    EXPECT_GE(from, 0.0);
    EXPECT_LT(from, 2 * kPi);
    EXPECT_NEAR(circle.length(from, to), r * k.sweepDeg * kPi / 180.0, kEps);
  }
  // The centre has no direction from itself and is given parameter 0.
  EXPECT_EQ(circle.paramOf(c), 0.0);  // the centre itself
  EXPECT_TRUE(circle.isClosed());
}

TEST(GeCircArc2d, ThreePointArcLengthRunsAlongThatArc) {
  const double h = std::sqrt(12.5);
  struct Case {
    const char* name;
    ZcGePoint2d start, mid, end;
    double length;
    bool clockwise;
  };
  // Point order decides the arc's direction. The last case runs clockwise from 90° to -45°, a
  // sweep of 135°, so 135/360 · 10π = 3.75π.
  const Case cases[] = {
      {"upper half anticlockwise", {5, 0}, {0, 5}, {-5, 0}, 5 * kPi, false},
      {"upper half clockwise", {-5, 0}, {0, 5}, {5, 0}, 5 * kPi, true},
      {"right half through angle 0", {0, -5}, {5, 0}, {0, 5}, 5 * kPi, false},
      {"three quarters through angle 0", {0, 5}, {-h, -h}, {5, 0}, 7.5 * kPi, false},
      {"short arc clockwise through angle 0", {0, 5}, {h, h}, {h, -h}, 3.75 * kPi, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ZcGeCircArc2d arc(c.start, c.mid, c.end);
    EXPECT_NEAR(arc.radius(), 5.0, kEps);
    EXPECT_NEAR(arc.center().distanceTo(ZcGePoint2d(0, 0)), 0.0, kEps);
    EXPECT_EQ(arc.isClockWise(), c.clockwise);
    EXPECT_FALSE(arc.isClosed());
    EXPECT_TRUE(arc.startPoint().isEqualTo(c.start, ZcGeTol{1e-9, 1e-12}));
    EXPECT_TRUE(arc.endPoint().isEqualTo(c.end, ZcGeTol{1e-9, 1e-12}));
    const double ts = arc.paramOf(c.start), tm = arc.paramOf(c.mid), te = arc.paramOf(c.end);
    // The length is the same whichever end comes first, and splitting at the mid point adds up to
    // the whole.
    EXPECT_NEAR(arc.length(ts, te), c.length, kEps);
    EXPECT_NEAR(arc.length(te, ts), c.length, kEps);
    EXPECT_NEAR(arc.length(ts, tm) + arc.length(tm, te), c.length, kEps);
  }
}

TEST(GeCircArc2d, ArcParametersStayWithinTheSweep) {
  // The end angle is stored as 0.5π + 2π, so parameters run over [1.5π, 2.5π]. Angle 0 is
  // therefore reported as 2π.
  const ZcGeCircArc2d arc({0, 0}, 1, 1.5 * kPi, 0.5 * kPi);  // the right half, through angle 0
  EXPECT_DOUBLE_EQ(arc.startAng(), 1.5 * kPi);
  EXPECT_DOUBLE_EQ(arc.endAng(), 2.5 * kPi);
  EXPECT_DOUBLE_EQ(arc.paramOf({1, 0}), 2 * kPi);
  // The angle of (-1,0.1) is just under π, so it is 0.5π - 0.1 from the end and 0.5π + 0.1 from
  // the start. It snaps to the end, 2.5π.
  EXPECT_DOUBLE_EQ(arc.paramOf({-1, 0.1}), 2.5 * kPi);  // beyond the end: the nearer end
  EXPECT_DOUBLE_EQ(arc.paramOf({-1, -0.1}), 1.5 * kPi);
  EXPECT_NEAR(arc.length(arc.startAng(), arc.endAng()), kPi, kEps);
  // Equal angles make the full circle.
  EXPECT_TRUE(ZcGeCircArc2d({0, 0}, 1, 0.3, 0.3 + 2 * kPi).isClosed());
  EXPECT_TRUE(ZcGeCircArc2d({0, 0}, 1, 0.3, 0.3).isClosed());
}

TEST(GeCircArc2d, CollinearThreePointsGiveAPoint) {
  // Collinear points, and points with the first two equal, collapse to a radius-0 arc centred on
  // the first point.
  for (const ZcGeCircArc2d& arc : {ZcGeCircArc2d({0, 0}, {1, 1}, {3, 3}), ZcGeCircArc2d({0, 0}, {0, 0}, {3, 3})}) {
    EXPECT_EQ(arc.radius(), 0.0);
    EXPECT_TRUE(arc.center().isEqualTo({0, 0}));
    const double t = arc.paramOf({5, 5});
    EXPECT_TRUE(std::isfinite(t));
    // With radius 0, any span has zero length and any intersection reports false with count 0.
    EXPECT_EQ(arc.length(t, arc.paramOf({-1, 2})), 0.0);
    int count = -1;
    ZcGePoint2d p1, p2;
    EXPECT_FALSE(arc.intersectWith(ZcGeCircArc2d({0, 0}, 5), count, p1, p2));
    EXPECT_EQ(count, 0);
  }
}

TEST(GeLine, Intersect2d) {
  ZcGePoint2d hit(-1, -1);
  // Lines can be built from two points or from a point and a direction. Here y=x meets y=4 at
  // (4,4).
  EXPECT_TRUE(ZcGeLine2d({0, 0}, ZcGePoint2d(10, 10)).intersectWith(ZcGeLine2d({0, 4}, ZcGeVector2d(1, 0)), hit));
  EXPECT_NEAR(hit.x, 4.0, kEps);
  EXPECT_NEAR(hit.y, 4.0, kEps);
  hit = {-1, -1};
  // Parallel, coincident and zero-direction lines all give false. hit was reset before these calls
  // and must still be (-1,-1) afterwards.
  EXPECT_FALSE(ZcGeLine2d({0, 0}, ZcGePoint2d(10, 10)).intersectWith(ZcGeLine2d({0, 4}, ZcGePoint2d(5, 9)), hit));
  EXPECT_FALSE(ZcGeLine2d({0, 0}, ZcGePoint2d(10, 10)).intersectWith(ZcGeLine2d({2, 2}, ZcGePoint2d(5, 5)), hit));
  EXPECT_FALSE(ZcGeLine2d({0, 0}, ZcGePoint2d(0, 0)).intersectWith(ZcGeLine2d({0, 4}, ZcGePoint2d(5, 9)), hit));
  EXPECT_TRUE(hit.isEqualTo({-1, -1}));
}

TEST(GeLine, Intersect3dOnlyWithExactlyOneMeetingPoint) {
  struct Case {
    const char* name;
    ZcGeLine3d a, b;
    std::optional<ZcGePoint3d> hit;
  };
  // There is a hit only when exactly one meeting point exists. For the in-plane case, (0,0,7) +
  // t(-1,2,0) equals (1,1,7) + u(3,1,0) at t = 2/7, giving (-2/7, 4/7, 7). A z gap of 1e-11 still
  // counts as meeting, and the point reported lies on the first line.
  const Case cases[] = {
      {"crossing", {{0, 0, 0}, ZcGePoint3d(10, 0, 10)}, {{5, -5, 5}, ZcGePoint3d(5, 5, 5)}, ZcGePoint3d(5, 0, 5)},
      {"crossing in the plane", {{0, 0, 7}, ZcGeVector3d(-1, 2, 0)}, {{1, 1, 7}, ZcGeVector3d(3, 1, 0)},
       ZcGePoint3d(-2.0 / 7, 4.0 / 7, 7)},
      {"skew within the tolerance", {{0, 0, 0}, ZcGePoint3d(1, 0, 0)}, {{3, -1, 1e-11}, ZcGePoint3d(3, 1, 1e-11)}, ZcGePoint3d(3, 0, 0)},
      {"skew", {{0, 0, 0}, ZcGePoint3d(1, 0, 0)}, {{0, 1, 1}, ZcGePoint3d(0, 2, 1)}, std::nullopt},
      {"parallel", {{0, 0, 0}, ZcGePoint3d(1, 1, 1)}, {{0, 1, 0}, ZcGePoint3d(2, 3, 2)}, std::nullopt},
      {"coincident", {{0, 0, 0}, ZcGePoint3d(1, 1, 1)}, {{2, 2, 2}, ZcGePoint3d(-3, -3, -3)}, std::nullopt},
      {"zero direction", {{0, 0, 0}, ZcGePoint3d(0, 0, 0)}, {{0, 1, 1}, ZcGePoint3d(0, 2, 1)}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // When there is no hit, the hit point must stay at this starting value.
    ZcGePoint3d hit(-9, -9, -9);
    EXPECT_EQ(c.a.intersectWith(c.b, hit), c.hit.has_value());
    const ZcGePoint3d expected = c.hit.value_or(ZcGePoint3d(-9, -9, -9));
    EXPECT_NEAR(hit.distanceTo(expected), 0.0, kEps);
  }
}

TEST(GeCircArc3d, ThreePointArc) {
  // Points on a tilted circle: centre (1, 2, 3), radius 2, in the plane
  // spanned by e1 and e2.
  const ZcGePoint3d c(1, 2, 3);
  // e2 is the unit vector halfway between +y and +z. The points are taken at increasing angles
  // from e1 towards e2, so the normal expected is e1 × e2.
  const ZcGeVector3d e1(1, 0, 0), e2 = ZcGeVector3d(0, 1, 1) / std::sqrt(2.0);
  auto at = [&](double a) { return c + (e1 * std::cos(a) + e2 * std::sin(a)) * 2.0; };
  const ZcGeCircArc3d arc(at(0.0), at(1.0), at(2.5));
  ASSERT_TRUE(arc.isValid());
  EXPECT_NEAR(arc.center().distanceTo(c), 0.0, kEps);
  EXPECT_NEAR(arc.radius(), 2.0, kEps);
  EXPECT_TRUE(arc.normal().isEqualTo(e1.crossProduct(e2), ZcGeTol{1e-9, 1e-9}));

  // Seen from +z these points run clockwise, so the normal is -Z.
  const ZcGeCircArc3d clockwise({-1, 0, 0}, {0, 1, 0}, {1, 0, 0});
  EXPECT_TRUE(clockwise.normal().isEqualTo(-ZcGeVector3d::kZAxis));

  // Collinear or repeated points make the arc invalid, yet its centre stays finite and its radius
  // is 0.
  const ZcGeCircArc3d collinear({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
  EXPECT_FALSE(collinear.isValid());
  EXPECT_TRUE(collinear.center().isFinite());
  EXPECT_EQ(collinear.radius(), 0.0);
  EXPECT_FALSE(ZcGeCircArc3d({0, 0, 0}, {1, 1, 1}, {1, 1, 1}).isValid());
}

TEST(GeCircArc3d, IntersectLine) {
  const ZcGeCircArc3d circle(ZcGePoint3d(0, 0, 2), ZcGeVector3d::kZAxis, 5);
  const ZcGeCircArc3d upperHalf({5, 0, 2}, {0, 5, 2}, {-5, 0, 2});
  struct Case {
    const char* name;
    const ZcGeCircArc3d& arc;
    ZcGeLine3d line;
    std::optional<ZcGePoint3d> h1, h2;
  };
  // In the plane, hits come in the line's direction. A line piercing the plane exactly on the
  // circle gives one hit at z 2. Piercing inside the circle, or running parallel above its plane,
  // gives none.
  const Case cases[] = {
      {"in the plane, two hits in line order", circle, {{10, 3, 2}, ZcGePoint3d(-10, 3, 2)}, ZcGePoint3d(4, 3, 2),
       ZcGePoint3d(-4, 3, 2)},
      {"tangent", circle, {{10, 5, 2}, ZcGePoint3d(-10, 5, 2)}, ZcGePoint3d(0, 5, 2), std::nullopt},
      {"piercing the plane on the circle", circle, {{3, 4, 0}, ZcGePoint3d(3, 4, 1)}, ZcGePoint3d(3, 4, 2), std::nullopt},
      {"piercing inside", circle, {{1, 1, 0}, ZcGePoint3d(1, 1, 1)}, std::nullopt, std::nullopt},
      {"parallel above the plane", circle, {{10, 3, 3}, ZcGePoint3d(-10, 3, 3)}, std::nullopt, std::nullopt},
      {"arc keeps the hit on it", upperHalf, {{4, -10, 2}, ZcGePoint3d(4, 10, 2)}, ZcGePoint3d(4, 3, 2), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int count = -1;
    ZcGePoint3d p1(-9, -9, -9), p2(-9, -9, -9);
    const bool ok = c.arc.intersectWith(c.line, count, p1, p2);
    EXPECT_EQ(ok, c.h1.has_value());
    EXPECT_EQ(count, c.h1 ? (c.h2 ? 2 : 1) : 0);
    EXPECT_NEAR(p1.distanceTo(c.h1.value_or(ZcGePoint3d(-9, -9, -9))), 0.0, kEps);
    EXPECT_NEAR(p2.distanceTo(c.h2.value_or(ZcGePoint3d(-9, -9, -9))), 0.0, kEps);
  }
}

TEST(GeCircArc3d, IntersectArcInOnePlane) {
  const ZcGeCircArc3d circle(ZcGePoint3d(0, 0, 2), ZcGeVector3d::kZAxis, 5);
  const ZcGeCircArc3d crossing(ZcGePoint3d(8, 0, 2), ZcGeVector3d::kZAxis, 5);
  const ZcGeCircArc3d crossingFlipped(ZcGePoint3d(8, 0, 2), -ZcGeVector3d::kZAxis, 5);
  const ZcGeCircArc3d touching(ZcGePoint3d(0, 10, 2), ZcGeVector3d::kZAxis, 5);
  const ZcGeCircArc3d nested(ZcGePoint3d(1, 0, 2), ZcGeVector3d::kZAxis, 1);
  const ZcGeCircArc3d otherPlane(ZcGePoint3d(8, 0, 3), ZcGeVector3d::kZAxis, 5);
  const ZcGeCircArc3d lowerHalf({5, 0, 2}, {0, -5, 2}, {-5, 0, 2});
  struct Case {
    const char* name;
    const ZcGeCircArc3d& a;
    const ZcGeCircArc3d& b;
    std::optional<ZcGePoint3d> h1, h2;
  };
  // The first hit lies to the right of a's centre-to-centre direction, seen against a's normal.
  // From (0,0,2) towards (8,0,2) that is -y, so (4,-3,2) comes first. The other arc's normal sense
  // does not change the order. Circles in different parallel planes never meet.
  const Case cases[] = {
      {"right of the centre line first", circle, crossing, ZcGePoint3d(4, -3, 2), ZcGePoint3d(4, 3, 2)},
      {"order follows this arc", crossing, circle, ZcGePoint3d(4, 3, 2), ZcGePoint3d(4, -3, 2)},
      {"other normal's sense does not matter", circle, crossingFlipped, ZcGePoint3d(4, -3, 2), ZcGePoint3d(4, 3, 2)},
      {"touching is one hit", circle, touching, ZcGePoint3d(0, 5, 2), std::nullopt},
      {"nested", circle, nested, std::nullopt, std::nullopt},
      {"concentric", circle, circle, std::nullopt, std::nullopt},
      {"parallel planes", circle, otherPlane, std::nullopt, std::nullopt},
      {"only hits on the arc", lowerHalf, crossing, ZcGePoint3d(4, -3, 2), std::nullopt},
  };
  // The lower half keeps only (4,-3,2) of the two circle hits.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int count = -1;
    ZcGePoint3d p1(-9, -9, -9), p2(-9, -9, -9);
    const bool ok = c.a.intersectWith(c.b, count, p1, p2);
    EXPECT_EQ(ok, c.h1.has_value());
    EXPECT_EQ(count, c.h1 ? (c.h2 ? 2 : 1) : 0);
    EXPECT_NEAR(p1.distanceTo(c.h1.value_or(ZcGePoint3d(-9, -9, -9))), 0.0, kEps);
    EXPECT_NEAR(p2.distanceTo(c.h2.value_or(ZcGePoint3d(-9, -9, -9))), 0.0, kEps);
  }
}

}  // namespace
