/*
 * Builds the sets of body measurements a size sweep runs a garment method over, and judges the
 * blocks drawn from them. Generated sizes start from the garment's shipped values and scale body
 * keys by factors: one key at a time, whole-body grids, upper/lower mixes, seeded random draws,
 * rule-range draws and every corner of the served ranges; chart sizes take the adult size chart's
 * columns instead. The chart is read once, on first use, and shared by sizesOf, chartValues and
 * describe. The checking helpers return an empty string, a NaN or an empty list when nothing is
 * wrong, and text naming the broken check otherwise.
 */
#include "SizeSweep.h"

#include "MeasurementRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <limits>
#include <sstream>
#include <random>
#include <stdexcept>
#include <tuple>

namespace size_sweep {

namespace {

// Writes into a 256-character buffer; snprintf cuts longer text short instead of overrunning it.
std::string format(const char* what, double a, const char* relation, double b) {
  char text[256];
  std::snprintf(text, sizeof text, "%s: %.3f %s %.3f", what, a, relation, b);
  return text;
}

// The published chart: one row per size, values by column name.
struct ChartRow {
  std::string name;
  std::vector<std::pair<std::string, double>> values;
  // Linear search returning the first cell with that column name, or null; the pointer stays valid
  // as long as the row does, which for chart rows is the whole run.
  const double* find(const char* column) const {
    for (const auto& [key, value] : values)
      if (key == column) return &value;
    return nullptr;
  }
};

// Splits on commas with no quoting; a line ending in a comma yields no empty last cell, because
// getline finds nothing after the final delimiter.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  return cells;
}

const std::vector<ChartRow>& chart() {
  // Initialised once, on the first call. If the file cannot be opened, that call throws
  // runtime_error, and since the static was never initialised, a later call tries again.
  static const std::vector<ChartRow> rows = [] {
    std::ifstream in(SELVAR_SIZE_CHART);
    if (!in) throw std::runtime_error("size chart missing: " SELVAR_SIZE_CHART);
    std::string line;
    // The header names the columns; the first two cells of each row are joined into its name, so
    // "cisFemaleAdult" and "28" give "cisFemaleAdult 28", the form servedRows looks for.
    std::getline(in, line);
    const std::vector<std::string> header = split(line);
    std::vector<ChartRow> out;
    while (std::getline(in, line)) {
      const std::vector<std::string> cells = split(line);
      // A row whose cell count differs from the header's is skipped without notice.
      if (cells.size() != header.size()) continue;
      ChartRow row{cells[0] + " " + cells[1], {}};
      // Cells from the third onwards are numbers under their header's name; stod throws on a cell
      // that is not one.
      for (std::size_t i = 2; i < cells.size(); ++i) row.values.emplace_back(header[i], std::stod(cells[i]));
      out.push_back(std::move(row));
    }
    return out;
  }();
  return rows;
}

// Factors for one girth key scaled alone; 1 is left out, since the shipped size already covers it.
constexpr double kGirthSteps[] = {0.7, 0.8, 0.9, 1.1, 1.25, 1.4};
// Factors for one length key scaled alone, again leaving out 1.
constexpr double kLengthSteps[] = {0.8, 0.9, 1.1, 1.2};
// Whole-body grid: each of these 5 girth factors with each of the 3 length factors below, less the
// 1-by-1 pair, gives 14 sizes.
constexpr double kBodyGirths[] = {0.7, 0.85, 1.0, 1.2, 1.4};
constexpr double kBodyLengths[] = {0.8, 1.0, 1.2};
// A small bust with a large hip, and the reverse.
constexpr double kApartSmall = 0.8, kApartLarge = 1.25;

// The least and most factor of a size's girths and of its lengths, each
// body key's taken once from `factor`; 1 for a kind it has none of.
template <class Factor>
void setFactors(Size& size, const Method& method, Factor factor) {
  // Starting the lows at infinity and the highs at 0 lets the first factor of each kind set both.
  size.girthLow = size.lengthLow = INFINITY;
  size.girthHigh = size.lengthHigh = 0.0;
  for (const BodyKey& key : method.body) {
    const double f = factor(key);
    double& low = key.kind == Kind::Girth ? size.girthLow : size.lengthLow;
    double& high = key.kind == Kind::Girth ? size.girthHigh : size.lengthHigh;
    low = std::min(low, f);
    high = std::max(high, f);
  }
  // A kind with no keys keeps low infinity above high 0, so both become 1; a method with only
  // girth keys gets a length range of 1 to 1.
  if (size.girthLow > size.girthHigh) size.girthLow = size.girthHigh = 1.0;
  if (size.lengthLow > size.lengthHigh) size.lengthLow = size.lengthHigh = 1.0;
}

// A size with each body key scaled by what `factor` gives it.
template <class Factor>
Size graded(const Method& method, const Measurements& shipped, std::string name, Factor factor) {
  Size size;
  size.name = std::move(name);
  size.values = shipped;
  // setFactors calls this exactly once per key, in body order, and the lambda both scales the key
  // and reports the factor. Callers depend on that single call: the random draws and the corner
  // bit index advance once per key.
  setFactors(size, method, [&](const BodyKey& key) {
    const double f = factor(key);
    size.values.setValue(key.key, shipped.getValue(key.key) * f);
    return f;
  });
  return size;
}

// Two decimals and an x, so 1.25 reads "1.25x".
std::string factorName(double f) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx", f);
  return text;
}

}  // namespace

