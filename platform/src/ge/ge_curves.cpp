// Lines and circular arcs: intersections, parameters and lengths.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "zc/ge.h"
#include "ge_internal.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// x modulo a full turn, in [0, 2pi).
double modTurn(double x) {
  // fmod keeps the sign of x, so a negative remainder is shifted up a turn; that shift can round
  // to 2pi, which folds to 0, and adding 0.0 turns -0 into +0. Example: x = -pi/2 gives 3pi/2.
  double r = std::fmod(x, kTwoPi);
  if (r < 0.0) r += kTwoPi;
  if (r >= kTwoPi) r = 0.0;
  return r + 0.0;
}

double angleOf(const ZcGeVector2d& v) { return modTurn(std::atan2(v.y, v.x)); }

}  // namespace

// ---------------------------------------------------------------- lines

ZcGeLine2d::ZcGeLine2d(const ZcGePoint2d& p1, const ZcGePoint2d& p2) : point_(p1), dir_(p2 - p1) {}

ZcGeLine2d::ZcGeLine2d(const ZcGePoint2d& point, const ZcGeVector2d& direction)
    : point_(point), dir_(direction) {}

ZcGeLine2d& ZcGeLine2d::set(const ZcGePoint2d& p1, const ZcGePoint2d& p2) { return *this = ZcGeLine2d(p1, p2); }

bool ZcGeLine2d::intersectWith(const ZcGeLine2d& other, ZcGePoint2d& hit, const ZcGeTol& tol) const {
  const ZcGeVector2d& d1 = dir_;
  const ZcGeVector2d& d2 = other.dir_;
  if (d1.isZeroLength(tol) || d2.isZeroLength(tol)) return false;
  const double cross = d1.x * d2.y - d1.y * d2.x;
  // |cross| is |d1| |d2| times the sine of the angle between them, so this asks whether that sine
  // exceeds equalVector; parallel and coincident lines both give false.
  if (!(std::abs(cross) > tol.equalVector() * d1.length() * d2.length())) return false;
  const ZcGeVector2d w = other.point_ - point_;
  // Cramer's rule for point_ + s d1 = other.point_ + t d2. Example: through (0, 0) along (1, 0)
  // and through (2, 1) along (0, 1): w = (2, 1), cross = 1, s = 2, hit (2, 0).
  const ZcGePoint2d p = point_ + d1 * ((w.x * d2.y - w.y * d2.x) / cross);
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  hit = p;
  return true;
}

bool ZcGeLine3d::intersectOutOfXY(const ZcGeLine3d& other, const ZcGeVector3d& n, double nn, const ZcGeVector3d& w,
                                  ZcGePoint3d& hit, const ZcGeTol& tol) const {
  const ZcGeVector3d& d1 = dir_;
  const ZcGeVector3d& d2 = other.dir_;
  // Closest points of the two lines: P1 + s d1 and P2 + t d2.
  const double s = w.crossProduct(d2).dotProduct(n) / nn;
  const double t = w.crossProduct(d1).dotProduct(n) / nn;
  const ZcGePoint3d q1 = point_ + d1 * s;
  const ZcGePoint3d q2 = other.point_ + d2 * t;
  // Rounding grows with the size of the coordinates: lines in one plane that
  // meet far away must not count as skew.
  const double scale = std::max({1.0, q1.asVector().length(), q2.asVector().length(),
                                 point_.asVector().length(), other.point_.asVector().length()});
  // The hit is this line's closest point, kept only when the gap is within equalPoint times the
  // largest coordinate size, at least 1.
  if (!q1.isFinite() || !q2.isFinite() || q1.distanceTo(q2) > tol.equalPoint() * scale) return false;
  hit = q1;
  return true;
}

// ---------------------------------------------------------------- 2D arcs

ZcGeCircArc2d::ZcGeCircArc2d() = default;

ZcGeCircArc2d::ZcGeCircArc2d(const ZcGePoint2d& center, double radius)
    : center_(center), radius_(std::abs(radius)) {}

ZcGeCircArc2d::ZcGeCircArc2d(const ZcGePoint2d& center, double radius, double startAngle, double endAngle)
    : center_(center), radius_(std::abs(radius)) {
  if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return;  // full circle from 0
  // A sweep within the tolerance of none or of a full turn is rounding of a
  // full turn.
  double sweep = modTurn(endAngle - startAngle);
  const double tol = ZcGeContext::gTol.equalVector();
  // Afterwards endAngle_ - startAngle_ lies in (0, 2pi] and startAngle_ is not reduced. Example:
  // start 3pi/2, end pi/2: sweep pi, arc from 3pi/2 to 5pi/2.
  if (sweep <= tol || sweep >= kTwoPi - tol) sweep = kTwoPi;
  startAngle_ = startAngle;
  endAngle_ = startAngle + sweep;
}

