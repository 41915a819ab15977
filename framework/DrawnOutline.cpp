#include "DrawnOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ThreadSpare.h"
#include "zc/ge_spline.h"

namespace {

using Point = DrawnOutline::Point;
using Piece = DrawnOutline::Piece;

constexpr double kTurn = 2.0 * std::numbers::pi;
// An arc is kept as cubics of an eighth of a turn at most, each within a
// few millionths of its radius of the arc.
constexpr double kArcPiece = kTurn / 8.0;
// A piece is taken as its chord where its inner points lie this near it.
constexpr double kFlat = kOutlineCrossingDepth / 4.0;
// Halvings of a piece looking for a crossing: far finer than kFlat for any
// edge a grid draws.
constexpr int kMostHalvings = 24;
// Ends this near are the same point: the draw takes its ends from the
// named points.
constexpr double kSameEnd = 1e-6;

Point at(const ZcGePoint3d& p) { return {p.x, p.y}; }
Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
bool same(Point a, Point b) { return std::fabs(a.x - b.x) <= kSameEnd && std::fabs(a.y - b.y) <= kSameEnd; }

// The piece's halves at `t` (de Casteljau).
[[gnu::always_inline]] inline void split(const Piece& c, double t, Piece& left, Piece& right) {
  const Point ab = lerp(c.p[0], c.p[1], t), bc = lerp(c.p[1], c.p[2], t), cd = lerp(c.p[2], c.p[3], t);
  const Point abc = lerp(ab, bc, t), bcd = lerp(bc, cd, t), mid = lerp(abc, bcd, t);
  left = {{c.p[0], ab, abc, mid}, c.line};
  right = {{mid, bcd, cd, c.p[3]}, c.line};
}

// Where in (0, 1) the cubic with these coordinates turns (its derivative
// is 0), appended to `roots`.
void turns(double p0, double p1, double p2, double p3, double* roots, int& count) {
  const double a = p1 - p0, b = p2 - p1, c = p3 - p2;
  // A control polygon that runs one way: so does the cubic, its derivative
  // a blend of those steps with weights that are never negative.
  if ((a >= 0.0 && b >= 0.0 && c >= 0.0) || (a <= 0.0 && b <= 0.0 && c <= 0.0)) return;
  const double qa = a - 2.0 * b + c, qb = 2.0 * (b - a), qc = a;
  const auto take = [&](double t) {
    constexpr double kInside = 1e-9;
    if (t > kInside && t < 1.0 - kInside) roots[count++] = t;
  };
  const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
  if (!(scale > 0.0)) return;
  if (std::fabs(qa) <= 1e-12 * scale) {
    if (std::fabs(qb) > 1e-12 * scale) take(-qc / qb);
    return;
  }
  const double disc = qb * qb - 4.0 * qa * qc;
  if (disc < 0.0) return;
  const double root = std::sqrt(disc);
  // The form that loses no digits to cancellation.
  const double q = -0.5 * (qb + std::copysign(root, qb));
  take(q / qa);
  if (q != 0.0) take(qc / q);
}

struct Box {
  double lowX, lowY, highX, highY;
};
// A piece runs one way: its ends span it.
Box boxOf(const Piece& c) {
  return {std::min(c.p[0].x, c.p[3].x), std::min(c.p[0].y, c.p[3].y), std::max(c.p[0].x, c.p[3].x),
          std::max(c.p[0].y, c.p[3].y)};
}

// Whether two boxes share no point.
bool clear(const Box& p, const Box& q) {
  return p.highX < q.lowX || p.lowX > q.highX || p.highY < q.lowY || p.lowY > q.highY;
}

void widen(Box& box, const Box& other) {
  box.lowX = std::min(box.lowX, other.lowX);
  box.lowY = std::min(box.lowY, other.lowY);
  box.highX = std::max(box.highX, other.highX);
  box.highY = std::max(box.highY, other.highY);
}

// Two pieces that leave one point can cross elsewhere only where their
// boxes share some area: else a line through that point parts them.
[[gnu::always_inline]] inline bool meet(const Piece& a, const Piece& b) {
  const Box p = boxOf(a), q = boxOf(b);
  const double acrossX = std::min(p.highX, q.highX) - std::max(p.lowX, q.lowX);
  const double acrossY = std::min(p.highY, q.highY) - std::max(p.lowY, q.lowY);
  if (acrossX < 0.0 || acrossY < 0.0) return false;
  const bool shareEnd = same(a.p[0], b.p[0]) || same(a.p[0], b.p[3]) || same(a.p[3], b.p[0]) || same(a.p[3], b.p[3]);
  return !shareEnd || (acrossX > kSameEnd && acrossY > kSameEnd);
}

// Twice the signed area of a, b, p: which side of the line through a and
// b the point lies on, and how far times the line's length.
double side(Point a, Point b, Point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

[[gnu::always_inline]] inline bool flat(const Piece& c) {
  if (c.line) return true;
  const double chord = (c.p[3].x - c.p[0].x) * (c.p[3].x - c.p[0].x) + (c.p[3].y - c.p[0].y) * (c.p[3].y - c.p[0].y);
  const double s1 = side(c.p[0], c.p[3], c.p[1]), s2 = side(c.p[0], c.p[3], c.p[2]);
  return std::max(s1 * s1, s2 * s2) <= kFlat * kFlat * chord;
}

double reach(const Piece& c) { return std::fabs(c.p[3].x - c.p[0].x) + std::fabs(c.p[3].y - c.p[0].y); }

// Where edges meet (their ends), a crossing is a touch: two edges that
// leave one point, a loop closed at its end.
struct Ends {
  Point p[4];
  bool near(Point x) const {
    return std::any_of(std::begin(p), std::end(p), [x](Point e) {
      return (x.x - e.x) * (x.x - e.x) + (x.y - e.y) * (x.y - e.y) <= kOutlineCrossingDepth * kOutlineCrossingDepth;
    });
  }
};

// How far a piece may lie from its chord, times the chord's length: its
// inner points' distance at most (it lies within their hull).
double bow(const Piece& c) {
  if (c.line) return 0.0;
  return std::max(std::fabs(side(c.p[0], c.p[3], c.p[1])), std::fabs(side(c.p[0], c.p[3], c.p[2])));
}

enum class Chords { kApart, kCross, kUnsure };

// Whether the chords of two flat pieces cross, away from the ends. Each
// piece lies within its bow of its chord: where chords cross with each's
// ends past the other's bow on either side, the pieces surely cross; nearer
// (two curves that leave one point alike, or run alongside) they may only
// touch, and are cut finer.
Chords chordsCross(const Piece& a, const Piece& b, const Ends& ends) {
  const Point p = a.p[0], q = a.p[3], r = b.p[0], t = b.p[3];
  // Twice the areas: a distance from a chord times its length, as a bow.
  const double d1 = side(p, q, r), d2 = side(p, q, t), d3 = side(r, t, p), d4 = side(r, t, q);
  if (!((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) || !((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0)))
    return Chords::kApart;
  if (ends.near(lerp(r, t, d1 / (d1 - d2)))) return Chords::kApart;
  return std::min(std::fabs(d1), std::fabs(d2)) > bow(a) && std::min(std::fabs(d3), std::fabs(d4)) > bow(b)
             ? Chords::kCross
             : Chords::kUnsure;
}

// Whether a curve's piece lies wholly to one side of a line, clear of it
// by more than kSameEnd except at the line's ends: it lies within the hull
// of its points, so no halving of it could find a crossing.
// kSameEnd as a side() of the line from p to q: a distance times its length.
double sameEndSide(Point p, Point q) {
  return kSameEnd * std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
}

bool besideLine(const Piece& c, const Piece& line) {
  const Point p = line.p[0], q = line.p[3];
  const double margin = sameEndSide(p, q);
  // Its inner points beside it by the margin, its ends too or at the line's.
  const double s1 = side(p, q, c.p[1]), s2 = side(p, q, c.p[2]);
  const double sign = s1 > margin && s2 > margin ? 1.0 : s1 < -margin && s2 < -margin ? -1.0 : 0.0;
  const auto beside = [&](Point end) { return same(end, p) || same(end, q) || sign * side(p, q, end) > margin; };
  return sign != 0.0 && beside(c.p[0]) && beside(c.p[3]);
}

// Whether the two pieces, flat or not as said, cross away from their edges'
// ends: each taken as its chord once flat, else halved where it meets the
// other.
bool cross(const Piece& a, bool flatA, const Piece& b, bool flatB, const Ends& ends, int halvings) {
  if (flatA && flatB) {
    const Chords chords = chordsCross(a, b, ends);
    if (chords != Chords::kUnsure) return chords == Chords::kCross;
  }
  // Found no crossing this fine: the two touch.
  if (halvings >= kMostHalvings) return false;
  const bool halveA = flatA && flatB ? !a.line && (b.line || reach(a) >= reach(b))
                                     : !flatA && (flatB || reach(a) >= reach(b));
  Piece left, right;
  split(halveA ? a : b, 0.5, left, right);
  const Piece& other = halveA ? b : a;
  const bool flatOther = halveA ? flatB : flatA;
  return (meet(left, other) && cross(left, flat(left), other, flatOther, ends, halvings + 1)) ||
         (meet(right, other) && cross(right, flat(right), other, flatOther, ends, halvings + 1));
}

// The piece with its inner points: a quarter of a circle's along the
// tangents at its ends, 4/3 tan(a/4) of the radius out, the angle a from
// its chord.
Piece whole(const Piece& c) {
  if (!c.arc) return c;
  const Point from = c.p[0], to = c.p[3], centre = c.p[1];
  const double r = c.p[2].x, way = c.p[2].y;
  const Point u{from.x - centre.x, from.y - centre.y}, v{to.x - centre.x, to.y - centre.y};
  const double cosine = std::clamp((u.x * v.x + u.y * v.y) / (r * r), -1.0, 1.0);
  const double half = std::sqrt((1.0 + cosine) / 2.0), halfSine = std::sqrt((1.0 - cosine) / 2.0);
  const double k = 4.0 / 3.0 * halfSine / (1.0 + half) * way;
  return {{from, {from.x - k * u.y, from.y + k * u.x}, {to.x + k * v.y, to.y - k * v.x}, to}, false};
}

// Whether an arc's piece leaves an end of a line along it (its inner point
// there within kSameEnd of the line) and lies beside it by more elsewhere:
// a circle meets its tangent only where it touches it, and halving it
// finds no more, however fine.
bool tangentBeside(const Piece& arc, const Piece& line) {
  const Point p = line.p[0], q = line.p[3];
  const double margin = sameEndSide(p, q);
  const auto leaves = [&](int end, int inner, int farInner, int farEnd) {
    if (!same(arc.p[end], p) && !same(arc.p[end], q)) return false;
    if (!(std::fabs(side(p, q, arc.p[inner])) <= margin)) return false;
    const double s1 = side(p, q, arc.p[farInner]), s2 = side(p, q, arc.p[farEnd]);
    return (s1 > margin && s2 > margin) || (s1 < -margin && s2 < -margin);
  };
  return leaves(0, 1, 2, 3) || leaves(3, 2, 1, 0);
}

// A curve's piece beside a line is told at once, before it is halved (its
// halves, once found not beside, are seldom beside after).
bool cross(const Piece& pieceA, const Piece& pieceB, const Ends& ends) {
  const Piece a = whole(pieceA), b = whole(pieceB);
  if (a.line != b.line) {
    const Piece& curve = a.line ? b : a;
    const Piece& line = a.line ? a : b;
    if (besideLine(curve, line) || ((a.line ? pieceB : pieceA).arc && tangentBeside(curve, line))) return false;
  }
  return cross(a, flat(a), b, flat(b), ends, 0);
}

}  // namespace

namespace {

// The room of outlines gone, for those the thread draws next (one inside
// another's draw takes its own).
template <class Piece, class Edge>
struct Rooms {
  struct Room {
    std::vector<Piece> pieces;
    std::vector<Edge> edges;
    std::vector<Point> knots;
    std::vector<std::size_t> spanStarts;
  };
  std::vector<Room> rooms;
};

// Outlines drawn inside one another's draw at once, at most, whose room is
// kept.
constexpr std::size_t kSpareRooms = 4;

}  // namespace

DrawnOutline::DrawnOutline() {
  auto* const spare = ThreadSpare<Rooms<Piece, Edge>>::here();
  if (spare && !spare->rooms.empty()) {
    auto& room = spare->rooms.back();
    pieces_ = std::move(room.pieces);
    edges_ = std::move(room.edges);
    knots_ = std::move(room.knots);
    spanStarts_ = std::move(room.spanStarts);
    spare->rooms.pop_back();
    return;
  }
  constexpr std::size_t kPieces = 256, kEdges = 128, kKnots = 64;
  pieces_.reserve(kPieces);
  edges_.reserve(kEdges);
  knots_.reserve(kKnots);
  spanStarts_.reserve(kKnots);
}

DrawnOutline::~DrawnOutline() {
  using Spare = Rooms<Piece, Edge>;
  auto* const spare = ThreadSpare<Spare>::here();
  if (!spare || spare->rooms.size() >= kSpareRooms) return;
  pieces_.clear();
  edges_.clear();
  knots_.clear();
  spanStarts_.clear();
  spare->rooms.push_back(
      Spare::Room{std::move(pieces_), std::move(edges_), std::move(knots_), std::move(spanStarts_)});
}

inline void DrawnOutline::beginEdge(Point start, bool curved) {
  edges_.push_back({part_, pieces_.size(), 0, start, start, curved, 0, 0, start.x, start.y, start.x, start.y});
}

void DrawnOutline::endEdge(Point end) {
  Edge& e = edges_.back();
  e.count = pieces_.size() - e.first;
  e.end = end;
}

inline void DrawnOutline::addPiece(const Piece& piece) {
  pieces_.push_back(piece);
  // The edge's pieces follow one another from its start: their far ends
  // span it.
  Edge& e = edges_.back();
  const Point q = piece.p[3];
  e.lowX = std::min(e.lowX, q.x);
  e.lowY = std::min(e.lowY, q.y);
  e.highX = std::max(e.highX, q.x);
  e.highY = std::max(e.highY, q.y);
}

void DrawnOutline::addCubic(Point p0, Point p1, Point p2, Point p3) {
  double roots[4];
  int count = 0;
  turns(p0.x, p1.x, p2.x, p3.x, roots, count);
  turns(p0.y, p1.y, p2.y, p3.y, roots, count);
  if (count == 0) {
    addPiece({{p0, p1, p2, p3}, false});
    return;
  }
  // At most four: sorted in place.
  for (int i = 1; i < count; ++i)
    for (int j = i; j > 0 && roots[j - 1] > roots[j]; --j) std::swap(roots[j - 1], roots[j]);
  Piece rest{{p0, p1, p2, p3}, false};
  double done = 0.0;
  for (int i = 0; i < count; ++i) {
    if (roots[i] <= done) continue;
    Piece left, right;
    split(rest, (roots[i] - done) / (1.0 - done), left, right);
    addPiece(left);
    rest = right;
    done = roots[i];
  }
  addPiece(rest);
}

namespace {

// The cubics of an ellipse's (a circle's) arc from `from` turning `sweep`,
// with `axisA` at angle 0 and `axisB` at a quarter turn; its first and last
// ends exactly `first` and `last`.
template <class Add>
void arcCubics(Point centre, Point axisA, Point axisB, double from, double sweep, Point first, Point last, Add add) {
  const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kArcPiece - 1e-9)));
  const double step = sweep / n;
  const double k = 4.0 / 3.0 * std::tan(step / 4.0);
  // The way along at the angle with this cosine and sine.
  const auto along = [&](double cosine, double sine) {
    return Point{-axisA.x * sine + axisB.x * cosine, -axisA.y * sine + axisB.y * cosine};
  };
  Point start = first;
  // Each angle's cosine and sine serve the cubic it ends and the next.
  const double t = from + step * 0;
  double cosine = std::cos(t), sine = std::sin(t);
  for (int i = 0; i < n; ++i) {
    const double t1 = from + step * (i + 1);
    const double cosine1 = std::cos(t1), sine1 = std::sin(t1);
    const Point end = i + 1 == n ? last
                                 : Point{centre.x + axisA.x * cosine1 + axisB.x * sine1,
                                         centre.y + axisA.y * cosine1 + axisB.y * sine1};
    const Point d0 = along(cosine, sine), d1 = along(cosine1, sine1);
    add(start, Point{start.x + k * d0.x, start.y + k * d0.y}, Point{end.x - k * d1.x, end.y - k * d1.y}, end);
    start = end;
    cosine = cosine1;
    sine = sine1;
  }
}

}  // namespace