// The tolerance is inclusive, and a pass gives an empty string.
std::string expectNear(const char* what, double a, double b, double tol) {
  return std::fabs(a - b) <= tol ? std::string() : format(what, a, "differs from", b) + " by more than " +
                                                       std::to_string(tol);
}

// Both bounds are inclusive; the lower one is tested first.
std::string expectWithin(const char* what, double a, double lo, double hi) {
  if (a < lo) return format(what, a, "is below", lo);
  if (a > hi) return format(what, a, "is above", hi);
  return {};
}

// Empty when brokenShape finds no breaking check; otherwise the English words of the check it
// returns.
std::string brokenShapeOf(const GridCalculator& calculator) {
  const ShapeCheck* broken = brokenShape(calculator.shapeChecks(), calculator.namedPoints(), calculator.getMeasurements());
  return broken ? std::string("breaks its shape: ") + CString(broken->broken.english).toUtf8() : std::string();
}

namespace {

// A recorded primitive as an edge between its ends, with its length.
bool edgeOf(const ZcGiPrimitive& p, DrawnEdge& edge) {
  // Only polylines with at least two points, arcs and valid fit splines become edges; any other
  // primitive is passed over.
  switch (p.kind) {
    case ZcGiPrimitive::kPolyline: {
      if (p.points.length() < 2) return false;
      edge = DrawnEdge::lines({&p.points[0], static_cast<std::size_t>(p.points.length())});
      return true;
    }
    case ZcGiPrimitive::kCircularArc: {
      edge = DrawnEdge::circularArc(p.points[0], p.points[1], p.points[2]);
      return true;
    }
    case ZcGiPrimitive::kSpline: {
      const ZcGeFitSpline spline(p.fitPoints, p.startTangent, p.endTangent);
      if (!spline.isValid()) return false;
      edge = DrawnEdge::fitSpline(spline);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// Keeps the primitives' recorded order and drops those edgeOf turns down.
std::vector<DrawnEdge> drawnEdges(const ZcGiRecordingWorldDraw& draw) {
  std::vector<DrawnEdge> edges;
  for (const ZcGiPrimitive& p : draw.primitives())
    if (DrawnEdge edge; edgeOf(p, edge)) edges.push_back(std::move(edge));
  return edges;
}

// The chart's values row by row, without the row names.
std::vector<std::vector<std::pair<std::string, double>>> chartValues() {
  std::vector<std::vector<std::pair<std::string, double>>> rows;
  for (const ChartRow& row : chart()) rows.push_back(row.values);
  return rows;
}

// Shape checks come first; seams are tested only on a block whose shape holds, so a shape break is
// the one reported.
std::string brokenShapeOf(const Block& block) {
  if (std::string broken = brokenShapeOf(block.calculator); !broken.empty()) return broken;
  const std::vector<DrawnEdge> edges = drawnEdges(block.draw);
  const GridCalculator& c = block.calculator;
  const SeamCheck* broken = brokenSeam(c.seamChecks(), DrawnBlock(c.namedPoints(), c.getMeasurements(), edges));
  return broken ? std::string("breaks its shape: ") + CString(broken->broken.english).toUtf8() : std::string();
}

namespace {

// A recorded primitive's ends and length, measured here: a run of lines
// along its vertices, an arc by its angle, a curve along a dense sample of
// it (apart from the platform's integration of its length).
struct RecordedEdge {
  ZcGePoint3d start, end;
  double length;
};

// Sum of consecutive chord lengths; fewer than two points give 0.
double polylineLength(std::span<const ZcGePoint3d> points) {
  double length = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i) length += points[i - 1].distanceTo(points[i]);
  return length;
}

// A curve's sample whose chords stand within this of it.
constexpr double kSampleChordTolerance = 1e-3;

// Polylines run from their first vertex to their last, arcs from the first of their three points
// to the third, and splines from the first fit point to the last. An invalid arc or spline gives
// no edge.
bool recordedEdgeOf(const ZcGiPrimitive& p, RecordedEdge& edge) {
  switch (p.kind) {
    case ZcGiPrimitive::kPolyline:
      if (p.points.length() < 2) return false;
      edge = {p.points[0], p.points[p.points.length() - 1],
              polylineLength({&p.points[0], static_cast<std::size_t>(p.points.length())})};
      return true;
    case ZcGiPrimitive::kCircularArc: {
      const ZcGeCircArc3d arc(p.points[0], p.points[1], p.points[2]);
      if (!arc.isValid()) return false;
      // Turning one way from the start, the end and the middle point: the
      // arc runs that way where it meets the middle first, else the other.
      const ZcGePoint3d c = arc.center();
      // The counter-clockwise angle from the start to q, in [0, 2π). With the start at angle 0,
      // the end at π/2 and the middle at π/4, the middle's π/4 comes before π/2, so the sweep is
      // π/2; with the middle at π, it is 2π - π/2 = 3π/2.
      const auto turn = [&](const ZcGePoint3d& q) {
        const double a = std::atan2(q.y - c.y, q.x - c.x) - std::atan2(p.points[0].y - c.y, p.points[0].x - c.x);
        return a < 0.0 ? a + 2.0 * M_PI : a;
      };
      const double toEnd = turn(p.points[2]);
      const double sweep = turn(p.points[1]) < toEnd ? toEnd : 2.0 * M_PI - toEnd;
      edge = {p.points[0], p.points[2], arc.radius() * sweep};
      return true;
    }
    case ZcGiPrimitive::kSpline: {
      const ZcGeFitSpline spline(p.fitPoints, p.startTangent, p.endTangent);
      if (!spline.isValid()) return false;
      // The sample's chords stay within kSampleChordTolerance of the curve, so the summed chords
      // approach its length from below.
      const ZcGePoint3dArray sample = spline.sample(kSampleChordTolerance);
      edge = {p.fitPoints[0], p.fitPoints[p.fitPoints.length() - 1],
              polylineLength({&sample[0], static_cast<std::size_t>(sample.length())})};
      return true;
    }
    default:
      return false;
  }
}

// Points within 1e-6 of each other count as the same point.
bool at(const ZcGePoint3d& p, const ZcGePoint3d& q) { return p.distanceTo(q) <= 1e-6; }

// An edge joins a and b in either direction.
bool joins(const RecordedEdge& edge, const ZcGePoint3d& a, const ZcGePoint3d& b) {
  return (at(edge.start, a) && at(edge.end, b)) || (at(edge.start, b) && at(edge.end, a));
}

// The length of the first recorded primitive, polylines included, whose ends are a and b; NaN when
// none is, which then carries through any sum it enters.
double recordedEdge(const Block& block, const ZcGePoint3d& a, const ZcGePoint3d& b) {
  for (const ZcGiPrimitive& p : block.draw.primitives())
    if (RecordedEdge edge; recordedEdgeOf(p, edge) && joins(edge, a, b)) return edge.length;
  return std::numeric_limits<double>::quiet_NaN();
}

// The edges through `items` in order, each at the point `pointOf` gives it.
template <class Item, class PointOf>
double seamThrough(const Block& block, std::initializer_list<Item> items, PointOf pointOf) {
  double length = 0.0;
  const Item* last = nullptr;
  for (const Item& item : items) {
    if (last) length += recordedEdge(block, pointOf(*last), pointOf(item));
    last = &item;
  }
  return length;
}

}  // namespace

// Every arc or spline joining the two named points, with polylines left out; order follows the
// recording.
std::vector<double> recordedCurves(const Block& block, const wchar_t* from, const wchar_t* to) {
  const ZcGePoint3d a = block.point(from), b = block.point(to);
  std::vector<double> lengths;
  for (const ZcGiPrimitive& p : block.draw.primitives())
    if (RecordedEdge edge; p.kind != ZcGiPrimitive::kPolyline && recordedEdgeOf(p, edge) && joins(edge, a, b))
      lengths.push_back(edge.length);
  return lengths;
}

// Exactly one curve must join the points; none, or two that share the same ends, give NaN.
double recordedCurve(const Block& block, const wchar_t* from, const wchar_t* to) {
  const std::vector<double> lengths = recordedCurves(block, from, to);
  return lengths.size() == 1 ? lengths.front() : std::numeric_limits<double>::quiet_NaN();
}

double recordedSeam(const Block& block, std::initializer_list<const wchar_t*> names) {
  return seamThrough(block, names, [&](const wchar_t* name) { return block.point(name); });
}

double recordedSeam(const Block& block, std::initializer_list<ZcGePoint3d> points) {
  return seamThrough(block, points, [](const ZcGePoint3d& p) { return p; });
}

// Positive by how far a and b differ beyond the tolerance, negative inside it: a 10, b 10.3 and
// tolerance 0.1 give 0.2.
double apartBeyond(double a, double b, double tolerance) { return std::fabs(a - b) - tolerance; }

// Distance beyond the nearer bound, or negative depth inside: lo 0 and hi 10 give 2 for 12 and -5
// for 5.
double outside(double a, double lo, double hi) { return std::max(lo - a, a - hi); }

// Rows are recognised by their English words alone, compared with the two girth rows' words.
bool measuredAsGirth(const SeamCheck& row) {
  return std::wcscmp(row.broken.english, shape_words::kWaistNotGirth.english) == 0 ||
         std::wcscmp(row.broken.english, shape_words::kHipNotGirth.english) == 0;
}

// Searches the garment groups in this order and returns the first garment of that name's seam
// measures; an unknown garment gets an empty span.
std::span<const SeamMeasure> seamMeasuresOf(std::string_view garment) {
  for (auto group : {skirtSeams, trouserSeams, blouseSeams, kimonoPrincesseSeams, dressShirtSeams})
    for (const GarmentSeams& g : group())
      if (garment == g.garment) return g.seams;
  return {};
}

namespace {

// The measure of a row, or null.
const SeamMeasure* measureOf(std::span<const SeamMeasure> measures, const wchar_t* words) {
  for (const SeamMeasure& m : measures)
    if (std::wcscmp(m.words, words) == 0) return &m;
  return nullptr;
}

// What the measure finds; a block it cannot measure lies past every bound.
double excessOf(const SeamMeasure& measure, const Block& block) {
  try {
    const double excess = measure.excess(block);
    return std::isnan(excess) ? INFINITY : excess;
  } catch (...) {
    return INFINITY;
  }
}

std::string words(const wchar_t* english) { return "\"" + CString(english).toUtf8() + "\""; }

}  // namespace

// The indices of the calculator's seam rows that do not hold on the block as drawn, in row order.
std::vector<std::size_t> seamRowsSaid(const Block& block) {
  const std::vector<DrawnEdge> edges = drawnEdges(block.draw);
  const DrawnBlock drawn(block.points(), block.measurements, edges);
  std::vector<std::size_t> said;
  const std::span<const SeamCheck> rows = block.calculator.seamChecks();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].holds(drawn)) said.push_back(i);
  return said;
}

// Reports three kinds of problem. A row with no measure of its own, unless it is one of the girth
// rows. A row whose verdict the measure contradicts by more than kMeasureAgreement: it says the
// block is broken while the measure finds it well inside, or it passes a block the measure finds
// past its bound. Within that band, either verdict is accepted, and an unmeasurable block
// (infinity) that a row passes is always reported.
std::vector<std::string> seamRowDisagreements(const Block& block, std::string_view garment) {
  const GridCalculator& c = block.calculator;
  const std::span<const SeamCheck> rows = c.seamChecks();
  const std::span<const SeamMeasure> measures = seamMeasuresOf(garment);
  const std::vector<std::size_t> said = seamRowsSaid(block);
  std::vector<std::string> problems;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SeamMeasure* measure = measureOf(measures, rows[i].broken.english);
    if (!measure) {
      if (measuredAsGirth(rows[i])) continue;
      problems.push_back("the row " + words(rows[i].broken.english) + " has no measure of the sweep's own");
      continue;
    }
    const double excess = excessOf(*measure, block);
    const bool says = std::find(said.begin(), said.end(), i) != said.end();
    if (says ? excess < -kMeasureAgreement : excess > kMeasureAgreement)
      problems.push_back("the row " + words(rows[i].broken.english) + (says ? " says" : " passes") +
                         " a block the sweep measures " + std::to_string(excess) + " mm past its bound");
  }
  // The reverse check: a measure whose words match no row of the calculator's.
  for (const SeamMeasure& m : measures)
    if (std::none_of(rows.begin(), rows.end(),
                     [&](const SeamCheck& row) { return std::wcscmp(row.broken.english, m.words) == 0; }))
      problems.push_back("the sweep measures " + words(m.words) + ", which is no row of the garment's");
  return problems;
}