ZcGeCircArc2d::ZcGeCircArc2d(const ZcGePoint2d& start, const ZcGePoint2d& point, const ZcGePoint2d& end) {
  const ZcGeTol& tol = ZcGeContext::gTol;
  const ZcGeVector2d u = point - start, v = end - start;
  const double cross = u.x * v.y - u.y * v.x;
  // Coincident points or three in a line give a zero-radius arc at start with no sweep.
  if (u.isZeroLength(tol) || v.isZeroLength(tol) || (end - point).isZeroLength(tol) ||
      !(std::abs(cross) > tol.equalVector() * u.length() * v.length())) {
    center_ = start;
    radius_ = 0.0;
    startAngle_ = endAngle_ = 0.0;
    return;
  }
  const double uu = u.dotProduct(u), vv = v.dotProduct(v), den = 2.0 * cross;
  // The circumcentre, as an offset from start.
  center_ = start + ZcGeVector2d((v.y * uu - u.y * vv) / den, (u.x * vv - v.x * uu) / den);
  radius_ = start.distanceTo(center_);
  const double as = angleOf(start - center_), ae = angleOf(end - center_);
  clockwise_ = cross < 0.0;
  // Stored anticlockwise over the same points; the given sense is kept in
  // clockwise_.
  startAngle_ = clockwise_ ? ae : as;
  endAngle_ = startAngle_ + modTurn(clockwise_ ? as - ae : ae - as);
}

bool ZcGeCircArc2d::isClosed(const ZcGeTol& tol) const {
  return endAngle_ - startAngle_ >= kTwoPi - tol.equalVector();
}

ZcGePoint2d ZcGeCircArc2d::evalPoint(double param) const {
  return {center_.x + radius_ * std::cos(param), center_.y + radius_ * std::sin(param)};
}

// For a clockwise arc endAngle_ holds the first given point, so startPoint and endPoint keep the
// sense the arc was built with.
ZcGePoint2d ZcGeCircArc2d::startPoint() const { return evalPoint(clockwise_ ? endAngle_ : startAngle_); }

ZcGePoint2d ZcGeCircArc2d::endPoint() const { return evalPoint(clockwise_ ? startAngle_ : endAngle_); }

double ZcGeCircArc2d::liftParam(double param) const {
  if (!std::isfinite(param)) return startAngle_;
  // q is param brought into the turn that begins at startAngle_. Example: arc 0 to pi, param
  // 3pi/2: pi/2 past the end and pi/2 before the start, and the tie goes to endAngle_.
  const double q = startAngle_ + modTurn(param - startAngle_);
  if (q <= endAngle_) return q;
  // Outside the arc: the nearer end, going round either way.
  return (q - endAngle_ <= startAngle_ + kTwoPi - q) ? endAngle_ : startAngle_;
}

bool ZcGeCircArc2d::containsAngleOf(const ZcGePoint2d& p, const ZcGeTol& tol) const {
  if (isClosed(tol) || radius_ <= tol.equalPoint()) return true;
  // Turns the point tolerance into an angle at this radius: equalPoint / r radians spans
  // equalPoint of arc.
  const double slack = tol.equalPoint() / radius_;
  const double q = modTurn(angleOf(p - center_) - startAngle_);
  return q <= endAngle_ - startAngle_ + slack || q >= kTwoPi - slack;
}

// Only the direction from the centre counts; a point off the circle gets the parameter of its
// radial projection, clamped onto the arc by liftParam.
double ZcGeCircArc2d::paramOf(const ZcGePoint2d& p, const ZcGeTol&) const {
  return liftParam(angleOf(p - center_));
}

double ZcGeCircArc2d::length(double fromParam, double toParam, double tol) const {
  if (!std::isfinite(fromParam) || !std::isfinite(toParam)) return 0.0;
  if (isClosed()) {
    const double sweep = modTurn(toParam - fromParam);
    // On a closed arc the length runs anticlockwise from fromParam to toParam; one within tol of
    // none or of the whole circle counts as 0, so the same angle twice gives 0.
    if (radius_ * sweep <= tol || radius_ * (kTwoPi - sweep) <= tol) return 0.0;
    return radius_ * sweep;
  }
  // Both parameters are first lifted onto the arc, so values off it count as the nearer end, and
  // their order does not change the sign.
  return radius_ * std::abs(liftParam(toParam) - liftParam(fromParam));
}

