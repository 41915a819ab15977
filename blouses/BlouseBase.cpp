#include "BlouseBase.h"

#include <algorithm>
#include <cmath>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"
#include "SleeveCap.h"

using namespace blouse_base_keys;

namespace {

// Which crossing of two circles a construction takes.
enum class Crossing { GreaterX, SmallerX };

// The crossings of two full circles in the plane: one gives it, of two the
// one `pick` asks for (at equal x the host's second). The circles lie in the
// plane of c1, and so do the crossings. Circles that miss each other (a
// chest too large for the front lengths) fail as missedCrossing says, and
// so does a radius below nothing (a front length to the bust shorter than
// the neck's drop), whether the host's circles meet or not.
ZcGePoint3d circleCrossing(const ZcGePoint3d& c1, double r1, const ZcGePoint3d& c2, double r2, Crossing pick) {
  if (r1 < 0.0 || r2 < 0.0) return missedCrossing(r1, r2);
  const ZcGeCircArc3d first(c1, ZcGeVector3d::kZAxis, r1);
  const ZcGeCircArc3d second(ZcGePoint3d(c2.x, c2.y, c1.z), ZcGeVector3d::kZAxis, r2);
  int count = 0;
  ZcGePoint3d p1, p2;
  if (!first.intersectWith(second, count, p1, p2) || count == 0) return missedCrossing(r1, r2);
  if (count == 1) return p1;
  const bool firstWins = pick == Crossing::GreaterX ? p1.x > p2.x : p1.x < p2.x;
  return firstWins ? p1 : p2;
}

constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;
// Below this the front armhole has no arc to copy onto the sleeve.
constexpr double kSmallestArmholeAngle = 0.0001;
// The centre-front tangent is sought from this far left of S4.
constexpr double kCentreFrontReferenceShift = 60.0;
// The back shoulder runs on beyond R by (kShoulderGirth - opx) / 40 + 10.
constexpr double kShoulderGirth = 960.0;
constexpr double kShoulderGirthDivisor = 40.0;
constexpr double kShoulderExtension = 10.0;
// The lower back armhole leaves P16 horizontally, towards the point this
// far to its right.
constexpr double kHorizontalTangentReach = 10.0;

}  // namespace

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The hem D lies below the chest line P and the waist T, which the side
// seam runs down through to it (a short one may end above the hip line);
// the darts' tips below the waist, T5pp (front) and T10pp (back), end
// above it. It lies above the floor, which the neck S stands at most its
// share of the body's height above.
constexpr ShapeWords kFrontDartBelowHem{L"its front dart ends below the hem", L"zaszewka przodu kończy się poniżej dołu"};
constexpr ShapeWords kBackDartBelowHem{L"its back dart ends below the hem", L"zaszewka tyłu kończy się poniżej dołu"};
constexpr ShapeCheck kShapes[] = {
    {L"D", Way::kDown, L"P", kHemAboveChestLine},
    {L"D", Way::kDown, L"T", kHemAboveWaistLine},
    {L"D", Way::kUp, L"S", kHemBelowFloor, L"", L"", kZWo, kNeckHeightShare},
    {L"T5pp", Way::kUp, L"D", kFrontDartBelowHem},
    {L"T10pp", Way::kUp, L"D", kBackDartBelowHem},
};

}  // namespace

std::span<const ShapeCheck> BlouseBase_calculator::shapeChecks() const { return kShapes; }

