// The vocabulary with which the garment calculators build their named
// points: offsets, points towards and square to other points, line and
// circle intersections, arc lengths, and the one-key measurement getters.
// Nothing here stores a point; the calculator does.
//
// A step that cannot make its point (lines that do not cross, a circle that
// misses a line or another circle, a radius below nothing) fails the
// computation as missedCrossing says; only intersectCircles from centres
// and radii, which no construction takes, gives the origin (0, 0, 0). Circle
// operations and arc lengths work in the XY plane; a crossing lies at the
// height of the points it was built from (a grid's construction lies in the
// plane of its base point, so moving the base point by any (dx, dy, dz)
// moves every point by exactly that). The other operations carry z along.
#pragma once

#include "Measurements.h"
#include "PlaneGeometry.h"
#include "zc/ge.h"
#include "zc/string.h"

// What two circles that only touch give when intersected from centres and
// radii. The families differ here, so each call says which it needs.
enum class TouchRule {
  // A single touching point counts as no hit: the origin. Skirts and trousers.
  TouchGivesOrigin,
  // The touching point is the hit. Blouses, kimono, dress and shirt.
  TouchGivesPoint,
};

// ---------------------------------------------------------------- free toolkit

// Line p1-p2 with line p3-p4: a shared end point first, else the crossing in
// the plane with z along the first line; lines that do not cross fail as
// missedCrossing says of their lengths (a line of no length is none, as a
// circle of no radius is).
ZcGePoint3d lineIntersection(const ZcGePoint3d& p1, const ZcGePoint3d& p2, const ZcGePoint3d& p3,
                             const ZcGePoint3d& p4);
// p1 moved by d along the unit direction to p2; p1 when they coincide.
ZcGePoint3d pointTowards(const ZcGePoint3d& p1, const ZcGePoint3d& p2, double d);
ZcGePoint3d midPoint(const ZcGePoint3d& p1, const ZcGePoint3d& p2);
// Two circles from centres (x and y taken) and radii: of two hits the one
// strictly nearer `ref` (a tie gives the host's second); a touching point as
// `rule` says; apart, nested or concentric circles give the origin. A hit
// lies at the height of centreA.
ZcGePoint3d intersectCircles(const ZcGePoint3d& centreA, double r1, const ZcGePoint3d& centreB, double r2,
                             const ZcGePoint2d& ref, TouchRule rule);
// A crossing a construction cannot go on without, where there is none: two
// real circles that miss each other, or a radius below nothing, are a body
// the method cannot build, and the computation fails (Zcad::eInvalidInput)
// rather than build on the drawing's origin. A circle of no radius (a grid
// without measurements) still gives the origin.
ZcGePoint3d missedCrossing(double r1, double r2);
// A point a step cannot make where one of its sizes (a line's length, a
// circle's radius) is none but not both: the computation fails
// (Zcad::eInvalidInput), but where both are none (a body of none) the point
// is the origin.
ZcGePoint3d unmadePoint(double size1, double size2);
// intersectCircles, with no hit, and a radius below nothing, as
// missedCrossing says.
ZcGePoint3d intersectCirclesOrFail(const ZcGePoint3d& centreA, double r1, const ZcGePoint3d& centreB, double r2,
                                   const ZcGePoint2d& ref, TouchRule rule);
// Two host circles or arcs: one hit gives it; of two the one strictly nearer
// `ref` (a tie gives the second); none fails as missedCrossing says of their
// radii. A hit lies at the height of `ref`.
ZcGePoint3d intersectCircles(ZcGeCircArc2d c1, ZcGeCircArc2d c2, const ZcGePoint3d& ref);
// A host circle or arc with a host line, by the same rule (none fails as
// missedCrossing says of the radius and the line's direction), at the
// height of `ref`.
ZcGePoint3d intersectCircleLine(ZcGeCircArc2d arc, ZcGeLine2d line, const ZcGePoint3d& ref);

// ---------------------------------------------------------------- ConstructionToolkit

// The by-name operations, for the calculator base to derive from. Each looks
// its names up in one of two ways, which is part of its contract:
// lookupDirect asks the point table as it is; lookupLazy computes the table
// first when it is empty. A missing name fails in either as the point table
// fails (the name printed, Zcad::eKeyNotFound thrown), and nothing here
// catches that.
class ConstructionToolkit {
 public:
  ConstructionToolkit() = default;
  ConstructionToolkit(const ConstructionToolkit&) = default;
  ConstructionToolkit& operator=(const ConstructionToolkit&) = default;
  virtual ~ConstructionToolkit() = default;

  virtual ZcGePoint3d lookupDirect(KeyView name) = 0;
  virtual ZcGePoint3d lookupLazy(KeyView name) = 0;
  // 0.0 for a missing key.
  virtual double getMeasurement(KeyView key) const = 0;

