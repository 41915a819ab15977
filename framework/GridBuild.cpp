/*
 * Names the measurements to blame when a grid does not build, and probes a grid's drawing without
 * drawing it. measurementsNotBuiltFrom narrows the keys that hold values through a fixed series of
 * tests, rebuilding trial tables through the builds callback. BuildProbeDraw stands in for a world
 * draw: its geometry counts primitives with non-finite input, widens a box around everything
 * drawn, and keeps edges and an outline when asked. It also answers the part calls a sketch makes.
 * judgeBody and blockReach then decide whether the named extent and the drawn box both lie inside
 * the box that a body of the measured size allows.
 */
#include "GridBuild.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "zc/ge_spline.h"

// Returns the first non-empty result of these steps, in order: values refuses rejects (through
// shown and reads); values whose reset to their default builds the grid (through shown); if no
// value differs, values some trial mends, given ones first; differing values judges reads;
// differing values through shown and reads; all values judges reads; all values through shown and
// reads. If every step comes back empty, all values are returned.
std::vector<MeasurementValue> measurementsNotBuiltFrom(std::span<const wchar_t* const> keys,
                                                       const Measurements& table, const Measurements& defaults,
                                                       const BuildsFrom& builds, const RefusesValue& refuses,
                                                       const NameableKey& shown, const NameableKey& reads,
                                                       const TrialValues& trials, const NameableKey& judges,
                                                       const Measurements* shipped) {
  std::vector<MeasurementValue> values;
  for (const wchar_t* key : keys)
    if (const double* value = table.find(key)) values.push_back({key, *value});
  // A filter that tests false keeps every entry; otherwise only the keys it takes stay.
  const auto only = [](const NameableKey& takes, std::vector<MeasurementValue> found) {
    if (takes) std::erase_if(found, [&takes](const MeasurementValue& m) { return !takes(m.key); });
    return found;
  };
  // Applies shown first, then reads.
  const auto nameable = [&](std::vector<MeasurementValue> found) { return only(reads, only(shown, std::move(found))); };
  std::vector<MeasurementValue> named;
  if (refuses)
    for (const MeasurementValue& m : values)
      if (refuses(m.key, m.value)) named.push_back(m);
  // named is reused from here on, and each later step appends to what this step left, which is
  // empty whenever the code goes on.
  if (named = nameable(std::move(named)); !named.empty()) return named;

  std::vector<MeasurementValue> differing;
  std::vector<double> defaultOf;
  for (const MeasurementValue& m : values)
    if (const double* value = defaults.find(m.key); value && *value != m.value) {
      differing.push_back(m);
      defaultOf.push_back(*value);
    }
  for (std::size_t i = 0; i < differing.size(); ++i) {
    // Each trial is the whole table with just one value set back, so a grid that needs two values
    // reset at once names none of them here.
    Measurements trial = table;
    trial.setValue(differing[i].key, defaultOf[i]);
    if (builds(trial)) named.push_back(differing[i]);
  }
  // A value that builds the grid when set back is read, whatever another
  // value of it computes.
  if (named = only(shown, std::move(named)); !named.empty()) return named;
  // Trials run only when no value differs from a default the defaults hold.
  if (differing.empty() && trials) {
    std::vector<bool> mends(values.size(), false);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const MeasurementValue& m = values[i];
      // One copy serves every trial of a key, since each trial overwrites the same key.
      Measurements trial = table;
      for (const double other : trials(m.key)) {
        if (other == m.value) continue;
        trial.setValue(m.key, other);
        if (!builds(trial)) continue;
        mends[i] = true;
        // One mending trial is enough to name the key.
        break;
      }
    }
    // The values the user gave (those the shipped file does not hold) that
    // the grid reads come first; a shipped value is named only where it
    // alone mends the grid.
    const auto given = [shipped](const MeasurementValue& m) {
      const double* value = shipped ? shipped->find(m.key) : nullptr;
      // Given means the shipped table lacks the key or holds another value; with no shipped table
      // nothing is given, so only the second pass can name values.
      return shipped && (!value || *value != m.value);
    };
    for (std::size_t i = 0; i < values.size(); ++i)
      if (given(values[i]) && (mends[i] || (judges && judges(values[i].key)))) named.push_back(values[i]);
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!given(values[i]) && mends[i]) named.push_back(values[i]);
    if (named = only(shown, std::move(named)); !named.empty()) return named;
  }
  // A key a broken check reads is one the method reads (the draw that
  // notes its reads runs the checks): no draw is made to see it.
  if (named = only(judges, only(shown, differing)); judges && !named.empty()) return named;
  if (named = nameable(std::move(differing)); !named.empty()) return named;
  if (named = only(judges, only(shown, values)); judges && !named.empty()) return named;
  if (named = nameable(values); !named.empty()) return named;
  // Empty only when the table holds none of the keys.
  return values;
}

