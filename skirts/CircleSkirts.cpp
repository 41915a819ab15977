/*
 * Places the points of three circle skirts and draws them. Each calculator spreads the waist with
 * its ease over an arc of its own sweep to get the waist radius. It then sets the waist points at
 * that radius about a centre and the hem points at the radius plus the skirt length. The sketches
 * join the points with straight edges and with arcs about the centre that each edge names last.
 */
#include "CircleSkirts.h"

#include "SkirtCurves.h"

using namespace skirt_keys;

namespace {
// The radius of the waist arc: the waist with its ease spread over an arc
// of `sweep` radians.
double waistRadius(const GridCalculator& calculator, double sweep) {
  // An arc's length is its radius times its angle: a waist of 680 with ease 20 over a sweep of π
  // gives 700 / 3.1416 ≈ 222.8.
  return (calculator.getMeasurement(kOt) + calculator.getMeasurement(kDk)) / sweep;
}
}  // namespace

// ---------------------------------------------------------------- points

void FullCircle_calculator::calculate() {
  GridCalculator::calculate();
  const double r = waistRadius(*this, kSweep);
  const double length = getMeasurement(kDS);
  setPoint(L"O", basePoint);
  // T and the hem point D lie on one radius below O, at r and at r plus the length.
  setPoint(L"T", below(L"O", r));
  setPoint(L"D", below(L"T", length));
  setPoint(L"T1", rightOf(L"O", r));
  setPoint(L"D1", rightOf(L"T1", length));
  setPoint(L"T2", leftOf(L"O", r));
  setPoint(L"D2", leftOf(L"T2", length));
}

// Only the quarter plane below and right of O is set, so the waist arc runs from T to T1.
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
  // Here T itself is the centre: T1, T2 and T3 lie at the waist radius below it, left of it and
  // above it.
  setPoint(L"T", basePoint);
  setPoint(L"T1", below(L"T", r));
  setPoint(L"T2", leftOf(L"T", r));
  setPoint(L"T3", above(L"T", r));
  // T4 and T5 bound the front on the waist circle, and D1 and D2 lie on the same rays at the hem
  // radius.
  setPoint(L"T4", polarPoint(L"T", kFrontStartAngle, r));
  setPoint(L"T5", polarPoint(L"T", kFrontEndAngle, r));
  setPoint(L"D", below(L"T1", length));
  setPoint(L"D1", pointTowards(L"T", L"T4", r + length));
  setPoint(L"D2", pointTowards(L"T", L"T5", r + length));
  setPoint(L"D3", leftOf(L"T", r + length));
}

// ---------------------------------------------------------------- drawing

namespace {
// Each part's straight edges, then its arcs about the centre.
constexpr Segment kFullCircleConstructionLines[] = {{L"O", L"D"}, {L"T1", L"T2"}};
// The waist arcs run from T2 over T to T1 and the hem arcs from D2 over D to D1, which makes the
// front the half below the line through O.
constexpr NamedEdge kFullCircleFrontEdges[] = {
    {L"T1", L"D1"}, {L"T2", L"D2"}, {L"T", L"T1", L"O"}, {L"D", L"D1", L"O"}, {L"T2", L"T", L"O"}, {L"D2", L"D", L"O"},
};
constexpr Segment kHalfCircleConstructionLines[] = {{L"O", L"D"}, {L"O", L"D1"}};
constexpr NamedEdge kHalfCircleFrontEdges[] = {
    {L"T", L"D"}, {L"T1", L"D1"}, {L"T", L"T1", L"O"}, {L"D", L"D1", L"O"},
};
// Its one three-point entry draws the waist arc from T3 to T4 about T.
constexpr NamedEdge kQuarterCircleConstructionEdges[] = {
    {L"T", L"T1"}, {L"T", L"T3"}, {L"T", L"T4"}, {L"T", L"T5"}, {L"T5", L"D2"}, {L"T", L"D3"}, {L"T3", L"T4", L"T"},
};
constexpr NamedEdge kQuarterCircleFrontEdges[] = {
    {L"T5", L"D2"}, {L"T4", L"D1"}, {L"D1", L"D2", L"T"}, {L"T4", L"T5", L"T"},
};
// The back lies between the ray through T5, which it shares with the front, and the ray through
// T1.
constexpr NamedEdge kQuarterCircleBackEdges[] = {
    {L"T1", L"D"}, {L"T5", L"D2"}, {L"D2", L"D", L"T"}, {L"T5", L"T1", L"T"},
};

}  // namespace

void FullCircle_Skirt_sketch::drawConstruction() { drawSegments(kFullCircleConstructionLines); }

void FullCircle_Skirt_sketch::drawFront() {
  drawFrontDart();
  drawEdges(*this, kFullCircleFrontEdges, ArcsOf::kAnyPoints);
}

// T2 and D2 are set but get no label.
void FullCircle_Skirt_sketch::drawPoints() {
  for (const wchar_t* name : {L"O", L"T", L"T1", L"D", L"D1"}) drawPointLabel(name);
}

void HalfCircle_Skirt_sketch::drawConstruction() { drawSegments(kHalfCircleConstructionLines); }

void HalfCircle_Skirt_sketch::drawFront() {
  drawFrontDart();
  drawEdges(*this, kHalfCircleFrontEdges, ArcsOf::kAnyPoints);
}

void HalfCircle_Skirt_sketch::drawPoints() {
  for (const wchar_t* name : {L"O", L"T", L"T1", L"D", L"D1"}) drawPointLabel(name);
}

void QuarterCircle_Skirt_sketch::drawConstruction() {
  drawEdges(*this, kQuarterCircleConstructionEdges, ArcsOf::kAnyPoints);
}

void QuarterCircle_Skirt_sketch::drawFront() {
  drawFrontDart();
  drawEdges(*this, kQuarterCircleFrontEdges, ArcsOf::kAnyPoints);
}

void QuarterCircle_Skirt_sketch::drawBack() {
  drawBackDart();
  drawEdges(*this, kQuarterCircleBackEdges, ArcsOf::kAnyPoints);
}

// D3 is set and ends a construction edge, but it gets no label.
void QuarterCircle_Skirt_sketch::drawPoints() {
  for (const wchar_t* name : {L"T", L"T1", L"T2", L"T3", L"T4", L"T5", L"D", L"D1", L"D2"}) drawPointLabel(name);
}
