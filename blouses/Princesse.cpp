#include "Princesse.h"

#include <cmath>
#include <string>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"

using namespace princesse_keys;

namespace {

constexpr const wchar_t* kCalculateFailed = L"falied to calculate Princesse_calculator";
constexpr const wchar_t* kConstructionFailed = L"falied to Princesse_sketch::drawConstruction";
constexpr const wchar_t* kSleeve1Failed = L"falied to Princesse_sketch::Sleeve1";
constexpr const wchar_t* kSleeveFailed = L"falied to Princesse_sketch::Sleeve";

// The direction of 37 from 35: up and to the left, 135 degrees.
constexpr double kNeckCornerAngle = 2.356194490192345;

constexpr ZcGeVector3d kUp{0.0, 1.0, 0.0};
constexpr ZcGeVector3d kRight{1.0, 0.0, 0.0};

// The quarter turn anticlockwise of the radius from `centre` to `p`: the
// tangent there of the circle about `centre`.
ZcGeVector3d tangentAt(const ZcGePoint3d& p, const ZcGePoint3d& centre) {
  const ZcGeVector3d radius = p - centre;
  return {-radius.y, radius.x, 0.0};
}

// The centre of the arc from start to end that leaves start towards t, in
// the plane of start (the others taken there too); an arc that cannot be
// made throws.
ZcGePoint3d arcCentreOf(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t) {
  const auto level = [&start](const ZcGePoint3d& p) { return ZcGePoint3d(p.x, p.y, start.z); };
  return level(tangentArcCentre(start, level(end), level(t)));
}

double planeDistance(const ZcGePoint3d& a, const ZcGePoint3d& b) { return a.convert2d().distanceTo(b.convert2d()); }

// Shares of what the bust line is wider than half the waist that the waist
// takes in: at each princess seam, at each side, and the step of each side
// seam's end beyond that. What is left of it is the blouse's ease.
constexpr double kPrincessSeamShare = 0.27;
constexpr double kSideShare = 0.135;
constexpr double kSideStepShare = 0.04;
constexpr double kTakenInShare = 2 * (kPrincessSeamShare + kSideShare + kSideStepShare);

// What the seams share at the waist. A waist wider than the bust line has
// no ease to give: the seams let out the whole of the difference, so that
// the waist of the pieces is never less than half the waist.
double waistShared(double surplus) { return surplus < 0.0 ? surplus / kTakenInShare : surplus; }

}  // namespace

// ---------------------------------------------------------------- derived lengths

double Princesse_calculator::chestLineDepth() const {
  return (getMeasurement(kOpx2) + getZWo(*this) * 0.24) * 0.16;
}

double Princesse_calculator::gridWidth() const {
  const double opx2 = getMeasurement(kOpx2);
  return (opx2 * 0.135 + opx2 * 0.22) + getOpx(*this) * 0.22;
}

double Princesse_calculator::shoulderStep() const {
  return (chestLineDepth() + getOpx(*this) * 0.22 * 0.14) * 0.18;
}

// ---------------------------------------------------------------- tangents

const ZcGePoint3d& Princesse_calculator::centreOf21To22() {
  return kept(centreOf21To22_, [this] {
    const ZcGePoint3d p21 = getPoint(L"21");
    return arcCentreOf(p21, getPoint(L"22"), p21 + kUp);
  });
}

ZcGeVector3d Princesse_calculator::tangentAt22() { return tangentAt(getPoint(L"22"), centreOf21To22()); }

ZcGePoint3d Princesse_calculator::seamCentreTowards(const ZcGePoint3d& seamEnd) {
  const ZcGePoint3d p22 = getPoint(L"22");
  return arcCentreOf(p22, seamEnd, p22 + tangentAt22());
}

const ZcGePoint3d& Princesse_calculator::centreOf22To23() {
  return kept(centreOf22To23_, [this] { return seamCentreTowards(below(L"14", chestLineDepth() * 0.333)); });
}

ZcGeVector3d Princesse_calculator::secondTangentAt22() { return tangentAt(getPoint(L"22"), centreOf22To23()); }

