#include "BlouseNoTuck.h"

#include <algorithm>
#include <cmath>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"
#include "SleeveCap.h"

using namespace blouse_notuck_keys;

namespace {

// The back neck width's step by chest girth: the first row whose bound the
// girth does not exceed.
struct NeckWidthStep {
  double largestGirth;
  double value;
};
constexpr NeckWidthStep kNeckWidthSteps[] = {
    {760, 26},  {800, 25},  {840, 24},  {880, 23},  {920, 22},  {960, 21},  {1000, 20}, {1040, 19},
    {1100, 18}, {1160, 17}, {1220, 16}, {1280, 15}, {1340, 14}, {1400, 13}, {1460, 12},
};
// Above every bound, and for a girth that compares with nothing.
constexpr double kNeckWidthStepBeyond = 1.1;

// The front neck's step by chest girth: the first row whose bound lies
// above the girth gives base + slope * (girth - kFrontNeckStepOrigin).
struct FrontNeckStep {
  double girthBelow;
  double base;
  double slope;
};
constexpr double kFrontNeckStepOrigin = 1000;
constexpr FrontNeckStep kFrontNeckSteps[] = {
    {900, 4, 0}, {1000, 4.5, 0}, {1100, 4.5, 0.01}, {1200, 5, 0.01}, {1300, 5.5, 0.01},
};
constexpr double kFrontNeckStepBeyond = 9;
// The front neck step is given in centimetres.
constexpr double kFrontNeckStepScale = 10;

// The back armhole's point 25 lies this far left of 8p.
constexpr double kBackArmholeInset = 20;
// 5R is the crossing of the cap line nearer this point right of 2R, the
// line being drawn towards kCapLineReach.
constexpr double kCapLineReach = 100;
constexpr double kCapReferenceReach = 200;

double neckWidthStep(double opx) {
  for (const NeckWidthStep& row : kNeckWidthSteps)
    if (opx <= row.largestGirth) return row.value;
  return kNeckWidthStepBeyond;
}

double frontNeckStep(double opx) {
  for (const FrontNeckStep& row : kFrontNeckSteps)
    if (row.girthBelow > opx) return row.base + row.slope * (opx - kFrontNeckStepOrigin);
  return kFrontNeckStepBeyond;
}

ZcGeCircArc2d circleAbout(const ZcGePoint3d& centre, double radius) {
  return ZcGeCircArc2d(centre.convert2d(), radius);
}

// An arcsine that takes a ratio slightly out of range (rounding, or a
// shift beyond the arc) as its bound.
double boundedAsin(double ratio) { return std::asin(std::clamp(ratio, -1.0, 1.0)); }

const ZcGeVector3d kRightwards(1, 0, 0);

ZcGePoint3d frontArmholeLowerCentreOf(const ZcGePoint3d& P9, const ZcGePoint3d& P24) {
  return tangentArcCentre(P9, P24, P9 + kRightwards);
}

// Its tangent at 24 is the lower arc's there, so the two arcs join smoothly.
ZcGePoint3d frontArmholeUpperCentreOf(const ZcGePoint3d& P24, const ZcGePoint3d& P23,
                                      const ZcGePoint3d& lowerCentre) {
  return tangentArcCentre(P24, P23, P24 + (P24 - lowerCentre).perpVector());
}

}  // namespace