namespace {
bool finiteValue(const ZcGePoint3d& p) { return p.isFinite(); }
bool finiteValue(const ZcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finiteValue(double value) { return std::isfinite(value); }
template <typename... Values>
bool allFinite(const Values&... values) {
  // Folds finiteValue over every argument, so points, vectors and plain doubles mix in one call.
  return (finiteValue(values) && ...);
}
}  // namespace

// Records instead of drawing: a primitive with non-finite input is counted and leaves the box as
// it was, while a finite one widens the box and, for some kinds, adds edges or outline.
class BuildProbeDraw::Geometry : public ZcGiWorldGeometry {
 public:
  bool polyline(std::uint32_t count, const ZcGePoint3d* vertices, const ZcGeVector3d*, ZcGsMarker) const override {
    // Null vertices count as one non-finite primitive.
    if (!vertices) return note(false);
    for (std::uint32_t i = 0; i < count; ++i)
      if (!finiteValue(vertices[i])) return note(false);
    keepLines(vertices, count);
    return note(true);
  }
  // Lines through finite vertices.
  void keepLines(const ZcGePoint3d* vertices, std::uint32_t count) const {
    // Starts from the current box, so each call only widens it.
    double lowX = low.x, lowY = low.y, highX = high.x, highY = high.y;
    for (std::uint32_t i = 0; i < count; ++i) {
      const ZcGePoint3d& p = vertices[i];
      lowX = std::min(lowX, p.x);
      lowY = std::min(lowY, p.y);
      highX = std::max(highX, p.x);
      highY = std::max(highY, p.y);
    }
    low.x = lowX;
    low.y = lowY;
    high.x = highX;
    high.y = highY;
    // A single vertex widens the box but keeps no edge; the outline is kept whether edges are kept
    // or not.
    if (keeping && count >= 2) edges.push_back(DrawnEdge::lines({vertices, count}));
    if (outline.keeping()) outline.addLines({vertices, count});
  }
  bool circle(const ZcGePoint3d& center, double radius, const ZcGeVector3d& normal) const override {
    const bool ok = allFinite(center, radius, normal);
    // The box takes the centre plus and minus the absolute radius; centre (10,0) with radius -2
    // reaches x from 8 to 12. Circles add no edges or outline.
    if (ok) reach(center, std::fabs(radius));
    return note(ok);
  }
  bool circularArc(const ZcGePoint3d& start, const ZcGePoint3d& point, const ZcGePoint3d& end,
                   ZcGiArcType) const override {
    const bool ok = allFinite(start, point, end);
    if (ok) {
      reach(start);
      reach(point);
      reach(end);
      // The box takes only the arc's three given points.
      if (keeping) edges.push_back(DrawnEdge::circularArc(start, point, end));
      if (outline.keeping()) outline.addArc(start, point, end);
    }
    return note(ok);
  }
  bool text(const ZcGePoint3d& position, const ZcGeVector3d& normal, const ZcGeVector3d& direction, double height,
            double width, double oblique, const wchar_t*) const override {
    const bool ok = allFinite(position, normal, direction, height, width, oblique);
    // Only the text's position widens the box, whatever its height or width.
    if (ok) reach(position);
    return note(ok);
  }
  bool mtext(const ZcGePoint3d& location, const ZcGeVector3d& normal, const ZcGeVector3d& direction, double height,
             ZcGiAttachmentPoint, const wchar_t*) const override {
    const bool ok = allFinite(location, normal, direction, height);
    if (ok) reach(location);
    return note(ok);
  }
  bool ellipticalArc(const ZcGePoint3d& center, const ZcGeVector3d& normal, const ZcGeVector3d& majorAxis,
                     double radiusRatio, double startAngle, double endAngle) const override {
    const bool ok = allFinite(center, normal, majorAxis, radiusRatio, startAngle, endAngle);
    // The reach is the major axis length times the larger of 1 and the absolute ratio; a major
    // axis of length 4 with ratio 0.5 reaches 4 around the centre. Ellipses keep outline but no
    // edges.
    if (ok) reach(center, majorAxis.length() * std::max(1.0, std::fabs(radiusRatio)));
    if (ok && outline.keeping()) outline.addEllipticalArc(center, normal, majorAxis, radiusRatio, startAngle, endAngle);
    return note(ok);
  }
  bool fitSpline(const ZcGeFitSpline& spline) const override {
    // The spline counts as finite only if it is valid and its end parameter and every fit point
    // are finite.
    bool ok = spline.isValid() && finiteValue(spline.endParam());
    for (const ZcGePoint3d& p : spline.fitPoints()) ok = ok && finiteValue(p);
    if (ok) {
      for (const ZcGePoint3d& p : spline.fitPoints()) reach(p);
      if (keeping) edges.addCurve(spline);
      if (outline.keeping()) outline.addCurve(spline);
    }
    return note(ok);
  }

