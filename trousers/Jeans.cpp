#include "Jeans.h"

#include <algorithm>
#include <cmath>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"

using namespace jeans_keys;

double dt2Value(const ConstructionToolkit& calculator) { return calculator.getMeasurement(kDt2); }

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The levels from the waist down: T1 (waist), B (hip), U (crotch), K
// (knee), D (hem); the yoke dart's legs lie in order along the yoke T6-T4.
constexpr ShapeWords kYokeDartCrossed{L"the legs of its yoke dart cross", L"ramiona zaszewki karczka krzyżują się"};
constexpr ShapeCheck kShapes[] = {
    {L"B", Way::kDown, L"T1", kHipLineAboveWaistLine},
    {L"U", Way::kDown, L"B", kCrotchLineAboveHipLine},
    {L"K", Way::kDown, L"U", kKneeLineAboveCrotchLine},
    {L"D", Way::kDown, L"K", kHemAboveKneeLine},
    {L"T7p", Way::kAlong, L"T7l", kYokeDartCrossed, L"T6", L"T4"},
};

// The back's inside leg U3-K4-D4 is built as long as the front's
// U4-K3-D3; the waist T3-T4-T6 less the yoke dart takes half the waist and
// kWaistEase.
constexpr double kRounding = 1e-6;
constexpr SeamCheck kSeams[] = {
    {kInsideLegSeamsDiffer,
     [](const DrawnBlock& b) {
       return std::fabs(b.seam({L"U3", L"K4", L"D4"}) - b.seam({L"U4", L"K3", L"D3"})) <= kRounding;
     }},
    {kWaistNotGirth,
     [](const DrawnBlock& b) {
       const double dart = b.distance(L"T7l", L"T7p");
       return waistAddsUp(b.seam({L"T3", L"T4"}) + b.seam({L"T4", L"T6"}) - dart, dart, b.value(kOt) * 0.5,
                          Jeans_calculator::kWaistEase);
     }},
    {kBackCrotchShorter,
     [](const DrawnBlock& b) { return b.seam({L"T6", L"B4", L"U3"}) >= b.seam({L"T3", L"B1", L"U4"}); }},
};

}  // namespace

std::span<const ShapeCheck> Jeans_calculator::shapeChecks() const { return kShapes; }
std::span<const SeamCheck> Jeans_calculator::seamChecks() const { return kSeams; }

