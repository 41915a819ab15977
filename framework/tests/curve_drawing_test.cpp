// The curve helpers measure and draw one and the same curve, and fall back
// to something drawable (or nothing) for input that admits no curve.
#include <gtest/gtest.h>

#include <limits>

#include "CurveDrawing.h"
#include "zc/ge_spline.h"
#include "zc/gi.h"

namespace {

TEST(CurveDrawing, FitSplineLengthIsTheLengthOfTheDrawnSpline) {
  const ZcGePoint3dArray fit = {{0, 0, 0}, {40, 25, 0}, {90, 10, 0}, {120, -60, 0}};
  const ZcGeVector3d start(1, 2, 0), end(0, -1, 0);
  ZcGiRecordingWorldDraw draw;
  drawFitSpline(&draw, fit, start, end);
  ASSERT_EQ(draw.primitives().size(), 1u);
  const ZcGiPrimitive& drawn = draw.primitives().front();
  const double length = fitSplineLength(fit, start, end);
  EXPECT_EQ(ZcGeFitSpline(drawn.fitPoints, drawn.startTangent, drawn.endTangent).length(), length);
  // Longer than the chords, shorter than a generous detour.
  double chords = 0.0;
  for (int i = 1; i < fit.length(); ++i) chords += fit[i - 1].distanceTo(fit[i]);
  EXPECT_GT(length, chords);
  EXPECT_LT(length, chords * 1.1);
}

TEST(CurveDrawing, FitSplineLengthOfNoCurveIsZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const ZcGeVector3d x(1, 0, 0);
  EXPECT_EQ(fitSplineLength({{1, 2, 0}}, x, x), 0.0);
  EXPECT_EQ(fitSplineLength({{1, 2, 0}, {1, 2, 0}}, x, x), 0.0);
  EXPECT_EQ(fitSplineLength({{0, 0, 0}, {inf, 0, 0}}, x, x), 0.0);
  EXPECT_EQ(fitSplineLength({{0, 0, 0}, {1e200, 0, 0}}, x, x), 0.0);
}

TEST(CurveDrawing, ArcThroughThreePointsOrItsChord) {
  ZcGiRecordingWorldDraw draw;
  drawArcThrough(&draw, {10, 0, 0}, {0, 10, 0}, {-10, 0, 0});
  drawArcThrough(&draw, {0, 0, 0}, {1, 1, 0}, {2, 2, 0});
  ASSERT_EQ(draw.primitives().size(), 2u);
  EXPECT_EQ(draw.primitives()[0].kind, ZcGiPrimitive::kCircularArc);
  EXPECT_EQ(draw.primitives()[1].kind, ZcGiPrimitive::kPolyline);
  EXPECT_TRUE(draw.primitives()[1].points[1].isEqualTo({2, 2, 0}));
  EXPECT_FALSE(drawArcThrough(nullptr, {10, 0, 0}, {0, 10, 0}, {-10, 0, 0}));
  EXPECT_EQ(draw.rejectedCount(), 0u);
}

}  // namespace
