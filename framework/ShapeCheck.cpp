#include "ShapeCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cwchar>
#include <limits>

#include "PlaneGeometry.h"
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

// Coordinate by coordinate: a report looks through every drawn edge for
// each one a seam names, and most differ in x already.
bool at(const ZcGePoint3d& p, const ZcGePoint3d& q) {
  return std::fabs(p.x - q.x) <= kEndTolerance && std::fabs(p.y - q.y) <= kEndTolerance &&
         std::fabs(p.z - q.z) <= kEndTolerance;
}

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
  if (shape == Shape::kMeasured) return known;
  if (shape == Shape::kLine) return start.distanceTo(end);
  // The way round through `through`, which may pass more than half the
  // circle between it and an end.
  if (!ZcGeCircArc3d(start, through, end).isValid()) return std::numeric_limits<double>::quiet_NaN();
  return arcLengthThrough(start, through, end);
}

ZcGePoint3d DrawnBlock::point(KeyView name) const {
  if (const ZcGePoint3d* p = pointOf(points_, name)) return *p;
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  return {kNone, kNone, kNone};
}

double DrawnBlock::drawn(KeyView from, KeyView to) const {
  const ZcGePoint3d a = point(from), b = point(to);
  for (const DrawnEdge& edge : edges_)
    if ((at(edge.start, a) && at(edge.end, b)) || (at(edge.start, b) && at(edge.end, a))) return edge.length();
  return std::numeric_limits<double>::quiet_NaN();
}

template <class Length>
double DrawnBlock::through(std::initializer_list<KeyView> names, Length length) {
  double sum = 0.0;
  const KeyView* last = nullptr;
  for (const KeyView& name : names) {
    if (last) sum += length(*last, name);
    last = &name;
  }
  return sum;
}

double DrawnBlock::seam(std::initializer_list<KeyView> names) const {
  return through(names, [this](KeyView a, KeyView b) { return drawn(a, b); });
}

double DrawnBlock::along(std::initializer_list<KeyView> names) const {
  return through(names, [this](KeyView a, KeyView b) { return distance(a, b); });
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
