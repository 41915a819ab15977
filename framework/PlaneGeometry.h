// The plane geometry kit under the construction toolkit and the curve
// drawing: points along lines, feet of perpendiculars, line and circle
// intersections, tangents and arcs described by end points and a tangent.
//
// Degenerate input never yields a NaN or infinite coordinate; where a rule
// would divide by zero, the function documents the result it gives instead.
#pragma once

#include <optional>

#include "zc/ge.h"

namespace UIGeConst {
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kThreePi = 9.42477796076938;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;

// Two end points this close are one point; a determinant this small means
// parallel lines.
inline constexpr double kCoincidentTol = 1e-11;
// A line whose distance from a circle's centre is this close to the radius
// touches the circle.
inline constexpr double kTouchTol = 1e-9;
// A point this close to a line is its own foot of perpendicular.
inline constexpr double kOnLineTol = 1e-7;
// distanceToLine gives 0 when the distance from a to the foot is this close
// to the distance from a to the point.
inline constexpr double kFootDistanceTol = 1e-5;
// The foot candidate counts as on the far side of a when it lies farther
// from the point than the distance times this factor.
inline constexpr double kFootSideFactor = 1.000001;
// The arc-by-length search has reached its length when less than this is
// missing.
inline constexpr double kArcLengthReachedTol = 1e-5;
// The arc-by-length search moves its end point along the line by this much.
inline constexpr double kArcGrowthStep = 0.5;
// ... and gives up after this many moves (50 m along the line), keeping the
// last arc reached.
inline constexpr int kArcGrowthMaxSteps = 100000;
}  // namespace UIGeConst

// ---------------------------------------------------------------- free functions

// The point at distance d from p1 towards p2; p1 when d is 0, and also when
// p1 and p2 coincide (no direction).
ZcGePoint3d pointAlong(const ZcGePoint3d& p1, const ZcGePoint3d& p2, double d);
// The same from p1 along v = p2 - p1, whose length the caller measured.
ZcGePoint3d pointAlongMeasured(const ZcGePoint3d& p1, const ZcGeVector3d& v, double length, double d);
ZcGePoint3d halfwayPoint(const ZcGePoint3d& p1, const ZcGePoint3d& p2);
// Distance of p from the line a-b; 0 when a and b coincide.
double distanceToLine(const ZcGePoint3d& p, const ZcGePoint3d& a, const ZcGePoint3d& b);
// Foot of the perpendicular from p to the line a-b; p itself when p lies on
// the line (or a and b coincide).
ZcGePoint3d footOfPerpendicular(const ZcGePoint3d& p, const ZcGePoint3d& a, const ZcGePoint3d& b);
// Direction of p1->p2 in the XY plane, in [0, 2pi).
double angleOf(const ZcGePoint3d& p1, const ZcGePoint3d& p2);
ZcGePoint3d polar(const ZcGePoint3d& p, double angle, double d);
// std::fmod(a, kTwoPi) to the bit; for a in [0, 4pi], as the difference of
// two directions plus a turn is, without the library's call.
double turnRemainder(double a);
ZcGePoint3d addVector(const ZcGePoint3d& p, const ZcGeVector3d& v);
ZcGeVector3d subtractPoints(const ZcGePoint3d& p, const ZcGePoint3d& q);

// ---------------------------------------------------------------- shapes

class UIGe_Point {
 public:
  UIGe_Point() = default;
  UIGe_Point(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
  explicit UIGe_Point(const ZcGePoint3d& p) : x(p.x), y(p.y), z(p.z) {}
  UIGe_Point(const UIGe_Point&) = default;
  UIGe_Point& operator=(const UIGe_Point&) = default;
  virtual ~UIGe_Point() = default;

  ZcGePoint3d asPoint3d() const { return {x, y, z}; }

  double x = 0.0, y = 0.0, z = 0.0;
};

class UIGe_Circle {
 public:
  UIGe_Circle() = default;
  UIGe_Circle(const ZcGePoint3d& c, double r) : radius(r), centre(c) {}
  UIGe_Circle(const UIGe_Circle&) = default;
  UIGe_Circle& operator=(const UIGe_Circle&) = default;
  virtual ~UIGe_Circle() = default;

  // Crossing with another circle, `centreDistance` being the distance of the
  // centres as the caller measured it. False (no point) when the circles are
  // apart, one lies inside the other, or the distance is not above 0. When
  // they touch from outside (distance exactly r1 + r2) only p1 is set.
  // Otherwise p1 lies to the right of this centre -> other centre, p2 to the
  // left, both with the other centre's z.
  bool intersectWith(const UIGe_Circle& other, std::optional<ZcGePoint3d>& p1,
                     std::optional<ZcGePoint3d>& p2, double centreDistance) const;

  double radius = 0.0;
  ZcGePoint3d centre;
};

// The infinite line through two points.
class UIGe_Line {
 public:
  ZcGePoint3d start;
  ZcGePoint3d end;

