/*
 * Computes the named points of the Aldrich trouser grid from its measurements and base point, and
 * draws the grid from those points. The calculator sets every point in `calculate`, each from
 * points set before it, so the order of the setPoint calls matters. The sketch asks the calculator
 * for points, recomputing them when none are held. Both the calculator and the drawing leave out
 * the back waist point 22 and everything built on it when the waist cannot reach the raised point
 * 21. The shape and seam tables give the checks the self-test runs on a drawn block.
 */
#include "BaseTrousers_Aldrich.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"

using namespace aldrich_keys;

// Picks one of four values by which hip bound the hip girth `ob` first falls below, with the last
// value for `ob` at or above kHipBound3. A bound itself counts with the larger sizes, since each
// test is strict.
double BaseTrousers_Aldrich_calculator::bySize(double ob, double below1, double below2, double below3, double above3) {
  if (ob < kHipBound1) return below1;
  if (ob < kHipBound2) return below2;
  if (ob < kHipBound3) return below3;
  return above3;
}

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The levels from the waist down: 0 (waist), 2 (hip), 1 (crotch), 4
// (knee), 3 (hem).
constexpr ShapeCheck kShapes[] = {
    {L"2", Way::kDown, L"0", kHipLineAboveWaistLine},
    {L"1", Way::kDown, L"2", kCrotchLineAboveHipLine},
    {L"4", Way::kDown, L"1", kKneeLineAboveCrotchLine},
    {L"3", Way::kDown, L"4", kHemAboveKneeLine},
};

// The front leg runs from the waist 10-11 down its side 11-12 and inside
// leg 9-14; the back from its waist 21-22 down 22-26 and 24-28. The waist
// less its darts takes at least half the waist: the back's built-in
// allowance is ease where the allowances of the file take in no darts.
// Lengths built to be equal may stand a rounding apart.
constexpr double kRounding = 1e-6;
// Each entry pairs a failure word with a test of the drawn block that returns true when the seams
// agree.
constexpr SeamCheck kSeams[] = {
    {kInsideLegSeamsDiffer, [](const DrawnBlock& b) { return b.seamsMatch({L"24", L"28"}, {L"9", L"14"}); }},
    {kSideSeamsDiffer, [](const DrawnBlock& b) { return b.seamsMatch({L"22", L"26"}, {L"11", L"12"}); }},
    {kWaistNotGirth,
     [](const DrawnBlock& b) {
       // Each waist is its seam length less the dart widths taken out of it: one front dart
       // (0l-0p) and two back darts. For example, with ot 72 the half girth is 36; a front of 20
       // less 2 and a back of 20 less 1 and 1 gives 36, which passes.
       const double front = b.seam({L"10", L"11"}) - b.distance(L"0l", L"0p");
       const double back = b.seam({L"21", L"22"}) - b.distance(L"30l", L"30p") - b.distance(L"31l", L"31p");
       const double half = b.value(kOt) * 0.5;
       return front + back >= half - kRounding;
     }},
    {kBackCrotchShorter, [](const DrawnBlock& b) { return b.noShorter({L"21", L"24"}, {L"10", L"9"}); }},
};

}  // namespace

// Both checks come from the fixed tables above, whatever the measurements.
std::span<const ShapeCheck> BaseTrousers_Aldrich_calculator::shapeChecks() const { return kShapes; }
std::span<const SeamCheck> BaseTrousers_Aldrich_calculator::seamChecks() const { return kSeams; }

