#include "ShirtBase.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"
#include "SleeveHead.h"

using namespace shirt_base_keys;

namespace {

const ZcGeVector3d X = ZcGeVector3d::kXAxis;
const ZcGeVector3d Y = ZcGeVector3d::kYAxis;
// Angles of the construction, in radians.
constexpr double kBackNeckCornerTurn = 0.3490658503988659;   // 20 degrees
constexpr double kFrontNeckStartAngle = 0.17453292519943295;  // 10 degrees
// The lower front neck arc leaves S8 towards a point this far away.
constexpr double kFrontNeckTangentDistance = 10.0;
// The line through D1 square to the back centre is drawn this long.
constexpr double kHemSquareLength = 100.0;
// Reference points of the sleeve's circle-line crossings lie this far right
// of the circle's centre: the crossing on the right wins.
constexpr double kRightReference = 100.0;
// The collar's lower edge leaves K towards a point this far to its left.
constexpr double kCollarTangentDistance = 10.0;
// Shares of the back's waist surplus: the first back dart, and half the
// second, which each side seam takes in as well.
constexpr double kFirstBackDartShare = 0.4;
constexpr double kBackSideShare = 0.15;
// The cap search has reached the front underarm arc when less than this is
// missing, and moves its end by this much per step.
constexpr double kCapLengthReachedTol = 0.00001;
constexpr double kCapSearchStep = 0.5;

// The vector turned a quarter anticlockwise, its length kept.
ZcGeVector3d perp(const ZcGeVector3d& v) { return {-v.y, v.x, 0.0}; }

// The unit vector along v; the zero vector for a vector without direction.
ZcGeVector3d unit(const ZcGeVector3d& v) {
  const double length = v.length();
  return length > ZcGeContext::gTol.equalPoint() ? v / length : ZcGeVector3d();
}

ZcGePoint2d flat(const ZcGePoint3d& p) { return p.convert2d(); }

}  // namespace

// ---------------------------------------------------------------- stages

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The hem D lies below the chest line P and the waist T, which the side
// seam runs down through to it (a short one may end above the hip line),
// and above the floor, which the neck S stands at most its share of the
// body's height above.
constexpr ShapeCheck kShapes[] = {
    {L"D", Way::kDown, L"P", kHemAboveChestLine},
    {L"D", Way::kDown, L"T", kHemAboveWaistLine},
    {L"D", Way::kUp, L"S", kHemBelowFloor, L"", L"", kZWo, kNeckHeightShare},
};