namespace {

// Walking two seams against each other, a pattern maker lets this much pass.
constexpr double kSeamTolerance = 3.0;

bool within(double a, double b) { return std::fabs(a - b) <= kSeamTolerance; }

// The arc the sketch draws from one named point to another leaving the first
// towards a third.
double arcLeaving(const DrawnBlock& b, KeyView from, KeyView to, KeyView towards) {
  return drawnTangentArcLength(b.point(from), b.point(to), b.point(towards));
}

// The centre front is the tangent from the neck circle about S4 (the back
// neck's width S-S2 round) to the bust circle about P6 (half the bust span
// P6-P7 round): it touches the first at S5 and the second at P8.
constexpr ShapeWords kCentreFrontOff{L"its centre front does not run from the neckline to the bust",
                                     L"środek przodu nie biegnie od dekoltu do biustu"};

// The front shoulder S4-R3 is the back's R2-S3 with its ease "_dt11"; the
// side seams run from P16 over the waist T9a (front) and T9b (back) and
// the hip B7 and B6 to the hem. The back armhole is drawn up to P12 only:
// above it the chord to the shoulder point stands for it.
constexpr SeamCheck kSeams[] = {
    {kShoulderSeamsDiffer,
     [](const DrawnBlock& b) { return within(b.distance(L"S4", L"R3"), b.distance(L"R2", L"S3") + b.value(kDt11)); },
     SeamCheck::Reads::kPoints},
    {kCentreFrontOff,
     [](const DrawnBlock& b) {
       return within(b.distance(L"S4", L"S5"), b.distance(L"S", L"S2")) &&
              within(b.distance(L"P6", L"P8"), b.distance(L"P6", L"P7"));
     },
     SeamCheck::Reads::kPoints},
    {kSideSeamsDiffer,
     [](const DrawnBlock& b) {
       return within(b.along({L"P16", L"T9a", L"B7", L"D7"}), b.along({L"P16", L"T9b", L"B6", L"D6"}));
     },
     SeamCheck::Reads::kPoints},
    {kSleeveCapMisfit,
     [](const DrawnBlock& b) {
       // The curve from P16pp to R6 is measured as it was drawn.
       const double cap = arcLeaving(b, L"P16pp", L"P14", L"P10pp") + b.distance(L"P14", L"R9") +
                          arcLeaving(b, L"R9", L"R7", L"R8") + arcLeaving(b, L"R7", L"R6", L"R5") +
                          b.drawn(L"P16pp", L"R6");
       const ZcGePoint3d P16 = b.point(L"P16");
       const double armhole = arcLeaving(b, L"P16", L"P13", L"P10") + arcLeaving(b, L"P13", L"R3", L"R1") +
                              drawnTangentArcLength(P16, b.point(L"P12"), P16 + ZcGeVector3d::kXAxis) +
                              b.distance(L"P12", L"R2");
       return capSetsInto(cap, armhole, kCapEase);
     }},
};

}  // namespace

std::span<const SeamCheck> BlouseBase_calculator::seamChecks() const { return kSeams; }

void BlouseBase_calculator::calculate() {
  GridCalculator::calculate();
  calculateBody();
  calculateSleeve();
}