namespace {

// Each bound in %g form, so 0.7 and 1.4 give "0.7-1.4".
std::wstring times(double low, double high) {
  wchar_t text[64];
  std::swprintf(text, 64, L"%g-%g", low, high);
  return text;
}

// "women's 28-46" for the chart's rows of one set that the method serves,
// or nothing; a gap in the run splits it ("32, 36-50").
std::wstring servedRows(const std::string& set, const wchar_t* label, std::span<const char* const> gaps) {
  std::vector<std::string> sizes;
  for (const ChartRow& row : chart())
    if (row.name.rfind(set + " ", 0) == 0) sizes.push_back(row.name.substr(set.size() + 1));
  std::wstring out;
  std::string runStart, runEnd;
  const auto close = [&] {
    if (runStart.empty()) return;
    out += (out.empty() ? std::wstring(label) + L" " : L", ") + CString(runStart.c_str()).str();
    // A run of one size is written alone, without a dash.
    if (runEnd != runStart) out += L"-" + CString(runEnd.c_str()).str();
    runStart.clear();
  };
  for (const std::string& size : sizes) {
    const bool gap = std::any_of(gaps.begin(), gaps.end(), [&](const char* g) { return set + " " + size == g; });
    if (gap) {
      close();
      continue;
    }
    if (runStart.empty()) runStart = size;
    runEnd = size;
  }
  close();
  return out;
}

}  // namespace

