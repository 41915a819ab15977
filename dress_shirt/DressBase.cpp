#include "DressBase.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"
#include "Printer.h"
#include "SleeveHead.h"

using namespace dress_keys;

namespace {

const ZcGeVector3d X = ZcGeVector3d::kXAxis;
const ZcGeVector3d Y = ZcGeVector3d::kYAxis;

// The double nearest to 2/3, as the construction's arithmetic has it.
constexpr double kTwoThirds = 0.6666666666666666;
// The front underarm curve of the sleeve is an arc grown until at most this
// much of its length is missing; a straight piece makes up the rest.
constexpr double kUnderarmStraightPiece = 10.0;
// R2pp and N3 take the hit on the right of the sleeve's left side: the one
// nearer a point this far right of Ppp, resp. of N.
constexpr double kCapTopReference = 200.0;
constexpr double kWristReference = 100.0;

// The back shoulder length by chest girth.
struct ShoulderStep {
  double chestGirthAtMost;
  double shoulderLength;
};
constexpr ShoulderStep kShoulderSteps[] = {{800, 118},  {840, 120},  {880, 122},  {920, 124},  {960, 126},
                                           {1000, 128}, {1040, 130}, {1100, 133}, {1160, 136}, {1220, 139},
                                           {1280, 142}, {1340, 145}};
constexpr double kLargestShoulderLength = 148;

// v turned a quarter turn anticlockwise in the plane, not normalised.
ZcGeVector3d perp(const ZcGeVector3d& v) { return {-v.y, v.x, 0.0}; }

ZcGeVector3d unitOrZero(const ZcGeVector3d& v) {
  const double length = v.length();
  return length > 0.0 && std::isfinite(length) ? v / length : ZcGeVector3d();
}

// The full circle about `centre` with `radius` crossed with the horizontal
// through `on`: of two hits the one nearer `near`; none fails the
// computation.
ZcGePoint3d circleOnHorizontal(const ZcGePoint3d& centre, double radius, const ZcGePoint3d& on,
                               const ZcGePoint3d& near) {
  return intersectCircleLine(ZcGeCircArc2d(centre.convert2d(), radius),
                             ZcGeLine2d(on.convert2d(), (on + X).convert2d()), near);
}

void printFailure(const wchar_t* text) { printFailureLine(text); }

}  // namespace

double dressShoulderLength(double chestGirth) {
  for (const ShoulderStep& step : kShoulderSteps)
    if (chestGirth <= step.chestGirthAtMost) return step.shoulderLength;
  return kLargestShoulderLength;
}

// ---------------------------------------------------------------- derived quantities

double DressBase_calculator::chestDepth() const {
  return getMeasurement(kOpx) * 0.1 + getMeasurement(kDt29) + getMeasurement(kDt1);
}
double DressBase_calculator::dt2PlusQuarterZWo() const { return getMeasurement(kDt2) + getMeasurement(kZWo) * 0.25; }
double DressBase_calculator::hipDepth() const {
  return getMeasurement(kOpx) * 0.1 + getMeasurement(kDt3) + getMeasurement(kZWo) * 0.25 + getMeasurement(kDt4);
}
double DressBase_calculator::backWidth() const {
  return getMeasurement(kOpx) * 0.125 + getMeasurement(kDt6) + getMeasurement(kDKopx) * 0.14;
}
double DressBase_calculator::armholeWidth() const {
  return getMeasurement(kOpx) * 0.125 + getMeasurement(kDt7) + getMeasurement(kDKopx) * 0.43 + getMeasurement(kDD);
}
double DressBase_calculator::netArmhole() const { return armholeWidth() - getMeasurement(kDD); }
double DressBase_calculator::frontWidth() const {
  return getMeasurement(kOpx) * 0.25 + getMeasurement(kDt8) + getMeasurement(kDKopx) * 0.43;
}
double DressBase_calculator::neckWidth() const {
  return getMeasurement(kOpx) * 0.05 + getMeasurement(kDt9) + getMeasurement(kDt10);
}
double DressBase_calculator::bustPointOffset() const { return getMeasurement(kOpx) * 0.1 + getMeasurement(kDt13); }
double DressBase_calculator::frontLength() const {
  return getMeasurement(kZWo) * 0.25 + getMeasurement(kDt14) + getMeasurement(kDt15);
}
double DressBase_calculator::dt16PlusQuarterOpx() const { return getMeasurement(kDt16) + getMeasurement(kOpx) * 0.25; }
double DressBase_calculator::frontArmholeRadius() { return distance(L"P2", L"R") + getMeasurement(kDt19); }
double DressBase_calculator::armholeRise() const {
  const double net = netArmhole();
  return (net * kTwoThirds + net / 3) * 0.25;
}
double DressBase_calculator::waistQuarter() const { return getMeasurement(kOt) * 0.25 + getMeasurement(kDt20); }
double DressBase_calculator::hipWaistQuarter() const { return waistQuarter() + getMeasurement(kDt21); }
double DressBase_calculator::backWaistWidth() const {
  return (getMeasurement(kOt) * 0.5 + getMeasurement(kDKot)) - (waistQuarter() + netArmhole() / 3);
}
double DressBase_calculator::backDartOffset() { return distance(L"P2", L"P") * 0.5 + getMeasurement(kDt22); }
// How much the back at the chest is wider than its waist, from T8 along the
// waist line to the centre back T1: negative where the waist needs more
// than that width, so that the suppressions let the waist out, not in.
double DressBase_calculator::waistSurplus() { return (lookupDirect(L"T1") - lookupDirect(L"T8")).dotProduct(X); }
double DressBase_calculator::sideSuppression() { return waistSurplus() * 0.25 + getMeasurement(kDt30); }
double DressBase_calculator::backDartWidth() { return waistSurplus() * 0.25 + getMeasurement(kDt31); }
// A dart never opens less than closed; what it would have let out the side
// seams let out instead, so that the waist still adds up.
double DressBase_calculator::sideSeamSuppression() {
  return sideSuppression() + (std::min(backDartWidth(), 0.0) + std::min(sideSuppression(), 0.0)) * 0.5;
}
double DressBase_calculator::backHipWidth() {
  return (getMeasurement(kObt) * 0.5 + getMeasurement(kDKobt)) - distance(L"B6", L"B5");
}
// Half of what the back's hip reaches beyond the centre back B1 (negative
// where it falls short): each side seam moves out by that much.
double DressBase_calculator::hipSideShift() { return (lookupDirect(L"B7") - lookupDirect(L"B1")).dotProduct(X) * 0.5; }
double DressBase_calculator::shoulderLength() const { return dressShoulderLength(getMeasurement(kOpx)); }