constexpr double kSideSeamTolerance = 0.5;
constexpr ShapeWords kCollarMisfit{L"its collar does not fit its neckline", L"kołnierz nie pasuje do podkroju szyi"};
constexpr SeamCheck kSeams[] = {
    // The back shoulder S3a-R2p and the front's two pieces on both sides of its dart, S6p-S11p and S10p-R3p, differ by
    // no more than the back's ease "dK5"; the side seams run from the armhole over the waist and the hip to the hem's
    // side, the back's P3-T3a-B12-B12p and the front's P4-T4a-B13-B13p.
    {kShoulderSeamsDiffer,
     [](const DrawnBlock& b) {
       const double front = b.distance(L"S6p", L"S11p") + b.distance(L"S10p", L"R3p");
       return std::fabs(b.distance(L"S3a", L"R2p") - front) <= b.value(kDK5);
     },
     SeamCheck::Reads::kPoints},
    {kSideSeamsDiffer,
     [](const DrawnBlock& b) {
       return std::fabs(b.along({L"P3", L"T3a", L"B12", L"B12p"}) - b.along({L"P4", L"T4a", L"B13", L"B13p"})) <=
              kSideSeamTolerance;
     },
     SeamCheck::Reads::kPoints},
    // The waist of the pieces across, as drawn between the darts' legs: the back from its side seam T3a to the centre
    // T1 in three pieces, T3a-T2a, T2b-T13 and T12-T1; the front from its centre T6 to its side seam T4a in two, T6-T11
    // and T10-T4a. Each piece is as wide as it lies, so that a dart moved past another's leg or the centre adds its
    // cloth rather than take in less than nothing.
    {kWaistNotGirth,
     [](const DrawnBlock& b) {
       const double back = b.wide(L"T3a", L"T2a") + b.wide(L"T2b", L"T13") + b.wide(L"T12", L"T1");
       const double front = b.wide(L"T6", L"T11") + b.wide(L"T10", L"T4a");
       return girthCloses(back + front, b.value(kOt) * 0.5 + b.value(kDKot));
     },
     SeamCheck::Reads::kPoints},
    // The front's dart parts its hip into two panels, B6-B11 and B10-B13, each as wide as it lies: a back folded past
    // its centre or a dart whose legs have crossed adds its cloth rather than take in less than nothing.
    {kHipNotGirth,
     [](const DrawnBlock& b) {
       const double pieces = b.wide(L"B12", L"B1") + b.wide(L"B6", L"B11") + b.wide(L"B10", L"B13");
       return girthCloses(pieces, b.value(kObt) * 0.5 + b.value(kDKobt));
     },
     SeamCheck::Reads::kPoints},
    // The sleeve head, once round as drawn: from P17 up over P14, R11 and the crown R9 down to R12, and back under the
    // arm from R12 over its straight piece to P17. The armhole it is set into: the front's curve from R3p to P12 and
    // its lower arc to P4, the back's arcs from P3 over P10 to Cb and its circle from Ca to R2p.
    {kSleeveCapMisfit,
     [](const DrawnBlock& b) {
       const ZcGePoint3d P17 = b.point(L"P17"), R12 = b.point(L"R12");
       const ShirtBackUnderarm under = shirtBackUnderarm(b.point(L"P16"), b.point(L"R12p"));
       const double head = b.drawn(L"P17", L"P14") + b.distance(L"P14", L"R11") + b.seam({L"R11", L"R9", L"R12"}) +
                           drawnTangentArcLength(P17, under.start, P17 + X) + under.start.distanceTo(under.end) +
                           drawnTangentArcLength(under.end, R12, under.end + under.along);
       const double armhole = b.seam({L"R3p", L"P12", L"P4"}) + b.seam({L"P3", L"P10", L"Cb"}) + b.drawn(L"Ca", L"R2p");
       return capSetsInto(head, armhole, kSleeveHeadEase);
     }},
    // The collar's lower edge K-K2 is sewn to the neckline, the back's curve S-S3a and the front's arcs S8-S7-S6p: laid
    // out along its length, it rises by "_dt25" to its front end and is longer by less than rise² / run.
    {kCollarMisfit,
     [](const DrawnBlock& b) {
       const double neck = b.drawn(L"S", L"S3a") + b.seam({L"S8", L"S7", L"S6p"});
       const double over = b.drawn(L"K", L"K2") - neck, rise = b.value(kDt25);
       return over >= -kSeamLengthTolerance && over <= rise * rise / neck + kSeamLengthTolerance;
     }},
};

}  // namespace

std::span<const ShapeCheck> ShirtBase_calculator::shapeChecks() const { return kShapes; }
std::span<const SeamCheck> ShirtBase_calculator::seamChecks() const { return kSeams; }

void ShirtBase_calculator::calculate() {
  GridCalculator::calculate();
  if (!hasMeasurements()) return;
  calculateBodice();
  calculateSleeve();
  calculateCollar();
}