void BlouseBase_calculator::calculateBody() {
  const auto m = [this](KeyView key) { return getMeasurement(key); };
  const double opx = getOpx(*this);
  const double armholeDepth = m(kDt1) + getZWo(*this) / 15 + opx * 0.1;
  const double hipDepth = m(kDt2) + getZWo(*this) * 0.1;
  const double backWidth = m(kDt4) + m(kDKopx) * 0.25 + opx * 0.125;
  const double armholeWidth = m(kDt5) + m(kDKopx) * 0.5 + opx * 0.125;
  const double frontWidth = m(kDt6) + m(kDKopx) * 0.25 + opx * 0.25;
  const double halfBustSpan = m(kDK1) + opx * 0.1;
  const double bustRise = m(kSySvXpTp) - m(kSySvXp);
  const double backNeckWidth = m(kOs) * 0.2 + m(kDt7);
  const auto hipShaping = [&] { return (distance(L"B1", L"B4") - (m(kObt) * 0.5 + m(kDKobt))) * 0.5; };
  const auto vertical = [this](KeyView name) { return below(name, 1); };

  setPoint(L"S", basePoint);
  setPoint(L"P", below(L"S", armholeDepth));
  setPoint(L"C", midPoint(L"S", L"P"));
  setPoint(L"T", below(L"S", m(kSyTy)));
  setPoint(L"B", below(L"T", hipDepth));
  setPoint(L"D", below(L"S", m(kDB)));
  setPoint(L"T1", leftOf(L"T", m(kDt3)));
  setPoint(L"B1", leftOf(L"B", m(kDt3)));
  setPoint(L"D1", leftOf(L"D", m(kDt3)));
  setPoint(L"P1", intersectLines(L"S", L"T1", L"P", leftOf(L"P", 1)));
  setPoint(L"P2", leftOf(L"P1", backWidth));
  setPoint(L"P3", leftOf(L"P2", armholeWidth));
  setPoint(L"P4", leftOf(L"P3", frontWidth));
  setPoint(L"P5", rightOf(L"P4", halfBustSpan));
  setPoint(L"T4", below(L"P4", distance(L"P", L"T")));
  setPoint(L"T5", rightOf(L"T4", halfBustSpan));
  setPoint(L"P6", above(L"T5", bustRise));
  setPoint(L"P7", leftOf(L"P6", halfBustSpan));
  setPoint(L"S2", leftOf(L"S", backNeckWidth));
  setPoint(L"S3", above(L"S2", m(kDt8)));
  setPoint(L"P9", below(L"P2", m(kDKpp)));
  setPoint(L"P10", leftOf(L"P9", armholeWidth));
  setPoint(L"S1", leftOf(L"S", distance(L"P", L"P2")));
  setPoint(L"C1", leftOf(L"C", distance(L"P", L"P2")));
  setPoint(L"B2", leftOf(L"B", distance(L"P", L"P2")));
  setPoint(L"D2", leftOf(L"D", distance(L"P", L"P2")));
  setPoint(L"T2", leftOf(L"T", distance(L"P", L"P2")));
  setPoint(L"R", below(L"S1", m(kDt9)));
  setPoint(L"R1", above(L"P3", distance(L"P2", L"R") + m(kDt10)));
  setPoint(L"R2",
           pointTowards(L"S3", L"R",
                        distance(L"S3", L"R") + (kShoulderGirth - opx) / kShoulderGirthDivisor + kShoulderExtension));
  setPoint(L"R3", frontShoulderPoint());
  setPoint(L"S4", frontNeckPoint());
  setPoint(L"S5", centreFrontTop());
  setPoint(L"P8", centreFrontBustPoint());
  setPoint(L"S6", pointTowards(L"S5", L"P8", distance(L"S4", L"S5") + m(kDt13)));
  setPoint(L"P11", above(L"P9", distance(L"P9", L"R") * 0.25 + m(kDt14)));
  setPoint(L"P12", leftOf(L"P11", m(kDt25)));
  setPoint(L"P13", above(L"P10", distance(L"P9", L"P11") + m(kDt15)));
  setPoint(L"P16", rightOf(L"P10", distance(L"P9", L"P10") * 0.5 + m(kDt16)));
  setPoint(L"T10", leftOf(L"T1", distance(L"P1", L"P2") / 3 + m(kDt17)));
  setPoint(L"T5pp", below(L"T5", m(kZPD)));
  setPoint(L"T10pp", below(L"T10", m(kZTD)));
  setPoint(L"T10p", above(L"T10", m(kZTG)));
  setPoint(L"T5a", leftOf(L"T5", m(kSZP) * 0.5));
  setPoint(L"T5b", rightOf(L"T5", m(kSZP) * 0.5));
  setPoint(L"T5p", below(L"P6", m(kDt26)));
  setPoint(L"T9", intersectLines(L"T", L"T4", L"P16", vertical(L"P16")));
  const ZcGePoint3d T9 = getPoint(L"T9");
  setPoint(L"T9a", ZcGePoint3d(T9.x - m(kSWB), T9.y + m(kDt30), T9.z));
  setPoint(L"T9b", ZcGePoint3d(T9.x + m(kSWB), T9.y + m(kDt30), T9.z));
  setPoint(L"T10a", leftOf(L"T10", m(kSZT) * 0.5));
  setPoint(L"T10b", rightOf(L"T10", m(kSZT) * 0.5));
  setPoint(L"B3", leftOf(L"B2", armholeWidth));
  setPoint(L"B4", leftOf(L"B3", frontWidth));
  setPoint(L"D3", leftOf(L"D2", armholeWidth));
  setPoint(L"D4", leftOf(L"D3", frontWidth));
  setPoint(L"T3", leftOf(L"T2", armholeWidth));
  setPoint(L"B5", intersectLines(L"B", L"B4", L"P16", vertical(L"P16")));
  setPoint(L"B6", rightOf(L"B5", hipShaping()));
  setPoint(L"B7", leftOf(L"B5", hipShaping()));
  setPoint(L"D5", intersectLines(L"D", L"D4", L"P16", vertical(L"P16")));
  setPoint(L"D6", rightOf(L"D5", hipShaping()));
  setPoint(L"D7", leftOf(L"D5", hipShaping()));
}

// R3: on the circle of radius opx * 0.05 about R1 and on the circle about
// P10 through R1; the right-hand crossing.
ZcGePoint3d BlouseBase_calculator::frontShoulderPoint() {
  return circleCrossing(getPoint(L"R1"), getOpx(*this) * 0.05, getPoint(L"P10"), distance(L"R1", L"P10"),
                        Crossing::GreaterX);
}

