#include "BaseSkirt_Virura.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "SkirtCurves.h"

using namespace skirt_keys;

// ---------------------------------------------------------------- intakes

double BaseSkirt_Virura_calculator::hipWidthWithEase() const {
  return getMeasurement(kObt) * 0.5 + getMeasurement(kDk1);
}

double BaseSkirt_Virura_calculator::intakeFor(double waist) const {
  return hipWidthWithEase() - (waist * 0.5 + kWaistEase);
}

double BaseSkirt_Virura_calculator::dartIntake() const { return intakeFor(getMeasurement(kOt)); }

double BaseSkirt_Virura_calculator::roundedUp(double share) { return std::ceil(share / kIntakeStep) * kIntakeStep; }

// Rounded up, the side's and the back dart's shares can outgrow a small
// intake (or none, where the waist is as wide as the hips or wider) and
// leave the front dart less than nothing: the shares then stop at what is
// left, so that no dart's legs cross, and the three still add up to x.
void BaseSkirt_Virura_calculator::distributeDarts(double waist) {
  const double x = intakeFor(waist);
  const double swb = std::min(roundedUp(x * kSideShare), x);
  const double szt = std::min(roundedUp((x - swb) * kBackDartShare), x - swb);
  measurements.setValue(kSwb, swb);
  measurements.setValue(kSzt, szt);
  measurements.setValue(kSzp, x - swb - szt);
}

void BaseSkirt_Virura_calculator::setHipGirth(double obt) {
  measurements.setValue(kObt, obt);
  distributeDarts(getMeasurement(kOt));
}

void BaseSkirt_Virura_calculator::setHipEase(double dk1) {
  measurements.setValue(kDk1, dk1);
  distributeDarts(getMeasurement(kOt));
}

void BaseSkirt_Virura_calculator::setSideIntake(double swb) {
  const double x = dartIntake();
  const double szt = roundedUp((x - swb) * kBackDartShare);
  measurements.setValue(kSzt, szt);
  measurements.setValue(kSzp, x - swb - szt);
}

// The stored side intake, not the rule's share of it: the side may have
// been set by hand, and only the intake it really takes closes the waist.
void BaseSkirt_Virura_calculator::setBackDartWidth(double szt) {
  measurements.setValue(kSzp, dartIntake() - getMeasurement(kSwb) - szt);
}

void BaseSkirt_Virura_calculator::setFrontDartWidth(double szp) {
  measurements.setValue(kSzt, dartIntake() - getMeasurement(kSwb) - szp);
}

void BaseSkirt_Virura_calculator::setMeasurement(CString key, double value) {
  if (key == kOt)
    distributeDarts(value);
  else if (key == kObt)
    setHipGirth(value);
  else if (key == kDk1)
    setHipEase(value);
  else if (key == kSwb)
    setSideIntake(value);
  else if (key == kSzt)
    setBackDartWidth(value);
  else if (key == kSzp)
    setFrontDartWidth(value);
  GridCalculator::setMeasurement(key, value);
}

std::span<const KeyView> BaseSkirt_Virura_calculator::spreadFrom(KeyView key) const {
  for (const KeyView intake : {KeyView(kSwb), KeyView(kSzt), KeyView(kSzp)})
    if (key.equals(intake.view())) return kIntakesMadeOf;
  return {};
}

Measurements BaseSkirt_Virura_calculator::spreadAnew(Measurements table) const {
  BaseSkirt_Virura_calculator spreading;
  spreading.measurements = std::move(table);
  spreading.distributeDarts(spreading.getMeasurement(kOt));
  return std::move(spreading.measurements);
}

// ---------------------------------------------------------------- points

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The front's waist runs from T (centre front) over the dart's legs T6''
// and T6' to the side point T4, the back's from T3 over T5'' and T5' to T1
// (centre back); each dart's tip ends between the waist and the hip line.
// The hem D hangs no lower than the floor.
constexpr ShapeCheck kShapes[] = {
    {L"D", Way::kDown, L"B", kHemAboveHipLine},
    {L"D", Way::kUp, L"T", kHemBelowFloor, L"", L"", kZWo, kWaistHeightShare},
    {L"T8", Way::kUp, L"B4", kFrontDartBelowHipLine},
    {L"T7", Way::kUp, L"B3", kBackDartBelowHipLine},
    {L"T8", Way::kDown, L"T6", kFrontDartAboveWaistLine},
    {L"T7", Way::kDown, L"T5", kBackDartAboveWaistLine},
    {L"T6''", Way::kRight, L"T", kFrontDartPastCentre},
    {L"T6'", Way::kRight, L"T6''", kFrontDartCrossed},
    {L"T4", Way::kRight, L"T6'", kFrontDartPastSide},
    {L"T5''", Way::kRight, L"T3", kBackDartPastSide},
    {L"T5'", Way::kRight, L"T5''", kBackDartCrossed},
    {L"T1", Way::kRight, L"T5'", kBackDartPastCentre},
};

constexpr SeamCheck kSeams[] = {
    // The side seams curve up from their common foot B2 on the hip line, the front's to T4, the back's to T3: the front
    // takes kSideIntakeShift more of the side intake and the back as much less, so their tops stand twice that apart
    // and their lengths may differ by as much.
    {shape_words::kSideSeamsDiffer,
     [](const DrawnBlock& b) {
       return std::fabs(sideArcLength(b, L"B2", L"T4") - sideArcLength(b, L"B2", L"T3")) <=
              2.0 * BaseSkirt_Virura_calculator::kSideIntakeShift;
     },
     SeamCheck::Reads::kPoints},
    // The waist less the intakes the table gives, taken across as the method takes them: half the waist and its ease,
    // which a table whose intakes were spread for another waist misses.
    {kWaistNotGirth,
     [](const DrawnBlock& b) {
       const double waist =
           b.across(L"T", L"T6''") + b.across(L"T6'", L"T4") + b.across(L"T3", L"T5''") + b.across(L"T5'", L"T1");
       return girthCloses(waist, b.value(kOt) * 0.5 + BaseSkirt_Virura_calculator::kWaistEase);
     },
     SeamCheck::Reads::kPoints},
};

}  // namespace

