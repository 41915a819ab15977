// The size sweep: every garment graded across sizes the way a pattern maker
// grades a block, and drawn from the published size charts, with the checks
// a pattern maker walks on the finished block.
//
// A garment's table names its body measurements (girths and lengths, and the
// size-chart column each comes from), the checks its construction promises
// (seams sewn together match, a sleeve cap fits its armhole, the waist adds
// up) and the failure lines its method prints at a size it cannot construct.
// A size either draws a sound block that passes every check, or prints one
// of those lines and still draws nothing absurd.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "GridCalculator.h"
#include "Measurements.h"
#include "NamedPoints.h"
#include "tests/support/Garments.h"
#include "zc/gi.h"

namespace size_sweep {

enum class Kind { Girth, Length };

// Where on the body a girth lies: a small bust with a large hip (and the
// reverse) grades the two regions apart.
enum class Region { Upper, Lower, Any };

// One body measurement of a method. The size chart fills it with
// `chartFactor` times its column (a half girth takes 0.5); no column: the
// chart does not say, and the shipped default stays.
struct BodyKey {
  const wchar_t* key;
  Kind kind;
  const char* chartColumn = nullptr;
  double chartFactor = 1.0;
  Region region = Region::Any;
};

// A computed block at one size, as the checks read it.
struct Block {
  GridCalculator& calculator;
  const Measurements& measurements;
  const ZcGiRecordingWorldDraw& draw;
  // The named points, where not the calculator's (a block made wrong on
  // purpose).
  const NamedPoints* namedPoints = nullptr;