namespace {

// The circle through three points, as the platform's arc through them
// finds it (the same operations, so the same bits) where the three lie in
// one plane across z: its centre's x and y and its radius. False where
// they form no arc.
bool circleThrough(const ZcGePoint3d& start, const ZcGePoint3d& point, const ZcGePoint3d& end, Point& centre,
                   double& radius) {
  const double ux = point.x - start.x, uy = point.y - start.y, vx = end.x - start.x, vy = end.y - start.y;
  const double uu = ux * ux + uy * uy, vv = vx * vx + vy * vy;
  // Off one plane, or so far out that a zero across z would not stay one.
  if (start.z != point.z || start.z != end.z || !std::isfinite(uu) || !std::isfinite(vv)) {
    const ZcGeCircArc3d circle(start, point, end);
    centre = at(circle.center());
    radius = circle.radius();
    return circle.isValid();
  }
  const ZcGeTol& tol = ZcGeContext::gTol;
  const double ex = end.x - point.x, ey = end.y - point.y;
  const double cz = ux * vy - uy * vx, ww = cz * cz;
  const double uLength = std::sqrt(uu), vLength = std::sqrt(vv);
  if (uLength <= tol.equalPoint() || vLength <= tol.equalPoint() ||
      std::sqrt(ex * ex + ey * ey) <= tol.equalPoint() || !(std::sqrt(ww) > tol.equalVector() * uLength * vLength))
    return false;
  const double ax = vx * uu - ux * vv, ay = vy * uu - uy * vv;
  const double toX = ay * cz / (2.0 * ww), toY = -(ax * cz) / (2.0 * ww);
  centre = {start.x + toX, start.y + toY};
  radius = std::sqrt(toX * toX + toY * toY);
  return true;
}

}  // namespace