// Keeps the first count candidates whose direction lies on this arc and, when other is given, on
// other too; survivors move to the front, p1 first, and outputs past the returned count keep their
// values.
int ZcGeCircArc2d::keepOnBoth(const ZcGeCircArc2d* other, int count, ZcGePoint2d& p1, ZcGePoint2d& p2,
                              const ZcGeTol& tol) const {
  ZcGePoint2d kept[2];
  int n = 0;
  const ZcGePoint2d hits[2] = {p1, p2};
  for (int i = 0; i < count; ++i) {
    if (containsAngleOf(hits[i], tol) && (!other || other->containsAngleOf(hits[i], tol))) kept[n++] = hits[i];
  }
  if (n > 0) p1 = kept[0];
  if (n > 1) p2 = kept[1];
  return n;
}

bool ZcGeCircArc2d::intersectWith(const ZcGeCircArc2d& other, int& count, ZcGePoint2d& p1, ZcGePoint2d& p2,
                                  const ZcGeTol& tol) const {
  count = 0;
  const double e = tol.equalPoint();
  const double r1 = radius_, r2 = other.radius_;
  const ZcGeVector2d dv = other.center_ - center_;
  const double d = dv.length();
  if (d <= e || !std::isfinite(d)) return false;  // concentric: none or infinitely many
  if (d > r1 + r2 + e || d < std::abs(r1 - r2) - e) return false;  // apart, or one inside the other
  const ZcGeVector2d u = dv / d;
  const ZcGeVector2d right(u.y, -u.x);
  // Distance from this centre to the chord through the hits.
  const double a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
  // Near tangency h is forced to 0, as r1 squared minus a squared is then mostly rounding.
  // Example: r1 = r2 = 5, d = 6: a = 3, h = 4, hits 4 either side of centre + 3u.
  const bool touching = std::abs(d - (r1 + r2)) <= e || std::abs(d - std::abs(r1 - r2)) <= e;
  const double h = touching ? 0.0 : std::sqrt(std::max(0.0, r1 * r1 - a * a));
  const ZcGePoint2d m = center_ + u * a;
  ZcGePoint2d h1 = m + right * h, h2 = m - right * h;
  int n = (2.0 * h <= e) ? 1 : 2;
  if (n == 1) h1 = m;
  n = keepOnBoth(&other, n, h1, h2, tol);
  if (n == 0) return false;
  count = n;
  p1 = h1;
  if (n == 2) p2 = h2;
  return true;
}

bool ZcGeCircArc2d::intersectWith(const ZcGeLine2d& line, int& count, ZcGePoint2d& p1, ZcGePoint2d& p2,
                                  const ZcGeTol& tol) const {
  count = 0;
  const double e = tol.equalPoint();
  const ZcGeVector2d dir = line.direction();
  if (dir.isZeroLength(tol)) return false;
  const ZcGeVector2d u = dir / dir.length();
  const ZcGePoint2d p = line.pointOnLine();
  // The foot of the perpendicular from the centre to the line.
  const ZcGePoint2d foot = p + u * (center_ - p).dotProduct(u);
  const double dist = foot.distanceTo(center_);
  if (!std::isfinite(dist) || dist > radius_ + e) return false;
  const double h = std::abs(dist - radius_) <= e ? 0.0 : std::sqrt(std::max(0.0, radius_ * radius_ - dist * dist));
  // h1 lies behind the foot along the line's direction and h2 ahead, so when both are kept p1
  // comes first along the line.
  ZcGePoint2d h1 = foot - u * h, h2 = foot + u * h;
  int n = (2.0 * h <= e) ? 1 : 2;
  if (n == 1) h1 = foot;
  n = keepOnBoth(nullptr, n, h1, h2, tol);
  if (n == 0) return false;
  count = n;
  p1 = h1;
  if (n == 2) p2 = h2;
  return true;
}

// ---------------------------------------------------------------- 3D arcs

ZcGeCircArc3d::ZcGeCircArc3d() : ZcGeCircArc3d(ZcGePoint3d::kOrigin, ZcGeVector3d::kZAxis, 1.0) {}

ZcGeCircArc3d::ZcGeCircArc3d(const ZcGePoint3d& center, const ZcGeVector3d& normal, double radius)
    : center_(center), radius_(std::abs(radius)), wholeCircle_(true), valid_(true) {
  const double len = normal.length();
  // A zero or non-finite normal falls back to the z axis, so normal_ is always a unit vector.
  normal_ = (len > 0.0 && std::isfinite(len)) ? normal / len : ZcGeVector3d::kZAxis;
  const ZcGeVector3d perp = normal_.perpVector();
  refVec_ = perp / perp.length();  // a unit normal has a perpendicular of length > 0
  // Both ends sit at refVec_ from the centre, and wholeCircle_ marks the arc as a full circle.
  start_ = end_ = center_ + refVec_ * radius_;
}


