/*
 * Carries out the geometric steps the calculators use to build named points. Free functions work
 * on plain points, circles and lines. The ConstructionToolkit members first resolve names through
 * lookupDirect or lookupLazy, then pass the resulting points to those free functions. Circle
 * crossings go through circlesHit, which yields no value where there is no usable hit;
 * intersectCircles turns that into the origin, while the OrFail and host-circle forms send it to
 * missedCrossing, which throws Zcad::eInvalidInput unless a size is zero. Crossings found in the
 * XY plane are lifted back by atHeight to the height of a centre or reference point.
 */
#include "ConstructionToolkit.h"

#include <optional>

#include "zc/errors.h"

namespace {

// A crossing found in the plane lies at the height of the points it was
// built from: the grid's plane, wherever its base point stands.
ZcGePoint3d atHeight(const ZcGePoint2d& p, double z) { return {p.x, p.y, z}; }

// intersectCircles' hit; none where that gives the origin.
std::optional<ZcGePoint3d> circlesHit(const ZcGePoint3d& centreA, double r1, const ZcGePoint3d& centreB, double r2,
                                      const ZcGePoint2d& ref, TouchRule rule) {
  // Only x and y of the centres are used, so centreB's height has no effect on the hit.
  const ZcGeCircArc2d c1(centreA.convert2d(), r1);
  const ZcGeCircArc2d c2(centreB.convert2d(), r2);
  int count = 0;
  ZcGePoint2d h1, h2;
  // A failed host intersection yields no value whatever the rule is.
  if (!c1.intersectWith(c2, count, h1, h2, ZcGeContext::gTol)) return std::nullopt;
  // A touch under TouchGivesOrigin falls through to the count != 2 test and so yields no value.
  if (count == 1 && rule == TouchRule::TouchGivesPoint) return atHeight(h1, centreA.z);
  if (count != 2) return std::nullopt;
  // The comparison is strict, so on a tie h2 wins; the hit takes centreA's height, never
  // centreB's.
  return atHeight(ref.distanceTo(h1) < ref.distanceTo(h2) ? h1 : h2, centreA.z);
}

}  // namespace

// ---------------------------------------------------------------- free toolkit

ZcGePoint3d lineIntersection(const ZcGePoint3d& p1, const ZcGePoint3d& p2, const ZcGePoint3d& p3,
                             const ZcGePoint3d& p4) {
  // The lines are built from the points as given, heights included; the plane crossing is left to
  // UIGe_Line.
  const UIGe_Line first{p1, p2};
  const UIGe_Line second{p3, p4};
  ZcGePoint3d hit;
  if (first.intersectWith(second, hit)) return hit;
  // Lines that do not cross leave the construction without its point, as
  // circles that miss do.
  return missedCrossing(p1.distanceTo(p2), p3.distanceTo(p4));
}

// A negative d moves p1 away from p2. Coincident points within the equal-point tolerance return p1
// unchanged instead of normalising a zero vector.
ZcGePoint3d pointTowards(const ZcGePoint3d& p1, const ZcGePoint3d& p2, double d) {
  const ZcGeVector3d v = p2 - p1;
  if (v.length() <= ZcGeContext::gTol.equalPoint()) return p1;
  return p1 + v.normal(ZcGeContext::gTol) * d;
}

// Half the distance along the direction: for (0,0,0) and (4,2,0) that is √20/2 from p1, giving
// (2,1,0); coincident points give p1.
ZcGePoint3d midPoint(const ZcGePoint3d& p1, const ZcGePoint3d& p2) {
  return pointTowards(p1, p2, p1.distanceTo(p2) * 0.5);
}

ZcGePoint3d intersectCircles(const ZcGePoint3d& centreA, double r1, const ZcGePoint3d& centreB, double r2,
                             const ZcGePoint2d& ref, TouchRule rule) {
  // With no hit, this form gives the origin rather than throwing.
  return circlesHit(centreA, r1, centreB, r2, ref, rule).value_or(ZcGePoint3d::kOrigin);
}

// The call throws when either size is negative, or when both are positive. Only a zero size lets a
// miss give the origin: (5,3) throws, (-1,0) throws, (5,0) and (0,0) give (0,0,0).
ZcGePoint3d missedCrossing(double r1, double r2) {
  if (r1 < 0.0 || r2 < 0.0 || (r1 > 0.0 && r2 > 0.0)) throw Zcad::eInvalidInput;
  return ZcGePoint3d::kOrigin;
}

// The origin comes back only when both sizes are exactly 0.0; (2,0) or (0,2) throw.
ZcGePoint3d unmadePoint(double size1, double size2) {
  if (size1 != 0.0 || size2 != 0.0) throw Zcad::eInvalidInput;
  return ZcGePoint3d::kOrigin;
}

