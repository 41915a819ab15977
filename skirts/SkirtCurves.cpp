#include "SkirtCurves.h"

#include <cmath>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"

void drawArcLeaving(DynamicGrid_sketch& sketch, KeyView from, KeyView to,
                    const ZcGeVector3d& direction) {
  const ZcGePoint3d start = sketch.getPoint(from);
  const ZcGePoint3d end = sketch.getPoint(to);
  drawTangentArc(sketch.getWorldDraw(), start, end, start + direction);
}

double sideArcLength(const DrawnBlock& block, KeyView foot, KeyView top) {
  const ZcGePoint3d start = block.point(foot);
  return drawnTangentArcLength(start, block.point(top), start + ZcGeVector3d::kYAxis);
}

bool straightSidesMatch(const DrawnBlock& block, KeyView foot, KeyView frontTop, KeyView backTop) {
  return std::fabs(block.distance(foot, frontTop) - block.distance(foot, backTop)) <= kStraightSideSeamTolerance;
}