ZcGeVector3d Princesse_calculator::tangentAt17() {
  const ZcGePoint3d p17 = getPoint(L"17");
  return tangentAt(p17, kept(centreOf18To17_, [this, &p17] {
                     const ZcGePoint3d p18 = getPoint(L"18");
                     return arcCentreOf(p18, p17, p18 + kRight);
                   }));
}

const ZcGePoint3d& Princesse_calculator::centreOf17To15() {
  return kept(centreOf17To15_, [this] {
    const ZcGePoint3d p17 = getPoint(L"17");
    return arcCentreOf(p17, getPoint(L"15"), p17 + tangentAt17());
  });
}

ZcGePoint3d Princesse_calculator::backSeamCrossing(const ZcGePoint3d& seamCentre) {
  const ZcGePoint3d p17 = getPoint(L"17");
  const ZcGePoint3d p22 = getPoint(L"22");
  const ZcGePoint3d cD = centreOf17To15();
  return intersectCirclesOrFail(cD, planeDistance(cD, p17), seamCentre, planeDistance(seamCentre, p22),
                               getPoint(L"14").convert2d(), TouchRule::TouchGivesPoint);
}

// ---------------------------------------------------------------- construction

namespace {

// The side seams run down from the armhole at 18, the back's curving in to
// the waist at 32 and out over 30 to the hem line at 31, the front's to the
// waist at 54 and on to 53; walked against each other they differ by no
// more than this.
constexpr double kSideSeamTolerance = 1.0;
constexpr SeamCheck kSeams[] = {
    {shape_words::kSideSeamsDiffer,
     [](const DrawnBlock& b) {
       const ZcGePoint3d p18 = b.point(L"18"), p31 = b.point(L"31"), p32 = b.point(L"32"), p54 = b.point(L"54");
       const ZcGeVector3d down = -ZcGeVector3d::kYAxis;
       const double back = drawnTangentArcLength(p18, p32, p18 + down) +
                           arcLengthThrough(p31, p31 + (b.point(L"30") - p31) * 0.5, p32);
       const double front = drawnTangentArcLength(p18, p54, p18 + down) +
                            drawnTangentArcLength(b.point(L"53"), p54, b.point(L"52"));
       return std::fabs(back - front) <= kSideSeamTolerance;
     },
     SeamCheck::Reads::kPoints},
    // The waist of the panels, across on the waist line: the back's centre
    // panel from 2 to its seam at 21, its side panel from the seam at 25 to
    // the side at 32, the front's side panel from 54 to its seam at 49 and
    // its centre panel from the seam at 46 to the centre at 9. The seams take
    // in most of what the bust line is wider than the waist; the rest is ease.
    {shape_words::kWaistNotGirth,
     [](const DrawnBlock& b) {
       const double waist = b.across(L"21", L"2") + b.across(L"32", L"25") + b.across(L"49", L"54") +
                            b.across(L"9", L"46");
       return waist >= b.value(kOt) * 0.5 - kGirthRounding;
     },
     SeamCheck::Reads::kPoints},
};

}  // namespace

std::span<const SeamCheck> Princesse_calculator::seamChecks() const { return kSeams; }

void Princesse_calculator::calculate() {
  GridCalculator::calculate();
  if (!hasMeasurements()) return;
  runOrReport(kCalculateFailed, [this] {
    calculateBack();
    calculateFront();
    calculateSleeve1();
    calculateSleeve();
  });
}

