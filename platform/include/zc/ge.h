// Geometry of the host platform: points, vectors, matrices, lines and
// circular arcs, with the tolerance they are compared at.
//
// Degenerate input never yields NaN or infinity for finite input: a
// zero-length direction, a zero radius or coincident defining points give
// the defined result documented at each operation. "Shorter than the
// tolerance" means not longer than the equal-point tolerance throughout.
#pragma once

#include <cmath>
#include <limits>

class ZcGeMatrix3d;

struct ZcGeTol {
  double equalPointTol = 1e-10;   // two points closer than this are equal
  double equalVectorTol = 1e-12;  // two unit vectors closer than this are equal
  double equalPoint() const { return equalPointTol; }
  double equalVector() const { return equalVectorTol; }
  void setEqualPoint(double t) { equalPointTol = t; }
  void setEqualVector(double t) { equalVectorTol = t; }
};

struct ZcGeContext {
  static ZcGeTol gTol;  // the one global tolerance of the geometry library
};

// ---------------------------------------------------------------- 2D

struct ZcGeVector2d {
  double x = 0.0, y = 0.0;
  constexpr ZcGeVector2d() = default;
  constexpr ZcGeVector2d(double ax, double ay) : x(ax), y(ay) {}
  static const ZcGeVector2d kXAxis, kYAxis;

  double length() const { return std::hypot(x, y); }
  double dotProduct(const ZcGeVector2d& v) const { return x * v.x + y * v.y; }
  double angle() const;  // in [0, 2pi); 0 for the zero vector
  ZcGeVector2d perpVector() const { return {-y, x}; }
  // Unit vector in the same direction; a vector shorter than the tolerance
  // stays as it is.
  ZcGeVector2d normal(const ZcGeTol& tol = ZcGeContext::gTol) const;
  ZcGeVector2d& normalize(const ZcGeTol& tol = ZcGeContext::gTol);
  bool isZeroLength(const ZcGeTol& tol = ZcGeContext::gTol) const;