// The front leg hangs from 0 with the crease on the line 0-3; the back leg
// shares the crease and the levels of the crotch (1), hip (2), knee (4) and
// hem (3).
void BaseTrousers_Aldrich_calculator::calculate() {
  // The base calculation runs first, before any point is set here.
  GridCalculator::calculate();
  const double ot = getMeasurement(kOt);
  const double ob = getMeasurement(kOb);
  // For example, ob 96 with Dt3 0 gives q = 8, the crotch extension left of the crease. SN 44 with
  // Dt8 2 gives the half hem h = 20.
  const double q = ob / 12.0 + getMeasurement(kDt3);
  const double h = getMeasurement(kSN) * 0.5 - getMeasurement(kDt8);
  const double s = bySize(ob, 13.0, 13.0, 15.0, 17.0);

  setPoint(L"0", basePoint);
  setPoint(L"1", below(L"0", getMeasurement(kWS)));
  setPoint(L"2", below(L"0", getMeasurement(kWB)));
  setPoint(L"3", below(L"0", getMeasurement(kZTv)));
  // The knee sits halfway from crotch to hem, raised by Dt2. For example, 80 from 1 to 3 with Dt2
  // 5 puts 4 at 35 below 1.
  setPoint(L"4", below(L"1", distance(L"1", L"3") * 0.5 - getMeasurement(kDt2)));
  setPoint(L"5", leftOf(L"1", q));
  setPoint(L"6", leftOf(L"2", q));
  setPoint(L"7", leftOf(L"0", q));
  setPoint(L"8", rightOf(L"6", ob * 0.25 + getMeasurement(kDt4)));
  setPoint(L"9", leftOf(L"5", ob * 0.0625 + getMeasurement(kDt5)));
  setPoint(L"10", rightOf(L"7", getMeasurement(kDt6)));
  setPoint(L"11", rightOf(L"10", ot * 0.25 + getMeasurement(kDt7)));
  setPoint(L"12", rightOf(L"3", h));
  // At the knee the leg is the half hem plus the size step `s`. On the front it goes right (13),
  // and on the back it goes left (15).
  setPoint(L"13", rightOf(L"4", distance(L"3", L"12") + s));
  setPoint(L"14", leftOf(L"3", h));
  setPoint(L"15", leftOf(L"4", distance(L"3", L"12") + s));
  setPoint(L"16", rightOf(L"5", distance(L"5", L"1") * 0.25));
  setPoint(L"17", rightOf(L"6", distance(L"16", L"5")));
  setPoint(L"18", rightOf(L"7", distance(L"16", L"5")));
  setPoint(L"19", above(L"16", distance(L"18", L"16") * 0.5));
  setPoint(L"20", rightOf(L"18", getMeasurement(kDt9)));
  setPoint(L"21", above(L"20", getMeasurement(kDt10)));
  // 22 lies on the waist level of 20 at the back waist's length from 21;
  // a raise of 21 longer than that leaves no such point, and the back
  // waist, its darts and the upper side seam are then left out.
  const double backWaist = ot * 0.25 + kBackWaistAllowance;
  const double raise = distance(L"20", L"21");
  // For example, a back waist of 5 and a raise of 3 give run2 = 16, so 22 lies 4 right of 20. A
  // raise of 6 makes run2 negative, and no 22 is set.
  const double run2 = backWaist * backWaist - raise * raise;
  const bool hasBackWaist = run2 >= 0.0;
  if (hasBackWaist) setPoint(L"22", rightOf(L"20", std::sqrt(run2)));
  setPoint(L"23", leftOf(L"9", distance(L"9", L"5") * 0.5));
  setPoint(L"24", below(L"23", getMeasurement(kDt11)));
  setPoint(L"25", rightOf(L"17", ob * 0.25 + getMeasurement(kDt12)));
  setPoint(L"26", rightOf(L"12", getMeasurement(kDt13)));
  setPoint(L"27", rightOf(L"13", getMeasurement(kDt13)));
  setPoint(L"28", leftOf(L"14", getMeasurement(kDt13)));
  setPoint(L"29", leftOf(L"15", getMeasurement(kDt13)));
  // The dart centres 30 and 31 lie at a third and two thirds along the back waist 21-22. Each apex
  // (') sits on the perpendicular at the dart's depth, and its legs (l, p) sit half the dart's
  // width either side.
  if (hasBackWaist) {
    setPoint(L"30", pointTowards(L"21", L"22", distance(L"21", L"22") / 3.0));
    setPoint(L"30'", pointOnPerpendicular(L"22", L"21", L"30", getMeasurement(kDt14)));
    setPoint(L"30l", pointTowards(L"30", L"21", getMeasurement(kDt15) * 0.5));
    setPoint(L"30p", pointTowards(L"30", L"22", getMeasurement(kDt15) * 0.5));
    setPoint(L"31", pointTowards(L"21", L"22", distance(L"21", L"22") * 2.0 / 3.0));
    setPoint(L"31'", pointOnPerpendicular(L"22", L"21", L"31", getMeasurement(kDt16)));
    setPoint(L"31l", pointTowards(L"31", L"21", getMeasurement(kDt17) * 0.5));
    setPoint(L"31p", pointTowards(L"31", L"22", getMeasurement(kDt17) * 0.5));
  }
  setPoint(L"0'", below(L"0", getMeasurement(kDt18)));
  setPoint(L"0l", leftOf(L"0", getMeasurement(kDt19) * 0.5));
  setPoint(L"0p", rightOf(L"0", getMeasurement(kDt19) * 0.5));
  setPoint(L"3'", below(L"3", getMeasurement(kDt1)));
  setPoint(L"5'", polarPoint(L"5", kCrotchAngle, bySize(ob, 27.5, 30.0, 32.5, 35.0)));
  setPoint(L"8'", intersectLines(L"5", L"1", L"13", L"8") + ZcGeVector3d(getMeasurement(kDt24), 0.0, 0.0));
  setPoint(L"9'", pointOnBisector(L"9", L"15", getMeasurement(kDt25)));
  setPoint(L"11'", pointOnBisector(L"11", L"8", getMeasurement(kDt23)));
  setPoint(L"16'", polarPoint(L"16", kCrotchAngle, bySize(ob, 40.0, 42.5, 45.0, 47.5)));
  if (hasBackWaist) setPoint(L"22'", pointOnBisector(L"22", L"25", getMeasurement(kDt20)));
  setPoint(L"24'", pointOnBisector(L"24", L"29", getMeasurement(kDt21)));
  setPoint(L"25'", pointOnBisector(L"27", L"25", getMeasurement(kDt22)));
  setPoint(L"25''", intersectLines(L"25", L"27", L"1", L"5"));
}

