#include "BaseTrousers_Vedavezudazid.h"

#include <algorithm>
#include <cmath>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"

using namespace vedavezudazid_trouser_keys;

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The levels from the waist down: T1 (waist), B (hip), U (crotch), K
// (knee), D (hem); the front dart's legs lie in order along the waist
// T1-T4, the back's along T7-T8.
constexpr ShapeCheck kShapes[] = {
    {L"B", Way::kDown, L"T1", kHipLineAboveWaistLine},
    {L"U", Way::kDown, L"B", kCrotchLineAboveHipLine},
    {L"K", Way::kDown, L"U", kKneeLineAboveCrotchLine},
    {L"D", Way::kDown, L"K", kHemAboveKneeLine},
    {L"T3a", Way::kAlong, L"T3b", kFrontDartCrossed, L"T1", L"T4"},
    {L"T9a", Way::kAlong, L"T9b", kBackDartCrossed, L"T7", L"T8"},
};

// The front leg runs from its waist T4-T5 down its side T5-B-K2-D2 and
// inside leg U1-K3-D3; the back from its waist T8-T7 down T7-B7-K4-D4 and
// U3-K5-D5, its inside leg built as long as the front's. The waist less its
// darts takes half the waist and the allowance DK.
constexpr double kRounding = 1e-6;
constexpr SeamCheck kSeams[] = {
    {kInsideLegSeamsDiffer,
     [](const DrawnBlock& b) {
       return std::fabs(b.seam({L"U3", L"K5", L"D5"}) - b.seam({L"U1", L"K3", L"D3"})) <= kRounding;
     }},
    {kSideSeamsDiffer,
     [](const DrawnBlock& b) {
       return seamsMatch(b.seam({L"T7", L"B7", L"K4", L"D4"}), b.seam({L"T5", L"B", L"K2", L"D2"}));
     }},
    {kWaistNotGirth,
     [](const DrawnBlock& b) {
       const double darts = b.distance(L"T3a", L"T3b") + b.distance(L"T9a", L"T9b");
       return waistAddsUp(b.seam({L"T4", L"T5"}) + b.seam({L"T8", L"T7"}) - darts, darts, b.value(kOt) * 0.5,
                          b.value(kDK));
     }},
    {kBackCrotchShorter, [](const DrawnBlock& b) { return b.seam({L"T8", L"U3"}) >= b.seam({L"T4", L"U1"}); }},
};

}  // namespace

std::span<const ShapeCheck> BaseTrousers_Vedavezudazid_calculator::shapeChecks() const { return kShapes; }
std::span<const SeamCheck> BaseTrousers_Vedavezudazid_calculator::seamChecks() const { return kSeams; }