void ShirtBase_calculator::calculateBodice() {
  const auto m = [this](KeyView key) { return getMeasurement(key); };
  const double opx = m(kOpx);
  const double dKopx = m(kDKopx);
  const double dt2PlusQuarterZWo = m(kDt2) + m(kZWo) * 0.25;
  const double dt16PlusQuarterOpx = m(kDt16) + opx * 0.25;
  const double dt11PlusTwentiethOpx = m(kDt11) + opx * 0.05;
  // 40 mm, growing by 5 mm for every 200 mm of chest girth over 810.
  const double frontHeightStep = (std::ceil(((opx * 0.1 - 81.0) / 40.0) * 2.0) * 0.5 + 4.0) * 10.0;
  const double frontHeight = dt2PlusQuarterZWo + frontHeightStep + (opx > 1010.0 ? (opx - 1000.0) * 0.1 : 0.0);

  setPoint(L"S", basePoint);
  setPoint(L"P", below(L"S", m(kDt34) + m(kDt1) + opx * 0.1));
  setPoint(L"T", below(L"S", dt2PlusQuarterZWo));
  setPoint(L"B", below(L"S", m(kDt3) + opx * 0.1 + dt2PlusQuarterZWo));
  setPoint(L"D", below(L"S", m(kDB)));
  setPoint(L"B1", leftOf(L"B", m(kDt4)));
  // The slanted back centre S-B1 cut by the hem, waist and chest lines.
  struct Cut {
    KeyView point, line;
  };
  for (const auto& [cut, line] : {Cut{L"D1", L"D"}, {L"T1", L"T"}, {L"P1", L"P"}}) {
    const ZcGePoint3d h = lookupDirect(line);
    setPoint(cut, intersectLines(L"S", L"B1", h, h + X));
  }
  setPoint(L"S2", leftOf(L"S", dt11PlusTwentiethOpx));
  setPoint(L"S3", above(L"S2", getDt12(*this)));
  setPoint(L"P2", leftOf(L"P1", m(kDt5) + opx * 0.125 + dKopx * 0.222));
  // The vertical lines of the bodice, each from the one on its right.
  struct VerticalLine {
    KeyView names[3];
    KeyView from[3];
    double offset;  // to the left
  };
  const double backWidth = distance(L"P", L"P2");
  const VerticalLine verticals[] = {
      {{L"S1", L"T2", L"B2"}, {L"S", L"T", L"B"}, backWidth},
      {{L"P3", L"T3", L"B3"}, {L"P2", L"T2", L"B2"}, (m(kDt6) + opx * 0.125 + dKopx * 0.445) * 0.6666666666666666},
      {{L"P4", L"T4", L"B4"}, {L"P3", L"T3", L"B3"}, m(kDt7)},
      {{L"P5", L"T5", L"B5"}, {L"P4", L"T4", L"B4"}, (m(kDt8) + opx * 0.125 + dKopx * 0.445) / 3.0},
      {{L"P6", L"T6", L"B6"}, {L"P5", L"T5", L"B5"}, m(kDt9) + opx * 0.25 + dKopx * 0.333},
      {{L"P7", L"T7", L"B7"}, {L"P6", L"T6", L"B6"}, -(m(kDt10) + opx * 0.1)},
  };
  for (const VerticalLine& v : verticals)
    for (int i = 0; i < 3; ++i) setPoint(v.names[i], leftOf(v.from[i], v.offset));
  setPoint(L"D7", leftOf(L"D", distance(L"B", L"B7")));
  setPoint(L"D2", leftOf(L"D", distance(L"P", L"P6")));
  setPoint(L"D3", leftOf(L"D2", m(kSlz)));

  // Back shoulder, neck and armhole with its dart.
  setPoint(L"R", below(L"S1", m(kDt13)));
  setPoint(L"S3p", pointTowards(L"S3", L"R", m(kDt21)));
  setPoint(L"S3a", backNeckCorner());
  setPoint(L"R2", pointTowards(L"S3", L"R", distance(L"S3", L"R") + m(kDK5)));
  setPoint(L"R2p", pointOnPerpendicular(L"R", L"S3", L"R2", m(kDt45)));
  const double armholeDepth = distance(L"P2", L"R");
  setPoint(L"P9", above(L"P2", armholeDepth * 0.5 * 0.5));
  setPoint(L"P10", leftOf(L"P9", m(kDt18)));
  setPoint(L"C", above(L"P2", armholeDepth * 0.5));
  setPoint(L"Cp", intersectLines(L"C", ZcGeVector2d(1.0, 0.0), L"S3p", ZcGeVector2d(0.0, 1.0)));
  setArmholeDart();
  setPoint(L"R2pp", backDartRotation() * getPoint(L"R2p"));
  const ZcGePoint3d R2pp = lookupDirect(L"R2pp");
  setPoint(L"P13", intersectLines(L"P2", L"P3", R2pp, R2pp + Y));

  // Front neck, shoulder and armhole.
  setPoint(L"S4", above(L"T7", frontHeight));
  setPoint(L"S5", above(L"T6", frontHeight));
  setPoint(L"S6", rightOf(L"S5", dt11PlusTwentiethOpx));
  setPoint(L"S7", pointTowards(L"S5", L"P5", dt11PlusTwentiethOpx + m(kDK6)));
  setPoint(L"S8", below(L"S5", m(kDt15) + dt11PlusTwentiethOpx));
  setPoint(L"S8p", leftOf(L"S8", m(kSlz)));
  setPoint(L"P8", below(L"S4", dt16PlusQuarterOpx));
  const double shoulderRadius = armholeDepth + m(kDt14);
  setPoint(L"R1", above(L"P5", shoulderRadius));
  setPoint(L"R3", intersectCirclesOrFail(L"P5", shoulderRadius, L"R1", opx * 0.05, L"S", TouchRule::TouchGivesPoint));
  setPoint(L"S9", intersectCirclesOrFail(L"T7", dt2PlusQuarterZWo + frontHeightStep, L"R3",
                                         m(kDt17) + distance(L"S3", L"R2"), L"S4", TouchRule::TouchGivesPoint));
  setPoint(L"S10", pointTowards(L"S9", L"R3", distance(L"S6", L"S4")));
  const ZcGePoint3d R3 = lookupDirect(L"R3");
  const ZcGePoint3d S10 = lookupDirect(L"S10");
  const ZcGeVector3d shoulderOffset = unit(perp(S10 - R3)) * m(kDt45);
  setPoint(L"R3p", R3 + shoulderOffset);
  setPoint(L"S10p", intersectLines(L"S10", L"P8", S10 + shoulderOffset, R3 + shoulderOffset));
  setPoint(L"P11", above(L"P5", armholeDepth * 0.5 * 0.5));
  setPoint(L"R4", halfwayPoint(R3, lookupDirect(L"P11")));
  const ZcGePoint3d R4 = lookupDirect(L"R4");
  setPoint(L"R5", R4 + unit(perp(R3 - R4)) * m(kDt19));
  setPoint(L"P12", above(L"P5", (m(kDt20) + opx * 0.125) * 0.25));
  setPoint(L"S11", above(L"P8", distance(L"S10", L"P8")));
  const ZcGePoint3d S11 = lookupDirect(L"S11");
  const ZcGePoint3d S6 = lookupDirect(L"S6");
  const ZcGeVector3d frontShoulderOffset = unit(perp(S6 - S11)) * m(kDt45);
  setPoint(L"S11p", intersectLines(L"S4", L"P8", S11 + frontShoulderOffset, S6 + frontShoulderOffset));
  setPoint(L"S6p", frontNeckEnd());

  // Waist, hip and hem with the darts. The widths keep their direction
  // along the line: a front waist or hip wider than the front makes the
  // panels either side of the front dart overlap; a back waist wider than
  // the back closes its diamond darts (they cannot let out) and the side
  // seams let out the rest; a hip narrower than the block brings the side
  // seams in.
  const auto along = [this](KeyView from, KeyView to) {
    return (lookupDirect(to) - lookupDirect(from)).dotProduct(X);
  };
  setPoint(L"T8", leftOf(L"T5", m(kDt22) + m(kOt) * 0.25));
  setPoint(L"T10", rightOf(L"T7", along(L"T6", L"T8") * 0.5));
  setPoint(L"T11", leftOf(L"T7", along(L"T6", L"T8") * 0.5));
  setPoint(L"T9", rightOf(L"T3", m(kDKot) + m(kOt) * 0.5 - distance(L"T8", L"T4")));
  setPoint(L"T12", leftOf(L"T1", m(kDt24) + (m(kDt5) + opx * 0.125 + dKopx * 0.222) * 0.3333333333333333));
  // What the back at the waist is wider than the waist needs, and the
  // shares of it: the first dart's, and the second dart's half, which is
  // also each side seam's. A dart that would let out is closed, and the
  // side seams let out its width besides their own.
  const double backSurplus = along(L"T9", L"T1");
  const double firstDart = backSurplus * kFirstBackDartShare;
  const double sideShare = kBackSideShare * backSurplus;
  const double sideTake = sideShare + (std::min(firstDart, 0.0) + std::min(sideShare, 0.0) * 2.0) * 0.5;
  setPoint(L"T13", leftOf(L"T12", std::max(firstDart, 0.0)));
  setPoint(L"T14", leftOf(L"T12", std::max(firstDart, 0.0) * 0.5));
  const ZcGePoint3d T2p = lookupDirect(L"T2") + Y * m(kDt37);
  setPoint(L"T4a", lookupDirect(L"T4") + Y * m(kDt39) - X * sideTake);
  setPoint(L"T2a", T2p - X * std::max(sideShare, 0.0));
  setPoint(L"T2b", T2p + X * std::max(sideShare, 0.0));
  setPoint(L"T3a", lookupDirect(L"T3") + Y * m(kDt38) + X * sideTake);
  setPoint(L"B8", leftOf(L"B5", m(kDt23) + m(kDt22) + m(kOt) * 0.25));
  setPoint(L"B10", rightOf(L"B7", along(L"B6", L"B8") * 0.5));
  setPoint(L"B11", leftOf(L"B7", along(L"B6", L"B8") * 0.5));
  setPoint(L"B9", rightOf(L"B3", m(kDKobt) + m(kObt) * 0.5 - distance(L"B8", L"B4")));
  setPoint(L"B12", leftOf(L"B3", along(L"B1", L"B9") * 0.5));
  setPoint(L"B13", rightOf(L"B4", along(L"B1", L"B9") * 0.5));
  setPoint(L"D10", rightOf(L"D7", along(L"B6", L"B8") * 0.5));
  setPoint(L"D11", leftOf(L"D7", along(L"B6", L"B8") * 0.5));
  const ZcGePoint3d D1 = lookupDirect(L"D1");
  const ZcGePoint3d B12 = lookupDirect(L"B12");
  const ZcGePoint3d hemSquare = polar(D1, angleOf(D1, lookupDirect(L"S")) + UIGeConst::kHalfPi, kHemSquareLength);
  setPoint(L"B12p", lineIntersection(B12, B12 + Y, D1, hemSquare));
  setPoint(L"B13p", intersectLines(L"B13", ZcGeVector2d(0.0, 1.0), L"B12p", ZcGeVector2d(1.0, 0.0)));
  setPoint(L"T2p", T2p);
  setPoint(L"T17", above(L"T14", m(kZG1)));
  setPoint(L"T18", below(L"T14", m(kZD1)));
  setPoint(L"T19", above(L"T2p", m(kZG2)));
  setPoint(L"T20", below(L"T2p", m(kZD2)));
  setPoint(L"S3pa", intersectLines(L"S3a", L"R2p", L"Cp", L"S3p"));
}