// A negative radius skips the intersection entirely and reaches missedCrossing, which then throws.
ZcGePoint3d intersectCirclesOrFail(const ZcGePoint3d& centreA, double r1, const ZcGePoint3d& centreB, double r2,
                                   const ZcGePoint2d& ref, TouchRule rule) {
  // The host takes a radius below nothing as its size; the construction
  // cannot.
  if (r1 >= 0.0 && r2 >= 0.0)
    if (const auto hit = circlesHit(centreA, r1, centreB, r2, ref, rule)) return *hit;
  // Reached for negative radii or no hit; two positive radii that miss throw, a zero radius gives
  // the origin.
  return missedCrossing(r1, r2);
}

// Here a touching point is always the hit, with no TouchRule to choose, and the height comes from
// ref, not from a centre.
ZcGePoint3d intersectCircles(ZcGeCircArc2d c1, ZcGeCircArc2d c2, const ZcGePoint3d& ref) {
  int count = 0;
  ZcGePoint2d h1, h2;
  // A failed call and a zero count are both treated as a miss, sized by the two radii.
  if (!c1.intersectWith(c2, count, h1, h2, ZcGeContext::gTol) || count == 0)
    return missedCrossing(c1.radius(), c2.radius());
  if (count == 1) return atHeight(h1, ref.z);
  const ZcGePoint2d r = ref.convert2d();
  return atHeight(r.distanceTo(h1) < r.distanceTo(h2) ? h1 : h2, ref.z);
}

// The line's direction length stands in for its size, so a positive radius with a non-zero
// direction that misses throws.
ZcGePoint3d intersectCircleLine(ZcGeCircArc2d arc, ZcGeLine2d line, const ZcGePoint3d& ref) {
  int count = 0;
  ZcGePoint2d h1, h2;
  if (!arc.intersectWith(line, count, h1, h2, ZcGeContext::gTol) || count == 0)
    return missedCrossing(arc.radius(), line.direction().length());
  if (count == 1) return atHeight(h1, ref.z);
  const ZcGePoint2d r = ref.convert2d();
  return atHeight(r.distanceTo(h1) < r.distanceTo(h2) ? h1 : h2, ref.z);
}

// ---------------------------------------------------------------- direct look-up

ZcGePoint3d ConstructionToolkit::intersectLines(KeyView a, KeyView b, KeyView c,
                                                KeyView d) {
  // Names are resolved in argument order before any geometry, so a throwing lookup stops the step
  // before later names are read.
  const ZcGePoint3d pa = lookupDirect(a);
  const ZcGePoint3d pb = lookupDirect(b);
  const ZcGePoint3d pc = lookupDirect(c);
  const ZcGePoint3d pd = lookupDirect(d);
  return lineIntersection(pa, pb, pc, pd);
}

ZcGePoint3d ConstructionToolkit::intersectLines(KeyView a, const ZcGeVector2d& u, KeyView b,
                                                const ZcGeVector2d& v) {
  const ZcGePoint3d pa = lookupDirect(a);
  const ZcGePoint3d pb = lookupDirect(b);
  // The 2D directions are lifted with z 0, so each second point stays at the height of pa or pb.
  return lineIntersection(pa, pa + ZcGeVector3d(u.x, u.y, 0.0), pb, pb + ZcGeVector3d(v.x, v.y, 0.0));
}

ZcGePoint3d ConstructionToolkit::intersectLines(KeyView a, KeyView b, KeyView c,
                                                const ZcGePoint3d& p) {
  // The fourth point p is used as given, its height included, and is not looked up.
  const ZcGePoint3d pa = lookupDirect(a);
  const ZcGePoint3d pb = lookupDirect(b);
  const ZcGePoint3d pc = lookupDirect(c);
  return lineIntersection(pa, pb, pc, p);
}

ZcGePoint3d ConstructionToolkit::intersectLines(KeyView a, KeyView b, const ZcGePoint3d& p,
                                                const ZcGePoint3d& q) {
  const ZcGePoint3d pa = lookupDirect(a);
  const ZcGePoint3d pb = lookupDirect(b);
  return lineIntersection(pa, pb, p, q);
}

// This member resolves names directly, unlike midPoint below, which resolves lazily.
ZcGePoint3d ConstructionToolkit::pointTowards(KeyView a, KeyView b, double d) {
  const ZcGePoint3d pa = lookupDirect(a);
  const ZcGePoint3d pb = lookupDirect(b);
  return ::pointTowards(pa, pb, d);
}

// ---------------------------------------------------------------- lazy look-up

ZcGePoint3d ConstructionToolkit::pointOnPerpendicular(KeyView a, KeyView b, KeyView c,
                                                      double d) {
  const ZcGePoint3d pa = lookupLazy(a);
  const ZcGePoint3d pb = lookupLazy(b);
  const ZcGePoint3d pc = lookupLazy(c);
  const ZcGeVector3d ab = pb - pa;
  const double length = ab.length();
  // The negated test also catches a NaN length, so a and b that coincide exactly, or a non-finite
  // length, return c.
  if (!(length > 0.0)) return pc;
  const ZcGeVector3d n = (ab / length).perpVector();
  // pointTowards normalises c→c+n again, so the result lies exactly d from c whatever the length
  // of ab.
  return ::pointTowards(pc, pc + n, d);
}