  const NamedPoints& points() const { return namedPoints ? *namedPoints : calculator.namedPoints(); }
  ZcGePoint3d point(const wchar_t* name) const { return points().getPoint(name); }
  bool has(const wchar_t* name) const { return points().hasPoint(name); }
  double distance(const wchar_t* a, const wchar_t* b) const { return point(a).distanceTo(point(b)); }
  // The length of a path of straight lines through named points.
  double along(std::initializer_list<const wchar_t*> names) const {
    double length = 0.0;
    const wchar_t* last = nullptr;
    for (const wchar_t* name : names) {
      if (last) length += distance(last, name);
      last = name;
    }
    return length;
  }
  double value(const wchar_t* key) const { return measurements.getValue(key); }
};

// A check on a finished block: empty when it holds, else what is wrong.
struct Check {
  const char* what;
  std::function<std::string(const Block&)> holds;
};

// "a = b within tol" as a check's answer.
std::string expectNear(const char* what, double a, double b, double tol);
// "lo <= a <= hi" as a check's answer.
std::string expectWithin(const char* what, double a, double lo, double hi);
// The first shape of its family the calculator's block breaks (the very
// checks the grid's report makes), as a check's answer.
std::string brokenShapeOf(const GridCalculator& calculator);
// The same, and then the first of its family's seam checks the drawn block
// breaks, measured along the edges its draw recorded.
std::string brokenShapeOf(const Block& block);
// The edges a draw recorded, as a report keeps them.
std::vector<DrawnEdge> drawnEdges(const ZcGiRecordingWorldDraw& draw);

// The published size chart's rows, each its values by column name.
std::vector<std::vector<std::pair<std::string, double>>> chartValues();

// One of the seam rows of a garment's report, measured by the sweep on its
// own, along the recorded drawing or from the named points, never through
// the garment's rows: the row's English words, and how far the block lies
// past what the row lets pass (above zero: the row must say it).
struct SeamMeasure {
  const wchar_t* words;
  std::function<double(const Block&)> excess;
};

// A garment's seam measures.
struct GarmentSeams {
  const char* garment;
  std::span<const SeamMeasure> seams;
};

// The length of a seam drawn through named points in order, one recorded
// edge (a line, a run of lines, an arc or a curve) between each two, each
// measured here; not a number where no edge joins two of them.
double recordedSeam(const Block& block, std::initializer_list<const wchar_t*> names);
// The same through points that carry no name, one recorded edge between
// each two.
double recordedSeam(const Block& block, std::initializer_list<ZcGePoint3d> points);
// The lengths of the recorded arcs and curves (no lines: a construction
// line may join the same two points) between two named points, in the
// order drawn; the one such length, not a number where there are none or
// several.
std::vector<double> recordedCurves(const Block& block, const wchar_t* from, const wchar_t* to);
double recordedCurve(const Block& block, const wchar_t* from, const wchar_t* to);

// How far `a` and `b` stand apart beyond `tolerance`.
double apartBeyond(double a, double b, double tolerance);
// How far `a` lies outside lo-hi.
double outside(double a, double lo, double hi);

// The seam measures of every garment that has seam rows.
std::span<const GarmentSeams> skirtSeams();
std::span<const GarmentSeams> trouserSeams();
std::span<const GarmentSeams> blouseSeams();
std::span<const GarmentSeams> kimonoPrincesseSeams();
std::span<const GarmentSeams> dressShirtSeams();
// Those of one garment; empty for one without seam rows.
std::span<const SeamMeasure> seamMeasuresOf(std::string_view garment);
// Whether the row is a girth a garment's pieces close (its waist or hip),
// which drawn_body_test.cpp measures with its own code for every garment
// and holds to ot/obt made wrong; such a row needs no seam measure here.
bool measuredAsGirth(const SeamCheck& row);

// Where the garment's seam rows and the sweep's own measures of them
// disagree on a drawn block (a row that passes a seam the measure finds
// apart, or says one it finds sound, or a row without a measure); a row a
// measure finds within this of its bound is left to either.
inline constexpr double kMeasureAgreement = 0.05;
std::vector<std::string> seamRowDisagreements(const Block& block, std::string_view garment);
// The garment's seam rows the drawn block breaks, by index.
std::vector<std::size_t> seamRowsSaid(const Block& block);

// The sizes a method is checked over and serves: every size of the sweep
// whose girths and lengths lie within these factors of the shipped defaults
// draws without a word, and so do the chart rows not listed in `chartGaps`.
struct Served {
  double girthLow = 0.7, girthHigh = 1.4;
  double lengthLow = 0.8, lengthHigh = 1.2;
  // Chart rows ("cisFemaleAdult 28") the method does not serve, each with the
  // reason; such a size prints the family's failure line.
  std::span<const char* const> chartGaps = {};
};

struct Method {
  const garments::Garment& garment;
  std::span<const BodyKey> body;
  std::span<const Check> checks;
  // What the family prints at a size its method cannot construct.
  std::span<const wchar_t* const> failureTexts = {};
  Served served = {};
  // Beyond this many times the largest girth or length, a point is absurd.
  double reach = 1.5;
  // Keys the method spreads others from: a size sets each again, once its
  // table is set, as the palette and a placement from the defaults file do
  // (the Virura skirt's waist spreads its intakes).
  std::span<const wchar_t* const> regraded = {};
};

// The tables of the garment groups.
std::span<const Method> skirtMethods();
std::span<const Method> trouserMethods();
std::span<const Method> blouseMethods();
std::span<const Method> kimonoPrincesseMethods();
std::span<const Method> dressShirtMethods();
// The largest of the body measurements a garment's size sweep grades.
double largestBodyValue(const garments::Garment& g, const Measurements& values);

// The served sizes in the words the user guide states them in: the graded
// keys of each kind, the ranges, the chart rows and which chart column fills
// which key.
std::wstring describe(const Method& method);

// One size of the sweep: its name and its measurements.
struct Size {
  std::string name;
  Measurements values;
  // The largest factor of a girth and of a length against the shipped
  // defaults, and the smallest; a chart size has its row's name instead.
  double girthLow = 1.0, girthHigh = 1.0, lengthLow = 1.0, lengthHigh = 1.0;
  std::string chartRow;
};

// The sweep's sizes for a method: each girth and length alone across its
// range, the whole body small to large, short to tall, the upper and lower
// body graded apart, and the chart's rows.
std::vector<Size> sizesOf(const Method& method);

// Bodies as clients come: each body key drawn on its own, uniformly within
// its kind's served factors, from a generator seeded with `seed`.
std::vector<Size> randomSizesOf(const Method& method, unsigned seed, int count);

// Bodies as a user may type them: each body key drawn on its own,
// uniformly between the least and the most its rule takes, the other keys
// at their shipped values, from a generator seeded with `seed`. A body its
// rules refuse as a whole (a pair rule: an inside leg no shorter than the
// outside) is drawn again; `drawn` counts every body drawn, those too.
std::vector<Size> ruleRangeSizesOf(const Method& method, unsigned seed, int count, int& drawn);

// The corners of those ranges: every body key at the low or the high end of
// its kind's served factors, in every mix.
std::vector<Size> cornerSizesOf(const Method& method);

}  // namespace size_sweep