// S4: the front shoulder's length from R3 (the back shoulder's plus
// "_dt11") and the front length to the bust from P6; the left-hand crossing.
ZcGePoint3d BlouseBase_calculator::frontNeckPoint() {
  const double shoulder = distance(L"R2", L"S3") + getMeasurement(kDt11);
  const double toBust = getMeasurement(kSySvXp) - (distance(L"S", L"S2") + getMeasurement(kDt12));
  return circleCrossing(getPoint(L"R3"), shoulder, getPoint(L"P6"), toBust, Crossing::SmallerX);
}

std::pair<ZcGePoint3d, ZcGePoint3d> BlouseBase_calculator::centreFrontTangent() {
  const ZcGePoint3d S4 = getPoint(L"S4");
  const UIGe_Circle neck(S4, distance(L"S", L"S2"));
  const UIGe_Circle bust(getPoint(L"P6"), distance(L"P6", L"P7"));
  const ZcGePoint3d reference(S4.x - kCentreFrontReferenceShift, S4.y, S4.z);
  const UIGe_Line tangent = commonTangent(neck, bust, reference);
  // Nested circles (a neck circle that takes in the bust's, or lies inside
  // it) have no outer tangent, and the front no centre line.
  if (tangent.start == tangent.end) {
    const ZcGePoint3d none = missedCrossing(neck.radius, bust.radius);
    return {none, none};
  }
  return {tangent.start, tangent.end};
}

namespace {
// Of the two, the one strictly nearer `to`; at equal distance the second.
ZcGePoint3d nearerOf(const std::pair<ZcGePoint3d, ZcGePoint3d>& pair, const ZcGePoint3d& to) {
  return to.distanceTo(pair.first) < to.distanceTo(pair.second) ? pair.first : pair.second;
}
}  // namespace

ZcGePoint3d BlouseBase_calculator::centreFrontTop() { return nearerOf(centreFrontTangent(), getPoint(L"S4")); }

ZcGePoint3d BlouseBase_calculator::centreFrontBustPoint() { return nearerOf(centreFrontTangent(), getPoint(L"P4")); }

void BlouseBase_calculator::calculateSleeve() {
  const auto m = [this](KeyView key) { return getMeasurement(key); };
  const auto sleeveWidth = [&] { return distance(L"P2", L"P3") + m(kDK4); };
  const auto vertical = [this](KeyView name) { return below(name, 1); };

  setPoint(L"P10pp", rightOf(L"P", m(kDt27)));
  const double armholeHeights = distance(L"P9", L"R2") + distance(L"P10", L"R3");
  setPoint(L"R4", above(L"P10pp", armholeHeights * 0.5 - armholeHeights * 0.05 + m(kDt18)));
  setPoint(L"N", below(L"R4", m(kRvNv) + m(kDK3)));
  setPoint(L"N1", below(L"N", m(kDt19)));
  setPoint(L"T6", below(L"P10pp", distance(L"P10pp", L"N") * 0.5 + m(kDt20)));
  setPoint(L"T6p", rightOf(L"T6", m(kDt29)));
  setPoint(L"P14", above(L"P10pp", distance(L"P10", L"P13") + m(kDt21)));
  setPoint(L"R5", rightOf(L"R4", sleeveWidth()));
  setPoint(L"P10ppp", rightOf(L"P10pp", sleeveWidth()));
  setPoint(L"R6", below(L"R5", distance(L"R4", L"P10pp") * 0.25));
  setPoint(L"T7", rightOf(L"T6", sleeveWidth()));
  setPoint(L"T8", leftOf(L"T7", m(kDt22)));
  // N2 is the hem's width a from N on the horizontal through N1: a circle
  // about N meeting that line. A narrowing wider than the sleeve (a below
  // nothing, which squared would draw a hem again), or N1 farther below N
  // than a, leaves the hem without it, as missedCrossing says.
  const double a = distance(L"T6", L"T8") - m(kDK5);
  const double b = distance(L"N", L"N1");
  if (a < b) missedCrossing(a, b);
  setPoint(L"N2", rightOf(L"N1", std::sqrt(std::max(0.0, a * a - b * b))));
  setPoint(L"R7", rightOf(L"R4", distance(L"R4", L"R5") * 0.5 + m(kDt23)));
  setPoint(L"R8", midPoint(L"R4", L"R7"));
  setPoint(L"R9", midPoint(L"P14", L"R8"));
  setPoint(L"R6p", pointTowards(L"R6", L"R7", m(kDt28)));
  setPoint(L"P15", rightOf(L"P10pp", distance(L"R4", L"R5") * 0.5 + m(kDt24)));
  setPoint(L"P16pp", sleeveFrontCapPoint());
  setPoint(L"N3", intersectLines(L"N", L"N2", L"P16pp", vertical(L"P16pp")));
  setPoint(L"Np", intersectLines(L"N", L"N2", L"T6p", vertical(L"T6p")));
}