void DrawnOutline::addArc(const ZcGePoint3d& start, const ZcGePoint3d& point, const ZcGePoint3d& end) {
  Point c;
  double r;
  if (!circleThrough(start, point, end, c, r)) {
    const ZcGePoint3d chord[2] = {start, end};
    addLines(chord);
    return;
  }
  const Point s = at(start), m = at(point), e = at(end);
  // Anticlockwise where the way from start through the point turns left.
  const bool left = side(s, m, e) > 0.0;
  // The circle's points at the quarter turns, anticlockwise from +x; the
  // arc is cut at those it passes, so that each piece runs one way and
  // turns a quarter at most.
  const auto quarterPoint = [&c, r](int k) -> Point {
    switch (k & 3) {
      case 0: return {c.x + r, c.y};
      case 1: return {c.x, c.y + r};
      case 2: return {c.x - r, c.y};
      default: return {c.x, c.y - r};
    }
  };
  // The quarter the start lies in, from its own quarter point on.
  const double dx = s.x - c.x, dy = s.y - c.y;
  const int quarter = dx > 0.0 && dy >= 0.0 ? 0 : dx <= 0.0 && dy > 0.0 ? 1 : dx < 0.0 && dy <= 0.0 ? 2 : 3;
  const double pointSide = side(s, e, m);
  beginEdge(s, true);
  Point from = s;
  const Point circle{r, left ? 1.0 : -1.0};
  const auto piece = [&](Point to) {
    addPiece({{from, c, circle, to}, false, true});
    from = to;
  };
  for (int i = 0; i < 4; ++i) {
    const Point q = quarterPoint(left ? quarter + 1 + i : quarter + 4 - i);
    if (same(q, s) || same(q, e)) continue;
    // On the arc where it lies on the point's side of the chord.
    if ((side(s, e, q) > 0.0) != (pointSide > 0.0)) break;
    piece(q);
  }
  piece(e);
  endEdge(e);
}

