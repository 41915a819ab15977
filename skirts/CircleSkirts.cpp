#include "CircleSkirts.h"

#include "CurveDrawing.h"

using namespace skirt_keys;

namespace {
// The radius of the waist arc: the waist with its ease spread over an arc
// of `sweep` radians.
double waistRadius(const GridCalculator& calculator, double sweep) {
  return (calculator.getMeasurement(kOt) + calculator.getMeasurement(kDk)) / sweep;
}
}  // namespace

// ---------------------------------------------------------------- points

void FullCircle_calculator::calculate() {
  GridCalculator::calculate();
  const double r = waistRadius(*this, kSweep);
  const double length = getMeasurement(kDS);
  setPoint(L"O", basePoint);
  setPoint(L"T", below(L"O", r));
  setPoint(L"D", below(L"T", length));
  setPoint(L"T1", rightOf(L"O", r));
  setPoint(L"D1", rightOf(L"T1", length));
  setPoint(L"T2", leftOf(L"O", r));
  setPoint(L"D2", leftOf(L"T2", length));
}

void HalfCircle_calculator::calculate() {
  GridCalculator::calculate();
  const double r = waistRadius(*this, kSweep);
  const double length = getMeasurement(kDS);
  setPoint(L"O", basePoint);
  setPoint(L"T", below(L"O", r));
  setPoint(L"D", below(L"T", length));
  setPoint(L"T1", rightOf(L"O", r));
  setPoint(L"D1", rightOf(L"T1", length));
}

void QuarterCircle_calculator::calculate() {
  GridCalculator::calculate();
  const double r = waistRadius(*this, kSweep);
  const double length = getMeasurement(kDS);
  setPoint(L"T", basePoint);
  setPoint(L"T1", below(L"T", r));
  setPoint(L"T2", leftOf(L"T", r));
  setPoint(L"T3", above(L"T", r));
  setPoint(L"T4", polarPoint(L"T", kFrontStartAngle, r));
  setPoint(L"T5", polarPoint(L"T", kFrontEndAngle, r));
  setPoint(L"D", below(L"T1", length));
  setPoint(L"D1", pointTowards(L"T", L"T4", r + length));
  setPoint(L"D2", pointTowards(L"T", L"T5", r + length));
  setPoint(L"D3", leftOf(L"T", r + length));
}

// ---------------------------------------------------------------- drawing

namespace {
// The arc about the point named `centre` from `from` to `to`.
void drawArcAbout(DynamicGrid_sketch& sketch, KeyView centre, KeyView from, KeyView to) {
  const ZcGePoint3d c = sketch.getPoint(centre);
  const ZcGePoint3d start = sketch.getPoint(from);
  const ZcGePoint3d end = sketch.getPoint(to);
  drawCentreArc(sketch.getWorldDraw(), c, start, end);
}

constexpr Segment kFullCircleConstructionLines[] = {{L"O", L"D"}, {L"T1", L"T2"}};
constexpr Segment kFullCircleFrontLines[] = {{L"T1", L"D1"}, {L"T2", L"D2"}};
constexpr Segment kHalfCircleConstructionLines[] = {{L"O", L"D"}, {L"O", L"D1"}};
constexpr Segment kHalfCircleFrontLines[] = {{L"T", L"D"}, {L"T1", L"D1"}};
constexpr Segment kQuarterCircleConstructionLines[] = {
    {L"T", L"T1"}, {L"T", L"T3"}, {L"T", L"T4"}, {L"T", L"T5"}, {L"T5", L"D2"}, {L"T", L"D3"},
};
constexpr Segment kQuarterCircleFrontLines[] = {{L"T5", L"D2"}, {L"T4", L"D1"}};
constexpr Segment kQuarterCircleBackLines[] = {{L"T1", L"D"}, {L"T5", L"D2"}};

}  // namespace

void FullCircle_Skirt_sketch::drawConstruction() { drawSegments(kFullCircleConstructionLines); }

void FullCircle_Skirt_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kFullCircleFrontLines);
  drawArcAbout(*this, L"O", L"T", L"T1");
  drawArcAbout(*this, L"O", L"D", L"D1");
  drawArcAbout(*this, L"O", L"T2", L"T");
  drawArcAbout(*this, L"O", L"D2", L"D");
}

void FullCircle_Skirt_sketch::drawPoints() {
  for (const wchar_t* name : {L"O", L"T", L"T1", L"D", L"D1"}) drawPointLabel(name);
}

void HalfCircle_Skirt_sketch::drawConstruction() { drawSegments(kHalfCircleConstructionLines); }

void HalfCircle_Skirt_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kHalfCircleFrontLines);
  drawArcAbout(*this, L"O", L"T", L"T1");
  drawArcAbout(*this, L"O", L"D", L"D1");
}

void HalfCircle_Skirt_sketch::drawPoints() {
  for (const wchar_t* name : {L"O", L"T", L"T1", L"D", L"D1"}) drawPointLabel(name);
}

void QuarterCircle_Skirt_sketch::drawConstruction() {
  drawSegments(kQuarterCircleConstructionLines);
  drawArcAbout(*this, L"T", L"T3", L"T4");
}

void QuarterCircle_Skirt_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kQuarterCircleFrontLines);
  drawArcAbout(*this, L"T", L"D1", L"D2");
  drawArcAbout(*this, L"T", L"T4", L"T5");
}

void QuarterCircle_Skirt_sketch::drawBack() {
  drawBackDart();
  drawSegments(kQuarterCircleBackLines);
  drawArcAbout(*this, L"T", L"D2", L"D");
  drawArcAbout(*this, L"T", L"T5", L"T1");
}

void QuarterCircle_Skirt_sketch::drawPoints() {
  for (const wchar_t* name : {L"T", L"T1", L"T2", L"T3", L"T4", L"T5", L"D", L"D1", L"D2"}) drawPointLabel(name);
}