double DressBase_calculator::armholeHeight() {
  return (distance(L"R3p", L"P3") + distance(L"R1pt", L"P2p")) * 0.5;
}
double DressBase_calculator::capReduction() const {
  const double net = netArmhole();
  return (net / 3 + net * kTwoThirds) * 0.2 + getMeasurement(kDt23);
}
double DressBase_calculator::elbowDepth() { return distance(L"Ppp", L"N1") * 0.5 + getMeasurement(kDt25); }
double DressBase_calculator::capSideDepth() const {
  const double net = netArmhole();
  return (net / 3 + net * kTwoThirds) * 0.25 + getMeasurement(kDt26);
}
double DressBase_calculator::capCrownOffset() { return distance(L"R1pp", L"R2pp") * 0.5 + getMeasurement(kDt27); }
double DressBase_calculator::underarmOffset() { return distance(L"Ppp", L"P2pp") * 0.5 + getMeasurement(kDt28); }

ZcGePoint3d DressBase_calculator::shoulderShift(KeyView a, KeyView b, KeyView from) {
  return pointOnPerpendicular(a, b, from, getDoff(*this));
}

// ---------------------------------------------------------------- auxiliary constructions

ZcGePoint3d DressBase_calculator::pointC() { return getPoint(L"C"); }

ZcGePoint3d DressBase_calculator::backArmholeCentre() {
  return kept(backArmholeCentre_, [this] { return tangentArcCentre(getPoint(L"P11"), getPoint(L"R1p"), getPoint(L"C")); });
}

ZcGeMatrix3d DressBase_calculator::backDartRotation() {
  const ZcGePoint3d C1 = getPoint(L"C1");
  const double angle = angleOf(C1, getPoint(L"Ca")) - angleOf(C1, getPoint(L"Cb"));
  return ZcGeMatrix3d::rotation(angle, ZcGeVector3d::kZAxis, C1);
}

ZcGePoint3d DressBase_calculator::frontNeckTangentPoint() { return getPoint(L"S7") + X; }

ZcGePoint3d DressBase_calculator::frontNeckArcCentre() {
  return kept(frontNeckArcCentre_,
              [this] { return tangentArcCentre(getPoint(L"S7"), getPoint(L"S8"), frontNeckTangentPoint()); });
}

ZcGePoint3d DressBase_calculator::frontNeckMidTangentPoint() {
  const ZcGePoint3d S8 = getPoint(L"S8");
  return S8 + perp(S8 - frontNeckArcCentre());
}

ZcGePoint3d DressBase_calculator::frontArmholeTangentPoint() {
  const ZcGePoint3d P6 = getPoint(L"P6");
  return P6 + perp(unitOrZero(getPoint(L"T5p") - P6));
}

// ---------------------------------------------------------------- lengths of the armhole

double DressBase_calculator::frontArmholeSplineLength() {
  const ZcGePoint3d R3p = getPoint(L"R3p");
  return fitSplineLength({R3p, getPoint(L"R3b"), getPoint(L"P10"), getPoint(L"P12")}, R3p - getPoint(L"R3"),
                         -Y);
}

double DressBase_calculator::frontUnderarmArcLength() {
  return kept(frontUnderarmArcLength_,
              [this] { return tangentArcLength(getPoint(L"P6"), getPoint(L"P12"), frontArmholeTangentPoint()); });
}

double DressBase_calculator::backUnderarmArcLength() {
  const ZcGePoint3d P5 = getPoint(L"P5");
  return tangentArcLength(P5, getPoint(L"P11"), P5 + X);
}