  // Direct look-up. The offsets are inline: a family whose calculator is
  // final reads its points without a virtual call.
  ZcGePoint3d below(KeyView name, double d) {
    const ZcGePoint3d p = lookupDirect(name);
    return {p.x, p.y - d, p.z};
  }
  ZcGePoint3d above(KeyView name, double d) {
    const ZcGePoint3d p = lookupDirect(name);
    return {p.x, p.y + d, p.z};
  }
  ZcGePoint3d rightOf(KeyView name, double d) {
    const ZcGePoint3d p = lookupDirect(name);
    return {p.x + d, p.y, p.z};
  }
  ZcGePoint3d leftOf(KeyView name, double d) {
    const ZcGePoint3d p = lookupDirect(name);
    return {p.x - d, p.y, p.z};
  }
  ZcGePoint3d intersectLines(KeyView a, KeyView b, KeyView c, KeyView d);
  // The line through a along u with the line through b along v.
  ZcGePoint3d intersectLines(KeyView a, const ZcGeVector2d& u, KeyView b, const ZcGeVector2d& v);
  ZcGePoint3d intersectLines(KeyView a, KeyView b, KeyView c, const ZcGePoint3d& p);
  ZcGePoint3d intersectLines(KeyView a, KeyView b, const ZcGePoint3d& p, const ZcGePoint3d& q);
  ZcGePoint3d pointTowards(KeyView a, KeyView b, double d);

  // Lazy look-up.
  // From c, d along the direction a->b turned a quarter anticlockwise (a
  // positive d lies to the left); c itself when a and b coincide.
  ZcGePoint3d pointOnPerpendicular(KeyView a, KeyView b, KeyView c, double d);
  ZcGePoint3d midPoint(KeyView a, KeyView b);
  ZcGePoint3d polarPoint(KeyView name, double angle, double distance);
  // The reference name is looked up first, then a and b.
  ZcGePoint3d intersectCircles(KeyView a, double r1, KeyView b, double r2, KeyView ref,
                               TouchRule rule);
  ZcGePoint3d intersectCircles(KeyView a, double r1, KeyView b, double r2, const ZcGePoint3d& ref,
                               TouchRule rule);
  ZcGePoint3d intersectCircles(KeyView a, double r1, KeyView b, double r2, const ZcGePoint2d& ref,
                               TouchRule rule);
  ZcGePoint3d intersectCircles(ZcGeCircArc2d c1, ZcGeCircArc2d c2, KeyView ref);
  // The same as intersectCircles, with no hit as missedCrossing says.
  ZcGePoint3d intersectCirclesOrFail(KeyView a, double r1, KeyView b, double r2, KeyView ref, TouchRule rule);
  ZcGePoint3d intersectCirclesOrFail(KeyView a, double r1, KeyView b, double r2, const ZcGePoint3d& ref,
                                     TouchRule rule);
  ZcGePoint3d intersectCircleLine(ZcGeCircArc2d arc, ZcGeLine2d line, KeyView ref);
  // Length along the arc from the parameter of a to that of b.
  double arcLength(ZcGeCircArc2d arc, KeyView a, KeyView b);
  // d from the mid-point of a-b along the bisector (a positive d lies to the
  // left of a->b); a when a and b coincide.
  ZcGePoint3d pointOnBisector(KeyView a, KeyView b, double d);

  // The free forms, which the members above would hide in a calculator.
  static ZcGePoint3d pointTowards(const ZcGePoint3d& p1, const ZcGePoint3d& p2, double d) {
    return ::pointTowards(p1, p2, d);
  }
  static ZcGePoint3d midPoint(const ZcGePoint3d& p1, const ZcGePoint3d& p2) { return ::midPoint(p1, p2); }
  static ZcGePoint3d intersectCircles(const ZcGePoint3d& centreA, double r1, const ZcGePoint3d& centreB,
                                      double r2, const ZcGePoint2d& ref, TouchRule rule) {
    return ::intersectCircles(centreA, r1, centreB, r2, ref, rule);
  }
  static ZcGePoint3d intersectCirclesOrFail(const ZcGePoint3d& centreA, double r1, const ZcGePoint3d& centreB,
                                            double r2, const ZcGePoint2d& ref, TouchRule rule) {
    return ::intersectCirclesOrFail(centreA, r1, centreB, r2, ref, rule);
  }
  static ZcGePoint3d intersectCircles(ZcGeCircArc2d c1, ZcGeCircArc2d c2, const ZcGePoint3d& ref) {
    return ::intersectCircles(c1, c2, ref);
  }
  static ZcGePoint3d intersectCircleLine(ZcGeCircArc2d arc, ZcGeLine2d line, const ZcGePoint3d& ref) {
    return ::intersectCircleLine(arc, line, ref);
  }
  static double arcLength(ZcGeCircArc2d arc, const ZcGePoint3d& p1, const ZcGePoint3d& p2) {
    return ::arcLength(arc, p1, p2);
  }
};

// ---------------------------------------------------------------- one-key getters

// Each reads one measurement (0.0 when missing).
double getZWo(const ConstructionToolkit& calculator);
double getOpx(const ConstructionToolkit& calculator);
double getOt(const ConstructionToolkit& calculator);
double getDKopx(const ConstructionToolkit& calculator);
double getDD(const ConstructionToolkit& calculator);
double getDKot(const ConstructionToolkit& calculator);
double getObt(const ConstructionToolkit& calculator);
double getDKobt(const ConstructionToolkit& calculator);
double getDT1(const ConstructionToolkit& calculator);
double getDK1(const ConstructionToolkit& calculator);
double getDK3(const ConstructionToolkit& calculator);
double getDK4(const ConstructionToolkit& calculator);
double getDoff(const ConstructionToolkit& calculator);
double getDt12(const ConstructionToolkit& calculator);