namespace {

// The hem 4 lies above the floor, which the neck 1 stands at most its
// share of the body's height above.
constexpr ShapeCheck kShapes[] = {
    {L"4", ShapeCheck::Way::kUp, L"1", shape_words::kHemBelowFloor, L"", L"", kZWo, kNeckHeightShare},
};

// Walking two seams against each other, a pattern maker lets this much pass.
constexpr double kSeamTolerance = 3.0;

// The front shoulder 23p-21p is the back's 18p-15p with its ease "_dt12";
// moving the seam by "_dtoff" cuts it anew at the neck and the armhole, so
// it may gain or lose up to that much. The side seams run from the armhole
// at 9 over the waist, the front's at 9pa and the back's at 9pb, to 28.
constexpr SeamCheck kSeams[] = {
    {shape_words::kShoulderSeamsDiffer,
     [](const DrawnBlock& b) {
       return std::fabs(b.distance(L"23p", L"21p") - (b.distance(L"18p", L"15p") + b.value(kDt12))) <=
              b.value(kDtoff);
     },
     SeamCheck::Reads::kPoints},
    {shape_words::kSideSeamsDiffer,
     [](const DrawnBlock& b) {
       return std::fabs(b.along({L"9", L"9pa", L"28"}) - b.along({L"9", L"9pb", L"28"})) <= kSeamTolerance;
     },
     SeamCheck::Reads::kPoints},
    // The armhole runs in front from 9 over 24 to 23p, behind from 9 over 25
    // and 18 to 18p; the cap from 24g over 12R, 8R and 11R to 10Rp and down
    // through 9g back to 24g, the last arc the lower front armhole's, shifted
    // and turned onto the sleeve: as long. Every curve is fixed by named
    // points and measured as the sketch draws it from them, the front's arcs
    // through their ends whether or not these lie on one circle about the
    // centre.
    {shape_words::kSleeveCapMisfit,
     [](const DrawnBlock& b) {
       const ZcGePoint3d P9 = b.point(L"9"), P24 = b.point(L"24");
       const ZcGePoint3d lowerCentre = frontArmholeLowerCentreOf(P9, P24);
       const double lowerFront = drawnCentreArcLength(lowerCentre, P9, P24);
       const double armhole =
           lowerFront +
           drawnCentreArcLength(frontArmholeUpperCentreOf(P24, b.point(L"23"), lowerCentre), P24, b.point(L"23p")) +
           drawnTangentArcLength(P9, b.point(L"25"), P9 + kRightwards) +
           arcLengthThrough(b.point(L"25"), b.point(L"18"), b.point(L"18p"));
       const ZcGePoint3d P8R = b.point(L"8R"), P11R = b.point(L"11R"), P10Rp = b.point(L"10Rp");
       const double cap = b.distance(L"24g", L"12R") + arcLengthThrough(b.point(L"12R"), b.point(L"8Rr"), P8R) +
                          arcLengthThrough(P8R, b.point(L"8Rs"), P11R) +
                          drawnTangentArcLength(P10Rp, P11R, b.point(L"11Rp")) +
                          drawnTangentArcLength(P10Rp, b.point(L"9g"), b.point(L"10R")) + lowerFront;
       return capSetsInto(cap, armhole, kCapEase);
     },
     SeamCheck::Reads::kPoints},
};

}  // namespace

std::span<const SeamCheck> BlouseNoTuck_calculator::seamChecks() const { return kSeams; }
std::span<const ShapeCheck> BlouseNoTuck_calculator::shapeChecks() const { return kShapes; }

void BlouseNoTuck_calculator::calculate() {
  runOrReport(kFailure, [this] {
    GridCalculator::calculate();
    if (!hasMeasurements()) return;
    calculateBody();
    calculateSleeve();
  });
}