// S3a: the back shoulder line moved by the seam offset, cut by the line from
// S3 turned 20 degrees anticlockwise from the offset's direction.
ZcGePoint3d ShirtBase_calculator::backNeckCorner() {
  const double seam = getMeasurement(kDt45);
  const ZcGePoint3d Q1 = pointOnPerpendicular(L"R", L"S3", L"S3", seam);
  const ZcGePoint3d Q2 = pointOnPerpendicular(L"R", L"S3", L"R", seam);
  const ZcGePoint3d S3 = lookupDirect(L"S3");
  const double alpha = angleOf(S3, Q1) + kBackNeckCornerTurn;
  const ZcGeLine2d offsetShoulder(flat(Q1), flat(Q2));
  const ZcGeLine2d fromCorner(flat(S3), flat(polar(S3, alpha, 1.0)));
  ZcGePoint2d hit;
  if (!offsetShoulder.intersectWith(fromCorner, hit)) throw Zcad::eInvalidInput;
  return inPlane(hit);
}

// Ca and Cb: on the back armhole circle, the dart's width apart, about the
// point X where the horizontal through C meets the armhole. A dart of no
// width is closed: Ca and Cb both at X. Without X, or without two crossings
// of an open dart, neither is set.
void ShirtBase_calculator::setArmholeDart() {
  const ZcGePoint3d O = backArmholeCentre();
  const double r = O.distanceTo(getPoint(L"P10"));
  const ZcGeCircArc2d armhole(flat(O), r);
  const ZcGePoint3d C = getPoint(L"C");
  int count = 0;
  ZcGePoint2d h1, h2;
  // The horizontal through C and Cp, taken towards +X (Cp lies on it, to the
  // right as a rule), so that C and Cp on one point still make a line.
  if (!armhole.intersectWith(ZcGeLine2d(flat(C), flat(C + X)), count, h1, h2) || count < 1) return;
  const ZcGePoint2d x = (count == 1 || flat(C).distanceTo(h1) < flat(C).distanceTo(h2)) ? h1 : h2;
  const double halfWidth = getMeasurement(kDt43) * 0.5;
  if (std::fabs(halfWidth) <= ZcGeContext::gTol.equalPoint()) {
    setPoint(L"Ca", inPlane(x));
    setPoint(L"Cb", inPlane(x));
    return;
  }
  if (!ZcGeCircArc2d(x, halfWidth).intersectWith(armhole, count, h1, h2) || count != 2) return;
  const bool firstIsUpper = h1.y > h2.y;
  setPoint(L"Ca", inPlane(firstIsUpper ? h1 : h2));
  setPoint(L"Cb", inPlane(firstIsUpper ? h2 : h1));
}

