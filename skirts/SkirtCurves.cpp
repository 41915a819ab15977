#include "SkirtCurves.h"

#include "CurveDrawing.h"

void drawArcLeaving(DynamicGrid_sketch& sketch, const CString& from, const CString& to,
                    const ZcGeVector3d& direction) {
  const ZcGePoint3d start = sketch.getPoint(from);
  const ZcGePoint3d end = sketch.getPoint(to);
  drawTangentArc(sketch.getWorldDraw(), start, end, start + direction);
}