void BlouseNoTuck_calculator::calculateBody() {
  const auto m = [this](KeyView key) { return getMeasurement(key); };
  const double opx = getOpx(*this);
  const double chestDepth = opx * 0.1 + m(kDt1);
  const double dt2PlusQuarterZWo = getZWo(*this) * 0.25 + m(kDt2);
  const double hemDepth = opx * 0.1 + m(kDt1) + getZWo(*this) * 0.25 + m(kDt3);
  const double backWidth = opx * 0.125 + m(kDt4) + m(kDKopx) * 0.25;
  const double armholeBackPart = (opx * 0.125 + m(kDt5) + m(kDKopx) * 0.42) * 0.6666666666666666;
  const double armholeFrontPart = (opx * 0.125 + m(kDt6) + m(kDKopx) * 0.42) * 0.3333333333333333;
  const double frontWidth = opx * 0.25 + m(kDt7) + m(kDKopx) * 0.33;
  const double frontArmholeHeight = chestDepth - m(kRv1) + m(kDt9);
  const double armholeRise = (opx * 0.125 + m(kDt13) + m(kDKopx) * 0.42) * 0.25;
  const double neckWidth = neckWidthStep(opx) + opx * 0.5 * 0.1;
  const double frontNeckHeight = dt2PlusQuarterZWo + frontNeckStep(opx) * kFrontNeckStepScale;
  const ZcGeVector3d rightwards(1, 0, 0), upwards(0, 1, 0);
  const auto along = [this](KeyView name, const ZcGeVector3d& v) { return lookupDirect(name) + v; };

  setPoint(L"1", basePoint);
  setPoint(L"2", below(L"1", chestDepth));
  setPoint(L"3", below(L"1", dt2PlusQuarterZWo));
  setPoint(L"4", below(L"1", hemDepth));
  setPoint(L"5", leftOf(L"4", m(kDt19)));
  setPoint(L"6", intersectLines(L"1", L"5", L"3", along(L"3", rightwards)));
  setPoint(L"7", intersectLines(L"1", L"5", L"2", along(L"2", rightwards)));
  setPoint(L"8", leftOf(L"7", backWidth));
  setPoint(L"9", leftOf(L"8", armholeBackPart));
  setPoint(L"10", leftOf(L"9", armholeFrontPart));
  setPoint(L"11", leftOf(L"10", frontWidth));
  setPoint(L"12", leftOf(L"3", distance(L"2", L"11")));
  setPoint(L"13", leftOf(L"4", distance(L"2", L"11")));
  setPoint(L"14", leftOf(L"1", neckWidth));
  setPoint(L"15", above(L"14", m(kDt20)));
  setPoint(L"16", leftOf(L"1", distance(L"2", L"8")));
  setPoint(L"17", below(L"16", m(kRv1)));
  setPoint(L"17p", above(L"8", distance(L"8", L"17") * 0.5));
  setPoint(L"18", pointTowards(L"17", L"15", -m(kRv2)));
  setPoint(L"19", above(L"10", frontArmholeHeight));
  setPoint(L"20", above(L"12", frontNeckHeight));
  setPoint(L"21", rightOf(L"20", neckWidth + m(kDt11)));
  setPoint(L"22", below(L"20", neckWidth + m(kSp)));
  const double frontShoulderLength = distance(L"15", L"18") + m(kDt12);
  setPoint(L"23",
           intersectCirclesOrFail(L"21", frontShoulderLength, L"10", frontArmholeHeight, L"19",
                                  TouchRule::TouchGivesPoint));
  setPoint(L"24", above(L"10", armholeRise));
  setPoint(L"8p", above(L"8", distance(L"8", L"17") * 0.25));
  setPoint(L"25", leftOf(L"8p", kBackArmholeInset));
  setPoint(L"9p", intersectLines(L"3", L"12", L"9", along(L"9", upwards)));
  setPoint(L"9pa", leftOf(L"9p", m(kDt21)));
  setPoint(L"9pb", rightOf(L"9p", m(kDt22)));
  setPoint(L"13p", below(L"13", m(kDt23)));
  setPoint(L"28",
           intersectLines(L"9", L"9p", L"5", along(L"5", (lookupDirect(L"1") - lookupDirect(L"5")).perpVector())));
  setPoint(L"28p", intersectLines(L"4", L"13", L"9", along(L"9", upwards)));
  setPoint(L"15p", along(L"15", backShoulderOffset()));
  setPoint(L"18p", along(L"18", backShoulderOffset()));
  // The front shoulder line moved down by "_dtoff", cut by the neck and the
  // armhole circles.
  const ZcGeVector2d frontShift = frontShoulderOffset();
  const ZcGeLine2d shiftedShoulder(getPoint(L"21").convert2d() + frontShift, getPoint(L"23").convert2d() + frontShift);
  const ZcGePoint3d neckCentre = frontNeckCentre();
  setPoint(L"21p", intersectCircleLine(circleAbout(neckCentre, neckCentre.distanceTo(getPoint(L"21"))), shiftedShoulder,
                                       L"21"));
  const ZcGePoint3d armholeCentre = frontArmholeUpperCentre();
  setPoint(L"23p", intersectCircleLine(circleAbout(armholeCentre, armholeCentre.distanceTo(getPoint(L"24"))),
                                       shiftedShoulder, L"23"));
  setPoint(L"8pp", intersectLines(L"2", L"8", L"18p", along(L"18p", upwards)));
}

ZcGePoint3d BlouseNoTuck_calculator::frontNeckCentre() {
  const ZcGePoint3d P21 = getPoint(L"21");
  return tangentArcCentre(P21, getPoint(L"22"), P21 + ZcGeVector3d(0, 1, 0));
}

ZcGePoint3d BlouseNoTuck_calculator::frontArmholeLowerCentre() {
  return frontArmholeLowerCentreOf(getPoint(L"9"), getPoint(L"24"));
}

