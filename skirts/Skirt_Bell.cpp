#include "Skirt_Bell.h"

#include <cmath>
#include <span>
#include <utility>

#include "PlaneGeometry.h"
#include "SkirtCurves.h"

namespace {

// Shares of the body height "ZW".
constexpr double kHipDepthShare = 0.125;
constexpr double kSkirtLengthShare = 0.375;  // without the length allowance
// Dart tips below the waist, and the darts' share of the suppression.
constexpr double kTwoThirds = 0.6666666666666666;
constexpr double kOneThird = 0.3333333333333333;
constexpr double kDegreesInHalfTurn = 180.0;

ZcCmColor colorOfIndex(std::uint16_t index) {
  ZcCmColor color;
  color.setColorIndex(index);
  return color;
}

// Each gore: its waist, dart and seams down to the left flare point, then
// its hem (an arc about the left hip point, the straight hem, an arc about
// the right hip point) and the seam up from the right flare point.
constexpr NamedEdge kWedge1[] = {
    {L"Tx''", L"Tx'l"}, {L"Tx", L"Tx'l"}, {L"Tx", L"Bx"}, {L"B2", L"Tx''"}, {L"Bx", L"S1ll"},
    {L"S1ll", L"S1l", L"Bx"}, {L"S1l", L"S2l"}, {L"S2l", L"S1pp", L"B2"}, {L"S1pp", L"B2"},
};
constexpr NamedEdge kWedge2[] = {
    {L"B", L"Tl"}, {L"Tl", L"Tx'p"}, {L"Tx'p", L"Tx''"}, {L"B2", L"Tx''"}, {L"B2", L"S2ll"},
    {L"S2ll", L"S2l", L"B2"}, {L"S2l", L"S3l"}, {L"S3l", L"S2pp", L"B"}, {L"S2pp", L"B"},
};
constexpr NamedEdge kWedge3[] = {
    {L"B", L"Tp"}, {L"Tp", L"Ty'l"}, {L"Ty'l", L"Ty''"}, {L"Ty''", L"B1"}, {L"B", L"S3ll"},
    {L"S3ll", L"S3l", L"B"}, {L"S3l", L"S4l"}, {L"S4l", L"S3pp", L"B1"}, {L"S3pp", L"B1"},
};
constexpr NamedEdge kWedge4[] = {
    {L"Ty''", L"B1"}, {L"Ty''", L"Ty'p"}, {L"Ty'p", L"Ty"}, {L"Ty", L"By"}, {L"B1", L"S4ll"},
    {L"S4ll", L"S4l", L"B1"}, {L"S4l", L"S4p"}, {L"S4p", L"S4pp", L"By"}, {L"S4pp", L"By"},
};

constexpr Segment kConstructionLines[] = {
    {L"Tx", L"Ty"},  // waist line
    {L"Bx", L"By"},  // hip line
    {L"Dx", L"Dy"},  // the skirt length without its allowance
    {L"Tl", L"Tp"},  // side seam ends at the waist
    // down to the hem
    {L"Tx", L"S1l"}, {L"Tx'", L"S2l"}, {L"T", L"S3l"}, {L"Ty'", L"S4l"}, {L"Ty", L"S4p"},
};
constexpr const wchar_t* kLabels[] = {L"T", L"Tx", L"Tx'", L"Tx''", L"Ty", L"Ty'", L"Ty''",
                                      L"B", L"Bx", L"By",  L"B1",   L"B2", L"Dy",  L"Dx"};

}  // namespace

// ---------------------------------------------------------------- calculator

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The front's waist runs from Tx (centre front) over the dart's legs Tx'l
// and Tx'p to its side point Tl, the back's from its side point Tp over
// Ty'l and Ty'p to Ty (centre back); each dart's tip ends between the
// waist and the hip line.
constexpr ShapeCheck kShapes[] = {
    {L"S4p", Way::kUp, L"Ty", kHemBelowFloor, L"", L"", skirt_keys::kZW, kWaistHeightShare},
    {L"Tx''", Way::kUp, L"B2", kFrontDartBelowHipLine},
    {L"Ty''", Way::kUp, L"B1", kBackDartBelowHipLine},
    {L"Tx''", Way::kDown, L"Tx'", kFrontDartAboveWaistLine},
    {L"Ty''", Way::kDown, L"Ty'", kBackDartAboveWaistLine},
    {L"Tx'l", Way::kRight, L"Tx", kFrontDartPastCentre},
    {L"Tx'p", Way::kRight, L"Tx'l", kFrontDartCrossed},
    {L"Tl", Way::kRight, L"Tx'p", kFrontDartPastSide},
    {L"Ty'l", Way::kRight, L"Tp", kBackDartPastSide},
    {L"Ty'p", Way::kRight, L"Ty'l", kBackDartCrossed},
    {L"Ty", Way::kRight, L"Ty'p", kBackDartPastCentre},
};