// S6p: the upper front neck arc, which goes on from the lower one at S7
// towards S6, cut by the front shoulder line moved by the seam offset.
ZcGePoint3d ShirtBase_calculator::frontNeckEnd() {
  const ArcCalculator upper(getPoint(L"S7"), getPoint(L"S6"), frontNeckMidTangentPoint());
  const ZcGePoint3d S11 = lookupDirect(L"S11");
  const ZcGePoint3d S6 = lookupDirect(L"S6");
  const ZcGeVector3d offset = unit(perp(S6 - S11)) * getMeasurement(kDt45);
  return ::intersectCircleLine(ZcGeCircArc2d(flat(upper.centre), upper.radius),
                               ZcGeLine2d(flat(S11 + offset), flat(S6 + offset)), S6);
}

// ---------------------------------------------------------------- auxiliary constructions

ZcGePoint3d ShirtBase_calculator::backArmholeCentre() {
  return kept(backArmholeCentre_, [this] { return tangentArcCentre(getPoint(L"P10"), getPoint(L"R2p"), getPoint(L"C")); });
}

ZcGePoint3d ShirtBase_calculator::frontNeckTangentPoint() {
  return polar(getPoint(L"S8"), kFrontNeckStartAngle, kFrontNeckTangentDistance);
}

ZcGePoint3d ShirtBase_calculator::frontNeckArcCentre() {
  return kept(frontNeckArcCentre_,
              [this] { return tangentArcCentre(getPoint(L"S8"), getPoint(L"S7"), frontNeckTangentPoint()); });
}

