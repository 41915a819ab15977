#include "PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "zc/errors.h"

using namespace UIGeConst;

namespace {

ZcGePoint3d flat(const ZcGePoint3d& p) { return {p.x, p.y, 0.0}; }

// The unit vector along v, or the zero vector when v has no length.
ZcGeVector3d unitOrZero(const ZcGeVector3d& v) {
  const double len = v.length();
  if (!(len > 0.0) || !std::isfinite(len)) return {};
  return v / len;
}

bool allFinite(double a, double b, double c, double d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// The host point's isFinite, inline where every tangent arc asks it.
[[gnu::always_inline]] inline bool finite(const ZcGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// pointAlongMeasured and halfwayPoint, inline for the tangent arcs' hot
// path; the same operations, so the same bits.
[[gnu::always_inline]] inline ZcGePoint3d along(const ZcGePoint3d& p1, const ZcGeVector3d& v, double length,
                                                double d) {
  if (d == 0.0 || !(length > 0.0) || !std::isfinite(length)) return p1;
  const ZcGeVector3d u = v / length;
  if (u.lengthSqrd() == 0.0) return p1;
  return p1 + u * d;
}

[[gnu::always_inline]] inline ZcGePoint3d halfway(const ZcGePoint3d& p1, const ZcGePoint3d& p2) {
  // The distance is the length of the way: measured once.
  const ZcGeVector3d v = p2 - p1;
  const double length = v.length();
  return along(p1, v, length, 0.5 * length);
}

// The host's perpVector without the call, for the vectors these
// constructions square: for one in the XY plane whose squared length is
// finite and above 0 it is the quarter turn (any tolerance below 1).
[[gnu::always_inline]] inline ZcGeVector3d squareTo(const ZcGeVector3d& v) {
  const double xx = v.x * v.x + v.y * v.y;
  if (v.z == 0.0 && xx > 0.0 && std::isfinite(xx)) return {-v.y, v.x, 0.0};
  return v.perpVector();
}

// meetingPoint by the host's lines, built for it.
[[gnu::noinline]] bool hostMeetingPoint(const ZcGePoint3d& p, const ZcGeVector3d& u, const ZcGePoint3d& q,
                                        const ZcGeVector3d& v, ZcGePoint3d& hit) {
  ZcGePoint3d meet;
  if (!ZcGeLine3d(p, u).intersectWith(ZcGeLine3d(q, v), meet, ZcGeContext::gTol)) return false;
  if (!meet.isFinite()) return false;
  hit = meet;
  return true;
}

// The meeting point of two lines in one plane parallel to XY, through p
// along u and through p + w along v, their directions finite: the host
// line's own rule for them, to the bit, without building the lines (their
// normal's x and y are zeros, which add nothing to its length).
[[gnu::always_inline]] inline bool planeMeetingPoint(const ZcGePoint3d& p, const ZcGeVector3d& u,
                                                     const ZcGeVector3d& v, const ZcGeVector3d& w, ZcGePoint3d& hit) {
  const ZcGeTol& tol = ZcGeContext::gTol;
  const double l1 = u.length(), l2 = v.length();
  if (l1 <= tol.equalPoint() || l2 <= tol.equalPoint()) return false;
  const double nz = u.x * v.y - u.y * v.x;
  if (!(std::sqrt(nz * nz) > tol.equalVector() * l1 * l2)) return false;
  const ZcGePoint3d meet = p + u * ((w.x * v.y - w.y * v.x) / nz);
  if (!finite(meet)) return false;
  hit = meet;
  return true;
}

// The one meeting point of the line through p along u and the line through q
// along v, as host 3D lines. A line without direction meets nothing.
[[gnu::always_inline]] inline bool meetingPoint(const ZcGePoint3d& p, const ZcGeVector3d& u, const ZcGePoint3d& q,
                                               const ZcGeVector3d& v, ZcGePoint3d& hit) {
  const ZcGeVector3d w = q - p;
  // Lines in one plane parallel to XY, as nearly all are.
  if (u.z == 0.0 && v.z == 0.0 && w.z == 0.0 && allFinite(u.x, u.y, v.x, v.y))
    return planeMeetingPoint(p, u, v, w, hit);
  return hostMeetingPoint(p, u, q, v, hit);
}

}  // namespace

// ---------------------------------------------------------------- free functions

ZcGePoint3d pointAlong(const ZcGePoint3d& p1, const ZcGePoint3d& p2, double d) {
  if (d == 0.0) return p1;
  const ZcGeVector3d v = p2 - p1;
  return pointAlongMeasured(p1, v, v.length(), d);
}

ZcGePoint3d pointAlongMeasured(const ZcGePoint3d& p1, const ZcGeVector3d& v, double length, double d) {
  return along(p1, v, length, d);
}

ZcGePoint3d halfwayPoint(const ZcGePoint3d& p1, const ZcGePoint3d& p2) { return halfway(p1, p2); }

double distanceToLine(const ZcGePoint3d& p, const ZcGePoint3d& a, const ZcGePoint3d& b) {
  const double da = p.distanceTo(a);
  const double db = p.distanceTo(b);
  const double l = a.distanceTo(b);
  if (!(l > 0.0)) return 0.0;
  // Distance from a to the foot, by the law of cosines.
  const double x = std::fabs((l * l + da * da - db * db) / (l * 2.0));
  if (std::fabs(da - x) > kFootDistanceTol) {
    // Rounding may push x past da on far-out coordinates; the distance is then 0.
    return std::sqrt(std::max(0.0, da * da - x * x));
  }
  return 0.0;
}

ZcGePoint3d footOfPerpendicular(const ZcGePoint3d& p, const ZcGePoint3d& a, const ZcGePoint3d& b) {
  const double h = distanceToLine(p, a, b);
  if (!(h > kOnLineTol)) return p;
  const double pa = p.distanceTo(a);
  const double e = std::sqrt(std::max(0.0, pa * pa - h * h));
  const ZcGePoint3d candidate = pointAlong(a, b, e);
  if (candidate.distanceTo(p) > h * kFootSideFactor) return pointAlong(b, a, a.distanceTo(b) + e);
  return candidate;
}

double angleOf(const ZcGePoint3d& p1, const ZcGePoint3d& p2) { return zcutAngle(flat(p1), flat(p2)); }

ZcGePoint3d polar(const ZcGePoint3d& p, double angle, double d) {
  return {p.x + d * std::cos(angle), p.y + d * std::sin(angle), p.z};
}

double turnRemainder(double a) {
  // Below one turn the remainder is a itself; below two it is a - kTwoPi,
  // which is exact there (a lies within twice the turn).
  if (a >= 0.0 && a < kTwoPi) return a;
  if (a >= kTwoPi && a < 2.0 * kTwoPi) return a - kTwoPi;
  return std::fmod(a, kTwoPi);
}

ZcGePoint3d addVector(const ZcGePoint3d& p, const ZcGeVector3d& v) { return p + v; }

ZcGeVector3d subtractPoints(const ZcGePoint3d& p, const ZcGePoint3d& q) { return p - q; }

// ---------------------------------------------------------------- UIGe_Circle

bool UIGe_Circle::intersectWith(const UIGe_Circle& other, std::optional<ZcGePoint3d>& p1,
                                std::optional<ZcGePoint3d>& p2, double centreDistance) const {
  const double r1 = radius, r2 = other.radius, D = centreDistance;
  const ZcGePoint3d& c1 = centre;
  const ZcGePoint3d& c2 = other.centre;
  // Concentric circles have no line of centres to cross on.
  if (!(D > 0.0) || !std::isfinite(D)) return false;
  const double a = (r1 * r1 - r2 * r2 + D * D) / (2.0 * D);
  if (D > r1 + r2) return false;
  if (D == r1 + r2) {
    const ZcGePoint3d m = pointAlong(c1, c2, a);
    p1 = ZcGePoint3d(m.x, m.y, c2.z);
    return true;
  }
  // One circle inside the other.
  if (D < std::fabs(r1 - r2)) return false;
  const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
  const ZcGePoint3d m = pointAlong(c1, c2, a);
  const double dx = (c2.x - c1.x) * h / D;
  const double dy = (c2.y - c1.y) * h / D;
  p1 = ZcGePoint3d(m.x + dy, m.y - dx, c2.z);
  p2 = ZcGePoint3d(m.x - dy, m.y + dx, c2.z);
  return true;
}

// ---------------------------------------------------------------- UIGe_Line

bool UIGe_Line::sharedEndpoint(const UIGe_Line& other, ZcGePoint3d& hit) const {
  if (start.distanceTo(other.start) < kCoincidentTol || start.distanceTo(other.end) < kCoincidentTol) {
    hit = start;
    return true;
  }
  if (end.distanceTo(other.start) < kCoincidentTol || end.distanceTo(other.end) < kCoincidentTol) {
    hit = end;
    return true;
  }
  return false;
}

bool UIGe_Line::intersectWith(const UIGe_Line& other, ZcGePoint3d& hit) const {
  if (sharedEndpoint(other, hit)) return true;
  const ZcGeVector3d u = (other.end - other.start).normal(ZcGeContext::gTol);
  const ZcGeVector3d w = other.start - start;
  const ZcGeVector3d dA = end - start;
  const double D = dA.x * u.y - dA.y * u.x;
  if (!(std::fabs(D) > kCoincidentTol)) return false;
  const double t = (w.x * u.y - w.y * u.x) / D;
  hit = start + dA * t;
  return true;
}

bool UIGe_Line::intersectWith(const UIGe_Circle& circle, ZcGePoint3d& out,
                              const ZcGePoint3d& nearPoint) const {
  const ZcGePoint3d F = footOfPerpendicular(circle.centre, start, end);
  const double d = F.distanceTo(circle.centre);
  if (!(d <= circle.radius)) return false;
  if (std::fabs(d - circle.radius) < kTouchTol) {
    out = F;
    return true;
  }
  const double h = std::sqrt(std::max(0.0, circle.radius * circle.radius - d * d));
  const double e = start.distanceTo(F);
  const ZcGePoint3d T = start.isEqualTo(F, ZcGeContext::gTol) ? end : F;
  const ZcGePoint3d h1 = pointAlong(start, T, e + h);
  const ZcGePoint3d h2 = pointAlong(start, T, e - h);
  out = nearPoint.distanceTo(h1) < nearPoint.distanceTo(h2) ? h1 : h2;
  return true;
}

void UIGe_Line::offset(double d, const ZcGePoint3d& through, UIGe_Line& out) const {
  const ZcGePoint3d F = footOfPerpendicular(through, start, end);
  ZcGeVector3d n = unitOrZero(through - F);
  if (n.lengthSqrd() == 0.0) n = unitOrZero(unitOrZero(end - start).perpVector());
  out.start = start + n * d;
  out.end = end + n * d;
}

// ---------------------------------------------------------------- UIGe_Arc

UIGe_Arc::UIGe_Arc(const ZcGePoint3d& p1, const ZcGePoint3d& p2, const ZcGePoint3d& p3) {
  ZcGePoint3d c;
  if (meetingPoint(halfwayPoint(p1, p2), squareTo(p2 - p1), halfwayPoint(p3, p2), squareTo(p2 - p3), c)) {
    centre = UIGe_Point(c);
    start = UIGe_Point(p1);
    end = UIGe_Point(p3);
  }
}

// ---------------------------------------------------------------- tangents and arcs

bool tangentFromPoint(UIGe_Line& out, const UIGe_Circle& circle, const ZcGePoint3d& from,
                      const ZcGePoint3d& nearPoint) {
  out.start = from;
  const double r = circle.radius;
  const double D = from.distanceTo(circle.centre);
  const double L = std::sqrt(std::fabs(D * D - r * r));
  // From inside the circle the sine would exceed 1: a quarter turn instead.
  const double sine = D > 0.0 ? std::clamp(r / D, -1.0, 1.0) : 1.0;
  const double theta = std::asin(sine);
  const double alpha = D > 0.0 ? angleOf(from, circle.centre) : 0.0;
  const ZcGePoint3d t1 = polar(from, alpha + theta, L);
  const ZcGePoint3d t2 = polar(from, alpha - theta, L);
  out.end = nearPoint.distanceTo(t1) < nearPoint.distanceTo(t2) ? t1 : t2;
  return true;
}

UIGe_Line commonTangent(const UIGe_Circle& c1, const UIGe_Circle& c2, const ZcGePoint3d& nearPoint) {
  const bool firstIsSmaller = c2.radius > c1.radius;
  const UIGe_Circle& small = firstIsSmaller ? c1 : c2;
  const UIGe_Circle& large = firstIsSmaller ? c2 : c1;
  const UIGe_Circle aux(large.centre, large.radius - small.radius);
  if (!(aux.radius < small.centre.distanceTo(large.centre))) return UIGe_Line{};

  UIGe_Line t;
  tangentFromPoint(t, aux, small.centre, nearPoint);
  UIGe_Line l1;
  t.offset(-small.radius, large.centre, l1);

  const auto mirror = [&](const ZcGePoint3d& q) {
    const ZcGePoint3d f = footOfPerpendicular(q, small.centre, large.centre);
    return ZcGePoint3d(2.0 * f.x - q.x, 2.0 * f.y - q.y, 2.0 * f.z - q.z);
  };
  UIGe_Line l2;
  l2.start = mirror(l1.start);
  l2.end = mirror(l1.end);
  return nearPoint.distanceTo(l1.start) < nearPoint.distanceTo(l2.start) ? l1 : l2;
}

namespace {

// The centre of the arc from start to end that leaves start towards t: where
// the normal at start meets the chord's bisector through its middle (the
// caller's halfwayPoint of start and end); false when they do not meet in
// one point.
[[gnu::always_inline]] inline bool findTangentArcCentre(const ZcGePoint3d& start, const ZcGePoint3d& end,
                                                        const ZcGePoint3d& t, const ZcGePoint3d& middle,
                                                        ZcGePoint3d& centre) {
  const ZcGeVector3d d = t - start, c = end - start;
  const double dd = d.x * d.x + d.y * d.y, cc = c.x * c.x + c.y * c.y;
  // Both in the XY plane, their squares finite and above 0: squareTo's
  // quarter turns, whose coordinates are then finite, and the chord's
  // middle level with start, so that meetingPoint takes its plane rule
  // without asking again.
  if (d.z == 0.0 && c.z == 0.0 && dd > 0.0 && cc > 0.0 && std::isfinite(dd) && std::isfinite(cc))
    return planeMeetingPoint(start, {-d.y, d.x, 0.0}, {-c.y, c.x, 0.0}, middle - start, centre);
  return meetingPoint(start, squareTo(d), middle, squareTo(c), centre);
}

bool findTangentArcCentre(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t,
                          ZcGePoint3d& centre) {
  return findTangentArcCentre(start, end, t, halfway(start, end), centre);
}

}  // namespace

ZcGePoint3d arcCentre(const ZcGePoint3d& a, const ZcGePoint3d& b, const ZcGePoint3d& c) {
  ZcGePoint3d centre;
  return findTangentArcCentre(a, b, c, centre) ? centre : a;
}

ZcGePoint3d arcMidPoint(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t) {
  const ZcGePoint3d m = halfway(start, end);
  ZcGePoint3d o;
  if (!findTangentArcCentre(start, end, t, m, o)) o = start;  // arcCentre's fallback
  const double r = o.distanceTo(start);
  // The way from the centre to the chord's middle, measured once.
  const ZcGeVector3d toMiddle = m - o;
  const double middleDistance = toMiddle.length();
  if (middleDistance <= ZcGeContext::gTol.equalPoint()) {
    // Half circle: the chord gives no side, the tangent does.
    return o + unitOrZero(t - start) * r;
  }
  return along(o, toMiddle, middleDistance, r);
}

const ZcGePoint3d& KeptArcMidPoint::of(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t) {
  const auto same = [](const ZcGePoint3d& a, const ZcGePoint3d& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  if (!known_ || !same(start, start_) || !same(end, end_) || !same(t, t_)) {
    start_ = start;
    end_ = end;
    t_ = t;
    middle_ = arcMidPoint(start, end, t);
    known_ = true;
  }
  return middle_;
}

UIGe_Arc arcFromTangent(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t) {
  return UIGe_Arc(start, arcMidPoint(start, end, t), end);
}

double arcLength(ZcGeCircArc2d arc, const ZcGePoint3d& p1, const ZcGePoint3d& p2) {
  const double t1 = arc.paramOf(p1.convert2d(), ZcGeContext::gTol);
  const double t2 = arc.paramOf(p2.convert2d(), ZcGeContext::gTol);
  return arc.length(t1, t2, ZcGeContext::gTol.equalPoint());
}

double shorterArcLength(const ZcGePoint3d& centre, const ZcGePoint3d& a, const ZcGePoint3d& b) {
  const ZcGeVector3d u = a - centre;
  const ZcGeVector3d v = b - centre;
  const double cross = u.x * v.y - u.y * v.x;
  const double dot = u.x * v.x + u.y * v.y;
  if (cross == 0.0 && dot == 0.0) return 0.0;
  return u.length() * std::atan2(std::fabs(cross), dot);
}

double arcLengthThrough(const ZcGePoint3d& start, const ZcGePoint3d& onArc, const ZcGePoint3d& end) {
  const ZcGeCircArc3d arc(start, onArc, end);
  if (!arc.isValid()) return start.distanceTo(end);
  // The angle at onArc subtends the arc that misses it twice over.
  const ZcGeVector3d u = start - onArc;
  const ZcGeVector3d v = end - onArc;
  const double atOnArc = std::atan2(u.crossProduct(v).length(), u.dotProduct(v));
  return arc.radius() * (kTwoPi - 2.0 * atOnArc);
}

double drawnTangentArcLength(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t) {
  return arcLengthThrough(start, arcMidPoint(start, end, t), end);
}

// ---------------------------------------------------------------- stepped searches

int arcReachGuess(double h, double length, double s0, double step) {
  if (!(h > 0.0) || !(step > 0.0) || !std::isfinite(length) || !std::isfinite(s0)) return 0;
  // The arc's length at s is (s^2 + h^2) / h * atan(h / s): growing and
  // convex from s = h on, so Newton's steps from the right (the arc is
  // longer than s) close in without overshooting.
  double s = std::max(length, h);
  for (int i = 0; i < 8; ++i) {
    const double a = std::atan(h / s);
    const double next = s - ((s * s + h * h) / h * a - length) / (2.0 * s / h * a - 1.0);
    if (!std::isfinite(next)) break;
    s = std::max(next, h);
  }
  const double steps = std::ceil((s - s0) / step);
  return steps > 0.0 ? static_cast<int>(std::min(steps, 1e9)) : 0;
}

ArcReach tangentArcReach(const ZcGePoint3d& p, const ZcGePoint3d& foot, const ZcGeVector3d& along, double length,
                         double tol, double step, int maxSteps) {
  const double h = distanceToLine(p, foot, foot + along);
  if (!(length - h * kHalfPi > tol)) return {false, h, h * kHalfPi};
  const auto arcAt = [&](double s) {
    const ZcGePoint3d q = foot + along * s;
    return tangentArcLength(q, p, q + along);
  };
  // The arc grows as its end moves on, and one that cannot be formed (its
  // chord ever flatter) cannot further on either.
  const auto stops = [&](double s) {
    try {
      return !(length - arcAt(s) > tol);
    } catch (Zcad::ErrorStatus) {
      return true;
    }
  };
  const double s = steppedSearchStop(h, step, maxSteps, arcReachGuess(h, length, h, step), stops);
  return {true, s, arcAt(s)};
}

// ---------------------------------------------------------------- ArcCalculator

ZcGePoint3d tangentArcCentre(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t) {
  ZcGePoint3d centre;
  if (!findTangentArcCentre(start, end, t, centre)) throw Zcad::eInvalidInput;
  return centre;
}

double tangentArcLength(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t) {
  // Only the centre: the stepped searches ask for this length many times.
  return shorterArcLength(tangentArcCentre(start, end, t), start, end);
}

ArcCalculator::ArcCalculator(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& onArc,
                             const ZcGeVector3d& n)
    : normal(n) {
  const ZcGeCircArc3d arc(start, onArc, end);
  if (!arc.isValid()) return;
  centre = arc.center();
  radius = arc.radius();
  const double as = angleOf(centre, start);
  const double ae = angleOf(centre, end);
  if (hasZNormal()) {
    setStartAngle(as);
    setEndAngle(ae);
  } else {
    setStartAngle(ae);
    setEndAngle(as);
  }
}

ArcCalculator::ArcCalculator(const ZcGePoint3d& c, double r, const ZcGePoint3d& startPoint,
                             const ZcGePoint3d& endPoint)
    : centre(c), radius(r), startAngle(angleOf(c, startPoint)), endAngle(angleOf(c, endPoint)) {}

ArcCalculator::ArcCalculator(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t)
    : centre(tangentArcCentre(start, end, t)) {
  radius = centre.distanceTo(start);
  setStartAngle(angleOf(centre, start));
  setEndAngle(angleOf(centre, end));
}

ArcCalculator::ArcCalculator(ByLength, const ZcGePoint3d& p, double length, const ZcGePoint3d& a,
                             const ZcGePoint3d& b) {
  const double h = distanceToLine(p, a, b);
  const ZcGeVector3d u = unitOrZero(b - a);
  const ZcGePoint3d F = footOfPerpendicular(p, a, b);
  if (!(length - kHalfPi * h > kArcLengthReachedTol)) return;
  const auto arcTo = [&](double s) {
    const ZcGePoint3d T = F + u * s;
    return ArcCalculator(p, T, T + u);
  };
  // The arc grows as its end moves on, and one that cannot be formed cannot
  // further on either: the search stops where the walk would.
  const auto stops = [&](double s) {
    try {
      const ArcCalculator arc = arcTo(s);
      return !(length - (arc.startAngle - arc.endAngle) * arc.radius > kArcLengthReachedTol);
    } catch (Zcad::ErrorStatus) {
      return true;
    }
  };
  *this = arcTo(steppedSearchStop(h, kArcGrowthStep, kArcGrowthMaxSteps,
                                  arcReachGuess(h, length, h, kArcGrowthStep), stops));
}

bool ArcCalculator::hasZNormal() const { return normal.isEqualTo(ZcGeVector3d::kZAxis, ZcGeContext::gTol); }

double ArcCalculator::toFrame(double angle) const { return (angle < kPi ? kPi : kThreePi) - angle; }

bool ArcCalculator::setStartAngle(double angle) {
  const bool z = hasZNormal();
  startAngle = z ? angle : toFrame(angle);
  return z;
}

bool ArcCalculator::setEndAngle(double angle) {
  const bool z = hasZNormal();
  endAngle = z ? angle : toFrame(angle);
  return z;
}

double ArcCalculator::midAngle() const {
  const double span = endAngle > startAngle ? endAngle - startAngle : kTwoPi - startAngle + endAngle;
  const double m = startAngle + span * 0.5;
  return hasZNormal() ? m : toFrame(m);
}