constexpr SeamCheck kSeams[] = {
    // The side seams run straight up from their common foot B on the hip line, the front's to Tl, the back's to Tp.
    {shape_words::kSideSeamsDiffer, [](const DrawnBlock& b) { return straightSidesMatch(b, L"B", L"Tl", L"Tp"); },
     SeamCheck::Reads::kPoints},
    // The waist less its darts and side suppression, across under the raised side point: half the waist and the half
    // hip's allowance.
    {kWaistNotGirth,
     [](const DrawnBlock& b) {
       const double waist =
           b.across(L"Tx", L"Tx'l") + b.across(L"Tx'p", L"Tl") + b.across(L"Tp", L"Ty'l") + b.across(L"Ty'p", L"Ty");
       return girthCloses(waist, b.value(skirt_keys::kOt) * 0.5 + b.value(bell_keys::kHalfHipAllowance));
     },
     SeamCheck::Reads::kPoints},
};

}  // namespace

std::span<const ShapeCheck> Skirt_Bell_calculator::shapeChecks() const { return kShapes; }
std::span<const SeamCheck> Skirt_Bell_calculator::seamChecks() const { return kSeams; }

void Skirt_Bell_calculator::calculate() {
  GridCalculator::calculate();
  const auto zw = [this] { return getMeasurement(skirt_keys::kZW); };
  const auto hipDepth = [&] { return kHipDepthShare * zw(); };
  const auto skirtLength = [&] { return kSkirtLengthShare * zw(); };
  const auto halfHipWidth = [this] {
    return 0.5 * getMeasurement(skirt_keys::kOb) + getMeasurement(bell_keys::kHalfHipAllowance);
  };
  const auto backWidth = [&] { return 0.5 * halfHipWidth() - getMeasurement(bell_keys::kBackWidthReduction); };
  const auto girthDifference = [this] {
    return (getMeasurement(skirt_keys::kOb) - getMeasurement(skirt_keys::kOt)) * 0.5;
  };
  // Where the girths leave the darts nothing to take, they close (their legs
  // never cross) and the side takes the whole difference, turning outwards
  // where the waist is the wider.
  const auto darted = [&] { return 0.5 * girthDifference() >= getMeasurement(bell_keys::kSuppressionShift); };
  const auto sideSuppression = [&] {
    return darted() ? 0.5 * girthDifference() + getMeasurement(bell_keys::kSuppressionShift) : girthDifference();
  };
  const auto dartSuppression = [&] {
    return darted() ? 0.5 * girthDifference() - getMeasurement(bell_keys::kSuppressionShift) : 0.0;
  };
  // From the hip line to the hem.
  const auto goreLength = [&] {
    return (kSkirtLengthShare * zw() + getMeasurement(skirt_keys::kDk1)) - kHipDepthShare * zw();
  };

  setPoint(L"Ty", basePoint);
  setPoint(L"By", below(L"Ty", hipDepth()));
  setPoint(L"Bx", leftOf(L"By", halfHipWidth()));
  setPoint(L"Tx", leftOf(L"Ty", halfHipWidth()));
  setPoint(L"B", leftOf(L"By", backWidth()));
  setPoint(L"T", leftOf(L"Ty", backWidth()) + ZcGeVector3d::kYAxis * getMeasurement(bell_keys::kSideRaise));
  setPoint(L"B1", leftOf(L"By", 0.5 * backWidth()));
  setPoint(L"B2", rightOf(L"Bx", 0.5 * distance(L"B", L"Bx")));
  setPoint(L"Ty'", leftOf(L"Ty", 0.5 * backWidth()));
  setPoint(L"Ty''", below(L"Ty'", hipDepth() * kTwoThirds));
  setPoint(L"Tx'", rightOf(L"Tx", 0.5 * distance(L"B", L"Bx")));
  setPoint(L"Tx''", below(L"Tx'", hipDepth() * kOneThird));
  setPoint(L"Ty'l", leftOf(L"Ty'", dartSuppression() * kTwoThirds * 0.5));
  setPoint(L"Ty'p", rightOf(L"Ty'", dartSuppression() * kTwoThirds * 0.5));
  setPoint(L"Tx'l", leftOf(L"Tx'", dartSuppression() * kOneThird * 0.5));
  setPoint(L"Tx'p", rightOf(L"Tx'", dartSuppression() * kOneThird * 0.5));
  setPoint(L"Tl", leftOf(L"T", 0.5 * sideSuppression()));
  setPoint(L"Tp", rightOf(L"T", 0.5 * sideSuppression()));

  // The angle of an arc of length "dk2" on a circle of the gore's length. A
  // gore without length has no flare (rather than an angle that is not a
  // number).
  double flare = ((getMeasurement(bell_keys::kDk2) * kDegreesInHalfTurn) / (goreLength() * UIGeConst::kPi)) /
                 kDegreesInHalfTurn * UIGeConst::kPi;
  if (!std::isfinite(flare)) flare = 0.0;
  const double outwards = -UIGeConst::kHalfPi - flare;  // down, turned to the left
  const double inwards = flare - UIGeConst::kHalfPi;    // down, turned to the right

  setPoint(L"S1ll", polar(getPoint(L"Bx"), outwards, goreLength()));
  setPoint(L"S1l", below(L"Bx", goreLength()));
  setPoint(L"S1pp", polar(getPoint(L"B2"), inwards, goreLength()));
  setPoint(L"S2ll", polar(getPoint(L"B2"), outwards, goreLength()));
  setPoint(L"S2l", below(L"B2", goreLength()));
  setPoint(L"S2pp", polar(getPoint(L"B"), inwards, goreLength()));
  setPoint(L"S3ll", polar(getPoint(L"B"), outwards, goreLength()));
  setPoint(L"S3l", below(L"B", goreLength()));
  setPoint(L"S3pp", polar(getPoint(L"B1"), inwards, goreLength()));
  setPoint(L"S4ll", polar(getPoint(L"B1"), outwards, goreLength()));
  setPoint(L"S4l", below(L"B1", goreLength()));
  setPoint(L"S4p", below(L"By", goreLength()));
  setPoint(L"S4pp", polar(getPoint(L"By"), inwards, goreLength()));
  // The outer seams where they cross the level of the skirt length.
  const ZcGePoint3d hemLevel = below(L"Ty", skirtLength());
  const ZcGePoint3d alongHemLevel = hemLevel + ZcGeVector3d::kXAxis;
  setPoint(L"Dy", lineIntersection(hemLevel, alongHemLevel, getPoint(L"By"), getPoint(L"S4pp")));
  setPoint(L"Dx", lineIntersection(hemLevel, alongHemLevel, getPoint(L"Bx"), getPoint(L"S1ll")));
}