ZcGePoint3d BlouseNoTuck_calculator::frontArmholeUpperCentre() {
  return frontArmholeUpperCentreOf(getPoint(L"24"), getPoint(L"23"), frontArmholeLowerCentre());
}

ZcGePoint3d BlouseNoTuck_calculator::backArmholeLowerCentre() {
  const ZcGePoint3d P9 = getPoint(L"9");
  return tangentArcCentre(P9, getPoint(L"25"), P9 + ZcGeVector3d(1, 0, 0));
}

ZcGePoint3d BlouseNoTuck_calculator::backArmholeUpperCentre() {
  const ZcGePoint3d P25 = getPoint(L"25");
  const ArcCalculator arc(P25, getPoint(L"18"), getPoint(L"18p"), ZcGeVector3d::kZAxis);
  return arc.radius > 0.0 ? arc.centre : P25;
}

ZcGeVector3d BlouseNoTuck_calculator::backShoulderOffset() {
  return getMeasurement(kDtoff) * (getPoint(L"15") - getPoint(L"18")).normal().perpVector();
}

ZcGeVector2d BlouseNoTuck_calculator::frontShoulderOffset() {
  const ZcGeVector2d shoulder = getPoint(L"21").convert2d() - getPoint(L"23").convert2d();
  return getMeasurement(kDtoff) * shoulder.normal().perpVector();
}

double BlouseNoTuck_calculator::sleeveRotationAngle() {
  const ZcGeVector3d d = getPoint(L"9") - getPoint(L"24");
  const double length = d.length();
  if (!(length > 0.0)) return 0.0;
  const double drop = std::fabs(d.y);
  return boundedAsin(drop / length) - boundedAsin((drop - getMeasurement(kDt30)) / length);
}

ZcGeMatrix3d BlouseNoTuck_calculator::sleeveRotation() {
  return ZcGeMatrix3d::rotation(sleeveRotationAngle(), ZcGeVector3d::kZAxis, getPoint(L"24g"));
}

void BlouseNoTuck_calculator::calculateSleeve() {
  const auto m = [this](KeyView key) { return getMeasurement(key); };
  const double opx = getOpx(*this);
  const double armholeWidth = (opx * 0.125 + m(kDt5) + m(kDKopx) * 0.42) * 0.6666666666666666 +
                              (opx * 0.125 + m(kDt6) + m(kDKopx) * 0.42) * 0.3333333333333333;
  // Each armhole arc as the sketch draws it: at a size where an arc's end
  // passes to the other side of its centre, the way round it does not turn
  // into the long one.
  const auto drawnArc = [this](const ZcGePoint3d& centre, KeyView from, KeyView to) {
    return shorterArcLength(centre, getPoint(from), getPoint(to));
  };
  const double frontArmholeUpperLength = drawnArc(frontArmholeUpperCentre(), L"24", L"23p");
  const double frontArmholeLowerLength = drawnArc(frontArmholeLowerCentre(), L"24", L"9");
  const double backArmholeLowerLength = drawnArc(backArmholeLowerCentre(), L"9", L"25");
  const double backArmholeUpperLength = arcLengthThrough(getPoint(L"25"), getPoint(L"18"), getPoint(L"18p"));
  const double capHeight = (distance(L"10", L"23p") + distance(L"8pp", L"18p")) * 0.5;
  const double capRadius = 0.5 * frontArmholeLowerLength + 0.5 * frontArmholeUpperLength +
                           0.5 * backArmholeLowerLength + 0.5 * backArmholeUpperLength + m(kDt15);

  setPoint(L"3R", rightOf(L"2", m(kDt24)));
  setPoint(L"1R", above(L"3R", capHeight));
  setPoint(L"2R", below(L"1R", armholeWidth * 0.2 + m(kDKr)));
  setPoint(L"4R", below(L"3R", m(kDt14)));
  setPoint(L"24g", above(L"3R", armholeWidth * 0.25));
  const ZcGePoint3d P2R = getPoint(L"2R");
  setPoint(L"5R", intersectCircleLine(circleAbout(getPoint(L"24g"), capRadius),
                                      ZcGeLine2d(P2R.convert2d(), P2R.convert2d() + ZcGeVector2d(kCapLineReach, 0)),
                                      P2R + ZcGeVector3d(kCapReferenceReach, 0, 0)));
  const double sleeveWidth = distance(L"2R", L"5R");
  setPoint(L"6R", rightOf(L"3R", sleeveWidth));
  setPoint(L"7R", rightOf(L"4R", sleeveWidth));
  setPoint(L"8R", rightOf(L"2R", sleeveWidth * 0.5 + m(kDt16)));
  setPoint(L"9R", rightOf(L"2R", distance(L"8R", L"2R") * 0.5));
  setPoint(L"10R", leftOf(L"6R", sleeveWidth * 0.5 + m(kDt17)));
  setPoint(L"11R", below(L"5R", armholeWidth * 0.25 + m(kDt18)));
  setPoint(L"11Rp", pointTowards(L"11R", L"8R", m(kDt25)));
  setPoint(L"12R", midPoint(L"24g", L"9R"));
  setPoint(L"10Rp", midPoint(L"10R", L"11Rp"));
  setPoint(L"8Rr", pointOnBisector(L"12R", L"8R", m(kDt26)));
  setPoint(L"8Rs", pointOnBisector(L"8R", L"11R", m(kDt27)));
  setPoint(L"4Rp", rightOf(L"4R", m(kDt28)));
  setPoint(L"7Rp", leftOf(L"7R", m(kDt29)));
  // 9 carried by the shift that takes 24 to 24g, then turned about 24g.
  setPoint(L"9g", sleeveRotation() * (getPoint(L"9") + (getPoint(L"24g") - getPoint(L"24"))));
  const ZcGePoint3d P9g = getPoint(L"9g");
  setPoint(L"7Rr", intersectLines(L"4R", L"7R", P9g, P9g + (getPoint(L"4Rp") - getPoint(L"24g"))));
}

