#include "BaseSkirt_Ruzezaduv.h"

#include "SkirtCurves.h"

using namespace skirt_keys;

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The front's waist runs from Tx (centre front) over the dart's legs Tx'x
// and Tx'y to its side point Txx, the back's from its side point Tyy over
// Ty'x and Ty'y to Ty (centre back); each dart's tip ends between the waist
// and the hip line. The front's side point lies left of the back's: where
// the waist is the wider they would pass each other, front and back
// crossing at the side, and neither reaches the other piece's dart.
constexpr ShapeWords kFrontWaistPastBackDart{L"its front waist reaches past the back dart",
                                             L"talia przodu sięga poza zaszewkę tyłu"};
constexpr ShapeWords kBackWaistPastFrontDart{L"its back waist reaches past the front dart",
                                             L"talia tyłu sięga poza zaszewkę przodu"};
constexpr ShapeCheck kShapes[] = {
    {L"Dy", Way::kDown, L"By", kHemAboveHipLine},
    {L"Dy", Way::kUp, L"Ty", kHemBelowFloor, L"", L"", kZW, kWaistHeightShare},
    {L"Tx''", Way::kUp, L"Bx", kFrontDartBelowHipLine},
    {L"Ty''", Way::kUp, L"By", kBackDartBelowHipLine},
    {L"Tx''", Way::kDown, L"Tx'", kFrontDartAboveWaistLine},
    {L"Ty''", Way::kDown, L"Ty'", kBackDartAboveWaistLine},
    {L"Tx'x", Way::kRight, L"Tx", kFrontDartPastCentre},
    {L"Tx'y", Way::kRight, L"Tx'x", kFrontDartCrossed},
    {L"Txx", Way::kRight, L"Tx'y", kFrontDartPastSide},
    {L"Ty'x", Way::kRight, L"Tyy", kBackDartPastSide},
    {L"Ty'y", Way::kRight, L"Ty'x", kBackDartCrossed},
    {L"Ty", Way::kRight, L"Ty'y", kBackDartPastCentre},
    {L"Ty'x", Way::kRight, L"Txx", kFrontWaistPastBackDart},
    {L"Tyy", Way::kRight, L"Tx'y", kBackWaistPastFrontDart},
    {L"Tyy", Way::kRight, L"Txx", kPiecesOverlap},
};

constexpr SeamCheck kSeams[] = {
    // The side seams run straight up from their common foot B on the hip line, the front's to Txx, the back's to Tyy.
    {shape_words::kSideSeamsDiffer, [](const DrawnBlock& b) { return straightSidesMatch(b, L"B", L"Txx", L"Tyy"); },
     SeamCheck::Reads::kPoints},
    // The waist less its darts and side shaping, across as the sloping pieces rise to the raised side points: half the
    // waist and its ease.
    {kWaistNotGirth,
     [](const DrawnBlock& b) {
       const double waist =
           b.across(L"Tx", L"Tx'x") + b.across(L"Tx'y", L"Txx") + b.across(L"Tyy", L"Ty'x") + b.across(L"Ty'y", L"Ty");
       return girthCloses(waist, b.value(kOt) * 0.5 + BaseSkirt_Ruzezaduv_calculator::kEase);
     },
     SeamCheck::Reads::kPoints},
};

}  // namespace

std::span<const ShapeCheck> BaseSkirt_Ruzezaduv_calculator::shapeChecks() const { return kShapes; }
std::span<const SeamCheck> BaseSkirt_Ruzezaduv_calculator::seamChecks() const { return kSeams; }

