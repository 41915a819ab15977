#include "ShapeCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cwchar>
#include <limits>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"
#include "ThreadSpare.h"
#include "zc/ge_spline.h"

namespace {

// Points built to coincide (a dart that takes nothing in) may stand a
// rounding apart.
constexpr double kLevelTolerance = 1e-9;

// A check names its point, the point it is held to and, along a line, the
// line's two ends; a check of another way names its point held to again.
constexpr std::size_t kNamesPerCheck = 4;

KeyView nameOf(const ShapeCheck& check, std::size_t i) {
  const bool along = check.way == ShapeCheck::Way::kAlong;
  switch (i) {
    case 0: return check.point;
    case 2: return along ? check.lineStart : check.from;
    case 3: return along ? check.lineEnd : check.from;
    default: return check.from;
  }
}

// The point of that name, or null where the points hold none.
const ZcGePoint3d* pointOf(const NamedPoints& points, const KeyView& name) {
  const int position = points.layout()->find(name);
  return position >= 0 ? points.pointAt(position) : nullptr;
}

}  // namespace

namespace {

// Two checks of one shape (the leg wider at the knee than at the hip, on
// either side) break it once: a report names a shape once. Each check
// holds its own copy of the words.
void addOnce(std::vector<const ShapeWords*>& broken, const ShapeWords& words) {
  if (std::none_of(broken.begin(), broken.end(),
                   [&words](const ShapeWords* w) { return std::wcscmp(w->english, words.english) == 0; }))
    broken.push_back(&words);
}

// Calls `broken` with each check the points break, in order, while it
// asks for more.
template <class Broken>
void forEachBrokenShape(std::span<const ShapeCheck> checks, const NamedPoints& points,
                        const Measurements& measurements, Broken&& broken) {
  const NamedPointLayout* layout = points.layout();
  if (!layout || checks.empty()) return;
  // A family's table is resolved to positions once, as its sketch's lines
  // are: a report checks it at every edit.
  const std::span<const int> positions =
      layout->resolved(checks.data(), checks.size_bytes(), kNamesPerCheck * checks.size(),
                       [checks](std::size_t i) { return nameOf(checks[i / kNamesPerCheck], i % kNamesPerCheck); });
  for (std::size_t c = 0; c < checks.size(); ++c) {
    const ShapeCheck& check = checks[c];
    const int* position = positions.empty() ? nullptr : &positions[kNamesPerCheck * c];
    const auto at = [&](std::size_t i) {
      return position ? points.pointAt(position[i]) : pointOf(points, nameOf(check, i));
    };
    const ZcGePoint3d* point = at(0);
    const ZcGePoint3d* from = at(1);
    if (!point || !from) continue;
    double beyond = 0.0;
    switch (check.way) {
      case ShapeCheck::Way::kUp: beyond = point->y - from->y; break;
      case ShapeCheck::Way::kDown: beyond = from->y - point->y; break;
      case ShapeCheck::Way::kRight: beyond = point->x - from->x; break;
      case ShapeCheck::Way::kAlong: {
        const ZcGePoint3d* start = at(2);
        const ZcGePoint3d* end = at(3);
        if (!start || !end) continue;
        const ZcGeVector3d line = *end - *start;
        const double length = line.length();
        beyond = length > 0.0 ? (*point - *from).dotProduct(line) / length : 0.0;
        break;
      }
    }
    if (!check.slack.view().empty()) beyond += check.slackShare * measurements.getValue(check.slack);
    if (beyond < -kLevelTolerance && !broken(check)) return;
  }
}

}  // namespace

const ShapeCheck* brokenShape(std::span<const ShapeCheck> checks, const NamedPoints& points,
                              const Measurements& measurements) {
  const ShapeCheck* first = nullptr;
  forEachBrokenShape(checks, points, measurements, [&first](const ShapeCheck& check) {
    first = &check;
    return false;
  });
  return first;
}

void addBrokenShapes(std::span<const ShapeCheck> checks, const NamedPoints& points, const Measurements& measurements,
                     std::vector<const ShapeWords*>& broken) {
  forEachBrokenShape(checks, points, measurements, [&broken](const ShapeCheck& check) {
    addOnce(broken, check.broken);
    return true;
  });
}

bool bodyReachBox(double largest, const ZcGePoint3d& basePoint, ZcGePoint3d& low, ZcGePoint3d& high) {
  if (!(largest > 0.0)) return false;
  const double span = kBodyReachFactor * largest;
  low = {basePoint.x - span, basePoint.y - span, basePoint.z};
  high = {basePoint.x + span, basePoint.y + span, basePoint.z};
  return true;
}