double ZcGeCircArc3d::angleFromStart(const ZcGePoint3d& p) const {
  const ZcGeVector3d v = p - center_;
  // The angle about normal_ from refVec_, from v's components along refVec_ and normal_ x refVec_;
  // a point off the plane is measured by its projection.
  return modTurn(std::atan2(v.dotProduct(normal_.crossProduct(refVec_)), v.dotProduct(refVec_)));
}

bool ZcGeCircArc3d::containsPoint(const ZcGePoint3d& p, const ZcGeTol& tol) const {
  if (wholeCircle_ || radius_ <= tol.equalPoint()) return true;
  // Measured here, not when built: most arcs are drawn, never intersected.
  const double sweep = angleFromStart(end_);
  if (sweep >= kTwoPi - tol.equalVector()) return true;
  const double q = angleFromStart(p);
  const double slack = tol.equalPoint() / radius_;
  return q <= sweep + slack || q >= kTwoPi - slack;
}

bool ZcGeCircArc3d::intersectWith(const ZcGeLine3d& line, int& count, ZcGePoint3d& p1, ZcGePoint3d& p2,
                                  const ZcGeTol& tol) const {
  count = 0;
  const ZcGeVector3d dir = line.direction();
  if (!valid_ || dir.isZeroLength(tol)) return false;
  const double e = tol.equalPoint();
  const ZcGeVector3d u = dir / dir.length();
  const ZcGePoint3d p = line.pointOnLine();
  // The cosine of the angle between the line and the normal; near 0 the line runs along the plane.
  const double across = u.dotProduct(normal_);
  const double offset = (p - center_).dotProduct(normal_);
  ZcGePoint3d hits[2];
  int n = 0;
  // Line in or parallel to the plane: solved within it as for a 2D line.
  if (std::abs(across) <= tol.equalVector()) {
    if (std::abs(offset) > e) return false;  // parallel to the plane, off it
    const ZcGePoint3d foot = p + u * (center_ - p).dotProduct(u);
    const double dist = foot.distanceTo(center_);
    if (!std::isfinite(dist) || dist > radius_ + e) return false;
    const double h =
        std::abs(dist - radius_) <= e ? 0.0 : std::sqrt(std::max(0.0, radius_ * radius_ - dist * dist));
    if (2.0 * h <= e) {
      hits[n++] = foot;
    } else {
      hits[n++] = foot - u * h;
      hits[n++] = foot + u * h;
    }
  } else {
    // Example: line through (0, 0, 3) along -z, centre at the origin, normal z: across = -1,
    // offset = 3, and x is the origin.
    const ZcGePoint3d x = p - u * (offset / across);  // where the line pierces the plane
    // The crossing counts only if it lies on the circle to within equalPoint.
    if (!x.isFinite() || std::abs(x.distanceTo(center_) - radius_) > e) return false;
    hits[n++] = x;
  }
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (!containsPoint(hits[i], tol)) continue;
    (kept == 0 ? p1 : p2) = hits[i];
    ++kept;
  }
  count = kept;
  return kept > 0;
}

bool ZcGeCircArc3d::intersectWith(const ZcGeCircArc3d& other, int& count, ZcGePoint3d& p1, ZcGePoint3d& p2,
                                  const ZcGeTol& tol) const {
  count = 0;
  if (!valid_ || !other.valid_) return false;
  const double e = tol.equalPoint();
  // For unit normals the cross length is the sine of the angle between them, so opposite normals
  // pass as well.
  if (normal_.crossProduct(other.normal_).length() > tol.equalVector() || std::abs((other.center_ - center_).dotProduct(normal_)) > e)
    return false;  // not in one plane
  const double r1 = radius_, r2 = other.radius_;
  const ZcGeVector3d dv = other.center_ - center_;
  const double d = dv.length();
  if (d <= e || !std::isfinite(d)) return false;  // concentric: none or infinitely many
  if (d > r1 + r2 + e || d < std::abs(r1 - r2) - e) return false;  // apart, or one inside the other
  const ZcGeVector3d u = dv / d;
  const ZcGeVector3d right = u.crossProduct(normal_);
  const double a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
  const bool touching = std::abs(d - (r1 + r2)) <= e || std::abs(d - std::abs(r1 - r2)) <= e;
  const double h = touching ? 0.0 : std::sqrt(std::max(0.0, r1 * r1 - a * a));
  const ZcGePoint3d m = center_ + u * a;
  ZcGePoint3d hits[2] = {m + right * h, m - right * h};
  const int n = (2.0 * h <= e) ? 1 : 2;
  if (n == 1) hits[0] = m;
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (!containsPoint(hits[i], tol) || !other.containsPoint(hits[i], tol)) continue;
    (kept == 0 ? p1 : p2) = hits[i];
    ++kept;
  }
  count = kept;
  return kept > 0;
}