// ---------------------------------------------------------------- sketch

namespace {

constexpr Segment kBodyConstructionLines[] = {
    {L"4", L"1"},   {L"11", L"2"},  {L"12", L"3"},   {L"13", L"4"},    {L"15", L"14"}, {L"16", L"1"},
    {L"16", L"8"},  {L"18", L"15"}, {L"20", L"13"},  {L"21", L"20"},   {L"19", L"10"}, {L"20", L"10"},
    {L"23", L"21"}, {L"28p", L"9"}, {L"23p", L"10"}, {L"18p", L"8pp"},
};

constexpr Segment kSleeveConstructionLines[] = {
    {L"4R", L"1R"},  {L"5R", L"2R"}, {L"9R", L"24g"}, {L"7R", L"5R"},    {L"8R", L"12R"},
    {L"11R", L"8R"}, {L"6R", L"3R"}, {L"7R", L"4R"},  {L"11Rp", L"10R"},
};

// The side seam through the waist point 9pa, the centre front and the
// lowered front shoulder.
constexpr Segment kFrontLines[] = {{L"9pa", L"9"}, {L"9pa", L"28"}, {L"22", L"13p"}, {L"23p", L"21p"}};

// The centre back, the hem, the side seam through 9pb and the raised back
// shoulder.
constexpr Segment kBackLines[] = {{L"5", L"1"}, {L"28", L"5"}, {L"9pb", L"28"}, {L"9", L"9pb"}, {L"18p", L"15p"}};

constexpr Segment kSleeveLines[] = {
    {L"12R", L"24g"}, {L"4Rp", L"24g"}, {L"4Rp", L"7Rp"}, {L"11R", L"7Rp"}, {L"7Rr", L"9g"},
};

constexpr const wchar_t* kLabels[] = {
    L"1",  L"2",   L"3",   L"4",   L"5",   L"6",    L"7",   L"8",    L"8p",  L"9",   L"9p",  L"9pa", L"9pb", L"10",
    L"11", L"12",  L"13",  L"14",  L"15",  L"16",   L"17",  L"18",   L"19",  L"20",  L"21",  L"22",  L"23",  L"24",
    L"25", L"28",  L"28p", L"13p", L"15p", L"18p",  L"21p", L"23p",  L"1R",  L"2R",  L"3R",  L"4R",  L"5R",  L"6R",
    L"7R", L"24g", L"8R",  L"9R",  L"10R", L"10Rp", L"11R", L"11Rp", L"12R", L"8Rr", L"8Rs", L"9g",  L"7Rr",
};

constexpr const wchar_t* kConstructionFailure = L"falied to BlouseNoTuck_sketch::drawConstruction";
constexpr const wchar_t* kFrontFailure = L"falied to BlouseNoTuck_sketch::drawFront";
constexpr const wchar_t* kBackFailure = L"falied to BlouseNoTuck_sketch::drawBack";
constexpr const wchar_t* kSleeveFailure = L"falied to BlouseNoTuck_sketch::Sleeve";

}  // namespace