// The grid hangs down from T: the waist at T1, the hip line at B, the crotch
// line at U, the knee at K and the hem at D; the legs lie to the left of the
// centre line T-D, the front leg's centre on the line through T3, B3, K1, D1.
void BaseTrousers_Vedavezudazid_calculator::calculate() {
  GridCalculator::calculate();
  const double ot = getMeasurement(kOt);
  const double obt = getMeasurement(kObt);
  const double ZTv = getMeasurement(kZTv);
  const double ZUo = getMeasurement(kZUo);
  const double SN = getMeasurement(kSN);
  const double dt9 = getMeasurement(kDt9);
  // Half the front leg's width at the hip line.
  const auto h = [this] { return distance(L"B", L"B2") * 0.5; };

  setPoint(L"T", basePoint);
  setPoint(L"T1", below(L"T", getMeasurement(kSP)));
  setPoint(L"T2", leftOf(L"T1", obt * 0.25));
  setPoint(L"T4", rightOf(L"T2", getMeasurement(kDt4)));
  setPoint(L"T5", leftOf(L"T1", (obt - ot) * 0.1));
  setPoint(L"U", below(L"T", ZTv - ZUo));
  // The hip line lies below the waist; a rise too short to hold it there
  // leaves no hip line, and the computation names it.
  const ZcGePoint3d hip = above(L"U", getMeasurement(kDt1) + obt * 0.05);
  if (hip.y < lookupDirect(L"T1").y) setPoint(L"B", hip);
  setPoint(L"B1", leftOf(L"B", obt * 0.25));
  setPoint(L"B2", leftOf(L"B1", getMeasurement(kDt2) + obt * 0.05));
  setPoint(L"B3", leftOf(L"B", h()));
  setPoint(L"B4", leftOf(L"B1", getMeasurement(kDt3)));
  setPoint(L"B5", leftOf(L"B3", getMeasurement(kDt6)));
  setPoint(L"B6", leftOf(L"B5", obt * 0.0625));
  setPoint(L"B7", rightOf(L"B6", getMeasurement(kDt8) + obt * 0.25));
  setPoint(L"B8", leftOf(L"B5", distance(L"B5", L"B7")));
  setPoint(L"T3", leftOf(L"T1", h()));
  setPoint(L"T3'", below(L"T3", getMeasurement(kZP)));
  setPoint(L"U1'", leftOf(L"U", obt * 0.25));
  setPoint(L"U2", above(L"U", obt * 0.05 - getMeasurement(kDt7)));
  setPoint(L"D", below(L"T", ZTv));
  setPoint(L"D1", leftOf(L"D", h()));
  setPoint(L"D2", rightOf(L"D1", SN * 0.5 - getMeasurement(kDt5)));
  setPoint(L"D3", leftOf(L"D1", SN * 0.5 - getMeasurement(kDt5)));
  setPoint(L"D4", rightOf(L"D2", dt9));
  setPoint(L"D5", leftOf(L"D3", dt9));
  setPoint(L"K", above(L"D", getMeasurement(kZKo)));
  setPoint(L"K1", leftOf(L"K", h()));
  setPoint(L"K2", rightOf(L"K1", distance(L"D1", L"D3") + getMeasurement(kA)));
  setPoint(L"K3", leftOf(L"K1", distance(L"D1", L"D3") + getMeasurement(kA)));
  setPoint(L"K4", rightOf(L"K2", dt9));
  setPoint(L"K5", leftOf(L"K3", dt9));
  setPoint(L"K6", rightOf(L"K1", getMeasurement(kDt10) + obt * 0.125));
  setPoint(L"T6", intersectLines(L"K6", L"B7", L"T1", L"T2"));
  setPoint(L"T7", leftOf(L"T6", distance(L"T1", L"T5")));
  // The back waist runs from T7 parallel to U2->B6 and ends square above B6.
  const ZcGePoint3d T7 = lookupDirect(L"T7");
  const ZcGePoint3d B6 = lookupDirect(L"B6");
  const ZcGePoint3d square = pointOnPerpendicular(L"U2", L"B6", L"B6", kSquareLength);
  setPoint(L"T8", lineIntersection(T7, T7 + (B6 - lookupDirect(L"U2")), B6, square));
  setPoint(L"T9", midPoint(L"T7", L"T8"));
  // What the front and back waist hold beyond half the waist and the
  // allowance: the darts' intake. The front dart takes its share of it, the
  // back dart the rest; an intake below that share goes to the front, and
  // none leaves no dart (the waist keeps what is left of the allowance).
  // Below half the waist itself the back cannot be made for this waist: it
  // has no dart, and the back's draw names the dart's missing point.
  const double w = distance(L"T4", L"T5") + distance(L"T7", L"T8") - (ot * 0.5 + getMeasurement(kDK));
  const double intake = std::max(0.0, w);
  const double frontIntake = std::min(kFrontDartIntake, intake);
  const bool backServed = w >= -getMeasurement(kDK);
  if (backServed) setPoint(L"T9'", pointOnPerpendicular(L"T7", L"T8", L"T9", getMeasurement(kZT)));
  const ZcGePoint3d U = lookupDirect(L"U");
  setPoint(L"U1", lineIntersection(U, U + ZcGeVector3d::kXAxis, lookupDirect(L"B2"), lookupDirect(L"K3")));
  setPoint(L"U1''", lineIntersection(U, U + ZcGeVector3d::kXAxis, lookupDirect(L"B8"), lookupDirect(L"K5")));
  setPoint(L"U3", pointTowards(L"K5", L"B8", distance(L"K3", L"U1")));
  setPoint(L"T3a", pointTowards(L"T3", L"T4", frontIntake * 0.5));
  setPoint(L"T3b", pointTowards(L"T3", L"T1", frontIntake * 0.5));
  if (backServed) {
    setPoint(L"T9a", pointTowards(L"T9", L"T8", (intake - frontIntake) * 0.5));
    setPoint(L"T9b", pointTowards(L"T9", L"T7", (intake - frontIntake) * 0.5));
  }
}

