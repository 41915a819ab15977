// A fitted spline is measured on the very curve that is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"
#include "ShapeCheck.h"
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
