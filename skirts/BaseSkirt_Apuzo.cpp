#include "BaseSkirt_Apuzo.h"

#include <cmath>

#include "SkirtCurves.h"

using namespace skirt_keys;

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The back's waist runs from A (centre back) over the dart's legs E and E1
// to the side point A2, the front's from its side point A4 over E' and E1'
// to A' (centre front); each dart's tip ends between the waist and the hip
// line, the pleat rises from the hem to below the hip line, and the back
// lies left of the front.
constexpr ShapeWords kPleatAboveHipLine{L"its back pleat reaches above the hip line",
                                        L"zakładka tyłu sięga powyżej linii bioder"};
constexpr ShapeWords kPleatBelowHem{L"its back pleat lies below the hem", L"zakładka tyłu leży poniżej dołu"};
constexpr ShapeCheck kShapes[] = {
    {L"C", Way::kDown, L"B", kHemAboveHipLine},
    {L"D1'", Way::kUp, L"B'", kFrontDartBelowHipLine},
    {L"D1", Way::kUp, L"B", kBackDartBelowHipLine},
    {L"D1'", Way::kDown, L"D'", kFrontDartAboveWaistLine},
    {L"D1", Way::kDown, L"D", kBackDartAboveWaistLine},
    {L"F1", Way::kDown, L"B", kPleatAboveHipLine},
    {L"F1", Way::kUp, L"C", kPleatBelowHem},
    {L"E", Way::kRight, L"A", kBackDartPastCentre},
    {L"E1", Way::kRight, L"E", kBackDartCrossed},
    {L"A2", Way::kRight, L"E1", kBackDartPastSide},
    {L"E'", Way::kRight, L"A4", kFrontDartPastSide},
    {L"E1'", Way::kRight, L"E'", kFrontDartCrossed},
    {L"A'", Way::kRight, L"E1'", kFrontDartPastCentre},
    {L"B2", Way::kRight, L"B1", kPiecesOverlap},
    {L"A4", Way::kRight, L"A2", kPiecesOverlap},
};

constexpr SeamCheck kSeams[] = {
    // The side seams curve up from the hip line, the front's from B2 to A4, the back's from B1 to A2. The front's waist
    // is wider by what its dart is narrower: its side slants farther across, and its seam may be longer by up to that
    // difference.
    {shape_words::kSideSeamsDiffer,
     [](const DrawnBlock& b) {
       using Apuzo = BaseSkirt_Apuzo_calculator;
       return std::fabs(sideArcLength(b, L"B2", L"A4") - sideArcLength(b, L"B1", L"A2")) <=
              Apuzo::kBackDartWidth - Apuzo::kFrontDartWidth;
     },
     SeamCheck::Reads::kPoints},
    // The waist less its darts, across as the method takes it under the raised side points: half the waist.
    {kWaistNotGirth,
     [](const DrawnBlock& b) {
       const double waist =
           b.across(L"A", L"E") + b.across(L"E1", L"A2") + b.across(L"A4", L"E'") + b.across(L"E1'", L"A'");
       return girthCloses(waist, b.value(kOt) * 0.5);
     },
     SeamCheck::Reads::kPoints},
};

}  // namespace

std::span<const ShapeCheck> BaseSkirt_Apuzo_calculator::shapeChecks() const { return kShapes; }
std::span<const SeamCheck> BaseSkirt_Apuzo_calculator::seamChecks() const { return kSeams; }