void Princesse_calculator::calculateBack() {
  const double ZWo = getZWo(*this);
  const double opx2 = getMeasurement(kOpx2);
  const double opx = getOpx(*this);
  const double ot = getMeasurement(kOt);
  const double depth = chestLineDepth();
  const double waistSuppression = waistShared(gridWidth() - ot * 0.5);

  setPoint(L"1", basePoint);
  setPoint(L"2", below(L"1", ZWo * 0.24));
  setPoint(L"3", below(L"1", depth));
  setPoint(L"4", below(L"2", ZWo * 0.12));
  setPoint(L"5", leftOf(L"3", opx2 * 0.22));
  setPoint(L"6", leftOf(L"5", opx2 * 0.135));
  setPoint(L"7", leftOf(L"6", opx * 0.22));
  setPoint(L"8", leftOf(L"1", distance(L"3", L"7")));
  setPoint(L"9", leftOf(L"2", distance(L"3", L"7")));
  setPoint(L"10", leftOf(L"4", distance(L"3", L"7")));
  setPoint(L"11", leftOf(L"1", opx2 * 0.22));
  setPoint(L"12", leftOf(L"1", opx2 * 0.076));
  setPoint(L"13", above(L"12", opx2 * 0.076 * 0.333));
  setPoint(L"14", below(L"11", depth * 0.03));
  setPoint(L"15", pointTowards(L"13", L"14", ZWo * 0.24 * 0.365));
  setPoint(L"16", above(L"5", depth * 0.2));
  setPoint(L"17", leftOf(L"16", opx2 * 0.22 * 0.05));
  setPoint(L"18", leftOf(L"5", opx2 * 0.135 * 0.5));
  setPoint(L"19", intersectLines(L"2", L"9", L"18", lookupDirect(L"18") + kUp));
  setPoint(L"20", intersectLines(L"4", L"10", L"18", lookupDirect(L"18") + kUp));
  setPoint(L"21", leftOf(L"2", ot * 0.092));
  setPoint(L"22", leftOf(L"3", opx2 * 0.1));
  // The first seam's centre is kept: the sketch draws that arc too.
  setPoint(L"23", backSeamCrossing(centreOf22To23()));
  setPoint(L"24", backSeamCrossing(seamCentreTowards(below(L"23", getMeasurement(kDt1)))));
  setPoint(L"25", leftOf(L"21", waistSuppression * kPrincessSeamShare));
  setPoint(L"26", leftOf(L"21", waistSuppression * kPrincessSeamShare * 0.5));
  setPoint(L"27", intersectLines(L"4", L"10", L"26", lookupDirect(L"26") + kUp));
  setPoint(L"28", leftOf(L"27", ZWo * 0.12 * 0.05));
  setPoint(L"29", rightOf(L"27", ZWo * 0.12 * 0.05));
  setPoint(L"30", rightOf(L"19", waistSuppression * kSideShare));
  setPoint(L"31", leftOf(L"20", ZWo * 0.12 * 0.05));
  setPoint(L"32", rightOf(L"30", waistSuppression * kSideStepShare));
}

void Princesse_calculator::calculateFront() {
  const double ZWo = getZWo(*this);
  const double opx2 = getMeasurement(kOpx2);
  const double opx = getOpx(*this);
  const double ot = getMeasurement(kOt);
  const double step = shoulderStep();
  const double dt2 = getMeasurement(kDt2);

  setPoint(L"33", rightOf(L"8", opx2 * 0.076));
  setPoint(L"34", above(L"33", opx * 0.22 * 0.14));
  setPoint(L"35", below(L"34", opx2 * 0.08));
  setPoint(L"36", intersectLines(L"8", L"7", L"35", lookupDirect(L"35") + kRight));
  setPoint(L"37", polarPoint(L"35", kNeckCornerAngle, opx2 * 0.08 * 0.4));
  setPoint(L"38", intersectLines(L"1", L"8", L"6", lookupDirect(L"6") + kUp));
  setPoint(L"39", intersectLines(L"6", L"38", L"34", lookupDirect(L"34") + kRight));
  setPoint(L"40", below(L"39", step));
  setPoint(L"39p", below(L"39", chestLineDepth() * 0.15));
  setPoint(L"41", pointTowards(L"34", L"39p", step));
  setPoint(L"42", rightOf(L"7", opx * 0.1));
  setPoint(L"43", pointTowards(L"41", L"39p", opx * 0.22 * 0.3));
  setPoint(L"44", pointTowards(L"43", L"40", (opx * 0.22 - opx2 * 0.076) * 0.63));
  setPoint(L"45", above(L"6", chestLineDepth() * 0.2));
  setPoint(L"46", rightOf(L"9", ot * 0.092));
  // The middle of the armhole arc from 45, upright there, to 44: the point
  // of its circle on the ray from the centre through the chord's middle.
  const ZcGePoint3d p44 = getPoint(L"44");
  const ZcGePoint3d p45 = getPoint(L"45");
  const ZcGePoint3d c6 = tangentArcCentre(p45, p44, p45 + kUp);
  const ZcGePoint3d chordMiddle = pointAlong(p44, p45, p44.distanceTo(p45) * 0.5);
  setPoint(L"47", pointAlong(c6, chordMiddle, c6.distanceTo(p44)));
  setPoint(L"48", pointTowards(L"42", L"46", distance(L"7", L"9") * 0.3));
  setPoint(L"49", rightOf(L"46", waistShared(distance(L"3", L"7") - ot * 0.5) * kPrincessSeamShare));
  setPoint(L"50", halfwayPoint(getPoint(L"46"), getPoint(L"49")));
  setPoint(L"50p", intersectLines(L"4", L"10", L"50", lookupDirect(L"50") + kUp));
  setPoint(L"52", leftOf(L"19", waistShared(distance(L"2", L"9") - ot * 0.5) * kSideShare));
  setPoint(L"53", rightOf(L"20", ZWo * 0.12 * 0.05));
  setPoint(L"54", leftOf(L"52", waistShared(distance(L"2", L"9") - ot * 0.5) * kSideStepShare));
  setPoint(L"55", below(L"10", opx * 0.22 * 0.1));
  setPoint(L"56", leftOf(L"55", dt2));
  setPoint(L"57", leftOf(L"36", dt2));
  // The hem curve's circle, level at 55 and through 53, with the seam line
  // through 50 and 50p: the crossing nearer 50p.
  const ZcGePoint3d p55 = getPoint(L"55");
  const ZcGePoint3d c7 = arcCentreOf(p55, getPoint(L"53"), p55 + kRight);
  const ZcGeCircArc2d hemCircle(c7.convert2d(), planeDistance(c7, p55));
  const ZcGeLine2d seam(getPoint(L"50").convert2d(), getPoint(L"50p").convert2d());
  setPoint(L"50r", intersectCircleLine(hemCircle, seam, L"50p"));
}