double DressBase_calculator::backArmholeLowerArcLength() {
  return shorterArcLength(backArmholeCentre(), getPoint(L"P11"), getPoint(L"Ca"));
}

double DressBase_calculator::backArmholeTopArcLength() {
  return shorterArcLength(backArmholeCentre(), getPoint(L"Cb"), getPoint(L"R1p"));
}

double DressBase_calculator::sleeveCapLength() {
  return (frontUnderarmArcLength() + frontArmholeSplineLength() + backUnderarmArcLength() +
          backArmholeLowerArcLength() + backArmholeTopArcLength()) *
             0.5 +
         getMeasurement(kDt42);
}

// ---------------------------------------------------------------- construction

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The hem D lies below the chest line P, the waist T and the hip line B:
// the side seam runs down through all three to it. It lies above the
// floor, which the neck S stands at most its share of the body's height
// above.
constexpr ShapeCheck kShapes[] = {
    {L"D", Way::kDown, L"P", kHemAboveChestLine},
    {L"D", Way::kDown, L"T", kHemAboveWaistLine},
    {L"D", Way::kDown, L"B", kHemAboveHipLine},
    {L"D", Way::kUp, L"S", kHemBelowFloor, L"", L"", kZWo, kNeckHeightShare},
};

constexpr double kShoulderTolerance = 1.0;
constexpr double kSideSeamTolerance = 0.5;
constexpr SeamCheck kSeams[] = {
    // The back shoulder R1p-S3p is eased onto the front's two pieces on both sides of its dart, S6p-S11p and S10p-R3p,
    // by "dT1"; the side seams run from the armhole over the waist and the hip to the hem, the back's P5-T4p-B9-D9 and
    // the front's P6-T5p-B10-D10.
    {kShoulderSeamsDiffer,
     [](const DrawnBlock& b) {
       const double front = b.distance(L"S6p", L"S11p") + b.distance(L"S10p", L"R3p");
       return std::fabs(b.distance(L"R1p", L"S3p") - front - b.value(kDT1)) <= kShoulderTolerance;
     },
     SeamCheck::Reads::kPoints},
    {kSideSeamsDiffer,
     [](const DrawnBlock& b) {
       return std::fabs(b.along({L"P5", L"T4p", L"B9", L"D9"}) - b.along({L"P6", L"T5p", L"B10", L"D10"})) <=
              kSideSeamTolerance;
     },
     SeamCheck::Reads::kPoints},
    // The waist of the pieces across, as drawn between the darts' legs: the back from its centre T1 to the side T4p
    // in three pieces, T1-T9b, T9a-T10b and T10a-T4p; the front from its centre T3 to its side T5p in two, T3-T6p and
    // T6pp-T5p. Each piece is as wide as it lies, so that one whose ends have passed each other, a dart run past its
    // neighbour, the centre or the side, adds its cloth rather than take in less than nothing.
    {kWaistNotGirth,
     [](const DrawnBlock& b) {
       const double back = b.wide(L"T1", L"T9b") + b.wide(L"T9a", L"T10b") + b.wide(L"T10a", L"T4p");
       const double front = b.wide(L"T3", L"T6p") + b.wide(L"T6pp", L"T5p");
       return girthCloses(back + front, b.value(kOt) * 0.5 + b.value(kDKot));
     },
     SeamCheck::Reads::kPoints},
    // The front's dart runs on to the hem and parts its hip into two panels, B3-B8p and B8pp-B10. Each piece is as
    // wide as it lies, as at the waist: one whose sides have passed each other adds its width, as a dart whose legs
    // have crossed would otherwise take in less than nothing.
    {kHipNotGirth,
     [](const DrawnBlock& b) {
       const double pieces = b.wide(L"B9", L"B1") + b.wide(L"B3", L"B8p") + b.wide(L"B8pp", L"B10");
       return girthCloses(pieces, b.value(kObt) * 0.5 + b.value(kDKobt));
     },
     SeamCheck::Reads::kPoints},
    // The sleeve head, once round as drawn: from the front underarm P6pp over P6x, P1pp and the crown R4 down to R3pp,
    // and back under the arm over R11 and R10 to P6pp. The armhole it is set into: the front's lower arc P6-P12 and its
    // curve up to R3p, the back's lower arc P5-P11 and its circle on both sides of the dart, P11-Ca and Cb-R1p.
    {kSleeveCapMisfit,
     [](const DrawnBlock& b) {
       const double head = b.distance(L"P6pp", L"P6x") + b.drawn(L"P6x", L"P1pp") + b.distance(L"P1pp", L"R6") +
                           b.seam({L"R6", L"R4", L"R3pp", L"R11"}) + b.distance(L"R11", L"R10") +
                           b.drawn(L"R10", L"P6pp");
       const double armhole = b.seam({L"P6", L"P12", L"R3p"}) + b.seam({L"P5", L"P11", L"Ca"}) + b.drawn(L"Cb", L"R1p");
       return capSetsInto(head, armhole, kSleeveHeadEase);
     }},
};

}  // namespace