ZcGePoint3d ShirtBase_calculator::frontNeckMidTangentPoint() {
  return kept(frontNeckMidTangentPoint_, [this] {
    const ZcGePoint3d S7 = getPoint(L"S7");
    return S7 + perp(S7 - frontNeckArcCentre());
  });
}

ZcGeMatrix3d ShirtBase_calculator::backDartRotation() {
  return kept(backDartRotation_, [this] {
    const ZcGePoint3d Cp = getPoint(L"Cp");
    const double theta = angleOf(Cp, getPoint(L"Cb")) - angleOf(Cp, getPoint(L"Ca"));
    return ZcGeMatrix3d::rotation(theta, ZcGeVector3d::kZAxis, Cp);
  });
}

// ---------------------------------------------------------------- armhole lengths

double ShirtBase_calculator::frontArmholeSplineLength() {
  const ZcGePoint3d R3p = getPoint(L"R3p");
  const ZcGePoint3dArray fitPoints = {R3p, getPoint(L"R5"), getPoint(L"P11"), getPoint(L"P12")};
  return fitSplineLength(fitPoints, R3p - getPoint(L"R3"), -Y);
}

double ShirtBase_calculator::frontUnderarmArcLength() {
  return kept(frontUnderarmArcLength_, [this] {
    const ZcGePoint3d P4 = getPoint(L"P4");
    const ZcGePoint3d P12 = getPoint(L"P12");
    return drawnTangentArcLength(P4, P12, P4 - X);
  });
}

double ShirtBase_calculator::backUnderarmArcsLength() {
  const ZcGePoint3d P3 = getPoint(L"P3");
  const ZcGePoint3d P10 = getPoint(L"P10");
  const double underarm = drawnTangentArcLength(P3, P10, P3 - X);
  return underarm + drawnTangentArcLength(P10, getPoint(L"Cb"), getPoint(L"C"));
}

// The arc the sketch draws about the armhole's centre, the shorter one: a
// sense fixed from Ca to R2p would run the long way round where R2p passes
// to Ca's other side.
double ShirtBase_calculator::backArmholeTopArcLength() {
  return shorterArcLength(backArmholeCentre(), getPoint(L"R2p"), getPoint(L"Ca"));
}