  ZcGeVector2d operator+(const ZcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  ZcGeVector2d operator-(const ZcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  ZcGeVector2d operator-() const { return {-x, -y}; }
  ZcGeVector2d operator*(double s) const { return {x * s, y * s}; }
  ZcGeVector2d operator/(double s) const { return {x / s, y / s}; }
  bool operator==(const ZcGeVector2d& v) const { return isEqualTo(v); }
  // Componentwise difference within the equal-vector tolerance.
  bool isEqualTo(const ZcGeVector2d& v, const ZcGeTol& tol = ZcGeContext::gTol) const;
};
inline ZcGeVector2d operator*(double s, const ZcGeVector2d& v) { return v * s; }

struct ZcGePoint2d {
  double x = 0.0, y = 0.0;
  constexpr ZcGePoint2d() = default;
  constexpr ZcGePoint2d(double ax, double ay) : x(ax), y(ay) {}
  static const ZcGePoint2d kOrigin;

  double distanceTo(const ZcGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }
  ZcGePoint2d operator+(const ZcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  ZcGePoint2d operator-(const ZcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  ZcGeVector2d operator-(const ZcGePoint2d& p) const { return {x - p.x, y - p.y}; }
  ZcGeVector2d asVector() const { return {x, y}; }
  bool operator==(const ZcGePoint2d& p) const { return isEqualTo(p); }
  bool isEqualTo(const ZcGePoint2d& p, const ZcGeTol& tol = ZcGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
};

// ---------------------------------------------------------------- 3D

struct ZcGeVector3d {
  double x = 0.0, y = 0.0, z = 0.0;
  constexpr ZcGeVector3d() = default;
  constexpr ZcGeVector3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
  static const ZcGeVector3d kIdentity, kXAxis, kYAxis, kZAxis;

  double length() const { return std::sqrt(x * x + y * y + z * z); }
  double lengthSqrd() const { return x * x + y * y + z * z; }
  double dotProduct(const ZcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  ZcGeVector3d crossProduct(const ZcGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  // A vector square to this one: (-y, x, 0), which for a vector in the XY
  // plane is the quarter turn anticlockwise. A vector along Z (its XY part
  // negligible against its length) gives (z, 0, 0); the zero vector gives
  // the zero vector.
  // Inline: the drafting constructions ask for one at every tangent.
  ZcGeVector3d perpVector() const {
    const double xx = x * x + y * y, all = xx + z * z;
    // Squares compare as the lengths do while they stay finite and normal.
    if (!(all > kLeastSquaredLength && all <= kGreatestSquaredLength)) return perpVectorOfExtreme();
    const double tol = ZcGeContext::gTol.equalVector();
    if (xx > tol * tol * all) return {-y, x, 0.0};
    return {z, 0.0, 0.0};
  }
  // Unit vector in the same direction; a vector shorter than the tolerance
  // stays as it is.
  ZcGeVector3d normal(const ZcGeTol& tol = ZcGeContext::gTol) const;
  ZcGeVector3d& normalize(const ZcGeTol& tol = ZcGeContext::gTol);
  bool isZeroLength(const ZcGeTol& tol = ZcGeContext::gTol) const { return length() <= tol.equalPoint(); }
  // Componentwise difference within the equal-vector tolerance.
  bool isEqualTo(const ZcGeVector3d& v, const ZcGeTol& tol = ZcGeContext::gTol) const;
  double angleTo(const ZcGeVector3d& v) const;  // in [0, pi]; 0 with a zero vector
  // The linear part of the matrix only (vectors do not translate).
  ZcGeVector3d& transformBy(const ZcGeMatrix3d& m);

  ZcGeVector3d operator+(const ZcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  ZcGeVector3d operator-(const ZcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  ZcGeVector3d operator-() const { return {-x, -y, -z}; }
  ZcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  ZcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  ZcGeVector3d& operator+=(const ZcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  ZcGeVector3d& operator-=(const ZcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  ZcGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const ZcGeVector3d& v) const { return isEqualTo(v); }

 private:
  static constexpr double kLeastSquaredLength = 1e-300;
  static constexpr double kGreatestSquaredLength = std::numeric_limits<double>::max();
  // perpVector of a vector whose squared length is not finite or not normal.
  ZcGeVector3d perpVectorOfExtreme() const;
};
inline ZcGeVector3d operator*(double s, const ZcGeVector3d& v) { return v * s; }

struct ZcGePoint3d {
  double x = 0.0, y = 0.0, z = 0.0;
  constexpr ZcGePoint3d() = default;
  constexpr ZcGePoint3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
  static const ZcGePoint3d kOrigin;

  double distanceTo(const ZcGePoint3d& p) const {
    const double dx = x - p.x, dy = y - p.y, dz = z - p.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  ZcGePoint3d operator+(const ZcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  ZcGePoint3d operator-(const ZcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  ZcGeVector3d operator-(const ZcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  ZcGePoint3d& operator+=(const ZcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  ZcGePoint3d& operator-=(const ZcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  ZcGeVector3d asVector() const { return {x, y, z}; }
  ZcGePoint2d convert2d() const { return {x, y}; }
  bool operator==(const ZcGePoint3d& p) const { return isEqualTo(p); }
  bool isEqualTo(const ZcGePoint3d& p, const ZcGeTol& tol = ZcGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
  ZcGePoint3d& transformBy(const ZcGeMatrix3d& m);
  // True when every coordinate is finite (neither NaN nor infinite).
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

class ZcGeLine3d;

// Affine transformation of 3D space, row-major 4x4, acting on column vectors:
// p' = M * (p, 1). A zero axis or normal gives the identity.
class ZcGeMatrix3d {
 public:
  constexpr ZcGeMatrix3d() : entry{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0},
                                   {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}} {}  // identity
  static const ZcGeMatrix3d kIdentity;

  double entry[4][4];
  double operator()(int row, int col) const { return entry[row][col]; }

  static ZcGeMatrix3d translation(const ZcGeVector3d& v);
  // Right-handed rotation by `angle` about the axis through `center`.
  static ZcGeMatrix3d rotation(double angle, const ZcGeVector3d& axis,
                               const ZcGePoint3d& center = ZcGePoint3d::kOrigin);
  static ZcGeMatrix3d scaling(double scale, const ZcGePoint3d& center = ZcGePoint3d::kOrigin);
  // Reflection in the plane through `point` with the given normal.
  static ZcGeMatrix3d mirroring(const ZcGePoint3d& point, const ZcGeVector3d& normal);
  // Reflection in a line of the XY plane through two points: the mirror is
  // the vertical plane through the line, so z is kept. Points that coincide
  // in XY give the identity.
  static ZcGeMatrix3d mirroringLine(const ZcGePoint3d& a, const ZcGePoint3d& b);
  // The same for a host line (its direction's z is ignored; a direction
  // without XY part gives the identity).
  static ZcGeMatrix3d mirroring(const ZcGeLine3d& line);

  ZcGeMatrix3d& setToTranslation(const ZcGeVector3d& v) { return *this = translation(v); }
  ZcGeMatrix3d& setToRotation(double angle, const ZcGeVector3d& axis,
                              const ZcGePoint3d& center = ZcGePoint3d::kOrigin) {
    return *this = rotation(angle, axis, center);
  }
  ZcGeMatrix3d& setToScaling(double scale, const ZcGePoint3d& center = ZcGePoint3d::kOrigin) {
    return *this = scaling(scale, center);
  }
  ZcGeMatrix3d operator*(const ZcGeMatrix3d& m) const;  // this after m applied first
  ZcGeMatrix3d& preMultBy(const ZcGeMatrix3d& left);
  ZcGeMatrix3d& postMultBy(const ZcGeMatrix3d& right);
  // Linear entries within the equal-vector tolerance, translation within the
  // equal-point tolerance.
  bool isEqualTo(const ZcGeMatrix3d& m, const ZcGeTol& tol = ZcGeContext::gTol) const;
  double det() const;  // of the full 4x4
};

ZcGePoint3d operator*(const ZcGeMatrix3d& m, const ZcGePoint3d& p);
ZcGeVector3d operator*(const ZcGeMatrix3d& m, const ZcGeVector3d& v);

// ---------------------------------------------------------------- curves

// Infinite 2D line through a point along a direction. Two coincident points
// give a zero direction: such a line meets nothing.
class ZcGeLine2d {
 public:
  ZcGeLine2d() = default;
  ZcGeLine2d(const ZcGePoint2d& p1, const ZcGePoint2d& p2);
  ZcGeLine2d(const ZcGePoint2d& point, const ZcGeVector2d& direction);
  ZcGeLine2d& set(const ZcGePoint2d& p1, const ZcGePoint2d& p2);
  ZcGePoint2d pointOnLine() const { return point_; }
  ZcGeVector2d direction() const { return dir_; }  // as given (not normalised)
  // One meeting point: true; parallel (the sine of the angle between the
  // directions within the equal-vector tolerance), coincident or degenerate:
  // false and `hit` untouched.
  bool intersectWith(const ZcGeLine2d& other, ZcGePoint2d& hit,
                     const ZcGeTol& tol = ZcGeContext::gTol) const;

 private:
  ZcGePoint2d point_;
  ZcGeVector2d dir_{1.0, 0.0};
};

// Infinite 3D line through a point along a direction.
class ZcGeLine3d {
 public:
  ZcGeLine3d() = default;
  ZcGeLine3d(const ZcGePoint3d& p1, const ZcGePoint3d& p2) : point_(p1), dir_(p2 - p1) {}
  ZcGeLine3d(const ZcGePoint3d& point, const ZcGeVector3d& direction) : point_(point), dir_(direction) {}
  ZcGePoint3d pointOnLine() const { return point_; }
  ZcGeVector3d direction() const { return dir_; }
  // Exactly one meeting point: true and the point; parallel (sine of the
  // angle within the equal-vector tolerance), skew (closest approach beyond
  // the equal-point tolerance), coincident or degenerate lines: false and
  // `hit` untouched.
  // Inline up to lines in one plane parallel to XY, which is where every
  // drafting construction meets its lines.
  bool intersectWith(const ZcGeLine3d& other, ZcGePoint3d& hit, const ZcGeTol& tol = ZcGeContext::gTol) const {
    const ZcGeVector3d& d1 = dir_;
    const ZcGeVector3d& d2 = other.dir_;
    const double l1 = d1.length(), l2 = d2.length();
    if (l1 <= tol.equalPoint() || l2 <= tol.equalPoint()) return false;  // a line without direction
    const ZcGeVector3d n = d1.crossProduct(d2);
    const double nn = n.lengthSqrd();
    if (!(std::sqrt(nn) > tol.equalVector() * l1 * l2)) return false;
    const ZcGeVector3d w = other.point_ - point_;
    if (d1.z != 0.0 || d2.z != 0.0 || w.z != 0.0) return intersectOutOfXY(other, n, nn, w, hit, tol);
    // They meet where the plane's cross products agree.
    const double s = (w.x * d2.y - w.y * d2.x) / n.z;
    const ZcGePoint3d q = point_ + d1 * s;
    if (!q.isFinite()) return false;
    hit = q;
    return true;
  }

 private:
  // intersectWith of lines not both in one plane parallel to XY, given the
  // cross product n of the directions, its square and w from this line's
  // point to the other's.
  bool intersectOutOfXY(const ZcGeLine3d& other, const ZcGeVector3d& n, double nn, const ZcGeVector3d& w,
                        ZcGePoint3d& hit, const ZcGeTol& tol) const;

  ZcGePoint3d point_;
  ZcGeVector3d dir_{1.0, 0.0, 0.0};
};

// Circle or circular arc in the plane. The parameter of a point is its angle
// from the X axis, anticlockwise; an arc covers the angles from its start
// angle anticlockwise to its end angle (a full circle from 0 to 2pi), with
// startAng() <= endAng() <= startAng() + 2pi. Parameters of an arc lie in
// that range (an angle is lifted into it by whole turns).
//
// Intersection hit order (fixed, so that callers' tie rules are repeatable):
// with another circle, the first hit lies to the right of the line from this
// centre to the other centre and the second to its left; with a line, the
// hits come in the order of the line's direction. A tangent contact is one
// hit, in p1. Hits of an arc are those on both curves; when only the second
// survives it moves to p1. Concentric circles, one circle inside the other,
// disjoint circles and a line of zero direction give no hit (false, count 0,
// the points untouched).
class ZcGeCircArc2d {
 public:
  ZcGeCircArc2d();  // unit circle at the origin
  // Full circle. A negative radius counts by its size.
  ZcGeCircArc2d(const ZcGePoint2d& center, double radius);
  // Arc from `startAngle` anticlockwise to `endAngle`; equal angles (modulo
  // a full turn, within the equal-vector tolerance) give the full circle
  // starting at `startAngle`.
  ZcGeCircArc2d(const ZcGePoint2d& center, double radius, double startAngle, double endAngle);
  // The arc from `start` through `point` to `end`. When these run clockwise
  // the arc covers the same points and isClockWise() is true; startPoint()
  // and endPoint() are still `start` and `end`. Collinear or coincident
  // points have no circle: the arc is the single point `start` (radius 0).
  ZcGeCircArc2d(const ZcGePoint2d& start, const ZcGePoint2d& point, const ZcGePoint2d& end);

  ZcGePoint2d center() const { return center_; }
  double radius() const { return radius_; }
  double startAng() const { return startAngle_; }
  double endAng() const { return endAngle_; }
  bool isClockWise() const { return clockwise_; }
  // True when the arc covers the full turn (within the equal-vector
  // tolerance in radians).
  bool isClosed(const ZcGeTol& tol = ZcGeContext::gTol) const;
  ZcGePoint2d startPoint() const;
  ZcGePoint2d endPoint() const;
  ZcGePoint2d evalPoint(double param) const;

  bool intersectWith(const ZcGeCircArc2d& other, int& count, ZcGePoint2d& p1, ZcGePoint2d& p2,
                     const ZcGeTol& tol = ZcGeContext::gTol) const;
  bool intersectWith(const ZcGeLine2d& line, int& count, ZcGePoint2d& p1, ZcGePoint2d& p2,
                     const ZcGeTol& tol = ZcGeContext::gTol) const;
  // Parameter of the point projected onto the curve: its angle seen from the
  // centre (0 for the centre itself), lifted into the arc's range; an angle
  // outside an arc gives the parameter of the nearer end.
  double paramOf(const ZcGePoint2d& p, const ZcGeTol& tol = ZcGeContext::gTol) const;
  // Length along the curve between two parameters. On a full circle it is
  // the length swept anticlockwise from `fromParam` to `toParam`, wrapping
  // through angle 0: radius times the difference modulo 2pi (a sweep whose
  // length or whose shortfall to the full turn is within `tol` counts as 0).
  // On an arc it is the length between the two parameters (each brought into
  // the arc's range as paramOf does), whichever comes first.
  double length(double fromParam, double toParam, double tol = ZcGeContext::gTol.equalPoint()) const;

 private:
  double liftParam(double param) const;
  bool containsAngleOf(const ZcGePoint2d& p, const ZcGeTol& tol) const;
  int keepOnBoth(const ZcGeCircArc2d* other, int count, ZcGePoint2d& p1, ZcGePoint2d& p2,
                 const ZcGeTol& tol) const;

  ZcGePoint2d center_;
  double radius_ = 1.0;
  double startAngle_ = 0.0;
  double endAngle_ = 6.283185307179586;
  bool clockwise_ = false;
};


// A plane through a point, with its normal; what planar entities report.
class ZcGePlane {
 public:
  ZcGePlane() = default;
  ZcGePlane(const ZcGePoint3d& origin, const ZcGeVector3d& normal) : origin_(origin), normal_(normal) {}
  ZcGePoint3d pointOnPlane() const { return origin_; }
  ZcGeVector3d normal() const { return normal_; }

 private:
  ZcGePoint3d origin_;
  ZcGeVector3d normal_{0.0, 0.0, 1.0};
};

// Whether the arc from `start` through `point` to `end` can be formed (the
// three points neither coincide nor lie on one line): the test of
// ZcGeCircArc3d's three-point constructor, without building the arc.
// Inline, as the constructor: both come for every arc drawn.
namespace zcge_detail {
// Three points that form an arc, given u = point - start and v = end -
// start: none coincide and the sine of the angle at `start` is above the
// vector tolerance; ww is |u x v|^2.
inline bool formsArc(const ZcGeVector3d& u, const ZcGeVector3d& v, const ZcGeVector3d& endFromPoint, double ww,
                     const ZcGeTol& tol) {
  const double lu = u.length(), lv = v.length();
  return !(lu <= tol.equalPoint()) && !(lv <= tol.equalPoint()) && !endFromPoint.isZeroLength(tol) &&
         std::sqrt(ww) > tol.equalVector() * lu * lv;
}
}  // namespace zcge_detail

[[gnu::always_inline]] inline bool arcThroughIsValid(const ZcGePoint3d& start, const ZcGePoint3d& point, const ZcGePoint3d& end,
                              const ZcGeTol& tol = ZcGeContext::gTol) {
  const ZcGeVector3d u = point - start, v = end - start;
  return zcge_detail::formsArc(u, v, end - point, u.crossProduct(v).lengthSqrd(), tol);
}

// Circular arc in space; the three-point form is what the system uses.
class ZcGeCircArc3d {
 public:
  ZcGeCircArc3d();  // unit circle at the origin, normal +Z
  // The arc from `start` through `point` to `end`; its normal follows the
  // right-hand rule along that sense. Collinear or coincident points: not
  // valid, centre `start`, radius 0, normal +Z.
  // Inlined wherever it is built: most callers read only the centre and the
  // radius, and the rest is then never worked out.
  [[gnu::always_inline]] ZcGeCircArc3d(const ZcGePoint3d& start, const ZcGePoint3d& point, const ZcGePoint3d& end) {
    const ZcGeTol& tol = ZcGeContext::gTol;
    const ZcGeVector3d u = point - start, v = end - start;
    const ZcGeVector3d w = u.crossProduct(v);
    const double ww = w.lengthSqrd();
    center_ = start_ = end_ = start;
    if (!zcge_detail::formsArc(u, v, end - point, ww, tol)) return;
    const ZcGeVector3d toCenter = (v * u.lengthSqrd() - u * v.lengthSqrd()).crossProduct(w) / (2.0 * ww);
    center_ = start + toCenter;
    radius_ = toCenter.length();
    normal_ = w / std::sqrt(ww);
    refVec_ = -toCenter / radius_;
    end_ = end;
    valid_ = true;
  }
  // Full circle; it starts in the direction normal.perpVector() (the X axis
  // for the normal +Z). A zero normal counts as +Z; a negative radius by its
  // size.
  ZcGeCircArc3d(const ZcGePoint3d& center, const ZcGeVector3d& normal, double radius);

  ZcGePoint3d center() const { return center_; }
  double radius() const { return radius_; }
  ZcGeVector3d normal() const { return normal_; }
  ZcGePoint3d startPoint() const { return start_; }
  ZcGePoint3d endPoint() const { return end_; }
  // False when the three points of the construction were collinear.
  bool isValid() const { return valid_; }

  // Hits with an infinite line, in the order of the line's direction: up to
  // two for a line in the arc's plane (a tangent contact is one), at most one
  // for a line crossing the plane. Only hits on the arc count. An invalid arc
  // or a line of zero direction gives no hit. Returns count > 0.
  bool intersectWith(const ZcGeLine3d& line, int& count, ZcGePoint3d& p1, ZcGePoint3d& p2,
                     const ZcGeTol& tol = ZcGeContext::gTol) const;
  // Hits with another arc in the same plane, in the order of the 2D
  // crossing: the first to the right of the line from this centre to the
  // other (seen against this arc's normal), the second to its left; a
  // tangent contact is one hit. Only hits on both arcs count. Arcs in
  // different planes, concentric, nested or disjoint circles, and an invalid
  // arc give no hit. Returns count > 0.
  bool intersectWith(const ZcGeCircArc3d& other, int& count, ZcGePoint3d& p1, ZcGePoint3d& p2,
                     const ZcGeTol& tol = ZcGeContext::gTol) const;

 private:
  bool containsPoint(const ZcGePoint3d& p, const ZcGeTol& tol) const;
  // Anticlockwise about the normal from the start, in [0, 2pi).
  double angleFromStart(const ZcGePoint3d& p) const;

  ZcGePoint3d center_, start_, end_;
  ZcGeVector3d normal_{0.0, 0.0, 1.0};
  ZcGeVector3d refVec_{1.0, 0.0, 0.0};  // unit direction from the centre to the start
  double radius_ = 0.0;
  bool wholeCircle_ = false;
  bool valid_ = false;
};

// Angle of the direction from p1 to p2 in the XY plane, in [0, 2pi); 0 when
// they coincide in XY.
double zcutAngle(const ZcGePoint3d& p1, const ZcGePoint3d& p2);
// The point at `dist` from `pt` in the direction `angle` (XY plane, z kept).
void zcutPolar(const ZcGePoint3d& pt, double angle, double dist, ZcGePoint3d& result);
double zcutDistance(const ZcGePoint3d& p1, const ZcGePoint3d& p2);

#include "zc/array.h"
using ZcGePoint3dArray = ZcArray<ZcGePoint3d>;
using ZcGePoint2dArray = ZcArray<ZcGePoint2d>;
using ZcGeDoubleArray = ZcArray<double>;