std::span<const ShapeCheck> DressBase_calculator::shapeChecks() const { return kShapes; }
std::span<const SeamCheck> DressBase_calculator::seamChecks() const { return kSeams; }

void DressBase_calculator::calculate() {
  GridCalculator::calculate();
  if (!hasMeasurements()) return;
  try {
    calculateBody();
    calculateSleeve();
  } catch (...) {
    printFailure(L"falied to calculate DressBase_calculator");
  }
}

void DressBase_calculator::calculateBody() {
  const double opx = getMeasurement(kOpx);
  const double dt12 = getDt12(*this);
  const auto at = [this](KeyView name) { return lookupDirect(name); };
  // What the construction reads more than once, each read once (its
  // formula stays in its own function).
  const double chest = chestDepth();
  const double front = frontWidth();
  const double neck = neckWidth();
  const double net = netArmhole();
  const double waist = waistQuarter();
  const double hipWaist = hipWaistQuarter();
  const double bustOffset = bustPointOffset();

  setPoint(L"S", basePoint);
  setPoint(L"D", below(L"S", getMeasurement(kSD)));
  setPoint(L"P", below(L"S", chest));
  setPoint(L"T", below(L"S", dt2PlusQuarterZWo()));
  setPoint(L"B", below(L"S", hipDepth()));
  setPoint(L"T1", leftOf(L"T", getMeasurement(kDt5)));
  setPoint(L"B1", leftOf(L"B", getMeasurement(kDt5)));
  setPoint(L"D1", leftOf(L"D", getMeasurement(kDt5)));
  setPoint(L"P1", intersectLines(L"S", L"T1", L"P", at(L"P") + X));
  setPoint(L"P2", leftOf(L"P1", backWidth()));
  setPoint(L"P3", leftOf(L"P2", armholeWidth()));
  setPoint(L"P4", leftOf(L"P3", front));
  setPoint(L"T3", leftOf(L"T", distance(L"P4", L"P")));
  setPoint(L"B3", leftOf(L"B", distance(L"P4", L"P")));
  setPoint(L"D2", leftOf(L"D", distance(L"P4", L"P")));
  setPoint(L"P5", leftOf(L"P2", net * kTwoThirds));
  setPoint(L"P6", rightOf(L"P3", net / 3));
  setPoint(L"S1", leftOf(L"S", distance(L"P2", L"P")));
  setPoint(L"S2", leftOf(L"S", neck));
  setPoint(L"S3", above(L"S2", getMeasurement(kDt11)));
  setPoint(L"R", below(L"S1", dt12));
  setPoint(L"R1", pointTowards(L"S3", L"R", (shoulderLength() + getMeasurement(kDK1)) + getMeasurement(kDT1)));
  setPoint(L"C", above(L"P2", (chest - dt12) * 0.5));
  setPoint(L"P7", above(L"P2", (chest - dt12) * 0.25));
  setPoint(L"P8", rightOf(L"P4", bustOffset));
  setPoint(L"T6", leftOf(L"T", distance(L"P8", L"P")));
  setPoint(L"S4", above(L"T6", frontLength()));
  setPoint(L"P9", below(L"S4", dt16PlusQuarterOpx()));
  setPoint(L"S5", above(L"P4", distance(L"S4", L"P8")));
  setPoint(L"S6", rightOf(L"S5", neck));
  setPoint(L"S7", below(L"S5", neck + getMeasurement(kDt17)));
  setPoint(L"S8", pointTowards(L"S5", L"P3", neck + getMeasurement(kDt18)));
  setPoint(L"R2", above(L"P3", chest - dt12 + getMeasurement(kDt19)));
  setPoint(L"R3",
           intersectCirclesOrFail(L"P3", frontArmholeRadius(), L"R2", opx * 0.05, L"R", TouchRule::TouchGivesPoint));
  setPoint(L"S9", intersectCirclesOrFail(L"P9", distance(L"S4", L"P9"), L"R3", shoulderLength() + getMeasurement(kDK1),
                                         L"S4", TouchRule::TouchGivesPoint));
  setPoint(L"S10", pointTowards(L"S9", L"R3", bustOffset - neck));
  setPoint(L"P12", above(L"P3", armholeRise()));
  setPoint(L"T2", leftOf(L"T", distance(L"P3", L"P")));
  setPoint(L"T7", leftOf(L"T2", waist));
  setPoint(L"T6p", leftOf(L"T6", (front - waist) * 0.5));
  setPoint(L"T6pp", rightOf(L"T6", (front - waist) * 0.5));
  setPoint(L"B2", leftOf(L"B", distance(L"P3", L"P")));
  setPoint(L"B4", leftOf(L"B", distance(L"P5", L"P")));
  setPoint(L"B5", leftOf(L"B", distance(L"P6", L"P")));
  setPoint(L"B6", leftOf(L"B2", hipWaist));
  setPoint(L"B7", rightOf(L"B4", backHipWidth()));
  setPoint(L"B8", leftOf(L"B", distance(L"P8", L"P")));
  setPoint(L"B8p", leftOf(L"B8", (front - hipWaist) * 0.5));
  setPoint(L"B8pp", rightOf(L"B8", (front - hipWaist) * 0.5));
  setPoint(L"T4", leftOf(L"T", distance(L"P5", L"P")));
  setPoint(L"T8", rightOf(L"T4", backWaistWidth()));
  setPoint(L"C1", rightOf(L"C", backDartOffset()));
  setPoint(L"T4p", rightOf(L"T4", sideSeamSuppression()) + Y * getMeasurement(kDt32));
  setPoint(L"T5", leftOf(L"T", distance(L"P6", L"P")));
  setPoint(L"T5p", leftOf(L"T5", sideSeamSuppression()) + Y * getMeasurement(kDt33));
  setPoint(L"T9", leftOf(L"T", distance(L"P2", L"P") - backDartOffset()));
  setPoint(L"T9a", leftOf(L"T9", std::max(backDartWidth(), 0.0) * 0.5));
  setPoint(L"T9b", rightOf(L"T9", std::max(backDartWidth(), 0.0) * 0.5));
  setPoint(L"T10", leftOf(L"T", distance(L"P2", L"P")));
  setPoint(L"T10a", leftOf(L"T10", std::max(sideSuppression(), 0.0) * 0.5));
  setPoint(L"T10b", rightOf(L"T10", std::max(sideSuppression(), 0.0) * 0.5));
  setPoint(L"B9", leftOf(L"B4", hipSideShift()));
  setPoint(L"D9", leftOf(L"D", distance(L"B9", L"B")));
  setPoint(L"B10", rightOf(L"B5", hipSideShift()));
  setPoint(L"D10", leftOf(L"D", distance(L"B10", L"B")));
  setPoint(L"D8", leftOf(L"D", distance(L"B8", L"B")));
  setPoint(L"S11", above(L"P9", distance(L"P9", L"S10")));
  // The shoulder seam moved by "_doff": up on the back, down on the front.
  setPoint(L"S3p", shoulderShift(L"R1", L"S3", L"S3"));
  setPoint(L"R1p", shoulderShift(L"R1", L"S3", L"R1"));
  setPoint(L"R3p", shoulderShift(L"R3", L"S10", L"R3"));
  setPoint(L"S10p", intersectLines(L"P9", L"S10", L"R3p", shoulderShift(L"R3", L"S10", L"S10")));
  setPoint(L"S6p", loweredFrontNeckPoint());
  setPoint(L"S11p",
           intersectLines(L"S4", L"P9", shoulderShift(L"S11", L"S6", L"S6"), shoulderShift(L"S11", L"S6", L"S11")));
  setPoint(L"C1p", intersectLines(L"S3p", L"R1p", L"C1", at(L"C1") + Y));
  setPoint(L"P11", leftOf(L"P7", getMeasurement(kDK2)));
  setArmholeDart();
  setPoint(L"R1pt", backDartRotation() * at(L"R1p"));
  setPoint(L"P2p", intersectLines(L"P1", L"P2", L"R1pt", at(L"R1pt") + Y));
  setPoint(L"T11", above(L"T9", getMeasurement(kZG1)));
  setPoint(L"T12", below(L"T9", getMeasurement(kZD1)));
  setPoint(L"T13", above(L"T10", getMeasurement(kZG2)));
  setPoint(L"T14", below(L"T10", getMeasurement(kZD2)));
  setPoint(L"B12", leftOf(L"B", distance(L"T9", L"T")));
  setPoint(L"B14", leftOf(L"B", distance(L"T10", L"T")));
  setPoint(L"D8p", leftOf(L"D", distance(L"B8p", L"B")));
  setPoint(L"D8pp", leftOf(L"D", distance(L"B8pp", L"B")));
  setPoint(L"P10", intersectLines(L"P3", L"R2", L"P7", at(L"P7") + X));
  setPoint(L"R3a", halfwayPoint(at(L"P10"), at(L"R3")));
  setPoint(L"R3b", pointOnBisector(L"P10", L"R3", getMeasurement(kDt35)));
}