namespace {

// A drawn end at a named point: the draw takes its ends from the points.
constexpr double kEndTolerance = 1e-6;

bool at(const ZcGePoint3d& p, const ZcGePoint3d& q) {
  return std::fabs(p.x - q.x) <= kEndTolerance && std::fabs(p.y - q.y) <= kEndTolerance &&
         std::fabs(p.z - q.z) <= kEndTolerance;
}

inline bool joins(const DrawnEdge& edge, const ZcGePoint3d& a, const ZcGePoint3d& b) {
  return (at(edge.start, a) && at(edge.end, b)) || (at(edge.start, b) && at(edge.end, a));
}

// The room of the last draw's kept edges and of a block's index, for the
// next on the thread.
struct SpareRoom {
  std::vector<DrawnEdge> edges;
  std::vector<ZcGeFitSpline> curves;
  std::vector<std::uint32_t> links;
};
using Spare = ThreadSpare<SpareRoom>;

// Takes the spare room where `room` has none; gives room back, emptied,
// where it holds more than the spare.
template <class T>
void takeSpare(std::vector<T>& room, std::vector<T>& spareRoom) {
  if (room.capacity() < spareRoom.capacity()) room.swap(spareRoom);
}
template <class T>
void leaveSpare(std::vector<T>& room, std::vector<T>& spareRoom) {
  if (room.capacity() <= spareRoom.capacity()) return;
  room.clear();
  room.swap(spareRoom);
}

// Room for a trousers grid's edges at once, grown no more.
constexpr std::size_t kEdgesReserved = 128;

// A curve measured to kSeamLengthTolerance comes out within this of its
// length.
constexpr double kMeasuredSlack = 2.0 * kSeamLengthTolerance;
// A verdict is taken from bounds only where it holds by more than rounding
// moves its arithmetic, this share of the lengths compared.
constexpr double kVerdictSlack = 1e-9;

}  // namespace

DrawnEdge DrawnEdge::lines(std::span<const ZcGePoint3d> vertices) {
  DrawnEdge edge;
  edge.start = vertices.front();
  edge.end = vertices.back();
  if (vertices.size() == 2) {
    edge.shape = Shape::kLine;
    return edge;
  }
  for (std::size_t i = 1; i < vertices.size(); ++i) edge.known += vertices[i - 1].distanceTo(vertices[i]);
  return edge;
}

DrawnEdge DrawnEdge::circularArc(const ZcGePoint3d& start, const ZcGePoint3d& point, const ZcGePoint3d& end) {
  DrawnEdge edge;
  edge.start = start;
  edge.end = end;
  edge.through = point;
  edge.shape = Shape::kArc;
  return edge;
}

DrawnEdge DrawnEdge::fitSpline(const ZcGeFitSpline& spline) {
  const ZcGePoint3dArray& fit = spline.fitPoints();
  DrawnEdge edge;
  edge.start = fit[0];
  edge.end = fit[fit.length() - 1];
  edge.known = spline.length(kSeamLengthTolerance);
  return edge;
}

double DrawnEdge::length() const {
  switch (shape) {
    case Shape::kMeasured: return known;
    case Shape::kLine: return start.distanceTo(end);
    case Shape::kArc:
      // The way round through `through`, which may pass more than half the
      // circle between it and an end.
      if (!ZcGeCircArc3d(start, through, end).isValid()) return std::numeric_limits<double>::quiet_NaN();
      return arcLengthThrough(start, through, end);
    case Shape::kKeptCurve: break;
  }
  // A draw cut short may not have handed its last curve over.
  if (curve >= curves->size()) return std::numeric_limits<double>::quiet_NaN();
  known = (*curves)[curve].length(kSeamLengthTolerance);
  shape = Shape::kMeasured;
  return known;
}

void DrawnEdge::bounds(double& low, double& high, bool above) const {
  if (shape != Shape::kKeptCurve || curve >= curves->size()) {
    low = high = length();
    return;
  }
  const ZcGeFitSpline& spline = (*curves)[curve];
  // Each span joins two fit points and is no shorter than its chord; the
  // chords add up to the curve's parameter range.
  low = spline.endParam() - kMeasuredSlack;
  if (above) high = spline.lengthAbove() + kMeasuredSlack;
}

void KeptEdges::giveBack() {
  if (SpareRoom* const spare = Spare::here()) {
    leaveSpare(edges_, spare->edges);
    leaveSpare(curves_, spare->curves);
  }
}

void KeptEdges::reserve() {
  if (SpareRoom* const spare = Spare::here()) {
    takeSpare(edges_, spare->edges);
    takeSpare(curves_, spare->curves);
  }
  edges_.reserve(kEdgesReserved);
}