ZcGePoint3d ConstructionToolkit::midPoint(KeyView a, KeyView b) {
  const ZcGePoint3d pa = lookupLazy(a);
  const ZcGePoint3d pb = lookupLazy(b);
  return ::midPoint(pa, pb);
}

ZcGePoint3d ConstructionToolkit::polarPoint(KeyView name, double angle, double distance) {
  const ZcGePoint3d p = lookupLazy(name);
  // result starts at the origin and zcutPolar writes the point into it.
  ZcGePoint3d result(0.0, 0.0, 0.0);
  zcutPolar(p, angle, distance, result);
  return result;
}

ZcGePoint3d ConstructionToolkit::intersectCircles(KeyView a, double r1, KeyView b, double r2,
                                                  KeyView ref, TouchRule rule) {
  // ref is resolved before a and b, so with lazy look-up the table may be computed on this first
  // call.
  const ZcGePoint3d pref = lookupLazy(ref);
  return intersectCircles(a, r1, b, r2, pref.convert2d(), rule);
}

ZcGePoint3d ConstructionToolkit::intersectCircles(KeyView a, double r1, KeyView b, double r2,
                                                  const ZcGePoint3d& ref, TouchRule rule) {
  return intersectCircles(a, r1, b, r2, ref.convert2d(), rule);
}

ZcGePoint3d ConstructionToolkit::intersectCircles(KeyView a, double r1, KeyView b, double r2,
                                                  const ZcGePoint2d& ref, TouchRule rule) {
  const ZcGePoint3d pa = lookupLazy(a);
  const ZcGePoint3d pb = lookupLazy(b);
  // TouchRule is passed through unchanged; the hit's height is that of pa.
  return ::intersectCircles(pa, r1, pb, r2, ref, rule);
}

ZcGePoint3d ConstructionToolkit::intersectCirclesOrFail(KeyView a, double r1, KeyView b, double r2, KeyView ref,
                                                        TouchRule rule) {
  const ZcGePoint3d pref = lookupLazy(ref);
  return intersectCirclesOrFail(a, r1, b, r2, pref, rule);
}

ZcGePoint3d ConstructionToolkit::intersectCirclesOrFail(KeyView a, double r1, KeyView b, double r2,
                                                        const ZcGePoint3d& ref, TouchRule rule) {
  const ZcGePoint3d pa = lookupLazy(a);
  const ZcGePoint3d pb = lookupLazy(b);
  // Only the reference's x and y reach the free form; the height still comes from pa.
  return ::intersectCirclesOrFail(pa, r1, pb, r2, ref.convert2d(), rule);
}

ZcGePoint3d ConstructionToolkit::intersectCircles(ZcGeCircArc2d c1, ZcGeCircArc2d c2, KeyView ref) {
  const ZcGePoint3d pref = lookupLazy(ref);
  // Unlike the centre-and-radius forms, a miss here goes through missedCrossing.
  return ::intersectCircles(c1, c2, pref);
}

ZcGePoint3d ConstructionToolkit::intersectCircleLine(ZcGeCircArc2d arc, ZcGeLine2d line, KeyView ref) {
  const ZcGePoint3d pref = lookupLazy(ref);
  return ::intersectCircleLine(arc, line, pref);
}

// a is resolved, then b; the length itself comes from the free arcLength.
double ConstructionToolkit::arcLength(ZcGeCircArc2d arc, KeyView a, KeyView b) {
  const ZcGePoint3d pa = lookupLazy(a);
  const ZcGePoint3d pb = lookupLazy(b);
  return ::arcLength(arc, pa, pb);
}

ZcGePoint3d ConstructionToolkit::pointOnBisector(KeyView a, KeyView b, double d) {
  const ZcGePoint3d pa = lookupLazy(a);
  const ZcGePoint3d pb = lookupLazy(b);
  const ZcGeVector3d ab = pb - pa;
  // Coincident points within tolerance return a, not the midpoint.
  if (ab.length() <= ZcGeContext::gTol.equalPoint()) return pa;
  // Example: a (0,0), b (4,0), d 1 gives m (2,0), then 1 off the line along the normalised
  // perpendicular of ab.
  const ZcGePoint3d m = pointAlong(pa, pb, 0.5 * ab.length());
  return m + ab.perpVector().normal(ZcGeContext::gTol) * d;
}

// ---------------------------------------------------------------- one-key getters

double getZWo(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"ZWo"); }
double getOpx(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"opx"); }
double getOt(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"ot"); }
double getDKopx(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"dKopx"); }
double getDD(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"DD"); }
double getDKot(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"dKot"); }
double getObt(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"obt"); }
double getDKobt(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"dKobt"); }
double getDT1(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"dT1"); }
double getDK1(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"dK1"); }
double getDK3(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"dK3"); }
double getDK4(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"dK4"); }
double getDoff(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"_doff"); }
double getDt12(const ConstructionToolkit& calculator) { return calculator.getMeasurement(L"_dt12"); }