// Where the front shoulder line, lowered by the seam's shift, crosses the
// upper front neck arc S8-S6 (which continues the lower one without a kink);
// of two crossings the one nearer S8, none gives the origin.
ZcGePoint3d DressBase_calculator::loweredFrontNeckPoint() {
  const ZcGePoint3d S8 = lookupDirect(L"S8");
  const ZcGePoint3d S6 = lookupDirect(L"S6");
  const ArcCalculator neck(S8, S6, frontNeckMidTangentPoint());
  const ZcGePoint3d middle = polar(neck.centre, neck.midAngle(), neck.radius);
  const ZcGeCircArc2d neckArc(S8.convert2d(), middle.convert2d(), S6.convert2d());
  const ZcGeLine2d lowered(shoulderShift(L"S11", L"S6", L"S6").convert2d(),
                           shoulderShift(L"S11", L"S6", L"S11").convert2d());
  return intersectCircleLine(neckArc, lowered, L"S8");
}

// The back armhole dart opens on the armhole circle at H, where the line
// C-C1 crosses it nearer C, with the width "_dt34" between its ends Ca
// (below) and Cb; its apex is C1. A width of 0 (or less) is a closed dart:
// both ends at H. Where the line misses the circle, or the width does not
// fit on it, the ends are left out and the construction ends at R1pt.
void DressBase_calculator::setArmholeDart() {
  const ZcGePoint3d K = backArmholeCentre();
  const UIGe_Circle armhole(K, K.distanceTo(lookupDirect(L"P11")));
  const ZcGePoint3d C = lookupDirect(L"C");
  const UIGe_Line line{C, lookupDirect(L"C1")};
  ZcGePoint3d H;
  if (!line.intersectWith(armhole, H, inPlane(C))) return;
  H = inPlane(H);
  const double width = getMeasurement(kDt34);
  if (!(width > 0.0)) {
    setPoint(L"Ca", H);
    setPoint(L"Cb", H);
    return;
  }
  std::optional<ZcGePoint3d> first, second;
  const UIGe_Circle dartEnds(H, width * 0.5);
  if (!dartEnds.intersectWith(armhole, first, second, H.distanceTo(K)) || !first || !second) return;
  const bool firstIsLower = !(second->y < first->y);
  setPoint(L"Ca", inPlane(firstIsLower ? *first : *second));
  setPoint(L"Cb", inPlane(firstIsLower ? *second : *first));
}

