// Vectors, matrices and the angle utilities.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "zc/ge.h"

namespace {

constexpr double kPi = std::numbers::pi;
// This is the default tolerance for expectNear and the perpendicularity checks below.
constexpr double kEps = 1e-12;

// Each coordinate is compared on its own, so every one must lie within tol.
void expectNear(const ZcGePoint3d& actual, const ZcGePoint3d& expected, double tol = kEps) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// Vectors at or above the tolerance become unit length, and the comparison is exact: (3,4,0) gives
// exactly (0.6,0.8,0). Vectors below it, including the zero vector, come back unchanged rather
// than being divided by a near-zero length.
TEST(GeVector, NormaliseKeepsVectorsShorterThanTheTolerance) {
  struct Case {
    ZcGeVector3d in, out;
  };
  const Case cases[] = {
      {{3.0, 4.0, 0.0}, {0.6, 0.8, 0.0}},
      {{0.0, 0.0, -2.0}, {0.0, 0.0, -1.0}},
      {{1e-11, -1e-11, 0.0}, {1e-11, -1e-11, 0.0}},  // below the equal-point tolerance
      {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
  };
  for (const Case& c : cases) {
    ZcGeVector3d v = c.in;
    v.normalize();
    EXPECT_EQ(v.x, c.out.x);
    EXPECT_EQ(v.y, c.out.y);
    EXPECT_EQ(v.z, c.out.z);
    const ZcGeVector2d v2 = ZcGeVector2d(c.in.x, c.in.y).normal();
    // Only finiteness is checked for the 2D normal, so the zero and tiny inputs must not produce
    // NaN or infinity.
    EXPECT_TRUE(std::isfinite(v2.x) && std::isfinite(v2.y));
  }
  ZcGeVector2d tiny(1e-11, 0.0);
  tiny.normalize();
  EXPECT_EQ(tiny.x, 1e-11);
  // The zero-length threshold lies between 1e-11 and 1e-9.
  EXPECT_TRUE(ZcGeVector3d(1e-11, 0.0, 0.0).isZeroLength());
  EXPECT_FALSE(ZcGeVector3d(1e-9, 0.0, 0.0).isZeroLength());
}

// A vector in the XY plane turns a quarter turn anticlockwise: (x,y,0) becomes (-y,x,0), so
// (1,2,0) gives (-2,1,0).
TEST(GeVector, PerpVectorIsSquareAndAQuarterTurnInThePlane) {
  const ZcGeVector3d inPlane = ZcGeVector3d(1.0, 2.0, 0.0).perpVector();
  EXPECT_EQ(inPlane.x, -2.0);
  EXPECT_EQ(inPlane.y, 1.0);
  EXPECT_EQ(inPlane.z, 0.0);
  // Out-of-plane vectors, including ones on or nearly on the Z axis, must give a non-zero
  // perpendicular.
  for (const ZcGeVector3d v : {ZcGeVector3d(1.0, 2.0, 3.0), ZcGeVector3d(0.0, 0.0, 5.0), ZcGeVector3d(0.0, 0.0, -1.0),
                               ZcGeVector3d(1e-20, 0.0, 1.0)}) {
    const ZcGeVector3d p = v.perpVector();
    EXPECT_NEAR(p.dotProduct(v), 0.0, kEps);
    EXPECT_GT(p.length(), 0.0);
  }
  // The zero vector has no perpendicular direction and yields zero.
  EXPECT_TRUE(ZcGeVector3d().perpVector().isEqualTo(ZcGeVector3d()));
  // Vectors whose squares overflow or underflow turn as the others do.
  const struct {
    ZcGeVector3d v, perp;
  } extremes[] = {
      {{1e200, 1e200, 0.0}, {-1e200, 1e200, 0.0}},
      {{0.0, 0.0, 1e200}, {1e200, 0.0, 0.0}},
      {{1e-200, 0.0, 0.0}, {0.0, 1e-200, 0.0}},
      {{0.0, 0.0, -1e-200}, {-1e-200, 0.0, 0.0}},
  };
  // The results are exact at 1e200 and 1e-200, so the turn does not rely on squared components
  // that would overflow or underflow. For example, (0,0,1e200) gives (1e200,0,0).
  for (const auto& c : extremes) {
    const ZcGeVector3d p = c.v.perpVector();
    EXPECT_EQ(p.x, c.perp.x);
    EXPECT_EQ(p.y, c.perp.y);
    EXPECT_EQ(p.z, c.perp.z);
  }
}

TEST(GeVector, AngleTo) {
  EXPECT_NEAR(ZcGeVector3d::kXAxis.angleTo(ZcGeVector3d(0.0, 3.0, 0.0)), kPi / 2, kEps);
  // A y of 1e-9 leaves the angle within 1e-9 of a half turn, hence the looser tolerance.
  EXPECT_NEAR(ZcGeVector3d::kXAxis.angleTo(ZcGeVector3d(-2.0, 1e-9, 0.0)), kPi, 1e-9);
  // An angle to the zero vector is reported as 0.
  EXPECT_EQ(ZcGeVector3d::kXAxis.angleTo(ZcGeVector3d()), 0.0);
}

TEST(GeUtil, AngleStaysInAFullTurn) {
  struct Case {
    double dx, dy, angle;
  };
  const Case cases[] = {
      {1.0, 0.0, 0.0},          {0.0, 1.0, kPi / 2},  {-1.0, 0.0, kPi},
      {-1.0, -0.0, kPi},        {0.0, -1.0, 1.5 * kPi}, {1.0, -1.0, 1.75 * kPi},
      {1.0, -1e-17, 0.0},       // just below the X axis rounds to a full turn, which is 0
      {0.0, 0.0, 0.0},          // coincident points
  };
  const ZcGePoint3d from(2.0, 0.0, 7.0);  // y = 0 keeps the tiny offsets below
  // The two points have different z values (7 and -4) and the angle is unaffected, so only the XY
  // offset counts.
  for (const Case& c : cases) {
    const double a = zcutAngle(from, ZcGePoint3d(from.x + c.dx, from.y + c.dy, -4.0));
    EXPECT_GE(a, 0.0) << c.dx << "," << c.dy;
    EXPECT_LT(a, 2.0 * kPi) << c.dx << "," << c.dy;
    // (1,-1e-17) would round to a full turn, which must wrap to 0 so the result stays in [0, 2π).
    EXPECT_NEAR(a, c.angle, 1e-15) << c.dx << "," << c.dy;
  }
  EXPECT_NEAR(ZcGeVector2d(0.0, -2.0).angle(), 1.5 * kPi, kEps);
}

TEST(GeUtil, PolarKeepsZ) {
  ZcGePoint3d r;
  // This moves 3 units at 90° in XY from (1,2,7), giving (1,5,7) with z kept.
  zcutPolar(ZcGePoint3d(1.0, 2.0, 7.0), kPi / 2, 3.0, r);
  expectNear(r, ZcGePoint3d(1.0, 5.0, 7.0));
  // The distance is 7 because sqrt(4 + 9 + 36) = 7.
  EXPECT_DOUBLE_EQ(zcutDistance(ZcGePoint3d(0, 0, 0), ZcGePoint3d(2, 3, 6)), 7.0);
}

TEST(GeMatrix, TransformsPoints) {
  const ZcGePoint3d p18(4.0, 1.0, 0.0);
  struct Case {
    const char* name;
    ZcGeMatrix3d m;
    ZcGePoint3d in, out;
    double det;
  };
  const Case cases[] = {
      {"translation", ZcGeMatrix3d::translation({1.0, -2.0, 3.0}), {1, 1, 1}, {2, -1, 4}, 1.0},
      {"quarter turn about a point", ZcGeMatrix3d::rotation(kPi / 2, ZcGeVector3d::kZAxis, {1, 1, 0}), {2, 1, 5},
       {1, 2, 5}, 1.0},
      {"clockwise about a point", ZcGeMatrix3d::rotation(-kPi / 2, ZcGeVector3d(0, 0, 3), {1, 1, 0}), {2, 1, 0},
       {1, 0, 0}, 1.0},
      {"about the X axis", ZcGeMatrix3d::rotation(kPi / 2, ZcGeVector3d::kXAxis), {0, 1, 0}, {0, 0, 1}, 1.0},
      {"zero axis is the identity", ZcGeMatrix3d::rotation(1.0, ZcGeVector3d()), {3, 4, 5}, {3, 4, 5}, 1.0},
      {"uniform scaling about a point", ZcGeMatrix3d::scaling(2.0, {1, 1, 1}), {2, 3, 1}, {3, 5, 1}, 8.0},
      {"plane mirror", ZcGeMatrix3d::mirroring({0, 0, 1}, {0, 0, 2}), {1, 2, 3}, {1, 2, -1}, -1.0},
      {"slanted plane mirror", ZcGeMatrix3d::mirroring({0, 0, 0}, {1, -1, 0}), {3, 1, 2}, {1, 3, 2}, -1.0},
      {"line mirror keeps z", ZcGeMatrix3d::mirroringLine({0, 1, 0}, {5, 1, 0}), {3, 5, 2}, {3, -3, 2}, -1.0},
      {"mirror in a host line", ZcGeMatrix3d::mirroring(ZcGeLine3d(p18, p18 + ZcGeVector3d::kXAxis)), {7, 6, 9},
       {7, -4, 9}, -1.0},
      {"diagonal line mirror", ZcGeMatrix3d::mirroringLine({0, 0, 0}, {2, 2, 0}), {3, 1, 2}, {1, 3, 2}, -1.0},
  };
  // Each case is checked through both operator* and transformBy, and its determinant too: 1 for
  // rigid moves, 8 for uniform scaling by 2, and -1 for mirrors. For "mirror in a host line", the
  // line y=1 sends (7,6,9) to y = 1 - 5 = -4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectNear(c.m * c.in, c.out);
    ZcGePoint3d p = c.in;
    expectNear(p.transformBy(c.m), c.out);
    EXPECT_NEAR(c.m.det(), c.det, kEps);
  }
}

TEST(GeMatrix, VectorsIgnoreTranslationAndCompositionAppliesRightFirst) {
  const ZcGeMatrix3d t = ZcGeMatrix3d::translation({10, 0, 0});
  const ZcGeMatrix3d r = ZcGeMatrix3d::rotation(kPi / 2, ZcGeVector3d::kZAxis);
  // Vectors ignore the translation part of a matrix.
  const ZcGeVector3d v = t * ZcGeVector3d(1, 2, 3);
  EXPECT_TRUE(v.isEqualTo(ZcGeVector3d(1, 2, 3)));

  // t * r applies r first: (1,0,0) turns to (0,1,0), then moves to (10,1,0). r * t moves it to
  // (11,0,0) first, then turns it to (0,11,0).
  expectNear((t * r) * ZcGePoint3d(1, 0, 0), ZcGePoint3d(10, 1, 0));  // rotate, then move
  expectNear((r * t) * ZcGePoint3d(1, 0, 0), ZcGePoint3d(0, 11, 0));  // move, then rotate
  ZcGeMatrix3d m = r;
  // preMultBy(t) gives t * m, while postMultBy(t) gives m * t. The two differ for this pair.
  m.preMultBy(t);
  EXPECT_TRUE(m.isEqualTo(t * r));
  m = r;
  m.postMultBy(t);
  EXPECT_TRUE(m.isEqualTo(r * t));
  EXPECT_FALSE(m.isEqualTo(t * r));

  // A mirror applied twice and a full turn give the identity.
  const ZcGeMatrix3d mirror = ZcGeMatrix3d::mirroringLine({1, 2, 0}, {4, -1, 0});
  EXPECT_TRUE((mirror * mirror).isEqualTo(ZcGeMatrix3d::kIdentity));
  const ZcGeMatrix3d quarter = ZcGeMatrix3d::rotation(kPi / 2, ZcGeVector3d(1, 1, 1), {3, 2, 1});
  EXPECT_TRUE((quarter * quarter * quarter * quarter).isEqualTo(ZcGeMatrix3d::kIdentity));
}

}  // namespace