  // Common point with another line: a shared end point first (even for
  // collinear lines), else the crossing in the plane with z along this line.
  // False for parallel lines; `hit` is then untouched.
  bool intersectWith(const UIGe_Line& other, ZcGePoint3d& hit) const;
  bool sharedEndpoint(const UIGe_Line& other, ZcGePoint3d& hit) const;
  // Crossing with a circle: of two hits the one strictly nearer `nearPoint`
  // (a tie gives the second); a touching line gives the foot of the centre.
  // False when the line misses the circle; `out` is then untouched.
  bool intersectWith(const UIGe_Circle& circle, ZcGePoint3d& out, const ZcGePoint3d& nearPoint) const;
  // The line moved by d towards `through` (away from it for a negative d).
  // When `through` lies on the line the move goes to the left of start->end
  // (the host perpendicular); a line without direction stays where it is.
  void offset(double d, const ZcGePoint3d& through, UIGe_Line& out) const;
};

// A circular arc by its centre and end points.
class UIGe_Arc {
 public:
  UIGe_Arc() = default;
  // The arc through three points; collinear points give all three (0, 0, 0).
  UIGe_Arc(const ZcGePoint3d& p1, const ZcGePoint3d& p2, const ZcGePoint3d& p3);

  UIGe_Point centre;
  UIGe_Point start;
  UIGe_Point end;
};

// The tangent from `from` to the circle, as the line from `from` to the
// touching point nearer `nearPoint` (a tie gives the second). Always true.
// From inside the circle the two candidates are the ends of the chord
// through `from` square to the direction of the centre; from the centre
// itself that chord is vertical.
bool tangentFromPoint(UIGe_Line& out, const UIGe_Circle& circle, const ZcGePoint3d& from,
                      const ZcGePoint3d& nearPoint);
// The outer common tangent from the smaller circle's touching point to the
// larger one's, the one whose first point is strictly nearer `nearPoint`
// (else its mirror image). Nested or concentric circles give the line from
// the origin to the origin.
UIGe_Line commonTangent(const UIGe_Circle& c1, const UIGe_Circle& c2, const ZcGePoint3d& nearPoint);
// Centre of the circle through a and b that leaves a towards c; a when the
// construction lines do not meet.
ZcGePoint3d arcCentre(const ZcGePoint3d& a, const ZcGePoint3d& b, const ZcGePoint3d& c);
// The middle of the shorter arc of that circle between start and end. For a
// half circle (chord through the centre) it is the point a quarter turn from
// start in the direction of the tangent point.
ZcGePoint3d arcMidPoint(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t);
// arcMidPoint of the start, end and t last asked, kept for a curve that is
// drawn again from the same points (the same to the bit; any other are
// worked out anew).
class KeptArcMidPoint {
 public:
  const ZcGePoint3d& of(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t);

 private:
  ZcGePoint3d start_, end_, t_, middle_;
  bool known_ = false;
};
UIGe_Arc arcFromTangent(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t);
// Length along a host circle or arc between the parameters of two points;
// on a full circle swept anticlockwise from p1 to p2, through angle 0 when
// it has to.
double arcLength(ZcGeCircArc2d arc, const ZcGePoint3d& p1, const ZcGePoint3d& p2);

// The length of the shorter arc between a and b of the circle about centre
// through a (b taken by its direction from the centre); 0 when a or b lies
// on the centre.
double shorterArcLength(const ZcGePoint3d& centre, const ZcGePoint3d& a, const ZcGePoint3d& b);

// The centre of the arc from start to end that leaves start towards t: the
// ArcCalculator's of the three, without its angles. Throws
// Zcad::eInvalidInput as that does.
ZcGePoint3d tangentArcCentre(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t);

// The length of the shorter arc from start to end of the circle that leaves
// start towards t (the ArcCalculator of the three). Throws
// Zcad::eInvalidInput as that does.
double tangentArcLength(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t);

// The length of the arc from start through onArc to end (the arc
// drawArcThrough draws, whichever way round its circle it turns); the chord
// where the three points admit no circle.
double arcLengthThrough(const ZcGePoint3d& start, const ZcGePoint3d& onArc, const ZcGePoint3d& end);

// The length of the edge drawTangentArc draws from the same points: the
// arc, or the chord where they admit none. Never throws.
double drawnTangentArcLength(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t);

// ---------------------------------------------------------------- stepped searches

// Where a stepped search along a line stops. The walk it stands for starts at
// s0, adds `step` once per step (its distances rounded as such a walk rounds
// them) and stops at the first step where `stops(s)` holds, or at step
// maxSteps - 1 (maxSteps >= 1). Once `stops` holds it must hold for every
// later step (a length that grows with s, a construction that fails from
// there on); the step is then found from `guess` (a step near the answer, as
// a closed form puts it; any step will do, only slower) by doubling the
// stride away from it and halving it, in a few evaluations instead of one
// per step.
template <class Stops>
double steppedSearchStop(double s0, double step, int maxSteps, int guess, Stops&& stops) {
  const auto walk = [step](double s, int steps) {
    for (; steps > 0; --steps) s += step;
    return s;
  };
  const int last = maxSteps > 1 ? maxSteps - 1 : 0;
  guess = guess < 0 ? 0 : (guess > last ? last : guess);
  // lo does not stop (its distance sLo; -1: none known), hi stops or is the
  // bound.
  int lo = -1, hi = last;
  double sLo = s0;
  const auto at = [&](int k) { return lo >= 0 ? walk(sLo, k - lo) : walk(s0, k); };
  const double sGuess = walk(s0, guess);
  if (stops(sGuess)) {
    hi = guess;
    for (int stride = 1; hi > 0; stride *= 2) {
      const int k = hi - stride > 0 ? hi - stride : 0;
      const double s = walk(s0, k);
      if (!stops(s)) {
        lo = k;
        sLo = s;
        break;
      }
      hi = k;
    }
    if (lo < 0) return s0;
  } else {
    lo = guess;
    sLo = sGuess;
    for (int stride = 1; stride < hi - lo; stride *= 2) {
      const double s = walk(sLo, stride);
      if (stops(s)) {
        hi = lo + stride;
        break;
      }
      lo += stride;
      sLo = s;
    }
  }
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    const double s = at(mid);
    if (stops(s)) {
      hi = mid;
    } else {
      lo = mid;
      sLo = s;
    }
  }
  return at(hi);
}