// Ty is the centre back at the waist; the back half lies between Ty and the
// side line through B, the front half between the side line and Tx (centre
// front). Side shaping 2u and the darts k and m take 2d, the difference of
// the half girths, so that the finished half waist is half the waist and
// the ease.
void BaseSkirt_Ruzezaduv_calculator::calculate() {
  GridCalculator::calculate();
  const double ot = getMeasurement(kOt);
  const double ob = getMeasurement(kOb);
  const double q = getMeasurement(kZW) * kDepthShare;
  const double hw = ob * 0.5 + kEase;
  const double f = hw * 0.5 - kEase;
  const double d = (ob * 0.5 - ot * 0.5) * 0.5;
  // A waist within 2 x kEase of the hips leaves the darts nothing to take:
  // they close (their legs never cross), and the side takes the whole
  // difference, turning outwards where the waist is the wider.
  const bool darted = d >= kEase;
  const double u = darted ? (d + kEase) * 0.5 : d;
  const double k = darted ? (d - kEase) / kThirds : 0.0;
  const double m = darted ? (d - kEase) * 2 / kThirds : 0.0;

  setPoint(L"Ty", basePoint);
  setPoint(L"By", below(L"Ty", q));
  setPoint(L"Dy", below(L"Ty", q * kKneeDepths + getMeasurement(kDk1)));
  setPoint(L"Bx", leftOf(L"By", hw));
  setPoint(L"Tx", leftOf(L"Ty", hw));
  setPoint(L"Dx", leftOf(L"Dy", hw));
  setPoint(L"B", leftOf(L"By", f));
  setPoint(L"D", leftOf(L"Dy", f));
  setPoint(L"T", above(L"B", q + kSideRaise));
  setPoint(L"B1", leftOf(L"By", f / kThirds));
  setPoint(L"Ty'", leftOf(L"Ty", f / kThirds));
  setPoint(L"Dy'", leftOf(L"Dy", f / kThirds));
  setPoint(L"B2", rightOf(L"Bx", (hw - f) / kThirds));
  setPoint(L"Tx'", rightOf(L"Tx", (hw - f) / kThirds));
  setPoint(L"Dx'", rightOf(L"Dx", (hw - f) / kThirds));
  setPoint(L"Tx''", below(L"Tx'", q / kThirds));
  setPoint(L"Ty''", below(L"Ty'", (q / kThirds) * 2));
  setPoint(L"Txx", leftOf(L"T", u));
  setPoint(L"Tyy", rightOf(L"T", u));
  setPoint(L"Tx'x", leftOf(L"Tx'", k * 0.5));
  setPoint(L"Tx'y", rightOf(L"Tx'", k * 0.5));
  setPoint(L"Ty'x", leftOf(L"Ty'", m * 0.5));
  setPoint(L"Ty'y", rightOf(L"Ty'", m * 0.5));
}

namespace {

constexpr Segment kConstructionLines[] = {
    {L"Tx", L"Ty"}, {L"Bx", L"By"},   {L"Dx", L"Dy"}, {L"Tx", L"Dx"},   {L"Tx'", L"Dx'"},
    {L"T", L"D"},   {L"Ty'", L"Dy'"}, {L"Ty", L"Dy"}, {L"Txx", L"Tyy"},
};
constexpr Segment kFrontLines[] = {
    {L"B", L"Txx"}, {L"Tx", L"Dx"}, {L"Tx", L"Tx'y"}, {L"Tx'y", L"Txx"}, {L"B", L"D"}, {L"Dx", L"D"},
};
constexpr Segment kBackLines[] = {
    {L"B", L"Tyy"}, {L"Ty'x", L"Tyy"}, {L"Ty'x", L"Ty"}, {L"Dy", L"Ty"}, {L"Dy", L"D"}, {L"D", L"B"},
};
constexpr Segment kFrontDartLines[] = {{L"Tx''", L"Tx'x"}, {L"Tx''", L"Tx'y"}};
constexpr Segment kBackDartLines[] = {{L"Ty''", L"Ty'x"}, {L"Ty''", L"Ty'y"}};

}  // namespace

void BaseSkirt_Ruzezaduv_sketch::drawConstruction() { drawSegments(kConstructionLines); }

// Each waist line runs level from the centre line across the dart's opening
// to the leg nearer the side, then slopes up to the raised side point.
void BaseSkirt_Ruzezaduv_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kFrontLines);
}

void BaseSkirt_Ruzezaduv_sketch::drawBack() {
  drawBackDart();
  drawSegments(kBackLines);
}

void BaseSkirt_Ruzezaduv_sketch::drawFrontDart() { drawSegments(kFrontDartLines); }

void BaseSkirt_Ruzezaduv_sketch::drawBackDart() { drawSegments(kBackDartLines); }

void BaseSkirt_Ruzezaduv_sketch::drawPoints() {
  for (const wchar_t* name : {L"T", L"Tx", L"Ty", L"B", L"B1", L"B2", L"Bx", L"By", L"Dx", L"Dy"})
    drawPointLabel(name);
}

SELVAR_DEFINE_EXPORTED_DESC(BaseSkirt_Ruzezaduv)