  // How many primitives had non-finite input, a null vertex list, or an invalid spline.
  mutable std::size_t notFinite = 0;
  mutable bool keeping = false;
  mutable KeptEdges edges;
  mutable DrawnOutline outline;
  // The box every point drawn lies in (a circle or an ellipse whole).
  mutable ZcGePoint3d low{kNone, kNone, 0.0}, high{-kNone, -kNone, 0.0};

 private:
  // Low starts at positive infinity and high at negative, so the first point sets both corners,
  // and an empty draw keeps low.x above high.x.
  static constexpr double kNone = std::numeric_limits<double>::infinity();
  void reach(const ZcGePoint3d& p) const {
    low.x = std::min(low.x, p.x);
    low.y = std::min(low.y, p.y);
    high.x = std::max(high.x, p.x);
    high.y = std::max(high.y, p.y);
  }
  void reach(const ZcGePoint3d& p, double around) const {
    low.x = std::min(low.x, p.x - around);
    low.y = std::min(low.y, p.y - around);
    high.x = std::max(high.x, p.x + around);
    high.y = std::max(high.y, p.y + around);
  }

  // Never asks the drawing to stop: the whole grid is looked at.
  bool note(bool ok) const {
    if (!ok) ++notFinite;
    return false;
  }
};

class BuildProbeDraw::Traits : public ZcGiSubEntityTraits {
 public:
  // Both colour setters write the one stored colour, so the later call wins.
  void setColor(std::uint16_t colorIndex) override { color_.setColorIndex(colorIndex); }
  void setTrueColor(const ZcCmEntityColor& color) override { color_ = color; }
  void setFillType(ZcGiFillType type) override { fill_ = type; }
  std::uint16_t color() const override { return color_.colorIndex(); }
  ZcCmEntityColor trueColor() const override { return color_; }
  ZcGiFillType fillType() const override { return fill_; }

