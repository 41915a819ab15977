// A fitted spline is measured on the very curve that is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"
#include "ShapeCheck.h"
#include "zc/dbentities.h"
#include "zc/ge_spline.h"
#include "zc/gi.h"

namespace {

TEST(CurveDrawing, FitSplineLengthIsTheDrawnCurvesLength) {
  const ZcGePoint3dArray fitPoints = {ZcGePoint3d(0, 0, 0), ZcGePoint3d(30, 40, 0), ZcGePoint3d(80, 20, 0),
                                      ZcGePoint3d(90, -30, 0)};
  const ZcGeVector3d start(1, 2, 0), end(0, -1, 0);
  ZcGiRecordingWorldDraw draw;
  ASSERT_TRUE(drawFitSpline(&draw, fitPoints, start, end));
  ASSERT_EQ(draw.primitives().size(), 1u);
  const ZcGiPrimitive& drawn = draw.primitives().front();
  const double drawnLength = ZcGeFitSpline(drawn.fitPoints, drawn.startTangent, drawn.endTangent).length();
  EXPECT_DOUBLE_EQ(fitSplineLength(fitPoints, start, end), drawnLength);
  // Longer than the polygon through the points, as a bending curve is.
  EXPECT_GT(drawnLength, 50.0 + 53.85 + 50.99);

  // Along a line with the line's direction at both ends it is the line.
  EXPECT_NEAR(fitSplineLength({ZcGePoint3d(0, 0, 0), ZcGePoint3d(3, 0, 0), ZcGePoint3d(10, 0, 0)},
                              ZcGeVector3d::kXAxis, ZcGeVector3d::kXAxis),
              10.0, 1e-9);
}

// A centre arc is measured as drawn: the short way about its centre where
// both ends lie on its circle, else through the ends and the point the
// draw takes between them; the chord where the centre halves it.
TEST(CurveDrawing, CentreArcLengthIsTheDrawnArcsLength) {
  const ZcGePoint3d centre(3, -2, 0);
  const auto at = [&](double degrees, double radius = 10) {
    const double a = degrees * M_PI / 180.0;
    return centre + ZcGeVector3d(radius * std::cos(a), radius * std::sin(a), 0);
  };
  struct Case {
    ZcGePoint3d start, end;
    double length;
  };
  const Case cases[] = {
      {at(350), at(10), 10 * 20 * M_PI / 180},
      {at(10), at(350), 10 * 20 * M_PI / 180},
      // The end the origin, far off the circle, as a failed cut leaves it.
      {at(80), ZcGePoint3d::kOrigin, std::numeric_limits<double>::quiet_NaN()},
      {at(0), at(180), 20.0},
  };
  for (const Case& c : cases) {
    ZcGiRecordingWorldDraw draw;
    drawCentreArc(&draw, centre, c.start, c.end);
    ASSERT_EQ(draw.primitives().size(), 1u);
    const ZcGiPrimitive& p = draw.primitives().front();
    const DrawnEdge drawn = p.kind == ZcGiPrimitive::kCircularArc
                                ? DrawnEdge::circularArc(p.points[0], p.points[1], p.points[2])
                                : DrawnEdge::lines({&p.points[0], static_cast<std::size_t>(p.points.length())});
    EXPECT_NEAR(drawnCentreArcLength(centre, c.start, c.end), drawn.length(), 1e-9) << c.length;
    if (!std::isnan(c.length)) {
      EXPECT_NEAR(drawnCentreArcLength(centre, c.start, c.end), c.length, 1e-9);
    }
  }
  // Off the circle, the arc drawn is not the one about the centre.
  EXPECT_GT(std::fabs(drawnCentreArcLength(centre, at(80), ZcGePoint3d::kOrigin) -
                      shorterArcLength(centre, at(80), ZcGePoint3d::kOrigin)),
            1.0);
}

// A drawn arc runs through its middle point, however far round that lies
// from either end: past half the circle from the start, and from the end.
TEST(CurveDrawing, ADrawnArcIsMeasuredTheWayRoundItIsDrawn) {
  const auto at = [](double degrees) {
    const double a = degrees * M_PI / 180.0;
    return ZcGePoint3d(5 + 10 * std::cos(a), 10 * std::sin(a), 0);
  };
  EXPECT_NEAR(DrawnEdge::circularArc(at(0), at(200), at(270)).length(), 10 * 1.5 * M_PI, 1e-9);
  EXPECT_NEAR(DrawnEdge::circularArc(at(0), at(70), at(270)).length(), 10 * 1.5 * M_PI, 1e-9);
  EXPECT_NEAR(DrawnEdge::circularArc(at(0), at(-30), at(270)).length(), 10 * 0.5 * M_PI, 1e-9);
  EXPECT_TRUE(std::isnan(DrawnEdge::circularArc(at(0), at(0), at(270)).length()));
}

template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// An arc is drawn exactly where the host takes the three points for one
// (its arcThroughIsValid), at its tolerances' very edges, off the plane and
// where a point is not a number; elsewhere the straight line, or nothing
// where an end is not a number. The host's own draw rejects none of it.
TEST(CurveDrawing, AnArcIsDrawnWhereTheHostTakesItsPointsForOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double apart = ZcGeContext::gTol.equalPoint(), sine = ZcGeContext::gTol.equalVector();
  struct Triple {
    ZcGePoint3d start, mid, end;
  };
  std::vector<Triple> cases = {
      {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}},
      {{0, 0, 0}, {5, 5, 3}, {10, 0, -2}},
      {{0, 0, 0}, {apart, 1, 0}, {apart, 0, 0}},
      {{0, 0, 0}, {0, apart, 0}, {10, 0, 0}},
      {{0, 0, 0}, {0, std::nextafter(apart, 1.0), 0}, {10, 0, 0}},
      {{0, 0, 0}, {10, std::nextafter(apart, 0.0), 0}, {10, 0, 0}},
      {{0, 0, 0}, {1, sine, 0}, {2, 0, 0}},
      {{0, 0, 0}, {1, std::nextafter(sine, 1.0), 0}, {1, 0, 0}},
      {{0, 0, 0}, {1, 2 * sine, 0}, {1, 0, 0}},
      {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}},
      {{0, 0, 0}, {0, 0, 0}, {2, 2, 0}},
      {{0, 0, 0}, {1, nan, 0}, {2, 0, 0}},
      {{0, 0, 0}, {1, 1, inf}, {2, 0, 0}},
      {{nan, 0, 0}, {1, 1, 0}, {2, 0, 0}},
      {{0, 0, 0}, {1, 1, 0}, {inf, 0, 0}},
      {{0, 0, 0}, {1e200, 1e200, 0}, {2e200, 0, 0}},
  };
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> coordinate(-1000.0, 1000.0), tiny(-1e-9, 1e-9);
  for (int i = 0; i < 1000; ++i) {
    const ZcGePoint3d a(coordinate(random), coordinate(random), 0), b(coordinate(random), coordinate(random), 0);
    // Every other middle all but on the chord.
    const ZcGePoint3d m = i % 2 == 0 ? a + (b - a) * 0.25 + ZcGeVector3d(tiny(random), tiny(random), 0)
                                     : ZcGePoint3d(coordinate(random), coordinate(random), 0);
    cases.push_back({a, m, b});
  }
  for (const Triple& c : cases) {
    ZcGiRecordingWorldDraw draw;
    drawArcThrough(&draw, c.start, c.mid, c.end);
    EXPECT_EQ(draw.rejectedCount(), 0u);
    if (!c.start.isFinite() || !c.end.isFinite()) {
      EXPECT_TRUE(draw.primitives().empty());
      continue;
    }
    ASSERT_EQ(draw.primitives().size(), 1u);
    const bool arc = c.mid.isFinite() && arcThroughIsValid(c.start, c.mid, c.end);
    EXPECT_EQ(draw.primitives().front().kind, arc ? ZcGiPrimitive::kCircularArc : ZcGiPrimitive::kPolyline)
        << c.mid.x << " " << c.mid.y << " " << c.mid.z;
  }
}