void DrawnOutline::addEllipticalArc(const ZcGePoint3d& center, const ZcGeVector3d& normal,
                                    const ZcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                    double endAngle) {
  const ZcGeVector3d minor = normal.normal().crossProduct(majorAxis) * radiusRatio;
  // Angles of rays from the centre, taken to the ellipse's own parameter.
  const auto parameterOf = [radiusRatio](double angle) {
    return std::atan2(std::sin(angle), radiusRatio * std::cos(angle));
  };
  const double t0 = parameterOf(startAngle);
  double sweep = std::fmod(std::fmod(parameterOf(endAngle) - t0, kTurn) + kTurn, kTurn);
  if (sweep == 0.0) sweep = kTurn;
  const Point c = at(center), a{majorAxis.x, majorAxis.y}, b{minor.x, minor.y};
  const auto pointAt = [&](double t) {
    return Point{c.x + a.x * std::cos(t) + b.x * std::sin(t), c.y + a.y * std::cos(t) + b.y * std::sin(t)};
  };
  const Point first = pointAt(t0), last = pointAt(t0 + sweep);
  beginEdge(first, true);
  arcCubics(c, a, b, t0, sweep, first, last,
            [this](Point p0, Point p1, Point p2, Point p3) { addCubic(p0, p1, p2, p3); });
  endEdge(last);
}