// "\"ot\", \"ob.\"" for the keys of one kind.
std::wstring keysOf(const Method& method, Kind kind) {
  std::wstring out;
  for (const BodyKey& key : method.body)
    if (key.kind == kind) out += (out.empty() ? L"\"" : L", \"") + std::wstring(key.key) + L"\"";
  return out;
}

// A kind with no keys is left out. Girth keys ot and ob served from 0.7 to 1.4 give: each girth
// ("ot", "ob") 0.7-1.4 times its shipped default, in any mix. The chart clause follows only when
// the method serves some chart rows.
std::wstring describe(const Method& method) {
  const Served& served = method.served;
  std::wstring text;
  for (const auto& [kind, name, low, high] :
       {std::tuple{Kind::Girth, L"girth", served.girthLow, served.girthHigh},
        {Kind::Length, L"length", served.lengthLow, served.lengthHigh}}) {
    const std::wstring keys = keysOf(method, kind);
    if (keys.empty()) continue;
    text += (text.empty() ? L"each " : L" and each ") + std::wstring(name) + L" (" + keys + L") " + times(low, high) +
            L" times";
  }
  text += L" its shipped default, in any mix";
  const std::wstring women = servedRows("cisFemaleAdult", L"women's", served.chartGaps);
  const std::wstring men = servedRows("cisMaleAdult", L"men's", served.chartGaps);
  if (women.empty() && men.empty()) return text;
  // The chart's bodies are a claim of their own: their girths and lengths
  // may lie outside the ranges above.
  text += L"; also the bodies of the adult size chart's " + women +
          (!women.empty() && !men.empty() ? L" and " : L"") + men;
  std::wstring filled;
  for (const BodyKey& key : method.body) {
    if (!key.chartColumn) continue;
    wchar_t factor[32] = L"";
    // The multiplier is shown only when it differs from 1.
    if (key.chartFactor != 1.0) std::swprintf(factor, 32, L" x %g", key.chartFactor);
    filled += (filled.empty() ? L"" : L", ") + std::wstring(CString(key.chartColumn).str()) + factor + L" \"" +
              key.key + L"\"";
  }
  if (!filled.empty()) text += L", its columns filling the keys (" + filled + L"), the other keys at their defaults";
  return text;
}