// The grid hangs down from T: the waist at T1, the hip line at B, the crotch
// line at U, the knee at K and the hem at D; the front leg lies between the
// centre line T-D and B1, the back leg reaches on to B5.
void Jeans_calculator::calculate() {
  GridCalculator::calculate();
  const double obt = getMeasurement(kObt);
  const double dt11 = getMeasurement(kDt11);
  // The front's width at the hip, the front crotch extension, the back's
  // width at the hip and the back crotch extension.
  const double w3 = getMeasurement(kDt3) + obt * 0.25;
  const double w4 = getMeasurement(kDt4) + obt * 0.05;
  const double w9 = getMeasurement(kDt9) + obt * 0.25;
  const double w10 = obt * 0.25 - getMeasurement(kDt10) - w4;
  const double w12 = (w10 + w9 - (w3 + w4) - dt11) * 0.5;
  // Half the leg at the hem.
  const double s = getMeasurement(kDt7) + getMeasurement(kSN) * 0.5;

  setPoint(L"T", basePoint);
  setPoint(L"D", below(L"T", getMeasurement(kZTv)));
  setPoint(L"U", below(L"T", getMeasurement(kZTv) - getMeasurement(kZUo)));
  // The hip line lies below the yoke; a rise too short to hold it there
  // leaves no hip line, and the computation names it.
  const ZcGePoint3d hip = above(L"U", getMeasurement(kDt1) + obt * 0.05);
  if (hip.y < basePoint.y - dt2Value(*this) - getMeasurement(kBw)) setPoint(L"B", hip);
  setPoint(L"K", above(L"D", getMeasurement(kZKo)));
  setPoint(L"T1", below(L"T", dt2Value(*this)));
  setPoint(L"B1", leftOf(L"B", w3));
  setPoint(L"T2", leftOf(L"T1", w3));
  setPoint(L"U1", leftOf(L"U", w3));
  setPoint(L"B2", leftOf(L"B1", w4));
  setPoint(L"B3", leftOf(L"B", (w3 + w4) * 0.5));
  setPoint(L"K1", leftOf(L"K", (w3 + w4) * 0.5));
  setPoint(L"D1", leftOf(L"D", (w3 + w4) * 0.5));
  setPoint(L"T3", rightOf(L"T2", getMeasurement(kDt5)));
  setPoint(L"T4", leftOf(L"T1", getMeasurement(kDt6) + (obt - getMeasurement(kOt)) * 0.1));
  setPoint(L"D2", rightOf(L"D1", s));
  setPoint(L"D3", leftOf(L"D1", s));
  setPoint(L"K2", rightOf(L"K1", s + getMeasurement(kA)));
  setPoint(L"K3", leftOf(L"K1", s + getMeasurement(kA)));
  setPoint(L"U2", above(L"U", getMeasurement(kDt8) + obt * 0.05));
  setPoint(L"B4", leftOf(L"B", w9));
  setPoint(L"B5", leftOf(L"B4", w10));
  setPoint(L"D4", leftOf(L"D3", dt11));
  setPoint(L"K4", leftOf(L"K3", dt11));
  setPoint(L"B6", leftOf(L"B2", w12));
  setPoint(L"B7", rightOf(L"B5", w12));
  setPoint(L"T4'", intersectLines(L"T4", L"B", yokeStart(), yokeEnd()));
  // The back's centre waist point stands square to U2-B4 at B4, as far from
  // that line as T4.
  const ZcGePoint3d T4 = lookupDirect(L"T4");
  const ZcGePoint3d B4 = lookupDirect(L"B4");
  setPoint(L"T5", B4 + (T4 - footOfPerpendicular(T4, lookupDirect(L"U2"), B4)));
  setPoint(L"T6", pointTowards(L"T5", L"T4", getMeasurement(kDK)));
  setPoint(L"T7", midPoint(L"T6", L"T4"));
  setPoint(L"T6'", intersectLines(L"T6", L"B4", yokeStart(), yokeEnd()));
  setPoint(L"K1'", midPoint(L"K4", L"K2"));
  setPoint(L"D1'", midPoint(L"D4", L"D2"));
  if (calculateYoke()) {
    // Closing the dart turns the yoke's centre-back part about the dart
    // point by the dart's full angle (clockwise). A dart point on the waist
    // itself has no angle to close from: atan2 keeps the turn finite there.
    const ZcGePoint3d T7dash = lookupDirect(L"T7'");
    const double theta = -2.0 * std::atan2(yokeDartTakeIn() * 0.5, distance(L"T7", L"T7'"));
    const ZcGeMatrix3d closeDart = ZcGeMatrix3d::rotation(theta, ZcGeVector3d::kZAxis, T7dash);
    setPoint(L"T6r", closeDart * lookupDirect(L"T6"));
    setPoint(L"T6'r", closeDart * lookupDirect(L"T6'"));
  }
  setPoint(L"U3", intersectLines(L"U", L"U1", L"B7", L"K4"));
  setPoint(L"U4", intersectLines(L"U", L"U1", L"B6", L"K3"));
  setPoint(L"Tx", intersectLines(L"T4", L"T5", L"B3", L"D1"));
  calculateFrontPocket();
  calculateBackPocket();
}

ZcGePoint3d Jeans_calculator::yokeStart() { return below(L"T4", getMeasurement(kBw)); }

ZcGePoint3d Jeans_calculator::yokeEnd() { return yokeStart() + ZcGeVector3d::kXAxis; }

double Jeans_calculator::yokeDartIntake() {
  return distance(L"T3", L"T4") + distance(L"T4", L"T6") - (getMeasurement(kOt) * 0.5 + kWaistEase);
}

double Jeans_calculator::yokeDartTakeIn() { return std::max(0.0, yokeDartIntake()); }

// A waist line shorter than half the waist and its ease needs no dart: the
// waist keeps what ease is left. Shorter than half the waist itself, the
// back cannot be made for this waist: the yoke has no dart and no turned
// part, and the back's draw names the dart's missing leg.
bool Jeans_calculator::calculateYoke() {
  if (yokeDartIntake() < -kWaistEase) return false;
  const ZcGePoint3d square = pointOnPerpendicular(L"T6", L"T4", L"T7", kSquareLength);
  setPoint(L"T7'", lineIntersection(lookupDirect(L"T7"), square, yokeStart(), yokeEnd()));
  const double v = yokeDartTakeIn();
  setPoint(L"T7l", pointTowards(L"T7", L"T6", v * 0.5));
  setPoint(L"T7p", pointTowards(L"T7", L"T4", v * 0.5));
  return true;
}

void Jeans_calculator::calculateFrontPocket() {
  const double GKP = getMeasurement(kGKP);
  setPoint(L"FP1", leftOf(L"T4", getMeasurement(kSKP)));
  setPoint(L"FPc", rightOf(L"FP1", GKP));
  setPoint(L"FP2", below(L"FPc", GKP));
  const ZcGePoint3d FP2 = lookupDirect(L"FP2");
  setPoint(L"FP3", intersectLines(L"T4", L"B", FP2, FP2 + ZcGeVector3d::kXAxis));
}

