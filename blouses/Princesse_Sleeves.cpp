// The two sleeves of the princess-line blouse, right of the bodice.
#include "Princesse.h"

#include <utility>

using namespace princesse_keys;

namespace {

// How far right of the chest line's start 3 the first sleeve's centre
// line stands, and how far right of the first the second sleeve's copy.
constexpr double kFirstSleeveOffset = 300.0;
constexpr double kSecondSleeveOffset = 500.0;

}  // namespace

// Half the girth above the bust times 0.41: for an opx2 of 880 this gives 880 × 0.5 × 0.41 =
// 180.4, the sleeve's full width from R1 to R5.
double Princesse_calculator::sleeveWidth() const { return getMeasurement(kOpx2) * 0.5 * 0.41; }

// Cap height as 0.165 of opx2: for 880 it is 145.2, the rise from R3 up to R1.
double Princesse_calculator::capHeight() const { return getMeasurement(kOpx2) * 0.165; }

// Reads point 3, so the bodice's chest line must already be computed; every later point is built
// from R3 and this method's own earlier points.
void Princesse_calculator::calculateSleeve1() {
  const double width = sleeveWidth();
  const double cap = capHeight();

  setPoint(L"R3", rightOf(L"3", kFirstSleeveOffset));
  setPoint(L"R1", above(L"R3", cap));
  // The sleeve length from the cap top is 0.36 of the getZWo value, measured down from R1, not
  // from R3.
  setPoint(L"R2", below(L"R1", getZWo(*this) * 0.36));
  setPoint(L"R4", midPoint(L"R3", L"R2"));
  setPoint(L"R5", rightOf(L"R1", width));
  setPoint(L"R6", rightOf(L"R3", width));
  setPoint(L"R7", rightOf(L"R4", width));
  setPoint(L"R8", rightOf(L"R2", width));
  setPoint(L"R9", above(L"R3", cap * 0.33));
  setPoint(L"R10", rightOf(L"R1", width * 0.46));
  setPoint(L"R11", midPoint(L"R1", L"R10"));
  setPoint(L"R12", midPoint(L"R11", L"R9"));
  setPoint(L"R13", below(L"R5", cap * 0.25));
  setPoint(L"R14", midPoint(L"R10", L"R13"));
  // Pushes the midpoint of the chord R10–R13 out square to it by 5% of the width, giving the cap's
  // bulge between those points.
  setPoint(L"R15", pointOnPerpendicular(L"R10", L"R13", L"R14", width * 0.05));
  setPoint(L"R16", leftOf(L"R3", width * 0.38));
  setPoint(L"R17", leftOf(L"R2", width * 0.38));
  setPoint(L"R18", rightOf(L"R6", width * 0.62));
  setPoint(L"R19", rightOf(L"R8", width * 0.62));
  setPoint(L"R20", rightOf(L"R3", width * 0.38));
  setPoint(L"R20p", rightOf(L"R2", width * 0.38));
  // R21 and R22 split the segment R20–R13 into thirds: R21 a third from R20, R22 a third from R13.
  setPoint(L"R21", pointTowards(L"R20", L"R13", distance(L"R13", L"R20") / 3.0));
  setPoint(L"R22", pointTowards(L"R13", L"R20", distance(L"R13", L"R20") / 3.0));
  setPoint(L"R23", pointOnPerpendicular(L"R21", L"R20", L"R21", width * 0.05));
  setPoint(L"R24", pointTowards(L"R18", L"R13", distance(L"R13", L"R18") / 3.0));
  setPoint(L"R25", pointTowards(L"R13", L"R18", distance(L"R13", L"R18") / 3.0));
  setPoint(L"R26", pointOnPerpendicular(L"R24", L"R25", L"R24", width * 0.62 * 0.1));
  setPoint(L"R27", below(L"R8", width * 0.15));
}

// Shifts the R points 500 to the right, so calculateSleeve1 has to run before this method.
void Princesse_calculator::calculateSleeve() {
  const double width = sleeveWidth();

  // The first sleeve's frame, copied.
  setPoint(L"S3", rightOf(L"R3", kSecondSleeveOffset));
  struct Copy {
    KeyView copy, original;
  };
  for (const auto& [copy, original] :
       {Copy{L"S1", L"R1"}, {L"S2", L"R2"}, {L"S4", L"R4"}, {L"S5", L"R5"}, {L"S6", L"R6"}, {L"S7", L"R7"},
        {L"S8", L"R8"}, {L"S9", L"R9"}, {L"S10", L"R10"}, {L"S11", L"R11"}, {L"S12", L"R12"}, {L"S13", L"R13"},
        {L"S14", L"R14"}, {L"S15", L"R15"}})
    setPoint(copy, rightOf(original, kSecondSleeveOffset));
  setPoint(L"S16", rightOf(L"S3", width * 0.38));
  setPoint(L"S17", rightOf(L"S2", width * 0.38));
  setPoint(L"S18", leftOf(L"S3", width * 0.38));
  setPoint(L"S19", leftOf(L"S2", width * 0.22));
  setPoint(L"S20", intersectLines(L"S18", L"S19", L"S4", L"S7"));
  setPoint(L"S21", rightOf(L"S6", width * 0.62));
  setPoint(L"S22", rightOf(L"S8", width * 0.3));
  // The negative distance places S23 past S22, on the side away from S21, lengthening that line by
  // _dt3.
  setPoint(L"S23", pointTowards(L"S22", L"S21", -getMeasurement(kDt3)));
  setPoint(L"S24", intersectLines(L"S21", L"S22", L"S4", L"S7"));
  setPoint(L"S25", rightOf(L"S19", width * 0.3));
  setPoint(L"S26", leftOf(L"S22", width * 0.43));
  // width x 0.15 beyond S26, away from S6.
  setPoint(L"S27", pointTowards(L"S26", L"S6", getMeasurement(kOpx2) * 0.5 * -0.41 * 0.15));
  setPoint(L"S28", intersectLines(L"S6", L"S26", L"S4", L"S7"));
  setPoint(L"S29", pointTowards(L"S27", L"S25", width * 0.13));
  setPoint(L"S30", pointTowards(L"S27", L"S23", width * 0.13));
  setPoint(L"S31", intersectLines(L"S25", L"S27", L"S16", L"S17"));
  // With _dt4 at zero, S32 coincides with S20.
  setPoint(L"S32", rightOf(L"S20", getMeasurement(kDt4)));
}