// The back lies right of A (centre back at the waist); the front is built
// leftwards from A' (centre front at the waist).
void BaseSkirt_Apuzo_calculator::calculate() {
  GridCalculator::calculate();
  const double AB = getMeasurement(kAB);
  const double AC = getMeasurement(kAC);
  const double ot = getMeasurement(kOt);
  const double ob = getMeasurement(kOb);
  const double FF1 = getMeasurement(kFF1);
  const double w = (ot * 0.25 - kQuarterShift) + kBackDartWidth;   // back waist width
  const double h = ob * 0.25 - kQuarterShift;                      // back hip width
  const double f = (ot * 0.25 + kQuarterShift) + kFrontDartWidth;  // front waist width
  const double g = ob * 0.25 + kQuarterShift;                      // front hip width
  const double p = ot * kFrontDartShare + kFrontDartExtra;         // front dart from the centre front

  setPoint(L"A", basePoint);
  setPoint(L"B", below(L"A", AB));
  setPoint(L"C", below(L"A", AC));
  setPoint(L"A1", rightOf(L"A", w));
  setPoint(L"A2", above(L"A1", kSideRaise));
  setPoint(L"B1", rightOf(L"B", h));
  setPoint(L"C1", rightOf(L"C", h));
  setPoint(L"D", rightOf(L"A", w * 0.5));
  setPoint(L"D1", below(L"D", getMeasurement(kDD1)));
  setPoint(L"E", leftOf(L"D", kBackDartWidth * 0.5));
  setPoint(L"E1", rightOf(L"D", kBackDartWidth * 0.5));
  setPoint(L"F", leftOf(L"C", getMeasurement(kCF)));
  setPoint(L"F1", above(L"F", FF1));
  setPoint(L"F1x", pointTowards(L"C", L"A", FF1));
  setPoint(L"A'", rightOf(L"A", h * kFrontOffsetInBackHips));
  setPoint(L"B'", below(L"A'", AB));
  setPoint(L"C'", below(L"A'", AC));
  setPoint(L"A3", leftOf(L"A'", f));
  setPoint(L"A4", above(L"A3", kSideRaise));
  setPoint(L"B2", leftOf(L"B'", g));
  setPoint(L"C2", leftOf(L"C'", g));
  setPoint(L"D'", leftOf(L"A'", p));
  setPoint(L"D1'", below(L"D'", getMeasurement(kFrontDD1)));
  setPoint(L"E'", leftOf(L"D'", kFrontDartWidth * 0.5));
  setPoint(L"E1'", rightOf(L"D'", kFrontDartWidth * 0.5));
}

namespace {

constexpr Segment kConstructionLines[] = {
    {L"A", L"A1"},   {L"A1", L"A2"},  {L"B", L"B1"},  {L"D", L"D1"},
    {L"B'", L"B2"},  {L"D'", L"D1'"}, {L"A'", L"A3"}, {L"A3", L"A4"},
};
constexpr Segment kFrontLines[] = {{L"A'", L"C'"}, {L"B2", L"C2"}, {L"C'", L"C2"}, {L"A'", L"E'"}};
constexpr Segment kBackLines[] = {
    {L"A", L"C"}, {L"B1", L"C1"}, {L"F", L"C1"}, {L"F", L"F1"}, {L"F1", L"F1x"}, {L"A", L"E1"},
};
constexpr Segment kFrontDartLines[] = {{L"E'", L"D1'"}, {L"E1'", L"D1'"}};
constexpr Segment kBackDartLines[] = {{L"E", L"D1"}, {L"E1", L"D1"}};

}  // namespace

void BaseSkirt_Apuzo_sketch::drawConstruction() { drawSegments(kConstructionLines); }

// Each waist line runs straight from the centre line across the dart's
// opening to the leg nearer the side, then curves up to the side point.
void BaseSkirt_Apuzo_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kFrontLines);
  drawArcLeaving(*this, L"B2", L"A4", ZcGeVector3d::kYAxis);
  drawArcLeaving(*this, L"E'", L"A4", -ZcGeVector3d::kXAxis);
}

void BaseSkirt_Apuzo_sketch::drawBack() {
  drawBackDart();
  drawSegments(kBackLines);
  drawArcLeaving(*this, L"B1", L"A2", ZcGeVector3d::kYAxis);
  drawArcLeaving(*this, L"E1", L"A2", ZcGeVector3d::kXAxis);
}

void BaseSkirt_Apuzo_sketch::drawFrontDart() { drawSegments(kFrontDartLines); }

void BaseSkirt_Apuzo_sketch::drawBackDart() { drawSegments(kBackDartLines); }

void BaseSkirt_Apuzo_sketch::drawPoints() {
  for (const wchar_t* name : {L"A", L"A'", L"A1", L"A2", L"A3", L"A4", L"B", L"B'", L"B1", L"B2", L"C", L"C'",
                              L"C1", L"C2", L"D", L"D'", L"D1", L"D1'", L"E", L"E'", L"E1", L"E1'", L"F", L"F1"})
    drawPointLabel(name);
}

SELVAR_DEFINE_EXPORTED_DESC(BaseSkirt_Apuzo)