// An elliptical arc is drawn as the ellipse entity it once was made into
// drew it, to the bit, and not at all where that drew nothing.
TEST(CurveDrawing, AnEllipseArcIsDrawnAsItsEntityDrewIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    ZcGePoint3d p0, p1, p2;
  };
  const Case cases[] = {
      {{0, 0, 0}, {30, 0, 0}, {0, 20, 0}},
      {{12.5, -7.25, 0}, {12.5, 40, 0}, {-3, -7.25, 0}},
      {{1234.567, -987.65, 12.5}, {1200.1, -1000.3, 12.5}, {1250.2, -950.7, 12.5}},
      {{0, 0, 0}, {-30, -1e-9, 0}, {0, -20, 0}},
      {{0, 0, 0}, {30, 0, 5}, {0, 20, -5}},
      {{0, 0, 0}, {0, 0, 0}, {0, 20, 0}},
      {{0, 0, 0}, {30, 0, 0}, {0, 0, 0}},
      {{nan, 0, 0}, {30, 0, 0}, {0, 20, 0}},
      {{0, 0, 0}, {inf, 0, 0}, {0, 20, 0}},
      {{0, 0, 0}, {30, 0, 0}, {0, nan, 0}},
      {{-1e200, 0, 0}, {1e200, 0, 0}, {0, 1e200, 0}},
  };
  for (const Case& c : cases) {
    ZcGiRecordingWorldDraw drawn, byEntity;
    const bool drew = drawEllipseArc(&drawn, c.p0, c.p1, c.p2);
    const double major = c.p0.distanceTo(c.p1), minor = c.p0.distanceTo(c.p2);
    const bool entityDraws = major > 0.0 && minor > 0.0 && c.p0.isFinite() && std::isfinite(major) &&
                             std::isfinite(minor);
    EXPECT_EQ(drew, entityDraws);
    if (entityDraws) {
      ZcDbEllipse ellipse(c.p0, ZcGeVector3d::kZAxis, ZcGeVector3d::kXAxis, 0.5, 0.0, 2.0 * M_PI);
      ellipse.setCenter(c.p0);
      ellipse.setStartAngle(zcutAngle(c.p0, c.p1));
      ellipse.setEndAngle(zcutAngle(c.p0, c.p2));
      ellipse.setMinorRadius(minor);
      ellipse.setMajorRadius(major);
      ellipse.worldDraw(&byEntity);
    }
    EXPECT_EQ(drawn.rejectedCount(), byEntity.rejectedCount());
    ASSERT_EQ(drawn.primitives().size(), byEntity.primitives().size()) << c.p1.x;
    for (std::size_t i = 0; i < drawn.primitives().size(); ++i) {
      const ZcGiPrimitive &a = drawn.primitives()[i], &b = byEntity.primitives()[i];
      EXPECT_EQ(a.kind, b.kind);
      EXPECT_TRUE(sameBits(a.center, b.center) && sameBits(a.normal, b.normal) &&
                  sameBits(a.majorAxis, b.majorAxis) && sameBits(a.radiusRatio, b.radiusRatio) &&
                  sameBits(a.startAngle, b.startAngle) && sameBits(a.endAngle, b.endAngle))
          << c.p0.x << " " << c.p1.x;
      ASSERT_EQ(a.points.length(), b.points.length());
      for (int k = 0; k < a.points.length(); ++k) EXPECT_TRUE(sameBits(a.points[k], b.points[k]));
    }
  }
}

