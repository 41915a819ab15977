// A fitted spline is measured on the very curve that is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CurveDrawing.h"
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
