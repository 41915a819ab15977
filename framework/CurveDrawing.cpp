#include "CurveDrawing.h"

#include <cmath>
#include <memory>
#include <optional>

#include "PlaneGeometry.h"
#include "zc/db.h"
#include "zc/ge_spline.h"

namespace {

constexpr double kFullTurn = 6.283185307179586;
constexpr double kEllipseRatio = 0.5;
// Beyond this spread the spline's arithmetic overflows: such a curve comes
// only from absurd measurements and is left out.
constexpr double kLargestSplineSpread = 1e100;

bool drawStraight(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& start, const ZcGePoint3d& end) {
  if (!start.isFinite() || !end.isFinite()) return false;
  const ZcGePoint3d vertices[2] = {start, end};
  return worldDraw->geometry().polyline(2, vertices, &ZcGeVector3d::kZAxis, -1);
}

void useDrawingDefaults(ZcDbEntity& entity) {
  entity.setDatabaseDefaults(zcdbHostApplicationServices()->workingDatabase());
}

// The fitted curve that is drawn and measured alike (a temporary spline
// entity's own curve, without the entity, which adds nothing to either);
// none for fit points that are not finite or lie absurdly far apart.
std::optional<ZcGeFitSpline> fitSpline(const ZcGePoint3dArray& fitPoints, const ZcGeVector3d& startTangent,
                                       const ZcGeVector3d& endTangent) {
  for (const ZcGePoint3d& p : fitPoints)
    if (!p.isFinite() || (p - fitPoints.first()).length() > kLargestSplineSpread) return std::nullopt;
  return ZcGeFitSpline(fitPoints, startTangent, endTangent);
}

}  // namespace

bool drawArcThrough(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& start, const ZcGePoint3d& mid,
                    const ZcGePoint3d& end) {
  if (!worldDraw) return false;
  if (!mid.isFinite() || !ZcGeCircArc3d(start, mid, end).isValid()) return drawStraight(worldDraw, start, end);
  return worldDraw->geometry().circularArc(start, mid, end, kZcGiArcSimple);
}

bool drawTangentArc(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& start, const ZcGePoint3d& end,
                    const ZcGePoint3d& tangentPoint) {
  return drawArcThrough(worldDraw, start, arcMidPoint(start, end, tangentPoint), end);
}

bool drawCentreArc(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& centre, const ZcGePoint3d& start,
                   const ZcGePoint3d& end) {
  const ZcGePoint3d chordMiddle = pointAlong(start, end, 0.5 * start.distanceTo(end));
  if (chordMiddle.isEqualTo(centre)) return drawStraight(worldDraw, start, end);
  return drawArcThrough(worldDraw, start, pointAlong(centre, chordMiddle, centre.distanceTo(start)), end);
}

bool drawEllipseArc(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& p0, const ZcGePoint3d& p1,
                    const ZcGePoint3d& p2) {
  if (!worldDraw) return false;
  const double major = p0.distanceTo(p1);
  const double minor = p0.distanceTo(p2);
  if (!(major > 0.0) || !(minor > 0.0) || !p0.isFinite() || !std::isfinite(major) || !std::isfinite(minor))
    return false;
  std::unique_ptr<ZcDbEllipse> ellipse(
      new ZcDbEllipse(p0, ZcGeVector3d::kZAxis, ZcGeVector3d::kXAxis, kEllipseRatio, 0.0, kFullTurn));
  useDrawingDefaults(*ellipse);
  ellipse->setCenter(p0);
  ellipse->setStartAngle(zcutAngle(p0, p1));
  ellipse->setEndAngle(zcutAngle(p0, p2));
  ellipse->setMinorRadius(minor);
  ellipse->setMajorRadius(major);
  return ellipse->worldDraw(worldDraw);
}

bool drawFitSpline(ZcGiWorldDraw* worldDraw, ZcGePoint3dArray fitPoints, const ZcGeVector3d& startTangent,
                   const ZcGeVector3d& endTangent) {
  if (!worldDraw) return false;
  const std::optional<ZcGeFitSpline> spline = fitSpline(fitPoints, startTangent, endTangent);
  if (!spline) return false;
  if (spline->isValid()) worldDraw->geometry().fitSpline(*spline);
  return true;
}

double fitSplineLength(const ZcGePoint3dArray& fitPoints, const ZcGeVector3d& startTangent,
                       const ZcGeVector3d& endTangent) {
  const std::optional<ZcGeFitSpline> spline = fitSpline(fitPoints, startTangent, endTangent);
  if (!spline || !spline->isValid() || !std::isfinite(spline->endParam())) return 0.0;
  const double length = spline->distAtParam(spline->endParam());
  return std::isfinite(length) ? length : 0.0;
}

void releaseSpline(ZcDbSpline*& holder) {
  delete holder;
  holder = nullptr;
}