// Where nothing would be drawn, nothing is measured.
TEST(CurveDrawing, FitSplineLengthOfAnUndrawableCurveIsZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const ZcGePoint3dArray cases[] = {
      {},
      {ZcGePoint3d(1, 1, 0)},
      {ZcGePoint3d(1, 1, 0), ZcGePoint3d(1, 1, 0)},
      {ZcGePoint3d(0, 0, 0), ZcGePoint3d(inf, 0, 0)},
      {ZcGePoint3d(0, 0, 0), ZcGePoint3d(std::numeric_limits<double>::quiet_NaN(), 0, 0)},
      {ZcGePoint3d(0, 0, 0), ZcGePoint3d(1e101, 0, 0), ZcGePoint3d(2e101, 0, 0)},
  };
  for (const ZcGePoint3dArray& points : cases) {
    EXPECT_EQ(fitSplineLength(points, ZcGeVector3d::kXAxis, ZcGeVector3d::kXAxis), 0.0) << points.length();
    ZcGiRecordingWorldDraw draw;
    drawFitSpline(&draw, points, ZcGeVector3d::kXAxis, ZcGeVector3d::kXAxis);
    EXPECT_TRUE(draw.primitives().empty()) << points.length();
  }
}

// A curve measured and then drawn is drawn as if never measured; an input
// a bit away from the measured one is fitted for itself.
TEST(CurveDrawing, AMeasuredCurveIsDrawnAsItsOwnInputGives) {
  const ZcGePoint3dArray measured = {ZcGePoint3d(0, 0, 0), ZcGePoint3d(30, 40, 0), ZcGePoint3d(80, 20, 0)};
  ZcGePoint3dArray near = measured;
  near[1] = ZcGePoint3d(std::nextafter(30.0, 31.0), 40, 0);
  const ZcGeVector3d start(1, 2, 0), end(0, -1, 0);
  const auto drawn = [&](const ZcGePoint3dArray& points, bool measureFirst) {
    if (measureFirst) fitSplineLength(measured, start, end);
    ZcGiRecordingWorldDraw draw;
    EXPECT_TRUE(drawFitSpline(&draw, points, start, end));
    EXPECT_EQ(draw.primitives().size(), 1u);
    std::vector<ZcGePoint3d> samples;
    for (const ZcGiPrimitive& p : draw.primitives()) {
      EXPECT_EQ(p.fitPoints.length(), points.length());
      for (int i = 0; i < p.fitPoints.length(); ++i) EXPECT_EQ(p.fitPoints[i].x, points[i].x);
      samples.assign(p.points.begin(), p.points.end());
    }
    return samples;
  };
  const auto same = [](const std::vector<ZcGePoint3d>& a, const std::vector<ZcGePoint3d>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
    return true;
  };
  EXPECT_TRUE(same(drawn(measured, true), drawn(measured, false)));
  EXPECT_TRUE(same(drawn(near, true), drawn(near, false)));
  EXPECT_FALSE(same(drawn(near, true), drawn(measured, false)));
}

}  // namespace