// Sizes come in a fixed order: shipped; each key alone at each of its steps (6 for a girth, 4 for
// a length); the 14 whole-body mixes; up to 2 upper/lower mixes; then one size per chart row.
// Chart sizes set only the keys with a chart column and leave the rest shipped; a missing column
// throws invalid_argument.
std::vector<Size> sizesOf(const Method& method) {
  const Measurements shipped = garments::shippedMeasurements(method.garment);
  std::vector<Size> sizes;
  sizes.push_back(graded(method, shipped, "shipped", [](const BodyKey&) { return 1.0; }));
  for (const BodyKey& alone : method.body) {
    const auto& steps = alone.kind == Kind::Girth ? std::span<const double>(kGirthSteps)
                                                  : std::span<const double>(kLengthSteps);
    for (double step : steps)
      sizes.push_back(graded(method, shipped, CString(alone.key).toUtf8() + " " + factorName(step),
                             [&](const BodyKey& k) { return &k == &alone ? step : 1.0; }));
  }
  for (double g : kBodyGirths)
    for (double l : kBodyLengths)
      if (g != 1.0 || l != 1.0)
        sizes.push_back(graded(method, shipped, "girths " + factorName(g) + " lengths " + factorName(l),
                               [&](const BodyKey& k) { return k.kind == Kind::Girth ? g : l; }));
  for (const auto& [upper, lower] : {std::pair{kApartSmall, kApartLarge}, {kApartLarge, kApartSmall}}) {
    // Both mixes are added only when the method has at least one upper and one lower key. Lengths,
    // and girths of any other region, stay at 1.
    const bool apart = std::any_of(method.body.begin(), method.body.end(),
                                   [](const BodyKey& k) { return k.region == Region::Upper; }) &&
                       std::any_of(method.body.begin(), method.body.end(),
                                   [](const BodyKey& k) { return k.region == Region::Lower; });
    if (!apart) continue;
    sizes.push_back(graded(method, shipped, "upper " + factorName(upper) + " lower " + factorName(lower),
                           [&](const BodyKey& k) {
                             if (k.kind != Kind::Girth) return 1.0;
                             return k.region == Region::Upper ? upper : k.region == Region::Lower ? lower : 1.0;
                           }));
  }
  for (const ChartRow& row : chart()) {
    Size size;
    size.name = row.name;
    size.values = shipped;
    size.chartRow = row.name;
    for (const BodyKey& key : method.body)
      if (key.chartColumn) {
        const double* value = row.find(key.chartColumn);
        if (!value) throw std::invalid_argument(std::string("no chart column ") + key.chartColumn);
        size.values.setValue(key.key, *value * key.chartFactor);
      }
    sizes.push_back(std::move(size));
  }
  return sizes;
}

