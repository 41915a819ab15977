#include "BaseSkirt_Vedavezudazid.h"

#include "PlaneGeometry.h"
#include "SkirtCurves.h"

using namespace skirt_keys;

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The front's waist runs from T1 (centre front) over the dart's legs T9a
// and T9b to the side point T5, the back's from T4 over T8b and T8a to T
// (centre back); each dart's tip ends between the waist and the hip line.
// The hem D hangs no lower than the floor.
constexpr ShapeCheck kShapes[] = {
    {L"D", Way::kDown, L"B", kHemAboveHipLine},
    {L"D", Way::kUp, L"T", kHemBelowFloor, L"", L"", kZWo, kWaistHeightShare},
    {L"T9", Way::kUp, L"B4", kFrontDartBelowHipLine},
    {L"T8", Way::kUp, L"B3", kBackDartBelowHipLine},
    {L"T9", Way::kDown, L"T7", kFrontDartAboveWaistLine},
    {L"T8", Way::kDown, L"T6", kBackDartAboveWaistLine},
    {L"T9a", Way::kRight, L"T1", kFrontDartPastCentre},
    {L"T9b", Way::kRight, L"T9a", kFrontDartCrossed},
    {L"T5", Way::kRight, L"T9b", kFrontDartPastSide},
    {L"T8b", Way::kRight, L"T4", kBackDartPastSide},
    {L"T8a", Way::kRight, L"T8b", kBackDartCrossed},
    {L"T", Way::kRight, L"T8a", kBackDartPastCentre},
};

constexpr SeamCheck kSeams[] = {
    // The side seams run straight up from their common foot B2 on the hip line, the front's to T5, the back's to T4.
    {shape_words::kSideSeamsDiffer, [](const DrawnBlock& b) { return straightSidesMatch(b, L"B2", L"T5", L"T4"); },
     SeamCheck::Reads::kPoints},
    // The waist lines less their darts, along them: half the waist with both allowances.
    {kWaistNotGirth,
     [](const DrawnBlock& b) {
       const double waist =
           b.distance(L"T1", L"T9a") + b.distance(L"T9b", L"T5") + b.distance(L"T4", L"T8b") + b.distance(L"T8a", L"T");
       return girthCloses(waist, b.value(kOt) * 0.5 + b.value(kDk1) + b.value(kDt1));
     },
     SeamCheck::Reads::kPoints},
};

}  // namespace

std::span<const ShapeCheck> BaseSkirt_Vedavezudazid_calculator::shapeChecks() const { return kShapes; }
std::span<const SeamCheck> BaseSkirt_Vedavezudazid_calculator::seamChecks() const { return kSeams; }

// The back half lies between T (centre back) and the side line through T2,
// the front half between the side line and T1 (centre front); the grid
// hangs down and to the left of T.
void BaseSkirt_Vedavezudazid_calculator::calculate() {
  GridCalculator::calculate();
  const double TD = getMeasurement(kTD);
  const double ZWo = getMeasurement(kZWo);
  const double obt = getMeasurement(kObt);
  const double ot = getMeasurement(kOt);
  const double bb1 = getMeasurement(kDkB) + obt * 0.5;
  measurements.setValue(kHipWidth, bb1);
  const double s = (obt - ot) * kSideShapingShare - kSideShapingLess;

  setPoint(L"T", basePoint);
  setPoint(L"D", below(L"T", TD));
  setPoint(L"B", below(L"T", ZWo / kHeightPerHipDepth + kHipDepthExtra));
  setPoint(L"B1", leftOf(L"B", bb1));
  setPoint(L"T1", leftOf(L"T", bb1));
  setPoint(L"D1", leftOf(L"D", bb1));
  setPoint(L"B2", leftOf(L"B", bb1 * 0.5));
  setPoint(L"T2", leftOf(L"T", bb1 * 0.5));
  setPoint(L"D2", leftOf(L"D", bb1 * 0.5));
  setPoint(L"T3", above(L"T2", kSideRaise));
  setPoint(L"T4", rightOf(L"T3", s));
  setPoint(L"T5", leftOf(L"T3", s));
  setPoint(L"T6", midPoint(L"T", L"T4"));
  const double frontWaist = lookupDirect(L"T1").distanceTo(lookupDirect(L"T5"));
  const double backWaist = lookupDirect(L"T").distanceTo(lookupDirect(L"T4"));
  setPoint(L"T7", pointTowards(L"T1", L"T5", frontWaist * 0.5 + kFrontDartShift));
  setPoint(L"B3", footOfPerpendicular(lookupDirect(L"T6"), lookupDirect(L"B"), lookupDirect(L"B1")));
  setPoint(L"B4", footOfPerpendicular(lookupDirect(L"T7"), lookupDirect(L"B"), lookupDirect(L"B1")));
  setPoint(L"T9", below(L"T7", getMeasurement(kDzp)));
  setPoint(L"T8", below(L"T6", getMeasurement(kDzt)));
  // The waist lines less half the waist with its two allowances; the back
  // dart takes two thirds of it, a third on either side of its centre line,
  // the front dart one third, a sixth on either side.
  const double t = frontWaist + backWaist - (getMeasurement(kDk1) + (ot * 0.5 + getMeasurement(kDt1)));
  measurements.setValue(kDartIntake, t);
  setPoint(L"T8a", pointTowards(L"T6", L"T", t / 3));
  setPoint(L"T8b", pointTowards(L"T6", L"T4", t / 3));
  setPoint(L"T9a", pointTowards(L"T7", L"T1", t / 6));
  setPoint(L"T9b", pointTowards(L"T7", L"T5", t / 6));
}

namespace {

constexpr Segment kConstructionLines[] = {
    {L"T", L"D"},   {L"B", L"B1"},  {L"T", L"T1"},  {L"D", L"D1"},
    {L"T3", L"D2"}, {L"T5", L"T4"}, {L"T6", L"B3"}, {L"T7", L"B4"},
};
constexpr Segment kFrontLines[] = {{L"D1", L"D2"}, {L"T1", L"D1"}, {L"T1", L"T5"}, {L"B2", L"T5"}, {L"B2", L"D2"}};
constexpr Segment kBackLines[] = {{L"T", L"D"}, {L"D", L"D2"}, {L"T", L"T4"}, {L"B2", L"T4"}, {L"B2", L"D2"}};
constexpr Segment kFrontDartLines[] = {{L"T9", L"T9a"}, {L"T9", L"T9b"}};
constexpr Segment kBackDartLines[] = {{L"T8", L"T8a"}, {L"T8", L"T8b"}};

}  // namespace

void BaseSkirt_Vedavezudazid_sketch::drawConstruction() { drawSegments(kConstructionLines); }

void BaseSkirt_Vedavezudazid_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kFrontLines);
}

void BaseSkirt_Vedavezudazid_sketch::drawBack() {
  drawBackDart();
  drawSegments(kBackLines);
}

void BaseSkirt_Vedavezudazid_sketch::drawFrontDart() { drawSegments(kFrontDartLines); }

void BaseSkirt_Vedavezudazid_sketch::drawBackDart() { drawSegments(kBackDartLines); }

void BaseSkirt_Vedavezudazid_sketch::drawPoints() {
  for (const wchar_t* name :
       {L"T", L"T1", L"T2", L"T3", L"T4", L"T5", L"T6", L"T7", L"D", L"D1", L"D2", L"B", L"B1", L"B2"})
    drawPointLabel(name);
}

SELVAR_DEFINE_EXPORTED_DESC(BaseSkirt_Vedavezudazid)