void DressBase_calculator::calculateSleeve() {
  const auto at = [this](KeyView name) { return lookupDirect(name); };

  setPoint(L"Ppp", rightOf(L"P", getMeasurement(kDt36)));
  setPoint(L"Rpp", above(L"Ppp", armholeHeight()));
  setPoint(L"R1pp", below(L"Rpp", capReduction()));
  setPoint(L"N", below(L"R1pp", getMeasurement(kRvNv)));
  setPoint(L"N1", above(L"N", getMeasurement(kDt24)));
  setPoint(L"Tpp", below(L"Ppp", elbowDepth()));
  setPoint(L"P1pp", above(L"Ppp", armholeRise()));
  setPoint(L"R2pp", circleOnHorizontal(at(L"P1pp"), sleeveCapLength(), at(L"R1pp"),
                                       at(L"Ppp") + X * kCapTopReference));
  setPoint(L"R3pp", below(L"R2pp", capSideDepth()));
  setPoint(L"T2pp", rightOf(L"Tpp", getMeasurement(kDK3)));
  setPoint(L"N2", rightOf(L"N1", getMeasurement(kDK3)));
  setPoint(L"T1pp", rightOf(L"Tpp", distance(L"R1pp", L"R2pp")));
  setPoint(L"P2pp", rightOf(L"Ppp", distance(L"R1pp", L"R2pp")));
  setPoint(L"T3pp", leftOf(L"T1pp", getMeasurement(kDK4)));
  setPoint(L"N3", circleOnHorizontal(at(L"N2"), getMeasurement(kSR), at(L"N"), at(L"N") + X * kWristReference));
  setPoint(L"R4", rightOf(L"R1pp", capCrownOffset()));
  setPoint(L"R5", halfwayPoint(at(L"R1pp"), at(L"R4")));
  setPoint(L"R6", halfwayPoint(at(L"R5"), at(L"P1pp")));
  setPoint(L"P3pp", leftOf(L"P2pp", underarmOffset()));
  setPoint(L"Pppa", above(L"Ppp", getMeasurement(kDt37)));
  setPoint(L"P6pp", frontUnderarmEnd());
  setPoint(L"T4pp", rightOf(L"T2pp", distance(L"P6pp", L"Pppa")));
  setPoint(L"N4", intersectLines(L"N2", L"N3", at(L"T4pp"), at(L"T4pp") + Y));
  setPoint(L"R7", pointOnBisector(L"R6", L"R4", getMeasurement(kDt38)));
  setPoint(L"R8", pointOnBisector(L"R4", L"R3pp", getMeasurement(kDt39)));
  setPoint(L"R9", pointTowards(L"R3pp", L"R4", getMeasurement(kDt41)));
  setPoint(L"R10", pointTowards(L"P3pp", L"R9", distance(L"R9", L"P3pp") * 0.25));
  setPoint(L"R11", pointTowards(L"P3pp", L"R9", distance(L"R9", L"P3pp") * 0.5));
  setPoint(L"P6x", leftOf(L"P6pp", getMeasurement(kDt40)));
}

// The sleeve copies the lower front armhole: an arc from P1pp down to Q on
// the underarm line, tangent to it there, grown in steps until it is nearly
// as long, and a straight piece on to P6pp for the rest. The steps are
// bounded; at the bound the last arc reached stands. An arc that cannot be
// formed fails the computation.
ZcGePoint3d DressBase_calculator::frontUnderarmEnd() {
  const double target = frontUnderarmArcLength();
  const ZcGePoint3d P1pp = lookupDirect(L"P1pp");
  const ZcGePoint3d F = inPlane(ZcGePoint2d(P1pp.x, lookupDirect(L"Pppa").y));
  const ArcReach reach = tangentArcReach(P1pp, F, X, target - kUnderarmStraightPiece, UIGeConst::kArcLengthReachedTol,
                                         UIGeConst::kArcGrowthStep, UIGeConst::kArcGrowthMaxSteps);
  return F + X * reach.s + X * (target - reach.length);
}