// Each key's factor is spread evenly over the served range of its kind, one draw per key in body
// order and size after size, so the same seed gives the same bodies.
std::vector<Size> randomSizesOf(const Method& method, unsigned seed, int count) {
  const Measurements shipped = garments::shippedMeasurements(method.garment);
  // The generator's sequence is the standard's; its numbers are mapped to
  // factors here, so every library draws the same bodies.
  std::mt19937 draw(seed);
  std::vector<Size> sizes;
  sizes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    sizes.push_back(graded(method, shipped, "random body " + std::to_string(i), [&](const BodyKey& key) {
      const bool girth = key.kind == Kind::Girth;
      const double low = girth ? method.served.girthLow : method.served.lengthLow;
      const double high = girth ? method.served.girthHigh : method.served.lengthHigh;
      // Dividing by 4294967295 reaches both ends: the largest draw gives exactly the range's high.
      return low + (high - low) * (static_cast<double>(draw()) / 4294967295.0);
    }));
    // The factors drawn, so that a failure can be redrawn by hand.
    std::string factors;
    for (const BodyKey& key : method.body) {
      char text[64];
      std::snprintf(text, sizeof text, " %s=%.4f", CString(key.key).toUtf8().c_str(),
                    sizes.back().values.getValue(key.key) / shipped.getValue(key.key));
      factors += text;
    }
    sizes.back().name += " (" + factors.substr(1) + ")";
  }
  return sizes;
}