std::span<const ShapeCheck> BaseSkirt_Virura_calculator::shapeChecks() const { return kShapes; }
std::span<const SeamCheck> BaseSkirt_Virura_calculator::seamChecks() const { return kSeams; }

// The front half lies between T (centre front) and the side line through
// T2, the back half between the side line and T1 (centre back); the grid
// hangs down and to the right of T.
void BaseSkirt_Virura_calculator::calculate() {
  GridCalculator::calculate();
  const double a = hipWidthWithEase();
  const double swb = getMeasurement(kSwb);
  const double szt = getMeasurement(kSzt);
  const double szp = getMeasurement(kSzp);
  measurements.setValue(kHipWidthVirura, a);
  measurements.setValue(kDartIntake, dartIntake());
  const double TB = getMeasurement(kTB);
  const double TD = getMeasurement(kTD);

  setPoint(L"T", basePoint);
  setPoint(L"B", below(L"T", TB));
  setPoint(L"D", below(L"T", TD));
  setPoint(L"T1", rightOf(L"T", a));
  setPoint(L"B1", rightOf(L"B", a));
  setPoint(L"D1", rightOf(L"D", a));
  setPoint(L"T2", rightOf(L"T", a * 0.5));
  setPoint(L"B2", rightOf(L"B", a * 0.5));
  setPoint(L"D2", rightOf(L"D", a * 0.5));
  setPoint(L"T2'", above(L"T2", kSideRaise));
  setPoint(L"T3", rightOf(L"T2'", swb * 0.5 - kSideIntakeShift));
  setPoint(L"T4", leftOf(L"T2'", swb * 0.5 + kSideIntakeShift));
  setPoint(L"T5", midPoint(L"T1", L"T3"));
  setPoint(L"T7", below(L"T5", getMeasurement(kDzt)));
  setPoint(L"T5'", rightOf(L"T5", szt * 0.5));
  setPoint(L"T5''", leftOf(L"T5", szt * 0.5));
  const ZcGePoint3d T4 = lookupDirect(L"T4");
  setPoint(L"T6", ZcGePoint3d(T4.x - getMeasurement(kUzp), lookupDirect(L"T5").y, T4.z));
  setPoint(L"T8", below(L"T6", getMeasurement(kDzp)));
  setPoint(L"T6'", rightOf(L"T6", szp * 0.5));
  setPoint(L"T6''", leftOf(L"T6", szp * 0.5));
  setPoint(L"B3", below(L"T5", TB));
  setPoint(L"B4", below(L"T6", TB));
}

// ---------------------------------------------------------------- drawing

namespace {

constexpr Segment kConstructionLines[] = {
    {L"B", L"B1"},  {L"T", L"T1"},  {L"T2'", L"D2"}, {L"B4", L"T6"},
    {L"B2", L"T3"}, {L"B2", L"T4"}, {L"T3", L"T4"},  {L"B3", L"T5"},
};
constexpr Segment kFrontLines[] = {{L"T", L"D"}, {L"D", L"D2"}, {L"T6'", L"T6''"}, {L"B2", L"D2"}};
constexpr Segment kBackLines[] = {{L"D2", L"D1"}, {L"T1", L"D1"}, {L"T5'", L"T5''"}, {L"B2", L"D2"}};
constexpr Segment kFrontDartLines[] = {{L"T8", L"T6'"}, {L"T8", L"T6''"}};
constexpr Segment kBackDartLines[] = {{L"T7", L"T5'"}, {L"T7", L"T5''"}};

}  // namespace

void BaseSkirt_Virura_sketch::drawConstruction() { drawSegments(kConstructionLines); }

void BaseSkirt_Virura_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kFrontLines);
  drawArcLeaving(*this, L"T", L"T6''", ZcGeVector3d::kXAxis);
  drawArcLeaving(*this, L"T6'", L"T4", ZcGeVector3d::kXAxis);
  drawArcLeaving(*this, L"B2", L"T4", ZcGeVector3d::kYAxis);
}

void BaseSkirt_Virura_sketch::drawBack() {
  drawBackDart();
  drawSegments(kBackLines);
  drawArcLeaving(*this, L"T1", L"T5'", ZcGeVector3d::kXAxis);
  drawArcLeaving(*this, L"T5''", L"T3", ZcGeVector3d::kXAxis);
  drawArcLeaving(*this, L"B2", L"T3", ZcGeVector3d::kYAxis);
}

void BaseSkirt_Virura_sketch::drawFrontDart() { drawSegments(kFrontDartLines); }

void BaseSkirt_Virura_sketch::drawBackDart() { drawSegments(kBackDartLines); }

void BaseSkirt_Virura_sketch::drawPoints() {
  for (const wchar_t* name : {L"T", L"B", L"D", L"T1", L"B1", L"D1", L"T2'", L"D2", L"B2", L"B3", L"T3", L"B4",
                              L"T4", L"T5", L"T6"})
    drawPointLabel(name);
}

SELVAR_DEFINE_EXPORTED_DESC(BaseSkirt_Virura)