// The step of a stepped search from s0 by `step` at which the shorter arc
// from a point at height h above a line, meeting the line square to it at a
// distance s along the line from the point's foot, first reaches `length`:
// a guess for steppedSearchStop, from the arc's closed form.
int arcReachGuess(double h, double length, double s0, double step);

// The stepped search for an arc of a given length: the arc from p that meets
// the line through `foot` (p's foot on it) square at Q = foot + along * s,
// s growing from p's distance h to the line (the quarter circle) by `step`
// at a time, at most maxSteps steps, until the arc is `length` long within
// `tol`. Throws Zcad::eInvalidInput when an arc on the way cannot be formed.
struct ArcReach {
  bool stepped;   // false: the quarter circle is long enough, no step taken
  double s;       // where the search stopped (h without a step)
  double length;  // the arc's length there (the quarter circle's without)
};
ArcReach tangentArcReach(const ZcGePoint3d& p, const ZcGePoint3d& foot, const ZcGeVector3d& along, double length,
                         double tol, double step, int maxSteps);

// ---------------------------------------------------------------- ArcCalculator

// A circular arc described by centre, normal, radius and its two angles,
// stored in the arc's own frame: unchanged for the normal +Z, otherwise as
// (a < pi ? pi : 3pi) - a. Its length is (endAngle - startAngle) * radius, or
// (startAngle - endAngle) * radius for the opposite sense.
class ArcCalculator {
 public:
  // Selects the arc-by-length constructor, whose arguments look like the
  // centre-and-radius one's.
  struct ByLength {};
  static constexpr ByLength byLength{};

  ArcCalculator() = default;
  // The host arc through start, onArc and end; for a normal other than +Z
  // the two angles are swapped. Collinear points leave centre and radius at
  // their defaults (the origin and 0) and both angles 0.
  ArcCalculator(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& onArc,
                const ZcGeVector3d& normal);
  ArcCalculator(const ZcGePoint3d& centre, double radius, const ZcGePoint3d& startPoint,
                const ZcGePoint3d& endPoint);
  // The arc from start to end that leaves start towards t. Throws
  // Zcad::eInvalidInput when the normal at start and the bisector of the
  // chord do not meet in one point.
  ArcCalculator(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t);
  // An arc from p whose end lies on the line a-b and whose length
  // (startAngle - endAngle) * radius reaches `length`, found by moving the end
  // along the line in steps. Stays the default description when the length
  // is within reach of a quarter circle; after kArcGrowthMaxSteps steps it
  // keeps the last arc reached. Zcad::eInvalidInput of a step passes out.
  ArcCalculator(ByLength, const ZcGePoint3d& p, double length, const ZcGePoint3d& a, const ZcGePoint3d& b);
  ArcCalculator(const ArcCalculator&) = default;
  ArcCalculator& operator=(const ArcCalculator&) = default;
  virtual ~ArcCalculator() = default;

  // Half-way along the anticlockwise sweep from startAngle to endAngle,
  // turned into the arc's frame for a normal other than +Z.
  virtual double midAngle() const;

  // Each stores a plane angle by the frame rule; true when the normal is +Z.
  bool setStartAngle(double angle);
  bool setEndAngle(double angle);

  ZcGePoint3d centre;
  ZcGeVector3d normal{0.0, 0.0, 1.0};
  double radius = 0.0;
  double startAngle = 0.0;
  double endAngle = 0.0;

 private:
  bool hasZNormal() const;
  double toFrame(double angle) const;
};