// The arc P13-P16 is tangent at P16 to the line P16-P9: its centre lies on
// the chord's bisector and on the normal at P16.
double BlouseBase_calculator::frontArmholeArcAngle() {
  const ZcGePoint3d P13 = getPoint(L"P13");
  const ZcGePoint3d P16 = getPoint(L"P16");
  const ZcGePoint3d P9 = getPoint(L"P9");
  const ZcGePoint3d M = midPoint(P13, P16);
  const ZcGeLine3d bisector(M, M + (P16 - P13).perpVector());
  const ZcGeLine3d normal(P16, P16 + (P9 - P16).perpVector());
  ZcGePoint3d centre;
  if (!bisector.intersectWith(normal, centre)) return 0.0;
  const double radius = centre.distanceTo(P16);
  if (!(radius > 0.0)) return 0.0;
  const double halfChordSine = std::clamp(distance(L"P13", L"P16") * 0.5 / radius, -1.0, 1.0);
  return 2.0 * std::asin(halfChordSine) * kDegreesPerRadian;
}

ZcGePoint3d BlouseBase_calculator::sleeveFrontCapPoint() {
  const ZcGePoint3d A = getPoint(L"P14");
  const ZcGePoint3d B = getPoint(L"P10pp");
  const ZcGePoint3d E = getPoint(L"P15");
  try {
    const double length = frontArmholeArcAngle();
    if (length < kSmallestArmholeAngle) throw Zcad::eInvalidInput;
    const ArcCalculator arc(ArcCalculator::byLength, A, length, B, E);
    if (arc.radius > 0.0) return polar(arc.centre, arc.endAngle, arc.radius);
  } catch (Zcad::ErrorStatus) {
  }
  // No arc to search (no armhole arc, or one no longer than the quarter
  // circle from P14 down to the line): the cap ends where that quarter
  // circle meets the line, the search's first candidate, rather than at
  // the drawing's origin.
  const double d = distanceToLine(A, B, E);
  const ZcGeVector3d u = (E - B).normal();
  return footOfPerpendicular(A, B, E) + u * (u.isZeroLength() ? 0.0 : d);
}

// ---------------------------------------------------------------- sketch