void KeptEdges::addCurve(const ZcGeFitSpline& spline) {
  const std::size_t curve = curves_.size();
  if (curve >= std::numeric_limits<std::uint32_t>::max() || !keepFittedCurve(spline, curves_)) {
    edges_.push_back(DrawnEdge::fitSpline(spline));
    return;
  }
  const ZcGePoint3dArray& fit = spline.fitPoints();
  DrawnEdge& edge = edges_.emplace_back();
  edge.start = fit[0];
  edge.end = fit[fit.length() - 1];
  edge.shape = DrawnEdge::Shape::kKeptCurve;
  edge.curve = static_cast<std::uint32_t>(curve);
  edge.curves = &curves_;
}

namespace {

// An edge is filed under the cell of the least x of its ends, which a point
// within the tolerance of each end shares but for a neighbouring cell: its
// x scaled and moved, cut to a whole number (only growing with x). Moved by
// an odd share of a cell, so that round coordinates, as a pattern's mostly
// are, lie inside a cell and a look-up looks in one.
constexpr double kCellsPerUnit = 64.0;
constexpr double kCellShift = 0.371;
// How far about an end a look-up searches: past the tolerance, wherever
// its arithmetic rounds.
constexpr double kLookAround = 2.0 * kEndTolerance;
// The cells of coordinates too far out for an integer share one: no point
// of a sound block lies there.
constexpr double kFarthestCell = 0x1p52;
constexpr std::uint32_t kNoEdge = std::numeric_limits<std::uint32_t>::max();

std::uint64_t cellOf(double x) {
  return static_cast<std::uint64_t>(
      static_cast<std::int64_t>(std::clamp(x * kCellsPerUnit + kCellShift, -kFarthestCell, kFarthestCell)));
}

std::size_t bucketOf(std::uint64_t cell, unsigned bits) {
  return static_cast<std::size_t>((cell * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

}  // namespace

void DrawnEdgeIndex::giveBack() {
  if (SpareRoom* const spare = Spare::here()) leaveSpare(links_, spare->links);
}

void DrawnEdgeIndex::build(std::span<const DrawnEdge> edges) {
  // As many cells as edges, at least two.
  bits_ = 1;
  while ((std::size_t{1} << bits_) < edges.size()) ++bits_;
  const std::size_t cells = std::size_t{1} << bits_;
  if (SpareRoom* const spare = Spare::here()) takeSpare(links_, spare->links);
  links_.assign(cells + edges.size(), kNoEdge);
  std::uint32_t* const first = links_.data();
  std::uint32_t* const next = first + cells;
  // Backwards, so that each cell lists its edges in the order drawn.
  for (std::size_t i = edges.size(); i-- > 0;) {
    const std::size_t bucket = bucketOf(cellOf(std::min(edges[i].start.x, edges[i].end.x)), bits_);
    next[i] = first[bucket];
    first[bucket] = static_cast<std::uint32_t>(i);
  }
}

const DrawnEdge* DrawnEdgeIndex::find(std::span<const DrawnEdge> edges, const ZcGePoint3d& a,
                                      const ZcGePoint3d& b) {
  // No end lies at a point not finite.
  if (!a.isFinite() || !b.isFinite() || edges.size() >= kNoEdge) return nullptr;
  // One look through every edge costs less than filing them: a block
  // whose checks name one edge is looked through once.
  if (++asked_ == 1) {
    for (const DrawnEdge& edge : edges)
      if (joins(edge, a, b)) return &edge;
    return nullptr;
  }
  if (links_.empty()) build(edges);
  const std::uint32_t* const first = links_.data();
  const std::uint32_t* const next = first + (std::size_t{1} << bits_);
  const double x = std::min(a.x, b.x);
  const std::uint64_t low = cellOf(x - kLookAround), high = cellOf(x + kLookAround);
  std::uint32_t found = kNoEdge;
  // Each cell's edges in the order drawn: the first that joins the ends.
  for (std::uint32_t i = first[bucketOf(low, bits_)]; i != kNoEdge; i = next[i])
    if (joins(edges[i], a, b)) {
      found = i;
      break;
    }
  if (high != low)
    for (std::uint32_t i = first[bucketOf(high, bits_)]; i < found; i = next[i])
      if (joins(edges[i], a, b)) {
        found = i;
        break;
      }
  return found == kNoEdge ? nullptr : &edges[found];
}

ZcGePoint3d DrawnBlock::point(KeyView name) const {
  if (const ZcGePoint3d* p = pointOf(points_, name)) return *p;
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  return {kNone, kNone, kNone};
}

double DrawnBlock::drawnBetween(const ZcGePoint3d& a, const ZcGePoint3d& b) const {
  if (const DrawnEdge* edge = index_.find(edges_, a, b)) return edge->length();
  return std::numeric_limits<double>::quiet_NaN();
}

template <class Length>
double DrawnBlock::through(std::initializer_list<KeyView> names, Length length) const {
  double sum = 0.0;
  ZcGePoint3d last;
  bool any = false;
  for (const KeyView& name : names) {
    const ZcGePoint3d p = point(name);
    if (any) sum += length(last, p);
    last = p;
    any = true;
  }
  return sum;
}

double DrawnBlock::seam(std::initializer_list<KeyView> names) const {
  return through(names, [this](const ZcGePoint3d& a, const ZcGePoint3d& b) { return drawnBetween(a, b); });
}

double DrawnBlock::along(std::initializer_list<KeyView> names) const {
  return through(names, [](const ZcGePoint3d& a, const ZcGePoint3d& b) { return a.distanceTo(b); });
}

DrawnBlock::Bounds DrawnBlock::seamBounds(std::initializer_list<KeyView> names, bool above) const {
  Bounds sum{0.0, 0.0};
  through(names, [this, &sum, above](const ZcGePoint3d& a, const ZcGePoint3d& b) {
    double low = std::numeric_limits<double>::quiet_NaN(), high = low;
    if (const DrawnEdge* edge = index_.find(edges_, a, b)) edge->bounds(low, high, above);
    sum.low += low;
    sum.high += high;
    return 0.0;
  });
  return sum;
}

namespace {

bool finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

bool DrawnBlock::seamsMatch(std::initializer_list<KeyView> back, std::initializer_list<KeyView> front, double share,
                            double added) const {
  const Bounds b = seamBounds(back), f = seamBounds(front);
  const double backLow = b.low + added, backHigh = b.high + added;
  // Every pair of lengths within the bounds gives the same verdict: the
  // back lies between (1 - share) and (1 + share) times the front, which
  // sweeps one interval as the front runs through its bounds.
  if (finite({backLow, backHigh, f.low, f.high}) && f.low > 0.0 && share >= 0.0) {
    const double slack = kVerdictSlack * (std::fabs(backHigh) + f.high);
    if (backHigh <= (1.0 + share) * f.low - slack && backLow >= (1.0 - share) * f.high + slack) return true;
    if (backLow > (1.0 + share) * f.high + slack || backHigh < (1.0 - share) * f.low - slack) return false;
  }
  return ::seamsMatch(seam(back) + added, seam(front), share);
}

bool DrawnBlock::noShorter(std::initializer_list<KeyView> longer, std::initializer_list<KeyView> shorter) const {
  // The longer seam's upper bound is worked out only where its lower one
  // leaves the verdict open, as it seldom does.
  const Bounds b = seamBounds(shorter);
  const Bounds least = seamBounds(longer, false);
  if (finite({least.low, b.low, b.high}) && least.low >= b.high + kVerdictSlack * (std::fabs(least.low) + std::fabs(b.high)))
    return true;
  const Bounds a = seamBounds(longer);
  if (finite({a.low, a.high, b.low, b.high}) && a.high < b.low - kVerdictSlack * (std::fabs(a.high) + std::fabs(b.high)))
    return false;
  return seam(longer) >= seam(shorter);
}

const SeamCheck* brokenSeam(std::span<const SeamCheck> checks, const DrawnBlock& block) {
  for (const SeamCheck& check : checks)
    if (!check.holds(block)) return &check;
  return nullptr;
}

bool readsEdges(std::span<const SeamCheck> checks) {
  for (const SeamCheck& check : checks)
    if (check.reads == SeamCheck::Reads::kEdges) return true;
  return false;
}

void addBrokenSeams(std::span<const SeamCheck> checks, const DrawnBlock& block,
                    std::vector<const ShapeWords*>& broken) {
  for (const SeamCheck& check : checks)
    if (!check.holds(block)) addOnce(broken, check.broken);
}

bool seamsMatch(double back, double front, double share) { return std::fabs(back - front) <= share * front; }

bool girthCloses(double drawn, double girth) { return std::fabs(drawn - girth) <= kEasedSeamShare * std::fabs(girth); }

bool waistAddsUp(double net, double darts, double halfWaist, double ease) {
  if (darts > 1e-9) return girthCloses(net, halfWaist + ease);
  return net >= halfWaist && net <= halfWaist + ease + kGirthRounding;
}