// ---------------------------------------------------------------- drawing

namespace {

// The unit vector of v; a vector of no length stays as it is, which leaves
// the spline's end free.
ZcGeVector3d unit(const ZcGeVector3d& v) { return v.normal(); }

constexpr ZcGeVector3d kDown{0.0, -1.0, 0.0};
constexpr ZcGeVector3d kLeft{-1.0, 0.0, 0.0};

// The lines to the back waist (22), which a grid may lack, come between the
// others.
constexpr Segment kBackWaistConstructionLines[] = {{L"7", L"22"}, {L"21", L"22"}};
constexpr Segment kConstructionLines[] = {{L"5", L"7"}, {L"6", L"10"}, {L"16", L"18"}};
constexpr Segment kConstructionLinesAfterBackWaist[] = {
    {L"6", L"25"}, {L"23", L"25''"}, {L"23", L"24"}, {L"24", L"29"}, {L"25", L"27"}, {L"28", L"26"}, {L"27", L"29"},
};
constexpr Segment kFrontLines[] = {{L"10", L"11"}, {L"12", L"14"}};
constexpr Segment kFrontDartLines[] = {{L"0", L"0'"}, {L"0'", L"0l"}, {L"0'", L"0p"}};
constexpr Segment kBackDartLines[] = {
    {L"30", L"30'"}, {L"30'", L"30l"}, {L"30'", L"30p"}, {L"31", L"31'"}, {L"31'", L"31l"}, {L"31'", L"31p"},
};

}  // namespace

// Without a calculator no point exists. An empty point table is filled on demand, so any draw step
// can ask before the grid was calculated.
bool BaseTrousers_Aldrich_sketch::hasPoint(KeyView name) {
  if (!calculator) return false;
  if (calculator->namedPoints().isEmpty()) calculator->calculate();
  return calculator->namedPoints().hasPoint(name);
}

// The back waist exists exactly when the calculator could place 22, and every back-waist branch of
// the drawing keys on this.
bool BaseTrousers_Aldrich_sketch::hasBackWaist() { return hasPoint(L"22"); }

void BaseTrousers_Aldrich_sketch::drawConstruction() {
  // The back waist is looked up once, so every line below sees the same answer.
  const bool backWaist = hasBackWaist();
  drawLine(L"0", L"3");
  if (backWaist) drawSegments(kBackWaistConstructionLines);
  drawSegments(kConstructionLines);
  if (backWaist) drawLine(L"22", L"25");
  drawSegments(kConstructionLinesAfterBackWaist);
}

void BaseTrousers_Aldrich_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kFrontLines);
  drawFrontSideSeam();
  drawFrontInsideSeam();
  drawFrontCrotch();
}

void BaseTrousers_Aldrich_sketch::drawFrontDart() { drawSegments(kFrontDartLines); }

void BaseTrousers_Aldrich_sketch::drawFrontSideSeam() {
  static constexpr KeyView kNames[] = {L"11", L"11'", L"8", L"8'", L"13", L"12"};
  // The spline runs waist to hem through the listed points in order. It leaves the waist along
  // 11→11' and ends straight down.
  const auto p = tablePoints(kNames);
  drawSpline({p[0], p[1], p[2], p[3], p[4], p[5]}, unit(p[1] - p[0]), kDown);
}