namespace {

// A draw of the generator as a share of its range, below 1 (a rule's most
// may be excluded): its numbers are mapped here, so that every library
// draws the same bodies.
double shareOf(std::mt19937& draw) { return static_cast<double>(draw()) / 4294967296.0; }

}  // namespace

// Draws each key within its rule's min to max, and keeps a body only when no rule refuses the
// whole set. Attempts stop at 1000 times count (5000 for count 5), and `drawn` reports how many
// were made. A body key without a rule throws invalid_argument.
std::vector<Size> ruleRangeSizesOf(const Method& method, unsigned seed, int count, int& drawn) {
  const Measurements shipped = garments::shippedMeasurements(method.garment);
  const std::wstring className = CString(method.garment.name).str();
  std::mt19937 draw(seed);
  // A garment none of whose bodies its rules take draws none, rather than
  // draw on for ever.
  const int limit = 1000 * count;
  std::vector<Size> sizes;
  sizes.reserve(static_cast<std::size_t>(count));
  drawn = 0;
  while (static_cast<int>(sizes.size()) < count && drawn < limit) {
    ++drawn;
    Size size;
    size.values = shipped;
    for (const BodyKey& key : method.body) {
      const MeasurementRule* rule = measurementRule(className, key.key);
      if (!rule) throw std::invalid_argument("no rule of " + CString(key.key).toUtf8());
      size.values.setValue(key.key, rule->min + (rule->max - rule->min) * shareOf(draw));
    }
    // A refused body still used up its draws, so later bodies depend on which earlier ones were
    // refused.
    if (!measurementRefusals(className, size.values).empty()) continue;
    // Its factors against the shipped body, as the served ranges are told.
    setFactors(size, method,
               [&](const BodyKey& key) { return size.values.getValue(key.key) / shipped.getValue(key.key); });
    // The values drawn, so that a failure can be drawn again by hand.
    std::string values;
    for (const BodyKey& key : method.body) {
      char text[64];
      std::snprintf(text, sizeof text, " %s=%.3f", CString(key.key).toUtf8().c_str(), size.values.getValue(key.key));
      values += text;
    }
    // The index is the number of bodies kept so far, not the number of attempts.
    size.name = "rule-range body " + std::to_string(sizes.size()) + " (" + values.substr(1) + ")";
    sizes.push_back(std::move(size));
  }
  return sizes;
}

// Gives 2 to the power of the key count sizes. Bit i of `corner` puts the i-th body key at its
// kind's high factor, else at its low one: with two keys, corner 0 is all low, 1 raises the first
// key, 2 the second and 3 both. This relies on setFactors calling the factor once per key in body
// order.
std::vector<Size> cornerSizesOf(const Method& method) {
  const Measurements shipped = garments::shippedMeasurements(method.garment);
  const std::size_t keys = method.body.size();
  std::vector<Size> sizes;
  for (std::size_t corner = 0; corner < (std::size_t(1) << keys); ++corner) {
    std::string name = "corner";
    std::size_t i = 0;
    sizes.push_back(graded(method, shipped, "", [&](const BodyKey& key) {
      const bool high = (corner >> i++) & 1;
      const bool girth = key.kind == Kind::Girth;
      const double f = high ? (girth ? method.served.girthHigh : method.served.lengthHigh)
                            : (girth ? method.served.girthLow : method.served.lengthLow);
      name += " " + CString(key.key).toUtf8() + " " + factorName(f);
      return f;
    }));
    // The name is built while the keys are scaled, so it replaces the empty name passed to graded.
    sizes.back().name = std::move(name);
  }
  return sizes;
}

// The largest absolute value, across every method of any group whose garment is this same object
// (matched by address), of that method's body keys; 0 when none matches.
double largestBodyValue(const garments::Garment& g, const Measurements& values) {
  double largest = 0.0;
  for (auto group : {skirtMethods, trouserMethods, blouseMethods, kimonoPrincesseMethods, dressShirtMethods})
    for (const Method& m : group())
      if (&m.garment == &g)
        for (const BodyKey& key : m.body) largest = std::max(largest, std::fabs(values.getValue(key.key)));
  return largest;
}

}  // namespace size_sweep