// ---------------------------------------------------------------- sketch

namespace {

ZcCmColor sleeveColor() {
  ZcCmColor color;
  color.setColorIndex(Princesse_sketch::kSleeveColorIndex);
  return color;
}

// The lines each part draws between named points, in their order.
constexpr Segment kConstructionLines[] = {
    {L"1", L"4"}, {L"1", L"8"}, {L"3", L"7"}, {L"2", L"9"}, {L"4", L"10"}, {L"8", L"10"}, {L"12", L"13"},
    {L"5", L"11"}, {L"35", L"36"}, {L"35", L"34"}, {L"35", L"37"}, {L"34", L"39"}, {L"6", L"39"}, {L"34", L"39p"},
    {L"44", L"45"}, {L"43", L"44"}, {L"50", L"50p"}, {L"50p", L"50r"}, {L"52", L"53"}, {L"10", L"55"},
};

constexpr Segment kFrontLines[] = {
    {L"34", L"41"}, {L"41", L"42"}, {L"42", L"43"}, {L"43", L"44"}, {L"42", L"46"}, {L"48", L"49"}, {L"46", L"50p"},
    {L"49", L"50p"},
};

constexpr Segment kFrontLinesAfterCurves[] = {
    {L"36", L"57"}, {L"56", L"57"}, {L"55", L"56"},
};

constexpr Segment kBackLines[] = {
    {L"1", L"4"}, {L"4", L"28"}, {L"28", L"21"}, {L"13", L"15"}, {L"25", L"29"}, {L"29", L"31"},
};

constexpr Segment kSleeve1ConstructionLines[] = {
    {L"R1", L"R2"}, {L"R1", L"R5"}, {L"R4", L"R7"}, {L"R9", L"R11"}, {L"R10", L"R12"}, {L"R10", L"R13"},
    {L"R14", L"R15"}, {L"R16", L"R18"}, {L"R17", L"R19"}, {L"R20", L"R20p"}, {L"R20", L"R13"}, {L"R13", L"R23"},
    {L"R21", L"R23"}, {L"R13", L"R18"}, {L"R5", L"R27"},
};

constexpr Segment kSleeve1Lines[] = {
    {L"R16", L"R17"}, {L"R17", L"R2"}, {L"R18", L"R19"}, {L"R13", L"R25"},
};

constexpr Segment kSleeve1LinesAfterArc[] = {
    {L"R2", L"R27"}, {L"R27", L"R19"},
};

constexpr Segment kSleeveConstructionLines[] = {
    {L"S1", L"S2"}, {L"S1", L"S5"}, {L"S9", L"S11"}, {L"S12", L"S10"}, {L"S10", L"S13"}, {L"S14", L"S15"},
    {L"S18", L"S19"}, {L"S19", L"S22"}, {L"S18", L"S21"}, {L"S21", L"S23"}, {L"S3", L"S25"},
};

constexpr Segment kSleeveConstructionLinesAfterArc[] = {
    {L"S25", L"S27"}, {L"S23", L"S27"}, {L"S27", L"S6"}, {L"S20", L"S24"}, {L"S16", L"S31"}, {L"S5", L"S8"},
};

constexpr Segment kSleeveLines[] = {
    {L"S13", L"S21"}, {L"S21", L"S23"}, {L"S19", L"S25"}, {L"S25", L"S29"}, {L"S29", L"S28"}, {L"S28", L"S30"},
    {L"S30", L"S23"}, {L"S18", L"S32"}, {L"S32", L"S19"},
};

}  // namespace