void BaseTrousers_Aldrich_sketch::drawFrontInsideSeam() {
  static constexpr KeyView kNames[] = {L"9", L"9'", L"15", L"14"};
  const auto p = tablePoints(kNames);
  drawSpline({p[0], p[1], p[2], p[3]}, unit(p[1] - p[0]), kDown);
}

void BaseTrousers_Aldrich_sketch::drawFrontCrotch() {
  static constexpr KeyView kNames[] = {L"10", L"6", L"9", L"5'", L"9'"};
  // The waist-to-hip run 10→6 gets extra fit points at half and four fifths of its length, which
  // keep that stretch close to a line.
  const auto [p10, p6, p9, p5s, p9s] = tablePoints(kNames);
  const double d = p10.distanceTo(p6);
  // The curve starts along 10→6 and ends perpendicular to the direction 9'→9, where it meets the
  // inside seam.
  drawSpline({p10, pointAlong(p10, p6, d * 0.5), pointAlong(p10, p6, d * 0.8), p6, p5s, p9}, unit(p6 - p10),
             unit(p9 - p9s).perpVector());
}

void BaseTrousers_Aldrich_sketch::drawBack() {
  const bool backWaist = hasBackWaist();
  if (backWaist) drawBackDart();
  if (backWaist) drawLine(L"21", L"22");
  if (backWaist) drawBackSideSeam();
  drawBackInsideSeam();
  drawBackHem();
  drawBackCrotch();
}

void BaseTrousers_Aldrich_sketch::drawBackDart() { drawSegments(kBackDartLines); }

void BaseTrousers_Aldrich_sketch::drawBackSideSeam() {
  static constexpr KeyView kNames[] = {L"22", L"22'", L"25", L"25'", L"27", L"26"};
  const auto p = tablePoints(kNames);
  drawSpline({p[0], p[1], p[2], p[3], p[4], p[5]}, unit(p[1] - p[0]), kDown);
}

void BaseTrousers_Aldrich_sketch::drawBackInsideSeam() {
  static constexpr KeyView kNames[] = {L"24", L"24'", L"29", L"28"};
  const auto p = tablePoints(kNames);
  drawSpline({p[0], p[1], p[2], p[3]}, unit(p[1] - p[0]), kDown);
}

void BaseTrousers_Aldrich_sketch::drawBackHem() {
  static constexpr KeyView kNames[] = {L"28", L"3'", L"26"};
  const auto [p28, p3s, p26] = tablePoints(kNames);
  // Each end tangent follows its chord, so the hem leaves 28 toward 3' and arrives at 26 along
  // 3'→26.
  drawSpline({p28, p3s, p26}, unit(p3s - p28), unit(p26 - p3s));
}

void BaseTrousers_Aldrich_sketch::drawBackCrotch() {
  static constexpr KeyView kNames[] = {L"21", L"19", L"6", L"17", L"5", L"23", L"16'", L"24"};
  const auto [p21, p19, p6, p17, p5, p23, p16s, p24] = tablePoints(kNames);
  // Midpoints of 21-19, 6-17 and 5-23 sit between the named points to steady the curve. It starts
  // along 21→19 and ends heading left into 24.
  drawSpline({p21, halfwayPoint(p21, p19), p19, halfwayPoint(p6, p17), p16s, halfwayPoint(p5, p23), p24},
             unit(p19 - p21), kLeft);
}

void BaseTrousers_Aldrich_sketch::drawPoints() {
  for (const wchar_t* name : {L"0",  L"1",  L"2",  L"3",   L"4",   L"5",   L"6",   L"7",   L"8",   L"9",   L"10", L"11",
                              L"12", L"13", L"14", L"15",  L"16",  L"17",  L"18",  L"19",  L"20",  L"21",  L"22", L"23",
                              L"24", L"25", L"26", L"27",  L"28",  L"29",  L"30",  L"31",  L"30'", L"31'", L"0'", L"3'",
                              L"5'", L"8'", L"9'", L"11'", L"16'", L"22'", L"24'", L"25'", L"25''"}) {
    // Only computed points get a label, so a grid without a back waist shows none of 22, 30, 31 or
    // their derived points.
    if (hasPoint(name)) drawPointLabel(name);
  }
}

SELVAR_DEFINE_EXPORTED_DESC(BaseTrousers_Aldrich)