void DrawnOutline::addCurve(const ZcGeFitSpline& spline) {
  const std::size_t spans = spline.spanCount();
  if (spans == 0) return;
  ZcGePoint3d control[4];
  spline.spanControlPoints(0, control);
  beginEdge(at(control[0]), true);
  edges_.back().firstKnot = knots_.size();
  for (std::size_t i = 0; i < spans; ++i) {
    if (i > 0) spline.spanControlPoints(i, control);
    knots_.push_back(at(control[0]));
    spanStarts_.push_back(pieces_.size());
    addCubic(at(control[0]), at(control[1]), at(control[2]), at(control[3]));
  }
  knots_.push_back(at(control[3]));
  spanStarts_.push_back(pieces_.size());
  edges_.back().knotCount = spans + 1;
  endEdge(at(control[3]));
}

bool DrawnOutline::crossesItself() const {
  const auto meets = [](const Edge& a, const Edge& b) {
    return same(a.start, b.start) || same(a.start, b.end) || same(a.end, b.start) || same(a.end, b.end);
  };
  // A part's edges follow one another: each curve is held against its own
  // part's only.
  std::size_t partBegin = 0, partEnd = 0;
  for (std::size_t i = 0; i < edges_.size(); ++i) {
    const Edge& e = edges_[i];
    if (i == partEnd) {
      partBegin = i;
      while (partEnd < edges_.size() && edges_[partEnd].part == e.part) ++partEnd;
    }
    if (!e.curved) continue;
    const Box eBox{e.lowX, e.lowY, e.highX, e.highY};
    // Pieces of one curve that follow each other meet at one end only. An
    // arc of a circle or an ellipse (no knots) never crosses itself: only a
    // fitted curve may loop.
    if (e.knotCount != 0)
      for (std::size_t a = e.first; a < e.first + e.count; ++a)
        for (std::size_t b = a + 2; b < e.first + e.count; ++b)
          if (meet(pieces_[a], pieces_[b]) && cross(pieces_[a], pieces_[b], {{e.start, e.end, e.start, e.end}}))
            return true;
    // Two lines that leave one point cannot cross; a curve and what it
    // meets can. Curves meeting curves are taken once.
    for (std::size_t j = partBegin; j < partEnd; ++j) {
      const Edge& f = edges_[j];
      // Edges whose boxes share no point share no end and no piece's box.
      const Box fBox{f.lowX, f.lowY, f.highX, f.highY};
      if (j == i || (f.curved && j < i) || clear(eBox, fBox) || !meets(e, f)) continue;
      const Ends ends{{e.start, e.end, f.start, f.end}};
      const Piece line{{f.start, f.start, f.end, f.end}, true};
      const Piece* const fPieces = f.curved ? &pieces_[f.first] : &line;
      const std::size_t fCount = f.curved ? f.count : 1;
      for (std::size_t a = e.first; a < e.first + e.count; ++a) {
        // A piece clear of the other edge's box meets none of its pieces.
        if (clear(boxOf(pieces_[a]), fBox)) continue;
        for (std::size_t b = 0; b < fCount; ++b)
          if (meet(pieces_[a], fPieces[b]) && cross(pieces_[a], fPieces[b], ends)) return true;
      }
    }
  }
  return false;
}

