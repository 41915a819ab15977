// The fitted spline: interpolation, end conditions, continuity, lengths and
// their inverse, nearest points, sampling and degenerate input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "zc/ge_spline.h"

namespace {

constexpr double kPi = std::numbers::pi;

bool finite(const ZcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void expectNear(const ZcGeVector3d& actual, const ZcGeVector3d& expected, double tol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

class GeFitSplineTest : public testing::Test {
 protected:
  const ZcGePoint3dArray fit_{{0, 0, 0}, {10, 5, 0}, {20, -3, 2}, {35, 4, 1}, {40, 0, 0}};
  const ZcGeVector3d startTan_{2, 2, 0};  // deliberately not unit length
  const ZcGeVector3d endTan_{0, -3, 0};
  const ZcGeFitSpline spline_{fit_, startTan_, endTan_};

  double knot(int i) const {
    double t = 0.0;
    for (int k = 0; k < i; ++k) t += fit_[k].distanceTo(fit_[k + 1]);
    return t;
  }
};

TEST_F(GeFitSplineTest, InterpolatesAtChordLengthParameters) {
  ASSERT_TRUE(spline_.isValid());
  EXPECT_EQ(spline_.startParam(), 0.0);
  EXPECT_NEAR(spline_.endParam(), knot(fit_.length() - 1), 1e-12);
  for (int i = 0; i < fit_.length(); ++i) {
    EXPECT_NEAR(spline_.evalPoint(knot(i)).distanceTo(fit_[i]), 0.0, 1e-12) << "fit point " << i;
  }
  // Outside the range the curve stays at its ends.
  EXPECT_TRUE(spline_.evalPoint(-5.0).isEqualTo(fit_.first()));
  EXPECT_TRUE(spline_.evalPoint(spline_.endParam() + 5.0).isEqualTo(fit_.last()));
}

TEST_F(GeFitSplineTest, EndDerivativesAreTheUnitTangents) {
  expectNear(spline_.firstDeriv(0.0), startTan_.normal(), 1e-12);
  expectNear(spline_.firstDeriv(spline_.endParam()), endTan_.normal(), 1e-12);
  EXPECT_TRUE(spline_.startTangent().isEqualTo(startTan_));  // kept as given
}

TEST_F(GeFitSplineTest, TwiceContinuousAtInnerKnots) {
  // Across a knot the value, slope and curvature agree on both sides; the
  // third derivative may jump, so the one-sided values differ by O(eps).
  const double eps = 1e-6;
  for (int i = 1; i + 1 < fit_.length(); ++i) {
    SCOPED_TRACE("knot " + std::to_string(i));
    const double t = knot(i);
    expectNear(spline_.evalPoint(t - eps) - spline_.evalPoint(t + eps), spline_.firstDeriv(t) * (-2 * eps), 1e-9);
    expectNear(spline_.firstDeriv(t - eps), spline_.firstDeriv(t + eps), 1e-6);
    expectNear(spline_.secondDeriv(t - eps), spline_.secondDeriv(t + eps), 1e-6);
  }
  // The third derivative does jump somewhere: the curve is a true piecewise cubic.
  const double t = knot(2);
  const ZcGeVector3d jump = (spline_.secondDeriv(t + eps) - spline_.secondDeriv(t)) -
                            (spline_.secondDeriv(t) - spline_.secondDeriv(t - eps));
  EXPECT_GT(jump.length() / eps, 1e-6);
}

// Each span's Bezier control points draw the span itself: its ends are the
// fit points exactly, and between them the Bezier is the spline.
TEST_F(GeFitSplineTest, SpanControlPointsAreTheSpansOwnCubic) {
  ASSERT_EQ(spline_.spanCount(), static_cast<std::size_t>(fit_.length() - 1));
  double t0 = 0.0;
  for (std::size_t i = 0; i < spline_.spanCount(); ++i) {
    ZcGePoint3d c[4];
    spline_.spanControlPoints(i, c);
    const auto exactly = [](const ZcGePoint3d& p, const ZcGePoint3d& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    EXPECT_TRUE(exactly(c[0], fit_[static_cast<int>(i)])) << i;
    EXPECT_TRUE(exactly(c[3], fit_[static_cast<int>(i) + 1])) << i;
    const double h = fit_[static_cast<int>(i)].distanceTo(fit_[static_cast<int>(i) + 1]);
    for (const double u : {0.25, 0.5, 0.75}) {
      const double v = 1.0 - u;
      const ZcGeVector3d bezier = c[0].asVector() * (v * v * v) + c[1].asVector() * (3 * v * v * u) +
                                  c[2].asVector() * (3 * v * u * u) + c[3].asVector() * (u * u * u);
      expectNear(bezier, spline_.evalPoint(t0 + u * h).asVector(), 1e-9);
    }
    t0 += h;
  }
}

// The chords below and lengthAbove above hold the length between them,
// close where the curve bends little, and meet it on a straight line.
TEST_F(GeFitSplineTest, LengthLiesBetweenItsChordsAndLengthAbove) {
  const ZcGeFitSpline straight(ZcGePoint3dArray{{0, 0, 0}, {3, 4, 0}, {9, 12, 0}}, ZcGeVector3d(3, 4, 0),
                               ZcGeVector3d(3, 4, 0));
  EXPECT_NEAR(straight.lengthAbove(), 15.0, 1e-12);
  const ZcGeFitSpline bent(ZcGePoint3dArray{{0, 0, 0}, {10, 1, 0}, {18, 5, 0}, {24, 12, 0}}, ZcGeVector3d(1, 0, 0),
                           ZcGeVector3d(0, 1, 0));
  const ZcGeFitSpline looping(fit_, ZcGeVector3d(-1, 0, 0), ZcGeVector3d(1, 1, 0));
  for (const ZcGeFitSpline* spline : {&spline_, &bent, &looping}) {
    EXPECT_LE(spline->endParam(), spline->length());
    EXPECT_GE(spline->lengthAbove(), spline->length());
  }
  EXPECT_LT(bent.lengthAbove() - bent.length(), 1e-3 * bent.length());
  EXPECT_EQ(ZcGeFitSpline().lengthAbove(), 0.0);
}

TEST_F(GeFitSplineTest, ZeroTangentLeavesANaturalEnd) {
  const ZcGeFitSpline free(fit_, ZcGeVector3d(), ZcGeVector3d(0, -3, 0));
  expectNear(free.secondDeriv(0.0), ZcGeVector3d(), 1e-12);
  expectNear(free.firstDeriv(free.endParam()), ZcGeVector3d(0, -1, 0), 1e-12);
  const ZcGeFitSpline bothFree(fit_, ZcGeVector3d(), ZcGeVector3d(1e-12, 0, 0));  // shorter than the tolerance
  expectNear(bothFree.secondDeriv(bothFree.endParam()), ZcGeVector3d(), 1e-12);
}

TEST_F(GeFitSplineTest, LengthMatchesAFinePolyline) {
  // An independent measure: chords of 1/20000 of the curve deviate from the
  // arc by O(h^2 k^2) relative, far below the 1e-9 compared at.
  const int n = 200000;
  double polyline = 0.0;
  ZcGePoint3d prev = spline_.evalPoint(0.0);
  for (int i = 1; i <= n; ++i) {
    const ZcGePoint3d p = spline_.evalPoint(spline_.endParam() * i / n);
    polyline += p.distanceTo(prev);
    prev = p;
  }
  EXPECT_NEAR(spline_.length(), polyline, 1e-9 * polyline);
  EXPECT_GT(spline_.length(), spline_.endParam());  // a curve is longer than its chords
}

// A length to a tolerance lies within it of the full one, for a smooth
// curve and for one that turns back on itself (speed near zero), and a
// spline measured already gives its measured length.
TEST_F(GeFitSplineTest, LengthToAToleranceIsWithinIt) {
  const ZcGeFitSpline cusp({{0, 0, 0}, {10, 0, 0}, {10.001, 0.001, 0}, {0, 0.002, 0}}, {1, 0, 0}, {-1, 0, 0});
  for (const ZcGeFitSpline* curve : {&spline_, &cusp}) {
    const ZcGeFitSpline fresh(curve->fitPoints(), curve->startTangent(), curve->endTangent());
    for (const double tolerance : {1.0, 1e-3, 1e-6}) {
      const ZcGeFitSpline unmeasured(curve->fitPoints(), curve->startTangent(), curve->endTangent());
      EXPECT_NEAR(unmeasured.length(tolerance), fresh.length(), tolerance);
    }
    EXPECT_EQ(fresh.length(1.0), fresh.length());
  }
}

// Curves that turn sharply, back on themselves or hardly at all, over
// spans from a tenth of a millimetre to metres: a length to a tolerance
// stays within it whichever rule stands for each span. The points come
// from a fixed sequence of its own, the same on every machine.
TEST(GeFitSplineLength, ToAToleranceOnCurvesOfEveryShape) {
  std::uint64_t state = 20261216;
  const auto next = [&state] {  // a linear congruential sequence, in [0, 1)
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  for (int curve = 0; curve < 2000; ++curve) {
    const double scale = std::pow(10.0, -1.0 + 4.0 * next());
    const int count = 2 + static_cast<int>(next() * 8);
    ZcGePoint3dArray fit;
    ZcGePoint3d at(0, 0, 0);
    for (int i = 0; i < count; ++i) {
      fit.append(at);
      // Mostly onwards, now and then straight back.
      const double turn = next() < 0.2 ? kPi * (0.9 + 0.2 * next()) : kPi * (next() - 0.5);
      at += ZcGeVector3d(std::cos(turn), std::sin(turn), 0.0) * (scale * (0.05 + next()));
    }
    const ZcGeVector3d start(next() - 0.5, next() - 0.5, 0.0), end(next() - 0.5, next() - 0.5, 0.0);
    const ZcGeFitSpline whole(fit, start, end);
    const double exact = whole.length();
    for (const double tolerance : {1e-3, 1e-6 * scale}) {
      const ZcGeFitSpline unmeasured(fit, start, end);
      EXPECT_NEAR(unmeasured.length(tolerance), exact, tolerance) << "curve " << curve;
    }
  }
}

TEST_F(GeFitSplineTest, ParamAtDistInvertsDistAtParam) {
  const double len = spline_.length();
  for (int i = 0; i <= 40; ++i) {
    const double t = spline_.endParam() * i / 40;
    double back = -1.0;
    ASSERT_TRUE(spline_.paramAtDist(spline_.distAtParam(t), back));
    EXPECT_NEAR(back, t, 1e-9) << "param " << t;
    const double d = len * i / 40;
    ASSERT_TRUE(spline_.paramAtDist(d, back));
    EXPECT_NEAR(spline_.distAtParam(back), d, 1e-9) << "distance " << d;
  }
  double param = -1.0;
  EXPECT_TRUE(spline_.paramAtDist(len, param));
  EXPECT_DOUBLE_EQ(param, spline_.endParam());
  param = -1.0;
  EXPECT_FALSE(spline_.paramAtDist(len + 1e-3, param));
  EXPECT_FALSE(spline_.paramAtDist(-1e-3, param));
  EXPECT_FALSE(spline_.paramAtDist(std::numeric_limits<double>::quiet_NaN(), param));
  EXPECT_EQ(param, -1.0);
}

TEST_F(GeFitSplineTest, ParamOfFindsTheNearestPoint) {
  for (int i = 0; i <= 20; ++i) {
    const double t = spline_.endParam() * i / 20;
    EXPECT_NEAR(spline_.paramOf(spline_.evalPoint(t)), t, 1e-7) << "on the curve at " << t;
    // Off the curve along a normal, within the radius of curvature.
    const ZcGeVector3d d1 = spline_.firstDeriv(t);
    const ZcGeVector3d normal = ZcGeVector3d(-d1.y, d1.x, 0.0).normal();
    if (i > 0 && i < 20) {
      EXPECT_NEAR(spline_.paramOf(spline_.evalPoint(t) + normal * 0.5), t, 1e-7) << "off the curve at " << t;
    }
  }
  EXPECT_EQ(spline_.paramOf(ZcGePoint3d(-10, -10, 0)), 0.0);
  EXPECT_EQ(spline_.paramOf(ZcGePoint3d(60, -10, 0)), spline_.endParam());
}

TEST_F(GeFitSplineTest, SampleStaysWithinTheChordTolerance) {
  for (double tol : {1.0, 0.01, 1e-4}) {
    SCOPED_TRACE("tolerance " + std::to_string(tol));
    const ZcGePoint3dArray pts = spline_.sample(tol);
    ASSERT_GE(pts.length(), 2);
    EXPECT_TRUE(pts.first().isEqualTo(fit_.first()));
    EXPECT_TRUE(pts.last().isEqualTo(fit_.last()));
    // Every point of the curve lies within the tolerance of the polyline.
    double worst = 0.0;
    for (int i = 0; i <= 2000; ++i) {
      const ZcGePoint3d q = spline_.evalPoint(spline_.endParam() * i / 2000);
      double best = std::numeric_limits<double>::max();
      for (int k = 0; k + 1 < pts.length(); ++k) {
        const ZcGeVector3d chord = pts[k + 1] - pts[k];
        const double s = std::clamp((q - pts[k]).dotProduct(chord) / chord.lengthSqrd(), 0.0, 1.0);
        best = std::min(best, q.distanceTo(pts[k] + chord * s));
      }
      worst = std::max(worst, best);
    }
    EXPECT_LE(worst, tol);
  }
  const int spans = fit_.length() - 1;
  EXPECT_LE(spline_.sample(1e-300).length(), spans * ZcGeFitSpline::kMaxSamplesPerSpan + 1);
  EXPECT_EQ(spline_.sample(-1.0).length(), spline_.sample(0.01).length());
}

TEST(GeFitSpline, StraightLineIsExact) {
  // Collinear, unevenly spaced fit points with tangents along the line: the
  // line itself satisfies every condition, so the spline is that line.
  const ZcGeVector3d u = ZcGeVector3d(3, 4, 12) / 13.0;
  const ZcGePoint3d p0(1, 2, 3);
  const ZcGePoint3dArray fit{p0, p0 + u * 1.0, p0 + u * 7.5, p0 + u * 8.0, p0 + u * 26.0};
  for (const ZcGeVector3d& tangent : {u * 5.0, ZcGeVector3d()}) {
    const ZcGeFitSpline line(fit, tangent, tangent);
    EXPECT_NEAR(line.length(), 26.0, 1e-12);
    EXPECT_NEAR(line.distAtParam(7.0), 7.0, 1e-12);
    EXPECT_NEAR(line.evalPoint(11.0).distanceTo(p0 + u * 11.0), 0.0, 1e-12);
    expectNear(line.secondDeriv(17.0), ZcGeVector3d(), 1e-12);
    double t = 0.0;
    ASSERT_TRUE(line.paramAtDist(20.0, t));
    EXPECT_NEAR(t, 20.0, 1e-12);
  }
}

TEST(GeFitSpline, CircularArcLength) {
  // Fit points on a quarter circle of radius r with the exact tangents. A
  // clamped cubic spline deviates from the curve it interpolates by at most
  // (5/384) h^4 max|f''''|, here e = (5/384) h^4 / r^3 with h the chord
  // between fit points. Fixed ends make the length change first order in
  // that deviation times the curvature along the arc: |dL| <= L e / r. The
  // bound shrinks as h^4, so the denser fit is checked against its own.
  const double r = 100.0;
  for (int n : {7, 13}) {
    SCOPED_TRACE(std::to_string(n) + " fit points");
    ZcGePoint3dArray fit;
    for (int i = 0; i < n; ++i) {
      const double a = kPi / 2 * i / (n - 1);
      fit.append({r * std::cos(a), r * std::sin(a), 5.0});
    }
    const ZcGeFitSpline arc(fit, ZcGeVector3d(0, 1, 0), ZcGeVector3d(-1, 0, 0));
    const double exact = r * kPi / 2;
    const double h = fit[0].distanceTo(fit[1]);
    const double e = 5.0 / 384.0 * std::pow(h, 4) / std::pow(r, 3);
    EXPECT_NEAR(arc.length(), exact, exact * e / r);
  }
}

TEST(GeFitSpline, RepeatedFitPointsAreSkipped) {
  const ZcGePoint3dArray clean{{0, 0, 0}, {10, 5, 0}, {20, 0, 0}};
  const ZcGePoint3dArray repeated{{0, 0, 0}, {0, 0, 0}, {10, 5, 0}, {10, 5, 0}, {10, 5, 1e-11}, {20, 0, 0}};
  const ZcGeFitSpline a(clean, ZcGeVector3d(1, 0, 0), ZcGeVector3d(1, -1, 0));
  const ZcGeFitSpline b(repeated, ZcGeVector3d(1, 0, 0), ZcGeVector3d(1, -1, 0));
  ASSERT_TRUE(b.isValid());
  EXPECT_EQ(b.fitPoints().length(), repeated.length());
  EXPECT_EQ(a.endParam(), b.endParam());
  for (int i = 0; i <= 10; ++i) {
    const double t = a.endParam() * i / 10;
    EXPECT_TRUE(a.evalPoint(t).isEqualTo(b.evalPoint(t))) << t;
    EXPECT_TRUE(finite(b.firstDeriv(t)) && finite(b.secondDeriv(t))) << t;
  }
  EXPECT_EQ(a.length(), b.length());
}

TEST(GeFitSpline, DegenerateInputGivesAnInvalidSplineWithoutNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    ZcGePoint3dArray fit;
    ZcGePoint3d evaluatesTo;
    int samples;
  };
  const Case cases[] = {
      {"no fit point", {}, ZcGePoint3d::kOrigin, 0},
      {"one fit point", {{3, 4, 5}}, {3, 4, 5}, 1},
      {"all coincident", {{3, 4, 5}, {3, 4, 5}, {3, 4, 5}}, {3, 4, 5}, 1},
      {"not finite", {{3, 4, 5}, {nan, 0, 0}, {6, 4, 5}}, {3, 4, 5}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ZcGeFitSpline s(c.fit, ZcGeVector3d(1, 0, 0), ZcGeVector3d(nan, 0, 0));
    EXPECT_FALSE(s.isValid());
    EXPECT_EQ(s.endParam(), 0.0);
    EXPECT_TRUE(s.evalPoint(1.0).isEqualTo(c.evaluatesTo));
    EXPECT_TRUE(s.firstDeriv(1.0).isEqualTo(ZcGeVector3d()));
    EXPECT_TRUE(s.secondDeriv(1.0).isEqualTo(ZcGeVector3d()));
    EXPECT_EQ(s.length(), 0.0);
    EXPECT_EQ(s.paramOf(ZcGePoint3d(1, 1, 1)), 0.0);
    double t = -1.0;
    EXPECT_FALSE(s.paramAtDist(0.0, t));
    EXPECT_EQ(s.sample().length(), c.samples);
  }
  // A tangent that is not finite leaves its end free.
  const ZcGeFitSpline freeEnd({{0, 0, 0}, {10, 5, 0}, {20, 0, 0}}, ZcGeVector3d(nan, 1, 0), ZcGeVector3d());
  ASSERT_TRUE(freeEnd.isValid());
  EXPECT_TRUE(finite(freeEnd.firstDeriv(0.0)));
  expectNear(freeEnd.secondDeriv(0.0), ZcGeVector3d(), 1e-12);
}

// Few fit points (worked on the stack) or many (on the heap) alike, each
// fitting right after one with tangents.
TEST(GeFitSpline, FreeEndsAreNaturalForAnyNumberOfFitPoints) {
  for (const int count : {3, 16, 22, 66, 90}) {
    SCOPED_TRACE(count);
    ZcGePoint3dArray fit;
    for (int i = 0; i < count; ++i) fit.append(ZcGePoint3d(10.0 * i, 7.0 * std::sin(0.9 * i), 0.5 * (i % 3)));
    const ZcGeFitSpline tangents(fit, ZcGeVector3d(0, 5, 1), ZcGeVector3d(3, -4, 0));
    const ZcGeFitSpline free(fit, ZcGeVector3d(), ZcGeVector3d());
    ASSERT_TRUE(tangents.isValid() && free.isValid());
    expectNear(free.secondDeriv(0.0), ZcGeVector3d(), 1e-12);
    expectNear(free.secondDeriv(free.endParam()), ZcGeVector3d(), 1e-12);
    expectNear(tangents.firstDeriv(tangents.endParam()), ZcGeVector3d(0.6, -0.8, 0), 1e-12);
    double t = 0.0;
    for (int i = 0; i < count; ++i) {
      if (i > 0) t += fit[i - 1].distanceTo(fit[i]);
      EXPECT_TRUE(free.evalPoint(t).isEqualTo(fit[i], ZcGeTol{1e-9, 1e-12})) << i;
    }
  }
}

TEST(GeFitSpline, TwoPointsWithFreeEndsAreTheChord) {
  const ZcGeFitSpline s({{0, 0, 0}, {3, 4, 0}}, ZcGeVector3d(), ZcGeVector3d());
  ASSERT_TRUE(s.isValid());
  EXPECT_NEAR(s.length(), 5.0, 1e-12);
  EXPECT_TRUE(s.evalPoint(2.5).isEqualTo(ZcGePoint3d(1.5, 2.0, 0.0)));
  EXPECT_EQ(s.sample().length(), 2);
}

}  // namespace