BlouseNoTuck_calculator* BlouseNoTuck_sketch::familyCalculator() const {
  return dynamic_cast<BlouseNoTuck_calculator*>(calculator);
}

void BlouseNoTuck_sketch::drawConstruction() {
  runOrReport(kConstructionFailure, [this] { drawConstructionPart(); });
}
void BlouseNoTuck_sketch::drawFront() {
  runOrReport(kFrontFailure, [this] { drawFrontPart(); });
}
void BlouseNoTuck_sketch::drawBack() {
  runOrReport(kBackFailure, [this] { drawBackPart(); });
}
void BlouseNoTuck_sketch::Sleeve() {
  runOrReport(kSleeveFailure, [this] { drawSleevePart(); });
}

void BlouseNoTuck_sketch::drawConstructionPart() {
  drawSegments(kBodyConstructionLines);
  BlouseNoTuck_calculator* c = familyCalculator();
  if (!c) return;
  // The unshifted front neckline.
  drawCentreArc(worldDraw, c->frontNeckCentre(), getPoint(L"22"), getPoint(L"21"));
  drawSegments(kSleeveConstructionLines);
}

void BlouseNoTuck_sketch::drawFrontPart() {
  drawFrontDart();
  drawSegments(kFrontLines);
  BlouseNoTuck_calculator* c = familyCalculator();
  if (!c) return;
  drawCentreArc(worldDraw, c->frontNeckCentre(), getPoint(L"22"), getPoint(L"21p"));
  drawCentreArc(worldDraw, c->frontArmholeLowerCentre(), getPoint(L"9"), getPoint(L"24"));
  drawCentreArc(worldDraw, c->frontArmholeUpperCentre(), getPoint(L"24"), getPoint(L"23p"));
  // The hem leaves the centre front horizontally.
  const ZcGePoint3d P13p = getPoint(L"13p");
  drawTangentArc(worldDraw, P13p, getPoint(L"28"), P13p + ZcGeVector3d(1, 0, 0));
}

void BlouseNoTuck_sketch::drawBackPart() {
  drawBackDart();
  drawSegments(kBackLines);
  if (!familyCalculator()) return;
  const ZcGePoint3d P9 = getPoint(L"9");
  drawTangentArc(worldDraw, P9, getPoint(L"25"), P9 + ZcGeVector3d(1, 0, 0));
  // Through the unshifted shoulder point 18 to the raised one.
  const ZcGePoint3d P25 = getPoint(L"25"), P18 = getPoint(L"18"), P18p = getPoint(L"18p");
  drawThreePointArc(P25, P18, P18p);
  // The back neckline leaves 1 horizontally to the left.
  const ZcGePoint3d P15 = getPoint(L"15"), P15p = getPoint(L"15p");
  drawFitSpline(worldDraw, {getPoint(L"1"), P15, P15p}, ZcGeVector3d(-1, 0, 0), P15p - P15);
}

void BlouseNoTuck_sketch::drawSleevePart() {
  useSleeveColor();
  drawSegments(kSleeveLines);
  const ZcGePoint3d P8R = getPoint(L"8R");
  drawThreePointArc(getPoint(L"12R"), getPoint(L"8Rr"), P8R);
  drawThreePointArc(P8R, getPoint(L"8Rs"), getPoint(L"11R"));
  drawTangentArc(worldDraw, getPoint(L"10Rp"), getPoint(L"11R"), getPoint(L"11Rp"));
  drawSleeveArmholeArc();
  drawTangentArc(worldDraw, getPoint(L"10Rp"), getPoint(L"9g"), getPoint(L"10R"));
}

void BlouseNoTuck_sketch::drawSleeveArmholeArc() {
  BlouseNoTuck_calculator* c = familyCalculator();
  if (!c) return;
  const ZcGePoint3d shifted = c->frontArmholeLowerCentre() + (getPoint(L"24g") - getPoint(L"24"));
  drawCentreArc(worldDraw, c->sleeveRotation() * shifted, getPoint(L"9g"), getPoint(L"24g"));
}

void BlouseNoTuck_sketch::drawPoints() { drawLabels(kLabels); }