// ---------------------------------------------------------------- sketch

namespace {

// The lines each part draws between named points, in their order.
constexpr Segment kConstructionLines[] = {
    {L"S", L"D"}, {L"D", L"D2"}, {L"B7", L"B3"}, {L"T", L"T3"}, {L"P", L"P4"}, {L"S", L"S1"}, {L"S2", L"S3"},
    {L"R1", L"S3"}, {L"D2", L"S5"}, {L"S4", L"S5"}, {L"S4", L"D8"}, {L"R2", L"B2"}, {L"P6", L"B5"}, {L"P5", L"B4"},
    {L"C1p", L"B12"}, {L"S1", L"B14"}, {L"P9", L"S10"}, {L"S9", L"R3"}, {L"P10", L"R3"}, {L"S6", L"S11"},
    {L"P10", L"P7"}, {L"Rpp", L"N"}, {L"N", L"N3"}, {L"N3", L"T3pp"}, {L"N1", L"N2"}, {L"N2", L"N3"},
    {L"Tpp", L"T1pp"}, {L"Ppp", L"P2pp"}, {L"P1pp", L"R5"}, {L"R1pp", L"R2pp"}, {L"R2pp", L"T1pp"},
};

constexpr Segment kFrontLines[] = {
    {L"S7", L"D2"}, {L"D2", L"D10"}, {L"B10", L"D10"}, {L"B10", L"T5p"}, {L"P6", L"T5p"}, {L"S10p", L"R3p"},
    {L"S6p", L"S11p"}, {L"S11p", L"P9"}, {L"P9", L"S10p"},
};

constexpr Segment kBackLines[] = {
    {L"S", L"T1"}, {L"T1", L"D1"}, {L"D1", L"D9"}, {L"D9", L"B9"}, {L"B9", L"T4p"}, {L"T4p", L"P5"}, {L"R1p", L"S3p"},
};

// The back dart's legs, drawn after the armhole arcs.
constexpr Segment kBackDartLegLines[] = {
    {L"Ca", L"C1"}, {L"Cb", L"C1"},
};

constexpr Segment kFrontDartLines[] = {
    {L"P9", L"T6p"}, {L"P9", L"T6pp"}, {L"B8p", L"T6p"}, {L"B8pp", L"T6pp"}, {L"B8p", L"D8p"}, {L"B8pp", L"D8pp"},
};

constexpr Segment kBackDartLines[] = {
    {L"T11", L"T9a"}, {L"T11", L"T9b"}, {L"T12", L"T9a"}, {L"T12", L"T9b"}, {L"T13", L"T10a"}, {L"T13", L"T10b"},
    {L"T14", L"T10a"}, {L"T14", L"T10b"},
};

constexpr Segment kSleeveLines[] = {
    {L"R3pp", L"T3pp"}, {L"T3pp", L"N3"}, {L"N3", L"N2"}, {L"T4pp", L"N4"}, {L"T4pp", L"P6pp"}, {L"N2", L"T2pp"},
    {L"Pppa", L"T2pp"}, {L"P1pp", L"R6"}, {L"R10", L"R11"}, {L"P6x", L"P6pp"},
};

}  // namespace

DressBase_calculator* DressBase_sketch::dressCalculator() const {
  return dynamic_cast<DressBase_calculator*>(calculator);
}

void DressBase_sketch::draw() {
  DynamicGrid_sketch::draw();
  Sleeve();
}

void DressBase_sketch::drawConstruction() {
  runOrReport(L"falied to DressBase_calculator::drawConstruction", [this] {
    drawSegments(kConstructionLines);
  });
}

void DressBase_sketch::drawFront() {
  runOrReport(L"falied to DressBase_calculator::drawFront", [this] {
    drawFrontDart();
    drawSegments(kFrontLines);
    DressBase_calculator* dress = dressCalculator();
    if (!dress) return;
    // The neckline leaves the centre front horizontally and runs on from
    // S8 without a kink; the lower armhole leaves P6 square to the side seam.
    drawTangentArc(worldDraw, getPoint(L"S7"), getPoint(L"S8"), dress->frontNeckTangentPoint());
    drawTangentArc(worldDraw, getPoint(L"S8"), getPoint(L"S6p"), dress->frontNeckMidTangentPoint());
    drawTangentArc(worldDraw, getPoint(L"P6"), getPoint(L"P12"), dress->frontArmholeTangentPoint());
    const ZcGePoint3d R3p = getPoint(L"R3p");
    drawSpline({R3p, getPoint(L"R3b"), getPoint(L"P10"), getPoint(L"P12")}, R3p - getPoint(L"R3"), -Y);
  });
}