bool DrawnOutline::swingsPast(const NamedPoints& points) const {
  // The named points by x, taken when a curve first asks: a fit point is
  // named where it is one of them.
  std::vector<Point> named;
  const auto isNamed = [&](Point p) {
    if (named.empty()) {
      named.reserve(static_cast<std::size_t>(points.size()));
      points.forEachPoint([&named](const ZcGePoint3d& q) { named.push_back(at(q)); });
      std::sort(named.begin(), named.end(), [](Point a, Point b) { return a.x < b.x; });
    }
    auto it = std::lower_bound(named.begin(), named.end(), p.x - kSameEnd, [](Point a, double x) { return a.x < x; });
    for (; it != named.end() && it->x <= p.x + kSameEnd; ++it)
      if (std::fabs(it->y - p.y) <= kSameEnd) return true;
    return false;
  };
  // Whether the pieces from knot `from` to knot `to` stay within the box
  // of the two, grown by kCurveSwingShare of its longer side.
  const auto held = [this](const Box& pieces, std::size_t from, std::size_t to) {
    const Point a = knots_[from], p = knots_[to];
    const double bound = kCurveSwingShare * std::max(std::fabs(p.x - a.x), std::fabs(p.y - a.y));
    // Told without a branch per side.
    const int past = static_cast<int>(pieces.lowX < std::min(a.x, p.x) - bound) |
                     static_cast<int>(pieces.lowY < std::min(a.y, p.y) - bound) |
                     static_cast<int>(pieces.highX > std::max(a.x, p.x) + bound) |
                     static_cast<int>(pieces.highY > std::max(a.y, p.y) + bound);
    return past == 0;
  };
  // A curve held between any two of its knots is held between those it
  // joins, whichever of them are named: none is looked up.
  thread_local std::vector<Box> spans;
  const auto heldEverywhere = [&](const Edge& e) {
    const std::size_t last = e.firstKnot + e.knotCount - 1;
    // Each span's pieces' box, from one knot to the next; whether each is
    // held between its own two, and the knots run one way in x and in y.
    spans.resize(e.knotCount - 1);
    bool spansHeld = true, upX = true, downX = true, upY = true, downY = true;
    for (std::size_t k = e.firstKnot; k < last; ++k) {
      Box& span = spans[k - e.firstKnot];
      span = boxOf(pieces_[spanStarts_[k]]);
      for (std::size_t i = spanStarts_[k] + 1; i < spanStarts_[k + 1]; ++i) widen(span, boxOf(pieces_[i]));
      spansHeld &= held(span, k, k + 1);
      const Point a = knots_[k], b = knots_[k + 1];
      upX &= b.x >= a.x;
      downX &= b.x <= a.x;
      upY &= b.y >= a.y;
      downY &= b.y <= a.y;
    }
    // Knots that run one way: the box of any two holds those between and
    // their spans' boxes, its bound none smaller than theirs (rounding
    // keeps order), so each span held by its own two is held by any two.
    if (spansHeld && (upX || downX) && (upY || downY)) return true;
    for (std::size_t from = e.firstKnot; from < last; ++from) {
      Box pieces = spans[from - e.firstKnot];
      for (std::size_t to = from + 1; to <= last; ++to) {
        if (to > from + 1) widen(pieces, spans[to - 1 - e.firstKnot]);
        if (!held(pieces, from, to)) return false;
      }
    }
    return true;
  };
  for (const Edge& e : edges_) {
    if (e.knotCount == 0 || heldEverywhere(e)) continue;
    // From one point it joins to the next: the cubics between them stay
    // near the box of the two.
    std::size_t from = e.firstKnot;
    const std::size_t last = e.firstKnot + e.knotCount - 1;
    for (std::size_t to = from + 1; to <= last; ++to) {
      if (to < last && !isNamed(knots_[to])) continue;
      Box pieces = boxOf(pieces_[spanStarts_[from]]);
      for (std::size_t i = spanStarts_[from] + 1; i < spanStarts_[to]; ++i) widen(pieces, boxOf(pieces_[i]));
      if (!held(pieces, from, to)) return true;
      from = to;
    }
  }
  return false;
}