// ---------------------------------------------------------------- sleeve and wristband

void ShirtBase_calculator::calculateSleeve() {
  const auto m = [this](KeyView key) { return getMeasurement(key); };
  const double opx = m(kOpx);
  setPoint(L"P5pp", rightOf(L"P", m(kDt42)));
  setPoint(L"R6", above(L"P5pp", (distance(L"R2pp", L"P13") + distance(L"R3p", L"P5")) * 0.5));
  setPoint(L"R7", below(L"R6", (m(kDt27) + opx * 0.125) * 0.2));
  setPoint(L"P14", above(L"P5pp", distance(L"P5", L"P12")));
  // The cap's width: half the armhole seam from the cap's underarm point.
  const double armhole = frontUnderarmArcLength() + frontArmholeSplineLength() + backUnderarmArcsLength() +
                         backArmholeTopArcLength();
  const ZcGePoint3d P14 = lookupDirect(L"P14");
  const ZcGePoint3d R7 = lookupDirect(L"R7");
  setPoint(L"R8", ::intersectCircleLine(ZcGeCircArc2d(flat(P14), armhole * 0.5 + m(kDt30)),
                                        ZcGeLine2d(flat(R7), flat(R7 + X)), P14 + X * kRightReference));
  const double capWidth = distance(L"R7", L"R8");
  setPoint(L"R9", rightOf(L"R7", capWidth * 0.5 + m(kDt31)));
  setPoint(L"R10", halfwayPoint(lookupDirect(L"R9"), R7));
  setPoint(L"R11", halfwayPoint(lookupDirect(L"R10"), P14));
  setPoint(L"R12", below(L"R8", (m(kDt32) + opx * 0.125) * 0.25 + m(kDt40)));
  setPoint(L"R12p", ::pointTowards(lookupDirect(L"R12"), lookupDirect(L"R9"), m(kDt36)));
  setPoint(L"P15", rightOf(L"P5pp", capWidth));
  setPoint(L"P16", leftOf(L"P15", distance(L"P15", L"P5pp") * 0.5 + m(kDt33)));
  setPoint(L"P17", capCurveEnd());
  setPoint(L"N", below(L"R7", m(kDR)));
  setPoint(L"N1", above(L"N", m(kDt28)));
  const ZcGePoint3d N = lookupDirect(L"N");
  setPoint(L"N2", ::intersectCircleLine(ZcGeCircArc2d(flat(lookupDirect(L"N1")), m(kSR)),
                                        ZcGeLine2d(flat(N), flat(N + X)), N + X * kRightReference));
  setPoint(L"N3", above(L"N1", m(kMw)));
  const ZcGePoint3d N3 = lookupDirect(L"N3");
  setPoint(L"N3p", intersectLines(L"R8", L"P15", N3, N3 + (lookupDirect(L"N2") - lookupDirect(L"N1"))));
  const ZcGePoint3d R8 = lookupDirect(L"R8");
  setPoint(L"Np", intersectLines(L"N", L"N2", R8, R8 + Y));
  const ZcGePoint3d P17 = lookupDirect(L"P17");
  setPoint(L"P17p", intersectLines(L"N3", L"N3p", P17, P17 + Y));
  setPoint(L"T15", below(L"P5pp", distance(L"N1", L"P5pp") * 0.5 + m(kDt29)));
  setPoint(L"T16", rightOf(L"T15", capWidth));
  calculateWristband();
}

// P17: the lower cap is an arc from P14 that touches the line y = P5.y +
// "_dt35"; its end moves right in steps until the arc is as long as the
// front underarm arc of the bodice. At the step bound the last end reached
// stays. An arc that cannot be formed, or a quarter circle already longer
// than the underarm, leaves the cap without its end: the computation fails.
ZcGePoint3d ShirtBase_calculator::capCurveEnd() {
  const double target = frontUnderarmArcLength();
  const ZcGePoint3d P14 = getPoint(L"P14");
  const ZcGePoint3d F = inPlane(ZcGePoint2d(P14.x, getPoint(L"P5").y + getMeasurement(kDt35)));
  const ArcReach reach = tangentArcReach(P14, F, X, target, kCapLengthReachedTol, kCapSearchStep, kCapSearchMaxSteps);
  if (!reach.stepped) throw Zcad::eInvalidInput;
  return F + X * reach.s;
}