void DressBase_sketch::drawBack() {
  runOrReport(L"falied to DressBase::drawBack", [this] {
    drawBackDart();
    drawSegments(kBackLines);
    DressBase_calculator* dress = dressCalculator();
    if (!dress) return;
    const ZcGePoint3d S3 = getPoint(L"S3"), S3p = getPoint(L"S3p");
    drawSpline({getPoint(L"S"), S3, S3p}, -X, S3p - S3);
    const ZcGePoint3d P5 = getPoint(L"P5"), P11 = getPoint(L"P11");
    const ZcGePoint3d Ca = getPoint(L"Ca"), Cb = getPoint(L"Cb"), R1p = getPoint(L"R1p");
    const ZcGePoint3d centre = dress->backArmholeCentre();
    drawTangentArc(worldDraw, P5, P11, P5 + X);
    drawCentreArc(worldDraw, centre, P11, Ca);
    drawCentreArc(worldDraw, centre, Cb, R1p);
    drawSegments(kBackDartLegLines);
    drawBackRotatedPart();
  });
}

void DressBase_sketch::drawBackRotatedPart() {
  DressBase_calculator* dress = dressCalculator();
  if (!dress) return;
  const ZcGePoint3d C1 = getPoint(L"C1");
  const ZcGePoint3d R1pt = getPoint(L"R1pt");
  const ZcGeMatrix3d rotation = dress->backDartRotation();
  const ZcGePoint3d turnedCb = rotation * getPoint(L"Cb");
  const ZcGePoint3d turnedC1p = rotation * getPoint(L"C1p");
  const ZcGePoint3d turnedCentre = rotation * dress->backArmholeCentre();
  drawLine(C1, turnedCb);
  drawLine(C1, turnedC1p);
  drawLine(R1pt, turnedC1p);
  drawCentreArc(worldDraw, turnedCentre, turnedCb, R1pt);
}

void DressBase_sketch::drawFrontDart() {
  runOrReport(L"falied to DressBase_calculator::drawFrontDart", [this] {
    drawSegments(kFrontDartLines);
  });
}

void DressBase_sketch::drawBackDart() {
  runOrReport(L"falied to DressBase_calculator::drawBack", [this] {
    drawSegments(kBackDartLines);
  });
}

void DressBase_sketch::Sleeve() {
  if (!worldDraw) return;
  runOrReport(L"Failed to draw Sleeve DressBase", [this] {
    ZcCmColor sleeveColor;
    sleeveColor.setColorIndex(kSleeveColorIndex);
    useColor(sleeveColor);
    drawSegments(kSleeveLines);
    const ZcGePoint3d P6x = getPoint(L"P6x"), P6pp = getPoint(L"P6pp");
    drawTangentArc(worldDraw, P6x, getPoint(L"P1pp"), P6x - X);
    drawTangentArc(worldDraw, P6pp, getPoint(L"R10"), P6pp + X);
    drawTangentArc(worldDraw, getPoint(L"R11"), getPoint(L"R3pp"), getPoint(L"R9"));
    const ZcGePoint3d R6 = getPoint(L"R6");
    drawSpline({R6, getPoint(L"R7"), getPoint(L"R4")}, getPoint(L"R5") - R6, X);
    drawArcThrough(worldDraw, getPoint(L"R4"), getPoint(L"R8"), getPoint(L"R3pp"));
  });
}

void DressBase_sketch::drawPoints() {
  runOrReport(L"falied to DressBase_calculator::drawPoints", [this] {
    for (const wchar_t* name :
         {L"S",    L"D",    L"P",    L"T",    L"B",    L"T1",   L"B1",   L"D1",   L"P1",   L"P2",   L"P3",
          L"P4",   L"P5",   L"P6",   L"T3",   L"B3",   L"D2",   L"S1",   L"S2",   L"S3",   L"R",    L"R1",
          L"C",    L"P7",   L"P8",   L"T6",   L"S4",   L"P9",   L"S5",   L"S6",   L"S7",   L"S8",   L"R2",
          L"R3",   L"S9",   L"S10",  L"P12",  L"T2",   L"T7",   L"T6p",  L"T6pp", L"B2",   L"B4",   L"B5",
          L"B6",   L"B7",   L"B8",   L"B8p",  L"B8pp", L"D8",   L"T4",   L"T8",   L"C1",   L"Ca",   L"Cb",
          L"R1p",  L"R1pt", L"P2p",  L"T4p",  L"T5",   L"T5p",  L"T9",   L"T9a",  L"T9b",  L"T10",  L"T10a",
          L"T10b", L"B9",   L"B10",  L"B12",  L"B14",  L"C1p",  L"T11",  L"T12",  L"T13",  L"T14",  L"D9",
          L"D10",  L"D8p",  L"D8pp", L"P10",  L"P11",  L"R3a",  L"R3b",  L"S3p",  L"R3p",  L"S10p", L"S6p",
          L"S11",  L"S11p", L"Ppp",  L"Rpp",  L"N",    L"N1",   L"N2",   L"N3",   L"N4",   L"Tpp",  L"P1pp",
          L"P2pp", L"P3pp", L"P6pp", L"P6x",  L"R1pp", L"R2pp", L"R3pp", L"R4",   L"R5",   L"R6",   L"R7",
          L"R8",   L"R9",   L"R10",  L"R11"})
      drawPointLabel(name);
  });
}