namespace {

constexpr Segment kConstructionLines[] = {
    {L"T", L"D"},   {L"T2", L"T6"}, {L"T7", L"T8"}, {L"T8", L"B6"},    {L"T2", L"U1'"}, {L"T3", L"D1"}, {L"D", L"D5"},
    {L"D2", L"K2"}, {L"D4", L"K4"}, {L"D3", L"K3"}, {L"D5", L"K5"},    {L"K5", L"K6"},  {L"B", L"K2"},  {L"T6", L"K6"},
    {L"T4", L"B4"}, {L"B7", L"B8"}, {L"U2", L"B6"}, {L"U", L"U1''"}, {L"B2", L"K3"},  {L"B8", L"K5"},
};
constexpr Segment kFrontLines[] = {
    {L"T4", L"T5"}, {L"T5", L"B"}, {L"B", L"K2"}, {L"K2", L"D2"}, {L"D3", L"D2"}, {L"U1", L"K3"}, {L"K3", L"D3"},
};
constexpr Segment kBackLines[] = {
    {L"T8", L"T7"}, {L"T7", L"B7"}, {L"B7", L"K4"}, {L"K4", L"D4"}, {L"D4", L"D5"}, {L"U3", L"K5"}, {L"K5", L"D5"},
};
constexpr Segment kFrontDartLines[] = {{L"T3", L"T3'"}, {L"T3'", L"T3a"}, {L"T3'", L"T3b"}};
constexpr Segment kBackDartLines[] = {{L"T9", L"T9'"}, {L"T9'", L"T9a"}, {L"T9'", L"T9b"}};

}  // namespace

void BaseTrousers_Vedavezudazid_sketch::drawConstruction() { drawSegments(kConstructionLines); }

void BaseTrousers_Vedavezudazid_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kFrontLines);
  drawFrontCrotch();
}

void BaseTrousers_Vedavezudazid_sketch::drawBack() {
  drawBackDart();
  drawSegments(kBackLines);
  drawBackCrotch();
}

void BaseTrousers_Vedavezudazid_sketch::drawFrontDart() { drawSegments(kFrontDartLines); }

void BaseTrousers_Vedavezudazid_sketch::drawBackDart() { drawSegments(kBackDartLines); }

void BaseTrousers_Vedavezudazid_sketch::drawFrontCrotch() {
  const ZcGePoint3d T4 = getPoint(L"T4");
  const ZcGePoint3d B4 = getPoint(L"B4");
  const ZcGePoint3d U1 = getPoint(L"U1");
  // Coinciding points give no direction: the curve's end is then free.
  const ZcGeVector3d lead = (B4 - T4).normal();
  const ZcGePoint3dArray fitPoints = {
      T4,
      pointAlong(T4, B4, T4.distanceTo(B4) * 0.5),
      B4,
      B4 + lead * kFrontCrotchLead,
      polar(U1, kFrontCrotchAngle, U1.distanceTo(getPoint(L"U1'")) * 0.5),
      U1,
  };
  drawFitSpline(worldDraw, fitPoints, lead, -ZcGeVector3d::kXAxis);
}

void BaseTrousers_Vedavezudazid_sketch::drawBackCrotch() {
  const ZcGePoint3d T8 = getPoint(L"T8");
  const ZcGePoint3d B6 = getPoint(L"B6");
  const double length = T8.distanceTo(B6);
  const ZcGePoint3dArray fitPoints = {
      T8,
      pointAlong(T8, B6, length * 0.5),
      pointAlong(T8, B6, length * kBackCrotchShare),
      backCrotchPoint(),
      getPoint(L"U3"),
  };
  drawFitSpline(worldDraw, fitPoints, (B6 - T8).normal(), -ZcGeVector3d::kXAxis);
}

ZcGePoint3d BaseTrousers_Vedavezudazid_sketch::backCrotchPoint() {
  const ZcGePoint3d U3 = getPoint(L"U3");
  const ZcGePoint3d U1 = getPoint(L"U1");
  const ZcGePoint3d M = pointAlong(U3, U1, U3.distanceTo(U1) * 0.5);
  return halfwayPoint(M, ZcGePoint3d(M.x, U3.y, M.z));
}

void BaseTrousers_Vedavezudazid_sketch::drawPoints() {
  for (const wchar_t* name :
       {L"T",  L"T1", L"T2", L"T4",  L"T5", L"U",  L"B",  L"B1", L"B2", L"B3",  L"B4", L"B5", L"B6",
        L"B7", L"B8", L"T3", L"T3'", L"U2", L"D",  L"D1", L"D2", L"D3", L"D4",  L"D5", L"K",  L"K1",
        L"K2", L"K3", L"K4", L"K5",  L"K6", L"T6", L"T7", L"T8", L"T9", L"T9'", L"U1", L"U3"})
    drawPointLabel(name);
}

SELVAR_DEFINE_EXPORTED_DESC(BaseTrousers_Vedavezudazid)