namespace {

// An edge is found by its ends either way round, the first drawn of two
// sharing them, whether the edges are looked through or filed (from the
// second look-up on), among enough to share cells.
TEST(DrawnEdges, AnEdgeIsFoundByItsEndsAsFirstDrawn) {
  std::vector<DrawnEdge> edges;
  for (int i = 0; i < 40; ++i) {
    const ZcGePoint3d a(100.0, 10.0 * i, 0), b(100.0 + i, 10.0 * i + 5.0, 0);
    const ZcGePoint3d line[] = {a, b};
    edges.push_back(DrawnEdge::lines(line));
  }
  // A second edge between the ends of the last, drawn after it.
  edges.push_back(DrawnEdge::circularArc(edges[39].end, ZcGePoint3d(120, 390, 0), edges[39].start));
  DrawnEdgeIndex index;
  for (int round = 0; round < 2; ++round)
    for (int i = 39; i >= 0; --i) {
      const DrawnEdge& edge = edges[static_cast<std::size_t>(i)];
      EXPECT_EQ(index.find(edges, edge.start, edge.end), &edge) << i;
      // Either way round, and within the tolerance of each end.
      EXPECT_EQ(index.find(edges, edge.end + ZcGeVector3d(4e-7, -4e-7, 0), edge.start), &edge) << i;
    }
  EXPECT_EQ(index.find(edges, edges[0].start, edges[1].end), nullptr);
  EXPECT_EQ(index.find(edges, edges[0].start + ZcGeVector3d(2e-6, 0, 0), edges[0].end), nullptr);
  const double none = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(index.find(edges, ZcGePoint3d(none, none, none), edges[0].end), nullptr);
}

}  // namespace

namespace {

// A seam's verdict taken from its curves' bounds is the one their measured
// lengths give, at every ratio of back to front, near each limit too: a
// back seam of a front's curve stretched in steps of a ten-thousandth,
// through where its length passes the eased share above and below.
TEST(DrawnEdges, ASeamsVerdictFromItsBoundsIsTheMeasuredOne) {
  const ZcGePoint3dArray front{{0, 0, 0}, {40, -90, 0}, {60, -200, 0}, {140, -260, 0}, {300, -280, 0}};
  const ZcGeVector3d down(0, -1, 0), across(1, 0, 0);
  NamedPoints points;
  points.addPoint(L"F0", front.first());
  points.addPoint(L"F1", front.last());
  const Measurements values;
  for (double stretch = 0.97; stretch <= 1.03; stretch += 1e-4) {
    ZcGePoint3dArray back;
    for (const ZcGePoint3d& p : front) back.append(ZcGePoint3d(p.x * stretch, p.y * stretch - 1000.0, 0));
    NamedPoints named = points;
    named.addPoint(L"B0", back.first());
    named.addPoint(L"B1", back.last());
    const std::vector<ZcGeFitSpline> curves{ZcGeFitSpline(back, down, across), ZcGeFitSpline(front, down, across)};
    std::vector<DrawnEdge> kept, measured;
    for (std::uint32_t i = 0; i < curves.size(); ++i) {
      DrawnEdge& edge = kept.emplace_back();
      edge.start = curves[i].fitPoints().first();
      edge.end = curves[i].fitPoints().last();
      edge.shape = DrawnEdge::Shape::kKeptCurve;
      edge.curve = i;
      edge.curves = &curves;
      measured.push_back(DrawnEdge::fitSpline(curves[i]));
    }
    const DrawnBlock bounded(named, values, kept), exact(named, values, measured);
    const double b = exact.seam({L"B0", L"B1"}), f = exact.seam({L"F0", L"F1"});
    for (const double added : {0.0, -5.0})
      EXPECT_EQ(bounded.seamsMatch({L"B0", L"B1"}, {L"F0", L"F1"}, kEasedSeamShare, added),
                seamsMatch(b + added, f))
          << stretch << " " << added;
    EXPECT_EQ(bounded.noShorter({L"B0", L"B1"}, {L"F0", L"F1"}), b >= f) << stretch;
    EXPECT_EQ(bounded.noShorter({L"F0", L"F1"}, {L"B0", L"B1"}), f >= b) << stretch;
    // A seam not drawn is no length either way.
    EXPECT_FALSE(bounded.seamsMatch({L"B0", L"F1"}, {L"F0", L"F1"}));
    EXPECT_FALSE(bounded.noShorter({L"B0", L"F1"}, {L"F0", L"F1"}));
  }
}

}  // namespace
