#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "PlaneGeometry.h"
#include "zc/errors.h"

namespace {

constexpr double kEps = 1e-9;
using UIGeConst::kPi;
using UIGeConst::kThreePi;
using UIGeConst::kTwoPi;

void expectPoint(const ZcGePoint3d& actual, const ZcGePoint3d& expected, double eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST(PlaneGeometry, PointAlongFootAndDistance) {
  expectPoint(pointAlong({0, 0, 0}, {10, 0, 0}, 0), {0, 0, 0});
  expectPoint(pointAlong({0, 0, 0}, {10, 0, 0}, -2), {-2, 0, 0});
  expectPoint(pointAlong({1, 1, 1}, {1, 1, 4}, 2), {1, 1, 3});
  expectPoint(halfwayPoint({0, 0, 0}, {4, 6, 2}), {2, 3, 1});

  EXPECT_NEAR(distanceToLine({5, 3, 0}, {0, 0, 0}, {10, 0, 0}), 3.0, kEps);
  expectPoint(footOfPerpendicular({5, 3, 0}, {0, 0, 0}, {10, 0, 0}), {5, 0, 0});
  // Behind a: the foot lies on the far side of a.
  expectPoint(footOfPerpendicular({-4, 3, 0}, {0, 0, 0}, {10, 0, 0}), {-4, 0, 0});
  // Beyond b.
  expectPoint(footOfPerpendicular({14, -3, 0}, {0, 0, 0}, {10, 0, 0}), {14, 0, 0});
  // On the line: the point itself.
  expectPoint(footOfPerpendicular({7, 0, 0}, {0, 0, 0}, {10, 0, 0}), {7, 0, 0});

  EXPECT_NEAR(angleOf({0, 0, 5}, {0, 1, -3}), kPi / 2, kEps);
  expectPoint(polar({1, 2, 3}, kPi, 2), {-1, 2, 3});
  expectPoint(addVector({1, 2, 3}, {1, 1, 1}), {2, 3, 4});
  const ZcGeVector3d v = subtractPoints({1, 2, 3}, {1, 1, 1});
  EXPECT_NEAR(v.y, 1.0, kEps);
  EXPECT_NEAR(v.z, 2.0, kEps);
}

// Directions of zero length give defined, finite results.
TEST(PlaneGeometry, DegenerateDirections) {
  const ZcGePoint3d p{3, 4, 0};
  expectPoint(pointAlong(p, p, 5), p);
  EXPECT_EQ(distanceToLine({1, 1, 0}, p, p), 0.0);
  expectPoint(footOfPerpendicular({1, 1, 0}, p, p), {1, 1, 0});

  UIGe_Line pointLine{p, p};
  UIGe_Line moved;
  pointLine.offset(2, {0, 0, 0}, moved);
  expectPoint(moved.start, p);

  // From inside the circle: the ends of the chord square to the centre line.
  UIGe_Line t;
  const UIGe_Circle c({0, 0, 0}, 5);
  EXPECT_TRUE(tangentFromPoint(t, c, {3, 0, 0}, {3, 10, 0}));
  expectPoint(t.end, {3, 4, 0});
  // From the centre.
  EXPECT_TRUE(tangentFromPoint(t, c, {0, 0, 0}, {0, 10, 0}));
  expectPoint(t.end, {0, 5, 0});

  // Far-out coordinates never make the square roots negative.
  unsigned seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (static_cast<double>(seed % 2000001u) - 1000000.0) * 1000.0 + (seed % 7) * 0.1;
  };
  for (int i = 0; i < 2000; ++i) {
    const ZcGePoint3d q{next(), next(), 0}, a{next(), next(), 0};
    const ZcGePoint3d b{a.x + (seed % 3) * 1e-3, a.y + next() * 1e-6, 0};
    EXPECT_TRUE(std::isfinite(distanceToLine(q, a, b)));
    EXPECT_TRUE(footOfPerpendicular(q, a, b).isFinite());
  }
}

TEST(PlaneGeometry, LineWithLine) {
  struct Case {
    const char* what;
    UIGe_Line a, b;
    bool hits;
    ZcGePoint3d hit;
  };
  const std::vector<Case> cases = {
      {"crossing, z along the first line", {{0, 0, 0}, {10, 0, 10}}, {{5, -5, 0}, {5, 5, 0}}, true, {5, 0, 5}},
      {"collinear with a shared end point", {{0, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {10, 0, 0}}, true, {5, 0, 0}},
      {"shared end within 1e-11", {{0, 0, 0}, {5, 0, 0}}, {{5 + 5e-12, 0, 0}, {5, 3, 0}}, true, {5, 0, 0}},
      {"start against the other's end", {{1, 1, 0}, {5, 0, 0}}, {{7, 3, 0}, {1, 1, 0}}, true, {1, 1, 0}},
      {"parallel", {{0, 0, 0}, {10, 0, 0}}, {{0, 1, 0}, {10, 1, 0}}, false, {99, 99, 99}},
      {"other line without direction", {{0, 0, 0}, {10, 0, 0}}, {{3, 1, 0}, {3, 1, 0}}, false, {99, 99, 99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZcGePoint3d hit{99, 99, 99};
    EXPECT_EQ(c.a.intersectWith(c.b, hit), c.hits);
    expectPoint(hit, c.hit);
  }
}

TEST(PlaneGeometry, LineWithCircle) {
  const UIGe_Line line{{0, 0, 0}, {10, 0, 0}};
  const UIGe_Circle circle({5, 3, 0}, 5);
  ZcGePoint3d out{99, 99, 99};
  ASSERT_TRUE(line.intersectWith(circle, out, {0, 0, 0}));
  expectPoint(out, {1, 0, 0});
  ASSERT_TRUE(line.intersectWith(circle, out, {10, 0, 0}));
  expectPoint(out, {9, 0, 0});
  // A tie gives the second hit (start + e - h).
  ASSERT_TRUE(line.intersectWith(circle, out, {5, 0, 0}));
  expectPoint(out, {1, 0, 0});
  // Start on the foot: the direction comes from the end.
  const UIGe_Line fromFoot{{5, 0, 0}, {10, 0, 0}};
  ASSERT_TRUE(fromFoot.intersectWith(circle, out, {20, 0, 0}));
  expectPoint(out, {9, 0, 0});
  ASSERT_TRUE(fromFoot.intersectWith(circle, out, {-20, 0, 0}));
  expectPoint(out, {1, 0, 0});
  // Touching.
  ASSERT_TRUE(line.intersectWith(UIGe_Circle({5, 3, 0}, 3), out, {0, 0, 0}));
  expectPoint(out, {5, 0, 0});
  // Missing leaves the out point untouched.
  ZcGePoint3d untouched{7, 7, 7};
  EXPECT_FALSE(line.intersectWith(UIGe_Circle({5, 3, 0}, 2), untouched, {0, 0, 0}));
  expectPoint(untouched, {7, 7, 7});
}

TEST(PlaneGeometry, LineOffset) {
  const UIGe_Line line{{0, 0, 0}, {10, 0, 0}};
  UIGe_Line out;
  line.offset(2, {3, 5, 0}, out);
  expectPoint(out.start, {0, 2, 0});
  expectPoint(out.end, {10, 2, 0});
  line.offset(-2, {3, 5, 0}, out);
  expectPoint(out.start, {0, -2, 0});
  // Through a point of the line: to the left of start->end.
  line.offset(2, {3, 0, 0}, out);
  expectPoint(out.end, {10, 2, 0});
}

TEST(PlaneGeometry, CircleWithCircle) {
  struct Case {
    const char* what;
    ZcGePoint3d c2;
    double r1, r2;
    bool hits;
    std::optional<ZcGePoint3d> p1, p2;
  };
  const std::vector<Case> cases = {
      {"two crossings, p1 right of c1->c2", {6, 0, 0}, 5, 5, true, ZcGePoint3d{3, -4, 0}, ZcGePoint3d{3, 4, 0}},
      {"touching from outside", {6, 0, 0}, 3, 3, true, ZcGePoint3d{3, 0, 0}, std::nullopt},
      {"apart", {6, 0, 0}, 2, 2, false, std::nullopt, std::nullopt},
      {"one inside the other", {1, 0, 0}, 5, 1, false, std::nullopt, std::nullopt},
      {"concentric", {0, 0, 0}, 5, 5, false, std::nullopt, std::nullopt},
      {"touching from inside", {4, 0, 0}, 5, 1, true, ZcGePoint3d{5, 0, 0}, ZcGePoint3d{5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UIGe_Circle a({0, 0, 0}, c.r1), b(c.c2, c.r2);
    std::optional<ZcGePoint3d> p1, p2;
    // The caller's distance in the plane.
    const double d = std::hypot(c.c2.x, c.c2.y);
    EXPECT_EQ(a.intersectWith(b, p1, p2, d), c.hits);
    ASSERT_EQ(p1.has_value(), c.p1.has_value());
    ASSERT_EQ(p2.has_value(), c.p2.has_value());
    if (p1) expectPoint(*p1, *c.p1);
    if (p2) expectPoint(*p2, *c.p2, 1e-6);
  }
}

TEST(PlaneGeometry, Tangents) {
  const UIGe_Circle c({0, 0, 0}, 5);
  UIGe_Line t;
  const double y = 4.330127018922193;
  EXPECT_TRUE(tangentFromPoint(t, c, {10, 0, 0}, {0, 10, 0}));
  expectPoint(t.start, {10, 0, 0});
  expectPoint(t.end, {2.5, y, 0});
  tangentFromPoint(t, c, {10, 0, 0}, {0, -10, 0});
  expectPoint(t.end, {2.5, -y, 0});

  struct Case {
    const char* what;
    UIGe_Circle c1, c2;
    ZcGePoint3d nearPoint;
    bool upper;
  };
  const std::vector<Case> cases = {
      {"smaller first, near above", UIGe_Circle({0, 0, 0}, 1), UIGe_Circle({10, 0, 0}, 3), {0, 5, 0}, true},
      {"smaller second, near below", UIGe_Circle({10, 0, 0}, 3), UIGe_Circle({0, 0, 0}, 1), {0, -5, 0}, false},
      {"equal radii", UIGe_Circle({0, 0, 0}, 2), UIGe_Circle({10, 0, 0}, 2), {0, 5, 0}, true},
      {"equal radii, near below", UIGe_Circle({0, 0, 0}, 2), UIGe_Circle({10, 0, 0}, 2), {0, -5, 0}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const UIGe_Line l = commonTangent(k.c1, k.c2, k.nearPoint);
    const UIGe_Circle& s = k.c1.radius < k.c2.radius ? k.c1 : k.c2;
    const UIGe_Circle& b = k.c1.radius < k.c2.radius ? k.c2 : k.c1;
    EXPECT_NEAR(l.start.distanceTo(s.centre), s.radius, 1e-9);
    EXPECT_NEAR(l.end.distanceTo(b.centre), b.radius, 1e-9);
    // Square to both radii.
    EXPECT_NEAR((l.end - l.start).dotProduct(l.start - s.centre), 0.0, 1e-9);
    EXPECT_NEAR((l.end - l.start).dotProduct(l.end - b.centre), 0.0, 1e-9);
    EXPECT_EQ(l.start.y > 0, k.upper);
  }
  const UIGe_Line nested = commonTangent(UIGe_Circle({0, 0, 0}, 5), UIGe_Circle({1, 0, 0}, 1), {0, 9, 0});
  expectPoint(nested.start, {0, 0, 0});
  expectPoint(nested.end, {0, 0, 0});
}

TEST(PlaneGeometry, ArcsFromTangents) {
  const double r = std::sqrt(50.0);
  expectPoint(arcCentre({0, 0, 0}, {10, 0, 0}, {1, 1, 0}), {5, -5, 0});
  expectPoint(arcMidPoint({0, 0, 0}, {10, 0, 0}, {1, 1, 0}), {5, r - 5, 0});
  // Tangent along the chord: no centre, a.
  expectPoint(arcCentre({0, 0, 0}, {10, 0, 0}, {5, 0, 0}), {0, 0, 0});
  // Half circle: a quarter turn from start in the tangent's direction.
  expectPoint(arcMidPoint({0, 0, 0}, {10, 0, 0}, {0, 1, 0}), {5, 5, 0});
  expectPoint(arcMidPoint({0, 0, 0}, {10, 0, 0}, {0, -1, 0}), {5, -5, 0});

  const UIGe_Arc arc = arcFromTangent({0, 0, 0}, {10, 0, 0}, {1, 1, 0});
  expectPoint(arc.centre.asPoint3d(), {5, -5, 0});
  expectPoint(arc.start.asPoint3d(), {0, 0, 0});
  expectPoint(arc.end.asPoint3d(), {10, 0, 0});

  const UIGe_Arc three({0, 5, 0}, {5, 0, 0}, {0, -5, 0});
  expectPoint(three.centre.asPoint3d(), {0, 0, 0});
  expectPoint(three.end.asPoint3d(), {0, -5, 0});
  const UIGe_Arc collinear({0, 0, 0}, {1, 1, 0}, {2, 2, 0});
  expectPoint(collinear.centre.asPoint3d(), {0, 0, 0});
  expectPoint(collinear.start.asPoint3d(), {0, 0, 0});
  expectPoint(collinear.end.asPoint3d(), {0, 0, 0});
}

// The centre of a tangent arc, and of the arc through three points, is the
// host lines' own meeting point to the bit (its fallback where they do not
// meet in one point), however the lines lie: off the XY plane, square,
// parallel, barely apart, with squares that overflow or vanish, or through
// points that are not numbers.
TEST(PlaneGeometry, ArcCentresAreTheHostLinesMeetingToTheBit) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto hostMeeting = [](const ZcGePoint3d& p, const ZcGeVector3d& u, const ZcGePoint3d& q,
                              const ZcGeVector3d& v, const ZcGePoint3d& otherwise) {
    ZcGePoint3d meet;
    const bool met = ZcGeLine3d(p, u).intersectWith(ZcGeLine3d(q, v), meet, ZcGeContext::gTol);
    return met && meet.isFinite() ? meet : otherwise;
  };
  const auto same = [](const ZcGePoint3d& a, const ZcGePoint3d& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  struct Triple {
    ZcGePoint3d a, b, c;
  };
  std::vector<Triple> cases = {
      {{0, 0, 0}, {10, 0, 0}, {1, 1, 0}},
      {{0, 0, 12.5}, {10, 0, 12.5}, {1, 1, 12.5}},
      {{0, 0, -0.0}, {10, 3, -0.0}, {1, 1, -0.0}},
      {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}},        // the tangent along the chord
      {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}},        // no tangent
      {{4, 4, 0}, {4, 4, 0}, {5, 6, 0}},         // no chord
      {{0, 0, 0}, {10, 0, 0}, {0, 1e-11, 0}},    // a tangent shorter than the tolerance
      {{0, 0, 0}, {10, 0, 0}, {1, 1e-12, 0}},    // nearly along the chord
      {{0, 0, 0}, {10, 0, 0}, {1, 1, 3}},        // off the plane
      {{0, 0, 1}, {10, 0, 0}, {1, 1, 0}},
      {{0, 0, 0}, {10, 0, 3}, {1, 1, 0}},        // only the end off the plane
      {{0, 0, 0}, {10, 0, 0}, {1e-13, 0, 1}},    // a tangent nearly along Z
      {{0, 0, 0}, {1e-13, 0, 1}, {1, 1, 0}},     // a chord nearly along Z
      {{0, 0, 0}, {1e160, 0, 0}, {0, 1e160, 0}}, // squares past the largest number
      {{0, 0, 0}, {1e-160, 0, 0}, {0, 1e-160, 0}},
      {{0, 0, 0}, {1e-170, 0, 0}, {0, 1e-170, 0}},
      {{-1e300, 0, 0}, {1e300, 0, 0}, {0, 1e300, 0}},
      {{0, 0, 0}, {inf, 0, 0}, {1, 1, 0}},
      {{0, 0, 0}, {10, 0, 0}, {nan, 1, 0}},
      {{nan, 0, 0}, {10, 0, 0}, {1, 1, 0}},
      {{0, 0, 0}, {10, 0, inf}, {1, 1, 0}},
  };
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> coordinate(-2000.0, 2000.0);
  for (int i = 0; i < 2000; ++i) {
    const double z = i % 3 == 0 ? coordinate(random) : 0.0;
    const ZcGePoint3d a(coordinate(random), coordinate(random), z), b(coordinate(random), coordinate(random), z);
    // Every fourth tangent nearly along the chord, where rounding decides.
    const ZcGePoint3d c = i % 4 == 0 ? b + (b - a) * 1e-3 + ZcGeVector3d(0, 1e-9 * coordinate(random), 0)
                                     : ZcGePoint3d(coordinate(random), coordinate(random), z);
    cases.push_back({a, b, c});
  }
  for (const Triple& t : cases) {
    const ZcGePoint3d expected =
        hostMeeting(t.a, (t.c - t.a).perpVector(), halfwayPoint(t.a, t.b), (t.b - t.a).perpVector(), t.a);
    const ZcGePoint3d centre = arcCentre(t.a, t.b, t.c);
    EXPECT_TRUE(same(centre, expected)) << t.a.x << " " << t.b.x << " " << t.c.x << ": " << centre.x << " "
                                        << centre.y << " against " << expected.x << " " << expected.y;
    const ZcGePoint3d throughThree = hostMeeting(halfwayPoint(t.a, t.b), (t.b - t.a).perpVector(),
                                                 halfwayPoint(t.c, t.b), (t.b - t.c).perpVector(), {0, 0, 0});
    EXPECT_TRUE(same(UIGe_Arc(t.a, t.b, t.c).centre.asPoint3d(), throughThree)) << t.a.x << " " << t.c.x;
    EXPECT_TRUE(same(halfwayPoint(t.a, t.b), pointAlong(t.a, t.b, 0.5 * t.a.distanceTo(t.b))));
  }
}

TEST(PlaneGeometry, AKeptArcMidPointIsWorkedOutAnewForAnyOtherPoint) {
  const auto same = [](const ZcGePoint3d& a, const ZcGePoint3d& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  KeptArcMidPoint kept;
  const ZcGePoint3d a(3, 4, 0), b(40, -7, 0), c(5, 9, 0);
  // Each step moves one coordinate of one point, a little or to its other
  // zero, then asks the first again.
  const std::vector<ZcGePoint3d> triples[] = {
      {a, b, c}, {a, b, c},  // the same again
      {{3.5, 4, 0}, b, c},  {{3, 4.5, 0}, b, c}, {{3, 4, -0.0}, b, c},
      {a, {40.5, -7, 0}, c}, {a, {40, -7.5, 0}, c}, {a, {40, -7, 1}, c},
      {a, b, {5.5, 9, 0}},  {a, b, {5, 9.5, 0}}, {a, b, {5, 9, 2}},
      {a, b, {5, 9, std::numeric_limits<double>::quiet_NaN()}},
  };
  for (const auto& t : triples) {
    for (const auto& asked : {t, std::vector<ZcGePoint3d>{a, b, c}}) {
      const ZcGePoint3d middle = kept.of(asked[0], asked[1], asked[2]);
      const ZcGePoint3d fresh = arcMidPoint(asked[0], asked[1], asked[2]);
      EXPECT_TRUE(same(middle, fresh)) << asked[0].x << " " << asked[1].x << " " << asked[2].x << ": " << middle.x
                                       << " " << middle.y << " against " << fresh.x << " " << fresh.y;
    }
  }
}

TEST(PlaneGeometry, TurnRemainderIsTheLibrarysToTheBit) {
  const double turn = kTwoPi, inf = std::numeric_limits<double>::infinity();
  const double below = std::nextafter(turn, 0.0), above = std::nextafter(turn, inf);
  const double two = 2.0 * turn, belowTwo = std::nextafter(two, 0.0), aboveTwo = std::nextafter(two, inf);
  std::vector<double> values = {0.0, -0.0, 1e-300, 1.0, below, turn, above, 7.5, belowTwo, two, aboveTwo,
                                3.0 * turn, -1e-300, -1.0, -turn, -7.5, 1e300, inf, -inf,
                                std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> angle(0.0, turn);
  // As the difference of two directions plus a turn comes.
  for (int i = 0; i < 2000; ++i) values.push_back(angle(random) - angle(random) + turn);
  for (const double a : values) {
    const double expected = std::fmod(a, turn), got = turnRemainder(a);
    EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << a << ": " << got << " against " << expected;
  }
}

TEST(PlaneGeometry, ArcLengthOnHostCurves) {
  const ZcGeCircArc2d circle(ZcGePoint2d(0, 0), 10);
  const auto at = [](double degrees) {
    const double a = degrees * kPi / 180.0;
    return ZcGePoint3d(10 * std::cos(a), 10 * std::sin(a), 0);
  };
  // Anticlockwise from the first point to the second, through angle 0.
  EXPECT_NEAR(arcLength(circle, at(350), at(10)), 10 * 20 * kPi / 180, 1e-9);
  EXPECT_NEAR(arcLength(circle, at(10), at(350)), 10 * 340 * kPi / 180, 1e-9);
  EXPECT_NEAR(arcLength(circle, at(90), at(180)), 10 * kPi / 2, 1e-9);
  const ZcGeCircArc2d threePoint(ZcGePoint2d(10, 0), ZcGePoint2d(0, 10), ZcGePoint2d(-10, 0));
  EXPECT_NEAR(arcLength(threePoint, at(0), at(90)), 10 * kPi / 2, 1e-9);
}

// Shorter arcs either way round, whichever side of angle 0 they lie; the
// tangent arc by the circle that leaves its start towards the tangent point.
TEST(PlaneGeometry, ShorterAndTangentArcLengths) {
  const ZcGePoint3d centre(3, -2, 0);
  const auto at = [&](double degrees, double radius = 10) {
    const double a = degrees * kPi / 180.0;
    return centre + ZcGeVector3d(radius * std::cos(a), radius * std::sin(a), 0);
  };
  EXPECT_NEAR(shorterArcLength(centre, at(350), at(10)), 10 * 20 * kPi / 180, kEps);
  EXPECT_NEAR(shorterArcLength(centre, at(10), at(350)), 10 * 20 * kPi / 180, kEps);
  EXPECT_NEAR(shorterArcLength(centre, at(0), at(180)), 10 * kPi, kEps);
  EXPECT_NEAR(shorterArcLength(centre, at(30), at(150, 4)), 10 * 120 * kPi / 180, kEps);
  EXPECT_EQ(shorterArcLength(centre, at(30), at(30)), 0.0);
  EXPECT_EQ(shorterArcLength(centre, centre, at(30)), 0.0);

  // Leaving (0, 0) upwards to (10, 0): the upper half circle about (5, 0).
  EXPECT_NEAR(tangentArcLength({0, 0, 0}, {10, 0, 0}, {0, 1, 0}), 5 * kPi, kEps);
  // Leaving horizontally to a point above: a quarter circle.
  EXPECT_NEAR(tangentArcLength({0, 0, 0}, {7, 7, 0}, {1, 0, 0}), 7 * kPi / 2, kEps);
  EXPECT_THROW(tangentArcLength({0, 0, 0}, {10, 0, 0}, {5, 0, 0}), Zcad::ErrorStatus);
}

// The arc through a middle point, the short way or the long way round, and
// on either side of angle 0; a straight chord where there is no circle.
TEST(PlaneGeometry, ArcLengthThroughItsMiddlePoint) {
  const ZcGePoint3d centre(3, -2, 7);
  const auto at = [&](double degrees) {
    const double a = degrees * kPi / 180.0;
    return centre + ZcGeVector3d(10 * std::cos(a), 10 * std::sin(a), 0);
  };
  EXPECT_NEAR(arcLengthThrough(at(350), at(0), at(10)), 10 * 20 * kPi / 180, kEps);
  EXPECT_NEAR(arcLengthThrough(at(10), at(0), at(350)), 10 * 20 * kPi / 180, kEps);
  EXPECT_NEAR(arcLengthThrough(at(10), at(180), at(350)), 10 * 340 * kPi / 180, kEps);
  EXPECT_NEAR(arcLengthThrough(at(0), at(90), at(180)), 10 * kPi, kEps);
  EXPECT_NEAR(arcLengthThrough({0, 0, 0}, {1, 1, 0}, {3, 3, 0}), std::sqrt(18.0), kEps);
}

TEST(ArcCalculator, FrameRule) {
  struct Case {
    double angle;
    double stored;
  };
  const std::vector<Case> cases = {{0.5, kPi - 0.5}, {4.0, kThreePi - 4.0}, {kPi, kThreePi - kPi}, {0.0, kPi}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    ArcCalculator down;
    down.normal = ZcGeVector3d(0, 0, -1);
    EXPECT_FALSE(down.setStartAngle(c.angle));
    EXPECT_FALSE(down.setEndAngle(c.angle));
    EXPECT_DOUBLE_EQ(down.startAngle, c.stored);
    EXPECT_DOUBLE_EQ(down.endAngle, c.stored);
    ArcCalculator up;
    EXPECT_TRUE(up.setStartAngle(c.angle));
    EXPECT_DOUBLE_EQ(up.startAngle, c.angle);
  }
}

TEST(ArcCalculator, MidAngle) {
  struct Case {
    double start, end, normalZ, expected;
  };
  const double wrapped = 6.0 + (kTwoPi - 6.0 + 0.5) * 0.5;
  const std::vector<Case> cases = {
      {1.0, 2.0, 1, 1.5},
      {6.0, 0.5, 1, wrapped},
      {1.0, 1.0, 1, 1.0 + kPi},  // equal angles: a full turn
      {1.0, 2.0, -1, kPi - 1.5},
      {6.0, 0.5, -1, kThreePi - wrapped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    ArcCalculator arc;
    arc.normal = ZcGeVector3d(0, 0, c.normalZ);
    arc.startAngle = c.start;
    arc.endAngle = c.end;
    EXPECT_DOUBLE_EQ(arc.midAngle(), c.expected);
  }
}

TEST(ArcCalculator, Constructors) {
  const double r = std::sqrt(50.0);
  const ArcCalculator tangent({0, 0, 0}, {10, 0, 0}, {1, 1, 0});
  expectPoint(tangent.centre, {5, -5, 0});
  EXPECT_NEAR(tangent.radius, r, kEps);
  EXPECT_NEAR(tangent.startAngle, 3 * kPi / 4, kEps);
  EXPECT_NEAR(tangent.endAngle, kPi / 4, kEps);
  EXPECT_NEAR((tangent.startAngle - tangent.endAngle) * tangent.radius, r * kPi / 2, kEps);

  // The tangent along the chord, or no chord at all: status 3.
  for (const ZcGePoint3d& t : {ZcGePoint3d(5, 0, 0), ZcGePoint3d(0, 0, 0)}) {
    try {
      ArcCalculator bad({0, 0, 0}, {10, 0, 0}, t);
      ADD_FAILURE() << "no status thrown";
    } catch (Zcad::ErrorStatus es) {
      EXPECT_EQ(es, Zcad::eInvalidInput);
    }
  }
  EXPECT_THROW(ArcCalculator({1, 1, 0}, {1, 1, 0}, {2, 1, 0}), Zcad::ErrorStatus);

  const ArcCalculator byCentre({1, 1, 0}, 2.0, {1, 3, 0}, {-1, 1, 0});
  EXPECT_NEAR(byCentre.startAngle, kPi / 2, kEps);
  EXPECT_NEAR(byCentre.endAngle, kPi, kEps);
  EXPECT_EQ(byCentre.radius, 2.0);

  const ArcCalculator threeUp({5, 0, 0}, {-5, 0, 0}, {0, 5, 0}, ZcGeVector3d::kZAxis);
  expectPoint(threeUp.centre, {0, 0, 0});
  EXPECT_NEAR(threeUp.radius, 5.0, kEps);
  EXPECT_NEAR(threeUp.startAngle, 0.0, kEps);
  EXPECT_NEAR(threeUp.endAngle, kPi, kEps);
  // Another normal: the angles swap and go through the frame rule.
  const ArcCalculator threeDown({5, 0, 0}, {0, 5, 0}, {3, 4, 0}, ZcGeVector3d(0, 0, -1));
  EXPECT_NEAR(threeDown.startAngle, kPi - kPi / 2, kEps);
  EXPECT_NEAR(threeDown.endAngle, kPi - 0.0, kEps);
  const ArcCalculator collinear({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, ZcGeVector3d::kZAxis);
  EXPECT_EQ(collinear.radius, 0.0);
  expectPoint(collinear.centre, {0, 0, 0});
}

// The sleeve cap search: the arc from a point to a line reaching a length.
TEST(ArcCalculator, ByLength) {
  const ZcGePoint3d p13{-215.3761, -26.75, 0}, p16{-160.3761, -62.3333, 0}, p9{-85.3761, -62.3333, 0};
  const ZcGePoint3d k = arcCentre(p16, p13, p9);
  const double degrees = 2 * std::asin(p13.distanceTo(p16) * 0.5 / k.distanceTo(p16)) * 180 / kPi;
  EXPECT_NEAR(k.distanceTo(p16), 60.2975, 1e-4);
  EXPECT_NEAR(degrees, 65.8032, 1e-4);

  const ZcGePoint3d a{300, -21.75, 0}, b{300, -52.3333, 0}, e{390, -52.3333, 0};
  const ArcCalculator arc(ArcCalculator::byLength, a, degrees, b, e);
  const ZcGePoint3d end = polar(arc.centre, arc.endAngle, arc.radius);
  expectPoint(end, {358.5833, -52.3333, 0}, 1e-4);
  EXPECT_LE(degrees - (arc.startAngle - arc.endAngle) * arc.radius, UIGeConst::kArcLengthReachedTol);

  // Within reach of a quarter circle: the default description.
  const ArcCalculator quarter(ArcCalculator::byLength, a, 10.0, b, e);
  expectPoint(quarter.centre, {0, 0, 0});
  EXPECT_EQ(quarter.radius, 0.0);

  // Never reached, the measured length growing or negative: the search ends,
  // with status 3 once the arc is too flat to construct, or at its bound
  // with the last arc reached.
  for (const ZcGePoint3d& lineEnd : {e, ZcGePoint3d(210, -52.3333, 0)}) {
    try {
      const ArcCalculator unreached(ArcCalculator::byLength, a, 1e12, b, lineEnd);
      const ZcGePoint3d last = polar(unreached.centre, unreached.endAngle, unreached.radius);
      EXPECT_TRUE(last.isFinite());
      const double farthest = a.distanceTo(b) + UIGeConst::kArcGrowthStep * UIGeConst::kArcGrowthMaxSteps;
      EXPECT_LE(std::fabs(last.x - 300), farthest);
    } catch (Zcad::ErrorStatus es) {
      EXPECT_EQ(es, Zcad::eInvalidInput);
    }
  }

  // A line without direction: the step's arc has no centre.
  EXPECT_THROW(ArcCalculator(ArcCalculator::byLength, a, 500.0, b, b), Zcad::ErrorStatus);
}

// The stepped search stops where a walk of one step at a time stops, to the
// last bit of the distance, whatever step it is told to start from.
TEST(SteppedSearch, StopsWhereTheWalkStops) {
  struct Case {
    double s0, step;
    int maxSteps;
    double threshold;  // stops from the first distance at or past it
  };
  const Case cases[] = {
      {0.1, 0.5, 100000, 40.0},   // distances rounded as they cross 64, 128, ...
      {37.3, 0.5, 100000, 37.0},  // stops at once
      {1e3 / 3, 0.25, 1000, 1e9},  // never: the bound
      {0.0, 0.5, 1, 10.0},        // a single step
      {255.9, 0.5, 5000, 1500.0},
  };
  for (const Case& c : cases) {
    int walked = 0;
    double s = c.s0;
    while (walked < c.maxSteps - 1 && !(s >= c.threshold)) {
      s += c.step;
      ++walked;
    }
    for (int guess : {-5, 0, 1, walked - 1, walked, walked + 1, walked + 77, c.maxSteps + 3}) {
      int evaluations = 0;
      const double found = steppedSearchStop(c.s0, c.step, c.maxSteps, guess, [&](double at) {
        ++evaluations;
        return at >= c.threshold;
      });
      EXPECT_EQ(found, s) << c.s0 << " guess " << guess;
      EXPECT_LE(evaluations, 40) << c.s0 << " guess " << guess;
    }
  }
}

// The guess for the cap's arc: one evaluation either side of it decides.
TEST(SteppedSearch, TheArcGuessLandsOnTheStep) {
  const double h = 62.0, step = 0.5;
  for (double length : {98.0, 120.0, 333.3, 2000.0}) {
    int evaluations = 0;
    const double w = steppedSearchStop(h, step, 100000, arcReachGuess(h, length, h, step), [&](double s) {
      ++evaluations;
      return !(length - tangentArcLength({s, 0, 0}, {0, h, 0}, {s + 1, 0, 0}) > 1e-5);
    });
    EXPECT_LE(evaluations, 3) << length;
    EXPECT_GE(tangentArcLength({w, 0, 0}, {0, h, 0}, {w + 1, 0, 0}), length - 1e-5);
    EXPECT_LT(tangentArcLength({w - step, 0, 0}, {0, h, 0}, {w - step + 1, 0, 0}), length - 1e-5);
  }
  EXPECT_EQ(arcReachGuess(0.0, 100.0, 0.0, 0.5), 0);
}

}  // namespace