// The pocket is a template scaled by "SKT" about the origin and moved to BP1.
void Jeans_calculator::calculateBackPocket() {
  const ZcGePoint3d BP1 = lookupDirect(L"T1") -
                          ZcGeVector3d::kYAxis * (getMeasurement(kBw) + getMeasurement(kBpo)) -
                          ZcGeVector3d::kXAxis * getMeasurement(kPKT);
  setPoint(L"BP1", BP1);
  ZcGeMatrix3d scale;
  scale.setToScaling(getMeasurement(kSKT) / kPocketTemplateWidth);
  ZcGeMatrix3d move;
  move.setToTranslation(BP1.asVector());
  const auto placed = [&](const ZcGeVector3d& offset) {
    ZcGePoint3d p = ZcGePoint3d::kOrigin + offset;
    return p.transformBy(scale).transformBy(move);
  };
  const double bps0 = getMeasurement(kBps0);
  setPoint(L"BP2", placed({-bps0, 0.0, 0.0}));
  setPoint(L"BP3", placed(kPocketRightCorner));
  setPoint(L"BP4", placed(kPocketLeftCorner));
  setPoint(L"BP5", placed({-bps0 * 0.5, -kPocketDepth, 0.0}));
}

namespace {

constexpr Segment kConstructionLines[] = {
    {L"T", L"D"},   {L"T1", L"T2"}, {L"T4", L"T5"},   {L"T5", L"B4"}, {L"B", L"B5"},     {L"B4", L"U2"},
    {L"K", L"K4"},  {L"B7", L"K4"}, {L"K4", L"D4"},   {L"D", L"D4"},  {L"D1'", L"K1'"}, {L"D3", L"K3"},
    {L"K3", L"B6"}, {L"U1", L"T2"}, {L"T4'", L"T6'"}, {L"U", L"U3"},  {L"Tx", L"D1"},
};
constexpr Segment kFrontLines[] = {
    {L"T4", L"B"},  {L"T4", L"T3"}, {L"T3", L"B1"}, {L"B", L"K2"},
    {L"K2", L"D2"}, {L"D2", L"D3"}, {L"D3", L"K3"}, {L"K3", L"U4"},
};
constexpr Segment kBackLines[] = {
    {L"T4", L"T6"},  {L"T4'", L"T6'"},  {L"T4", L"B"},      {L"B", L"K2"},     {L"K2", L"D2"},
    {L"D2", L"D4"},  {L"D4", L"K4"},    {L"K4", L"U3"},     {L"T6", L"B4"},    {L"T7p", L"T7'"},
    {L"T6'r", L"T7'"}, {L"T6r", L"T6'r"}, {L"T6r", L"T7p"},
};
constexpr Segment kBackDartLines[] = {{L"T7l", L"T7'"}, {L"T7p", L"T7'"}, {L"T7", L"T7'"}};
constexpr Segment kBackPocketLines[] = {
    {L"BP1", L"BP2"}, {L"BP1", L"BP3"}, {L"BP2", L"BP4"}, {L"BP3", L"BP5"}, {L"BP4", L"BP5"},
};

}  // namespace

void Jeans_sketch::drawConstruction() { drawSegments(kConstructionLines); }

void Jeans_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kFrontLines);
  drawTangentArc(worldDraw, getPoint(L"B1"), getPoint(L"U4"), getPoint(L"T3"));
  drawFrontPocket();
}

void Jeans_sketch::drawBack() {
  drawBackDart();
  drawSegments(kBackLines);
  drawTangentArc(worldDraw, getPoint(L"B4"), getPoint(L"U3"), getPoint(L"T6"));
  drawBackPocket();
}

void Jeans_sketch::drawBackDart() { drawSegments(kBackDartLines); }

void Jeans_sketch::drawFrontPocket() {
  drawLine(L"FP2", L"FP3");
  drawCentreArc(worldDraw, getPoint(L"FPc"), getPoint(L"FP1"), getPoint(L"FP2"));
}

void Jeans_sketch::drawBackPocket() { drawSegments(kBackPocketLines); }

void Jeans_sketch::drawPoints() {
  for (const wchar_t* name :
       {L"T",   L"T1",  L"T2",  L"T3",  L"T4",  L"T4'", L"T5",  L"T6",  L"T6r", L"T6'", L"T6'r", L"T7", L"T7'",
        L"T7l", L"T7p", L"B",   L"B1",  L"B2",  L"B3",  L"B4",  L"B5",  L"B6",  L"B7",  L"U",    L"U1", L"U2",
        L"U3",  L"U4",  L"K",   L"K1",  L"K1'", L"K2",  L"K3",  L"K4",  L"D",   L"D1",  L"D1'",  L"D2", L"D3",
        L"D4",  L"BP1", L"BP2", L"BP3", L"BP4", L"BP5", L"FP1", L"FP2", L"FP3", L"FPc"})
    drawPointLabel(name);
}