// ---------------------------------------------------------------- sketcher

Skirt_Bell_sketch::Skirt_Bell_sketch(ZcGiWorldDraw* draw)
    : BaseSkirt_sketch(draw),
      wedge2Color(colorOfIndex(kBellWedge2ColorIndex)),
      wedge4Color(colorOfIndex(kBellWedge4ColorIndex)) {
  setCalculator(new Skirt_Bell_calculator());
  frontColor = colorOfIndex(kFrontColorIndex);
  backColor = colorOfIndex(kBackColorIndex);
}

void Skirt_Bell_sketch::setWedgeColors(const ZcCmColor& wedge2, const ZcCmColor& wedge4) {
  wedge2Color = wedge2;
  wedge4Color = wedge4;
}

void Skirt_Bell_sketch::drawWedge1() { drawEdges(*this, kWedge1, ArcsOf::kFinitePoints); }
void Skirt_Bell_sketch::drawWedge2() { drawEdges(*this, kWedge2, ArcsOf::kFinitePoints); }
void Skirt_Bell_sketch::drawWedge3() { drawEdges(*this, kWedge3, ArcsOf::kFinitePoints); }
void Skirt_Bell_sketch::drawWedge4() { drawEdges(*this, kWedge4, ArcsOf::kFinitePoints); }

void Skirt_Bell_sketch::drawConstruction() {
  drawSegments(kConstructionLines);
}

void Skirt_Bell_sketch::drawFront() {
  drawFrontDart();
  drawWedge1();
  useColor(getWedge2Color());
  drawWedge2();
}

void Skirt_Bell_sketch::drawBack() {
  drawBackDart();
  drawWedge3();
  useColor(getWedge4Color());
  drawWedge4();
}

void Skirt_Bell_sketch::drawPoints() {
  for (const wchar_t* name : kLabels) drawPointLabel(name);
}

// ---------------------------------------------------------------- entity

Skirt_Bell::Skirt_Bell()
    : wedge2Color(colorOfIndex(kBellWedge2ColorIndex)), wedge4Color(colorOfIndex(kBellWedge4ColorIndex)) {}

bool Skirt_Bell::worldDraw(ZcGiWorldDraw* worldDraw) {
  Skirt_Bell_sketch sketch(worldDraw);
  sketch.setWedgeColors(getWedge2Color(), getWedge4Color());
  return drawCurrent(worldDraw, sketch);
}

ZcCmColor Skirt_Bell::getWedge2Color() const {
  assertReadEnabled();
  return wedge2Color;
}

void Skirt_Bell::setWedge2Color(ZcCmColor color) {
  assertWriteEnabled();
  wedge2Color = color;
  recordGraphicsModified();
}

ZcCmColor Skirt_Bell::getWedge4Color() const {
  assertReadEnabled();
  return wedge4Color;
}

void Skirt_Bell::setWedge4Color(ZcCmColor color) {
  assertWriteEnabled();
  wedge4Color = color;
  recordGraphicsModified();
}
