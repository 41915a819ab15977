// The curved edges of a pattern: each turns a few points into a temporary
// host curve and hands it to the world draw of the current draw call;
// nothing is added to the drawing. Each returns the draw's result.
#pragma once

#include <vector>

#include "zc/dbentities.h"
#include "zc/ge.h"
#include "zc/ge_spline.h"
#include "zc/gi.h"

// The circular arc from start through mid to end, or the straight line from
// start to end where the three points admit no arc.
bool drawArcThrough(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& start, const ZcGePoint3d& mid,
                    const ZcGePoint3d& end);
// The circular arc from start to end that leaves start towards tangentPoint
// (the shorter of the two arcs on that circle). When the three points
// admit no arc (the tangent runs along the chord, or points coincide) the
// edge is drawn as the straight line from start to end.
bool drawTangentArc(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& start, const ZcGePoint3d& end,
                    const ZcGePoint3d& tangentPoint);
// The arc about centre from start to end, bulging towards the chord's
// mid-point; its radius is the start's. A straight line where no arc fits.
bool drawCentreArc(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& centre, const ZcGePoint3d& start,
                   const ZcGePoint3d& end);
// The length of the edge drawCentreArc draws from the same points: where
// end lies off the start's circle, not the arc about centre.
double drawnCentreArcLength(const ZcGePoint3d& centre, const ZcGePoint3d& start, const ZcGePoint3d& end);
// An elliptical arc centred at p0 with its major axis along X: p1 gives the
// major radius and the start direction, p2 the minor radius and the end
// direction. Nothing is drawn when a radius is zero.
bool drawEllipseArc(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& p0, const ZcGePoint3d& p1,
                    const ZcGePoint3d& p2);
// The fitted spline (order 4, fit tolerance 0) through the fit points with
// the two end tangents; nothing is drawn for points that are not finite or
// lie absurdly far apart.
bool drawFitSpline(ZcGiWorldDraw* worldDraw, ZcGePoint3dArray fitPoints, const ZcGeVector3d& startTangent,
                   const ZcGeVector3d& endTangent);
// Where `spline` is the curve drawFitSpline fitted for the draw it hands it
// to now (not measured, gone once drawn), it is moved to the back of `into`
// after that draw: a draw that keeps its length may measure it only when
// asked, to the bit as then. False for any other curve, which stays as it
// is.
bool keepFittedCurve(const ZcGeFitSpline& spline, std::vector<ZcGeFitSpline>& into);
// The length of the very curve drawFitSpline draws from the same input,
// from its first fit point to its last; 0 when there is no such curve.
double fitSplineLength(const ZcGePoint3dArray& fitPoints, const ZcGeVector3d& startTangent,
                       const ZcGeVector3d& endTangent);
// Deletes the spline a holder holds, if any, and empties the holder.
void releaseSpline(ZcDbSpline*& holder);
