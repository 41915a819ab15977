#include "BaseSkirt_Ignatowski.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "SkirtCurves.h"

namespace {

// Shares of body height and hip girth that place the grid's lines.
constexpr double kHemDepthShare = 0.42;   // of "ZWo": waist to hem
constexpr double kHipDepthShare = 0.12;   // of "ZWo": waist to hip line
constexpr double kGridWidthShare = 0.51;  // of "ob"
constexpr double kSideLineShare = 0.27;   // of "ob": left edge to side line
// Shares of the girth difference "ob" - "ot".
constexpr double kSideShaping = 0.135;  // side point in from the side line
// With no difference to take in (a waist as wide as the hips or wider) the
// darts close and the side point stays on the waist line; the side alone
// takes the difference, a quarter of it on either side of the side line.
constexpr double kUndartedSideShaping = 0.25;
constexpr double kSideRaise = 0.04;     // side point raised along the side
constexpr double kBackDartHalfWidth = 0.08;
constexpr double kFrontDartHalfWidth = 0.035;
constexpr double kDartLegLengthening = 0.02;
// Shares of the waist girth that place the dart axes.
constexpr double kBackDartAxis = 0.125;  // in from the right edge
constexpr double kFrontDartAxis = 0.15;  // in from the left edge
// Dart tips above the hip line, as shares of the hip depth.
constexpr double kBackDartTip = 0.2;
constexpr double kFrontDartTip = 0.45;

constexpr Segment kConstructionLines[] = {
    {L"1", L"2"}, {L"1", L"5"}, {L"5", L"6"}, {L"2", L"6"},  // the rectangle
    {L"3", L"4"},                                            // hip line
    {L"8", L"9"},                                            // side line
    {L"10", L"19"},                                          // side points at the waist
    {L"12", L"13"}, {L"15", L"16"},                          // back dart: axis, waist
    {L"21", L"22"}, {L"24", L"25"},                          // front dart: axis, waist
};
constexpr Segment kFrontDartLines[] = {{L"23", L"27"}, {L"23", L"26"}};
constexpr Segment kBackDartLines[] = {{L"14", L"18"}, {L"14", L"17"}};
constexpr Segment kFrontLines[] = {
    {L"5", L"6"},    // left edge
    {L"6", L"9"},    // hem
    {L"7", L"9"},    // side, lower part
    {L"7", L"20"},   // side, upper part
    {L"27", L"20"},  // waist from the dart to the side
    {L"5", L"26"},   // waist from the left edge to the dart
};
constexpr Segment kBackLines[] = {
    {L"1", L"2"},    // right edge
    {L"1", L"18"},   // waist from the right edge to the dart
    {L"11", L"17"},  // waist from the dart to the side
    {L"11", L"7"},   // side, upper part
    {L"7", L"9"},    // side, lower part
    {L"9", L"2"},    // hem
};
constexpr int kPointCount = 27;

}  // namespace

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The front's waist runs from 5 (centre front) over the dart's legs 25 and
// 24 to the side point 19, the back's from 10 over 16 and 15 to 1 (centre
// back); each dart's tip ends between the waist and the hip line.
constexpr ShapeCheck kShapes[] = {
    {L"23", Way::kUp, L"22", kFrontDartBelowHipLine},
    {L"14", Way::kUp, L"13", kBackDartBelowHipLine},
    {L"23", Way::kDown, L"21", kFrontDartAboveWaistLine},
    {L"14", Way::kDown, L"12", kBackDartAboveWaistLine},
    {L"25", Way::kRight, L"5", kFrontDartPastCentre},
    {L"24", Way::kRight, L"25", kFrontDartCrossed},
    {L"19", Way::kRight, L"24", kFrontDartPastSide},
    {L"16", Way::kRight, L"10", kBackDartPastSide},
    {L"15", Way::kRight, L"16", kBackDartCrossed},
    {L"1", Way::kRight, L"15", kBackDartPastCentre},
};

constexpr SeamCheck kSeams[] = {
    // The side seams run straight up from their common foot 7 on the hip line, the front's to 20, the back's to 11.
    {shape_words::kSideSeamsDiffer, [](const DrawnBlock& b) { return straightSidesMatch(b, L"7", L"20", L"11"); },
     SeamCheck::Reads::kPoints},
    // The waist less its darts and side shaping, across on the waist line (before the side points are raised and the
    // darts' legs lengthened to true it): the grid's width less what they take, half the waist and what the grid is
    // wider than half the hips.
    {kWaistNotGirth,
     [](const DrawnBlock& b) {
       const double waist =
           b.across(L"5", L"25") + b.across(L"24", L"19") + b.across(L"10", L"16") + b.across(L"15", L"1");
       return girthCloses(waist, b.value(skirt_keys::kOt) * 0.5 + (kGridWidthShare - 0.5) * b.value(skirt_keys::kOb));
     },
     SeamCheck::Reads::kPoints},
};

}  // namespace