 private:
  ZcCmEntityColor color_;
  ZcGiFillType fill_ = kZcGiFillNever;
};

struct BuildProbeDraw::Parts {
  Geometry geometry;
  Traits traits;
};

// The parts are owned through the unique pointer; geometry_ and traits_ point into them and stay
// valid as long as the draw.
BuildProbeDraw::BuildProbeDraw()
    : parts_(std::make_unique<Parts>()), geometry_(&parts_->geometry), traits_(&parts_->traits) {}
BuildProbeDraw::~BuildProbeDraw() = default;
ZcGiWorldGeometry& BuildProbeDraw::geometry() const { return *geometry_; }
ZcGiSubEntityTraits& BuildProbeDraw::subEntityTraits() const { return *traits_; }
std::size_t BuildProbeDraw::notFiniteCount() const { return geometry_->notFinite; }
// From then on edges are kept; primitives drawn before this call keep none.
void BuildProbeDraw::keepEdges() const {
  geometry_->keeping = true;
  geometry_->edges.reserve();
}
std::span<const DrawnEdge> BuildProbeDraw::edges() const { return geometry_->edges.edges(); }
const DrawnOutline& BuildProbeDraw::outline() const { return geometry_->outline; }
void BuildProbeDraw::construction(bool drawing) const { geometry_->outline.setConstruction(drawing); }
void BuildProbeDraw::partBegins() const { geometry_->outline.beginPart(); }
// There is no finiteness test or count here; DynamicGrid_sketch::drawLine passes only finite ends
// to line.
void BuildProbeDraw::line(const ZcGePoint3d& a, const ZcGePoint3d& b) const {
  const ZcGePoint3d vertices[2] = {a, b};
  geometry_->keepLines(vertices, 2);
}
namespace {

// Which keys of a family's reach are girths, by its rules: found once per
// family, as every judgement of a body asks. A class's name is its
// descriptor's, the same characters at every call.
const std::vector<bool>& girthsOf(std::span<const KeyView> reach, std::wstring_view className) {
  // A cache entry is matched by the reach's address and the class name's address and length, not
  // by their contents; the cache is thread_local, so each thread builds its own.
  struct Known {
    const KeyView* reach;
    const wchar_t* className;
    std::size_t length;
    std::vector<bool> girths;
  };
  thread_local std::vector<Known> known;
  for (const Known& k : known)
    if (k.reach == reach.data() && k.className == className.data() && k.length == className.size()) return k.girths;
  std::vector<bool> girths;
  for (const KeyView& key : reach) {
    // An empty class name finds no rule, so no key counts as a girth.
    const MeasurementRule* rule = className.empty() ? nullptr : measurementRule(className, key.view());
    girths.push_back(rule && rule->kind == MeasurementKind::kBodyGirth);
  }
  known.push_back({reach.data(), className.data(), className.size(), std::move(girths)});
  return known.back().girths;
}

}  // namespace

BodyJudged judgeBody(std::span<const KeyView> reach, const Measurements& values, std::wstring_view className) {
  BodyJudged judged;
  // An empty reach returns the default judgement untouched.
  if (reach.empty()) return judged;
  // A body is as wide as its girths: a height or a length alone draws lines
  // about nothing. Only the girths count where the reach has any: a block
  // whose values are all none has none of them either.
  const std::vector<bool>& girths = girthsOf(reach, className);
  bool girthed = false, girth = false, any = false;
  for (std::size_t i = 0; i < reach.size(); ++i) {
    const double value = values.getValue(reach[i]);
    // largest is the greatest absolute value over the reach, whatever its sign or kind.
    judged.largest = std::max(judged.largest, std::fabs(value));
    any = any || value > 0.0;
    girthed = girthed || girths[i];
    girth = girth || (girths[i] && value > 0.0);
  }
  // With reach {height 170, bust 0}, where bust is a girth, girthed is true but girth false, so
  // there is no body; with no girths in the reach, any positive value makes a body.
  judged.noBody = girthed ? !girth : !any;
  return judged;
}

BodyReach blockReach(std::span<const KeyView> reach, const Measurements& values, const ZcGePoint3d& basePoint,
                     const NamedPoints& points, const BuildProbeDraw& draw, std::wstring_view className) {
  // An empty reach is reported as not held before any judging.
  if (reach.empty()) return BodyReach::kNotHeld;
  return blockReach(judgeBody(reach, values, className), basePoint, points.extent(), draw);
}

BodyReach blockReach(const BodyJudged& body, const ZcGePoint3d& basePoint, const NamedPoints::Extent& named,
                     const BuildProbeDraw& draw) {
  ZcGePoint3d low, high;
  // No body, or a box bodyReachBox cannot make, both report kNoBody.
  if (body.noBody || !bodyReachBox(body.largest, basePoint, low, high)) return BodyReach::kNoBody;
  // Within only when both the named points' extent and every drawn point lie inside the box.
  return named.within(low, high) && draw.drawnWithin(low, high) ? BodyReach::kWithin : BodyReach::kBeyond;
}

bool BuildProbeDraw::drawnWithin(const ZcGePoint3d& low, const ZcGePoint3d& high) const {
  const Geometry& g = *geometry_;
  // Nothing drawn lies anywhere.
  return g.low.x > g.high.x || (g.low.x >= low.x && g.low.y >= low.y && g.high.x <= high.x && g.high.y <= high.y);
}