void ShirtBase_calculator::calculateWristband() {
  const auto m = [this](KeyView key) { return getMeasurement(key); };
  setPoint(L"M1", below(L"P17p", m(kDt44)));
  setPoint(L"M2", rightOf(L"M1", m(kMor)));
  setPoint(L"M3", leftOf(L"M1", m(kMz)));
  setPoint(L"M4", rightOf(L"M2", m(kMz)));
  struct Edge {
    KeyView top, bottom;
  };
  for (const auto& [top, bottom] : {Edge{L"M5", L"M1"}, {L"M2p", L"M2"}, {L"M3p", L"M3"}, {L"M4p", L"M4"}})
    setPoint(top, above(bottom, m(kMw)));
}

ShirtBackUnderarm shirtBackUnderarm(const ZcGePoint3d& P16, const ZcGePoint3d& R12p) {
  return {pointTowards(P16, R12p, P16.distanceTo(R12p) * 0.25), midPoint(P16, R12p), R12p - P16};
}

// ---------------------------------------------------------------- collar

double ShirtBase_calculator::backNeckSplineLength() {
  const ZcGePoint3d S = getPoint(L"S");
  const ZcGePoint3d S3 = getPoint(L"S3");
  const ZcGePoint3d S3a = getPoint(L"S3a");
  return fitSplineLength({S, S3, S3a}, perp(S - getPoint(L"D1")), S3a - S3);
}

// The neck arcs as the sketch draws them. At a small neck or chest, S6p
// passes to the other side of S7's tangent and the upper arc turns
// clockwise: taken anticlockwise, it became nearly its whole circle and the
// collar metres long.
double ShirtBase_calculator::frontNeckLowerArcLength() {
  return drawnTangentArcLength(getPoint(L"S8"), getPoint(L"S7"), frontNeckTangentPoint());
}

double ShirtBase_calculator::frontNeckUpperArcLength() {
  return drawnTangentArcLength(getPoint(L"S7"), getPoint(L"S6p"), frontNeckMidTangentPoint());
}

ZcGePoint3d ShirtBase_calculator::collarCurveCentre() {
  return kept(collarCurveCentre_, [this] {
    const ZcGePoint3d K = getPoint(L"K");
    return arcFromTangent(K, getPoint(L"K2"), K - X * kCollarTangentDistance).centre.asPoint3d();
  });
}

ZcGeVector3d ShirtBase_calculator::collarCurveTangent() {
  return unit(perp(collarCurveCentre() - getPoint(L"K2")));
}

void ShirtBase_calculator::calculateCollar() {
  const auto m = [this](KeyView key) { return getMeasurement(key); };
  setPoint(L"K", above(L"S", m(kDt41)));
  // The band is as long as the neckline: the front's two arcs and the back.
  const double neck = frontNeckLowerArcLength() + frontNeckUpperArcLength() + backNeckSplineLength();
  setPoint(L"K1", leftOf(L"K", neck));
  setPoint(L"K2", above(L"K1", m(kDt25)));
  setPoint(L"K4", above(L"K", m(kKws)));
  setPoint(L"K5", above(L"K4", m(kDt26)));
  setPoint(L"K6", above(L"K5", m(kKwk)));
  setPoint(L"K3", above(L"K1", distance(L"K", L"K6")));
  setPoint(L"K7", leftOf(L"K3", m(kKmk)));
  // The front edge runs from K2 towards the curve's centre, the placket
  // along its tangent. When K2 lies level with K the curve is straight: the
  // edge stands square to the band, the placket goes on along it.
  const ZcGePoint3d K = lookupDirect(L"K");
  const ZcGePoint3d K2 = lookupDirect(L"K2");
  const bool straight = std::fabs(K2.y - K.y) <= ZcGeContext::gTol.equalPoint();
  ZcGeVector3d tangent = straight ? unit(K2 - K) : collarCurveTangent();
  if (straight && tangent.isZeroLength()) tangent = -X;
  const ZcGePoint3d K2p = straight ? K2 - perp(tangent) * m(kKws) : pointAlong(K2, collarCurveCentre(), m(kKws));
  setPoint(L"K2p", K2p);
  setPoint(L"K8", K2 + tangent * m(kSlz));
  setPoint(L"K8p", K2p + tangent * m(kSlz));
}