std::span<const ShapeCheck> BaseSkirt_Ignatowski_calculator::shapeChecks() const { return kShapes; }
std::span<const SeamCheck> BaseSkirt_Ignatowski_calculator::seamChecks() const { return kSeams; }

void BaseSkirt_Ignatowski_calculator::calculate() {
  GridCalculator::calculate();
  const auto ob = [this] { return getMeasurement(skirt_keys::kOb); };
  const auto ot = [this] { return getMeasurement(skirt_keys::kOt); };
  const auto zwo = [this] { return getMeasurement(skirt_keys::kZWo); };
  const auto width = [&] { return kGridWidthShare * ob(); };
  const auto side = [&] { return kSideLineShare * ob(); };
  const auto delta = [&] { return ob() - ot(); };
  const auto takenIn = [&] { return std::max(delta(), 0.0); };  // by the darts and the raise
  const auto sideShaping = [&] {
    return delta() >= 0.0 ? kSideShaping * delta() : kUndartedSideShaping * delta();
  };
  const auto hipDepth = [this] { return distance(L"1", L"3"); };
  // b moved on along the line from a by `extra`.
  const auto beyond = [this](KeyView a, KeyView b, double extra) {
    return pointTowards(a, b, distance(a, b) + extra);
  };

  setPoint(L"1", basePoint);
  setPoint(L"2", below(L"1", kHemDepthShare * zwo()));
  setPoint(L"3", below(L"1", kHipDepthShare * zwo()));
  setPoint(L"4", leftOf(L"3", width()));
  setPoint(L"5", leftOf(L"1", width()));
  setPoint(L"6", leftOf(L"2", width()));
  setPoint(L"7", rightOf(L"4", side()));
  setPoint(L"8", rightOf(L"5", side()));
  setPoint(L"9", rightOf(L"6", side()));
  setPoint(L"10", rightOf(L"8", sideShaping()));
  setPoint(L"11", beyond(L"7", L"10", kSideRaise * takenIn()));
  setPoint(L"12", leftOf(L"1", kBackDartAxis * ot()));
  setPoint(L"13", leftOf(L"3", kBackDartAxis * ot()));
  setPoint(L"14", above(L"13", kBackDartTip * hipDepth()));
  setPoint(L"15", rightOf(L"12", kBackDartHalfWidth * takenIn()));
  setPoint(L"16", leftOf(L"12", kBackDartHalfWidth * takenIn()));
  setPoint(L"17", beyond(L"14", L"16", kDartLegLengthening * takenIn()));
  setPoint(L"18", beyond(L"14", L"15", kDartLegLengthening * takenIn()));
  setPoint(L"19", leftOf(L"8", sideShaping()));
  setPoint(L"20", beyond(L"7", L"19", kSideRaise * takenIn()));
  setPoint(L"21", rightOf(L"5", kFrontDartAxis * ot()));
  setPoint(L"22", rightOf(L"4", kFrontDartAxis * ot()));
  setPoint(L"23", above(L"22", kFrontDartTip * hipDepth()));
  setPoint(L"24", rightOf(L"21", kFrontDartHalfWidth * takenIn()));
  setPoint(L"25", leftOf(L"21", kFrontDartHalfWidth * takenIn()));
  setPoint(L"26", beyond(L"23", L"25", kDartLegLengthening * takenIn()));
  setPoint(L"27", beyond(L"23", L"24", kDartLegLengthening * takenIn()));
}

void BaseSkirt_Ignatowski_sketch::drawConstruction() { drawSegments(kConstructionLines); }

void BaseSkirt_Ignatowski_sketch::drawFrontDart() { drawSegments(kFrontDartLines); }

void BaseSkirt_Ignatowski_sketch::drawBackDart() { drawSegments(kBackDartLines); }

void BaseSkirt_Ignatowski_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kFrontLines);
}

void BaseSkirt_Ignatowski_sketch::drawBack() {
  drawBackDart();
  drawSegments(kBackLines);
}

void BaseSkirt_Ignatowski_sketch::drawPoints() {
  for (int i = 1; i <= kPointCount; ++i) drawPointLabel(CString(std::to_wstring(i).c_str()));
}

SELVAR_DEFINE_EXPORTED_DESC(BaseSkirt_Ignatowski)