bool Princesse_sketch::hasGrid() const { return worldDraw && calculator; }

void Princesse_sketch::draw() {
  // Front and back answer no failure themselves: one ends the bodice
  // quietly, and the sleeves still follow.
  computeQuietly([this] { DynamicGrid_sketch::draw(); });
  Sleeve1();
  Sleeve();
}

void Princesse_sketch::drawConstruction() {
  runOrReport(kConstructionFailed, [this] {
    drawSegments(kConstructionLines);
    drawSleeve1Construction();
    drawSleeveConstruction();
  });
}

void Princesse_sketch::drawFront() {
  drawFrontDart();
  drawArcThrough(worldDraw, getPoint(L"36"), getPoint(L"37"), getPoint(L"34"));
  drawSegments(kFrontLines);
  const ZcGePoint3d p18 = getPoint(L"18");
  const ZcGePoint3d p45 = getPoint(L"45");
  // A quarter ellipse about (x of 18, y of 45) from 45 down to 18.
  drawEllipseArc(worldDraw, p18 + (p45 - getPoint(L"6")), p45, p18);
  drawTangentArc(worldDraw, p45, getPoint(L"44"), p45 + kUp);
  drawTangentArc(worldDraw, getPoint(L"42"), getPoint(L"47"), getPoint(L"43"));
  const ZcGePoint3d p54 = getPoint(L"54");
  drawTangentArc(worldDraw, p18, p54, p18 - kUp);
  const ZcGePoint3d p55 = getPoint(L"55");
  const ZcGePoint3d p53 = getPoint(L"53");
  drawTangentArc(worldDraw, p55, p53, p55 + kRight);
  drawTangentArc(worldDraw, p53, p54, getPoint(L"52"));
  drawSegments(kFrontLinesAfterCurves);
}

void Princesse_sketch::drawBack() {
  drawBackDart();
  drawSegments(kBackLines);
  const ZcGePoint3d p18 = getPoint(L"18");
  drawTangentArc(worldDraw, p18, getPoint(L"32"), p18 - kUp);
  const ZcGePoint3d p31 = getPoint(L"31");
  drawArcThrough(worldDraw, p31, halfwayPoint(p31, getPoint(L"30")), getPoint(L"32"));
  drawTangentArc(worldDraw, p18, getPoint(L"17"), p18 + kRight);
  const ZcGePoint3d p13 = getPoint(L"13");
  // A quarter ellipse about (x of 1, y of 13) from 13 down to 1.
  const ZcGePoint3d p1 = getPoint(L"1");
  drawEllipseArc(worldDraw, p1 + (p13 - getPoint(L"12")), p13, p1);
  auto* princesse = dynamic_cast<Princesse_calculator*>(calculator);
  if (!princesse) return;
  // The back seams: from the waist up to 22, where they part for 23 and 24,
  // down to 25, and the curve from 17 to 15.
  const ZcGePoint3d p21 = getPoint(L"21");
  const ZcGePoint3d p22 = getPoint(L"22");
  drawTangentArc(worldDraw, p21, p22, p21 + kUp);
  drawTangentArc(worldDraw, p22, getPoint(L"23"), p22 + princesse->tangentAt22());
  // The side panel's seam, drafted in place over the centre panel's: the
  // two cross where the panels overlap.
  pieceBegins();
  drawTangentArc(worldDraw, p22, getPoint(L"24"), p22 + princesse->secondTangentAt22());
  drawTangentArc(worldDraw, p22, getPoint(L"25"), p22 - kUp);
  pieceBegins();
  const ZcGePoint3d p17 = getPoint(L"17");
  drawTangentArc(worldDraw, p17, getPoint(L"15"), p17 + princesse->tangentAt17());
}