namespace {

constexpr Segment kConstructionLines[] = {
    {L"S", L"D"},       {L"S", L"S1"},         {L"S2", L"S3"},      {L"S1", L"D2"},  {L"D", L"D4"},   {L"B", L"B4"},
    {L"T", L"T4"},      {L"C", L"C1"},         {L"P3", L"R1"},      {L"P", L"P4"},   {L"P4", L"D4"},  {L"P5", L"T5pp"},
    {L"P8", L"S5"},     {L"S4", L"S5"},        {L"T10pp", L"T10p"}, {L"P9", L"P10"}, {L"P16", L"B5"}, {L"P13", L"D3"},
    {L"T9a", L"T9b"},   {L"P11", L"P12"},      {L"R4", L"R5"},      {L"R4", L"N1"},  {L"N", L"N2"},   {L"N1", L"N2"},
    {L"P10pp", L"P15"}, {L"P10pp", L"P10ppp"}, {L"P15", L"R6p"},    {L"R6", L"R7"},  {L"R5", L"T7"},  {L"T6", L"T7"},
    {L"P14", L"R8"},    {L"S4", L"P5"},        {L"P10", L"R3"},     {L"P9", L"R2"},
};

// The front shoulder, centre front, hem and side seam, then the waist dart
// as a diamond.
constexpr Segment kFrontLines[] = {
    {L"S4", L"R3"},   {L"S6", L"P8"},    {L"P8", L"P6"},    {L"P6", L"P7"},   {L"P7", L"D4"},
    {L"D4", L"D7"},   {L"D7", L"B7"},    {L"B7", L"T9a"},   {L"T9a", L"P16"}, {L"T5p", L"T5a"},
    {L"T5p", L"T5b"}, {L"T5pp", L"T5a"}, {L"T5pp", L"T5b"},
};

// The centre back, hem and side seam, the back shoulder, then the waist
// dart as a diamond.
constexpr Segment kBackLines[] = {
    {L"S", L"T1"},  {L"T1", L"D1"},     {L"D1", L"D6"},     {L"D6", L"B6"},      {L"B6", L"T9b"},     {L"T9b", L"P16"},
    {L"R2", L"S3"}, {L"T10p", L"T10a"}, {L"T10p", L"T10b"}, {L"T10pp", L"T10a"}, {L"T10pp", L"T10b"},
};

constexpr Segment kSleeveLines[] = {
    {L"P14", L"R8"},   {L"R6", L"T8"},  {L"T8", L"N2"},   {L"N2", L"Np"},
    {L"N3", L"P16pp"}, {L"T6p", L"Np"}, {L"T6p", L"P14"},
};

constexpr const wchar_t* kLabels[] = {
    L"S",   L"S1",    L"S2", L"S3",  L"S4",  L"S5",  L"S6",   L"C",     L"C1",   L"P",    L"P1",  L"P2",   L"P3",
    L"P4",  L"P5",    L"P6", L"P7",  L"P8",  L"P9",  L"P10",  L"P10pp", L"P11",  L"P12",  L"P13", L"P14",  L"P15",
    L"P16", L"P16pp", L"T",  L"T1",  L"T2",  L"T3",  L"T4",   L"T5",    L"T5a",  L"T5b",  L"T5p", L"T5pp", L"T6",
    L"T7",  L"T8",    L"T9", L"T9a", L"T9b", L"T10", L"T10p", L"T10pp", L"T10a", L"T10b", L"B",   L"B1",   L"B2",
    L"B3",  L"B4",    L"B5", L"B6",  L"B7",  L"D",   L"D1",   L"D2",    L"D3",   L"D4",   L"R",   L"R1",   L"R2",
    L"R3",  L"R4",    L"R5", L"R6",  L"R7",  L"R8",  L"R9",   L"N",     L"N1",   L"N2",
};

}  // namespace

void BlouseBase_sketch::drawConstruction() { drawSegments(kConstructionLines); }

void BlouseBase_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kFrontLines);
  // The neckline leaves the centre front line at a right angle.
  const ZcGePoint3d S6 = getPoint(L"S6");
  drawTangentArc(worldDraw, S6, getPoint(L"S4"), S6 + (getPoint(L"S4") - getPoint(L"S5")));
  drawTangentArc(worldDraw, getPoint(L"P13"), getPoint(L"R3"), getPoint(L"R1"));
  drawTangentArc(worldDraw, getPoint(L"P16"), getPoint(L"P13"), getPoint(L"P10"));
}

void BlouseBase_sketch::drawBack() {
  drawBackDart();
  drawSegments(kBackLines);
  const ZcGePoint3d P16 = getPoint(L"P16");
  drawTangentArc(worldDraw, P16, getPoint(L"P12"), P16 + ZcGeVector3d(kHorizontalTangentReach, 0, 0));
  // A quarter ellipse about (S.x, S3.y) from S3 down to S, which it meets
  // horizontally.
  const ZcGePoint3d S = getPoint(L"S");
  const ZcGePoint3d S3 = getPoint(L"S3");
  drawEllipseArc(worldDraw, S + (S3 - getPoint(L"S2")), S3, S);
}

void BlouseBase_sketch::Sleeve() {
  useSleeveColor();
  drawSegments(kSleeveLines);
  drawTangentArc(worldDraw, getPoint(L"R9"), getPoint(L"R7"), getPoint(L"R8"));
  drawTangentArc(worldDraw, getPoint(L"R7"), getPoint(L"R6"), getPoint(L"R5"));
  const ZcGePoint3d P16pp = getPoint(L"P16pp");
  const ZcGePoint3d P10pp = getPoint(L"P10pp");
  drawTangentArc(worldDraw, P16pp, getPoint(L"P14"), P10pp);
  // The under-sleeve curve through the middle of P15-R6p up to R6.
  const ZcGePoint3d P15 = getPoint(L"P15");
  const ZcGePoint3d R6p = getPoint(L"R6p");
  const ZcGePoint3d R6 = getPoint(L"R6");
  const ZcGePoint3dArray fitPoints = {P16pp, pointAlong(P15, R6p, P15.distanceTo(R6p) * 0.5), R6};
  drawFitSpline(worldDraw, fitPoints, P16pp - P10pp, R6 - P16pp);
}

void BlouseBase_sketch::drawPoints() { drawLabels(kLabels); }