void Princesse_sketch::drawSleeve1Construction() {
  drawSegments(kSleeve1ConstructionLines);
  const ZcGePoint3d R23 = getPoint(L"R23");
  drawTangentArc(worldDraw, R23, getPoint(L"R20"), R23 + (R23 - getPoint(L"R13")));
  const ZcGePoint3d R20 = getPoint(L"R20");
  drawTangentArc(worldDraw, R20, getPoint(L"R9"), R20 - kRight);
}

void Princesse_sketch::Sleeve1() {
  if (!hasGrid()) return;
  runOrReport(kSleeve1Failed, [this] {
    useColor(sleeveColor());
    const ZcGePoint3d R16 = getPoint(L"R16");
    drawTangentArc(worldDraw, R16, getPoint(L"R9"), R16 + kRight);
    drawLine(L"R9", L"R12");
    drawTangentArc(worldDraw, getPoint(L"R12"), getPoint(L"R10"), getPoint(L"R11"));
    drawArcThrough(worldDraw, getPoint(L"R10"), getPoint(L"R15"), getPoint(L"R13"));
    drawSegments(kSleeve1Lines);
    drawArcThrough(worldDraw, getPoint(L"R25"), getPoint(L"R26"), getPoint(L"R18"));
    drawSegments(kSleeve1LinesAfterArc);
  });
}

void Princesse_sketch::drawSleeveConstruction() {
  drawSegments(kSleeveConstructionLines);
  const ZcGePoint3d S16 = getPoint(L"S16");
  drawTangentArc(worldDraw, S16, getPoint(L"S9"), S16 - kRight);
  drawSegments(kSleeveConstructionLinesAfterArc);
}

void Princesse_sketch::Sleeve() {
  if (!hasGrid()) return;
  runOrReport(kSleeveFailed, [this] {
    useColor(sleeveColor());
    drawLine(L"S9", L"S12");
    const ZcGePoint3d S18 = getPoint(L"S18");
    drawTangentArc(worldDraw, S18, getPoint(L"S9"), S18 + kRight);
    drawTangentArc(worldDraw, getPoint(L"S12"), getPoint(L"S10"), getPoint(L"S11"));
    drawArcThrough(worldDraw, getPoint(L"S10"), getPoint(L"S15"), getPoint(L"S13"));
    drawSegments(kSleeveLines);
  });
}

namespace {

// Labels of the names `prefix``first` to `prefix``last`, with the extra
// names after the one they follow.
void labelRange(DynamicGrid_sketch& sketch, const wchar_t* prefix, int first, int last,
                std::initializer_list<std::pair<int, const wchar_t*>> extras = {}) {
  for (int i = first; i <= last; ++i) {
    sketch.drawPointLabel(prefix + std::to_wstring(i));
    for (const auto& [after, name] : extras)
      if (after == i) sketch.drawPointLabel(name);
  }
}

}  // namespace

void Princesse_sketch::drawPoints() {
  // There is no point 51.
  labelRange(*this, L"", 1, 50, {{39, L"39p"}, {50, L"50p"}, {50, L"50r"}});
  labelRange(*this, L"", 52, 57);
  drawSleeve1Points();
  drawSleevePoints();
}

void Princesse_sketch::drawSleeve1Points() { labelRange(*this, L"R", 1, 27, {{20, L"R20p"}}); }

void Princesse_sketch::drawSleevePoints() { labelRange(*this, L"S", 1, 32); }
