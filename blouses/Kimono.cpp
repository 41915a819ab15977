#include "Kimono.h"

#include <cmath>
#include <utility>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"

using namespace kimono_keys;

namespace {

constexpr const wchar_t* kCalculateFailed = L"falied to calculate Kimono_calculator";
constexpr const wchar_t* kConstructionFailed = L"falied to Kimono_sketch::drawConstruction";
// How far below R the shoulder point's reference lies: of the two points
// "LB" from R on the shoulder circle, the one below the shoulder level.
constexpr double kShoulderReferenceDrop = 50.0;

constexpr ZcGeVector3d kDown{0.0, -1.0, 0.0};
constexpr ZcGeVector3d kRight{1.0, 0.0, 0.0};

}  // namespace

// ---------------------------------------------------------------- calculator

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The hem D hangs half the body's height below the neck whatever the back
// length puts the waist T at: it lies below the waist, and the underarm
// curve, deepened by "PP" below the waist's side T1, ends at T2 above the
// hem's side D1, where the side seam starts.
constexpr ShapeWords kUnderarmBelowHem{L"its underarm curve reaches below the hem",
                                       L"łuk pod pachą sięga poniżej dołu"};
constexpr ShapeCheck kShapes[] = {
    {L"D", Way::kDown, L"T", kHemAboveWaistLine},
    {L"D1", Way::kDown, L"T2", kUnderarmBelowHem},
};

}  // namespace

std::span<const ShapeCheck> Kimono_calculator::shapeChecks() const { return kShapes; }

namespace {

// The shoulder and the top of the sleeve are one seam, drawn "_dt6" above
// the shoulder line on the back (S2a-R1a-N1a) and as far below it on the
// front (S2b-R1b-N1b): where the sleeve slopes off the shoulder line, the
// back's runs round the outside of the bend and the front's inside it.
// Walked against each other, they differ by no more than this.
constexpr double kSeamTolerance = 2.0;
constexpr ShapeWords kShoulderSleeveSeamsDiffer{L"its shoulder and sleeve seams differ in length",
                                                L"szwy ramienia i rękawa tyłu i przodu różnią się długością"};
constexpr SeamCheck kSeams[] = {
    {kShoulderSleeveSeamsDiffer,
     [](const DrawnBlock& b) {
       return std::fabs(b.along({L"S2a", L"R1a", L"N1a"}) - b.along({L"S2b", L"R1b", L"N1b"})) <= kSeamTolerance;
     },
     SeamCheck::Reads::kPoints},
};

}  // namespace

std::span<const SeamCheck> Kimono_calculator::seamChecks() const { return kSeams; }

void Kimono_calculator::calculate() {
  GridCalculator::calculate();
  if (!hasMeasurements()) return;
  runOrReport(kCalculateFailed, [this] { construct(); });
}

ZcGePoint3d Kimono_calculator::shoulderPoint() {
  const double shoulderWidth = getMeasurement(kDt5) + getMeasurement(kRvRv) * 0.5;
  return intersectCirclesOrFail(L"Sp", shoulderWidth, L"R", getMeasurement(kLB), below(L"R", kShoulderReferenceDrop),
                               TouchRule::TouchGivesPoint);
}

void Kimono_calculator::construct() {
  const double armholeDepth = getMeasurement(kDt1) + getZWo(*this) / 15 + getOpx(*this) * 0.1;
  const double hipDepth = getMeasurement(kDt2) + getZWo(*this) * 0.1;
  const double bodyWidth = getMeasurement(kDt3) + getOpx(*this) * 0.25;
  const double neckWidth = getMeasurement(kOs) * 0.2;
  const double shoulderWidth = getMeasurement(kDt5) + getMeasurement(kRvRv) * 0.5;
  const double dt6 = getMeasurement(kDt6);

  setPoint(L"S", basePoint);
  setPoint(L"P", below(L"S", armholeDepth));
  setPoint(L"T", below(L"S", getMeasurement(kSyTy)));
  setPoint(L"B", below(L"T", hipDepth));
  setPoint(L"D", below(L"S", getZWo(*this) * 0.5));
  setPoint(L"P1", rightOf(L"P", bodyWidth));
  setPoint(L"T1", rightOf(L"T", bodyWidth));
  setPoint(L"B1", rightOf(L"B", bodyWidth));
  setPoint(L"D1", rightOf(L"D", bodyWidth));
  setPoint(L"S1", rightOf(L"S", neckWidth));
  setPoint(L"S2", above(L"S1", getMeasurement(kDt4)));
  setPoint(L"S3", below(L"S", neckWidth));
  setPoint(L"S4", above(L"S3", getMeasurement(kGL)));
  setPoint(L"Sp", above(L"S", getMeasurement(kDt4)));
  setPoint(L"R", rightOf(L"Sp", shoulderWidth));
  setPoint(L"R1", shoulderPoint());
  // The shoulder line from S2 through R1 carried on by the arm length.
  setPoint(L"N", pointTowards(L"R1", L"S2", -getMeasurement(kRvNv)));
  setPoint(L"N1", pointOnPerpendicular(L"N", L"R1", L"N", getMeasurement(kKNR)));
  setPoint(L"N2", pointTowards(L"N1", L"N", -getMeasurement(kSR)));
  setPoint(L"T2", below(L"T1", getMeasurement(kPP)));
  setPoint(L"R2", pointTowards(L"S2", L"R1", getMeasurement(kSL)));
  setPoint(L"N1a", pointOnPerpendicular(L"R1", L"N1", L"N1", dt6));
  setPoint(L"N1b", pointOnPerpendicular(L"R1", L"N1", L"N1", -dt6));
  setPoint(L"S2a", pointOnPerpendicular(L"S2", L"R1", L"S2", dt6));
  setPoint(L"S2b", pointOnPerpendicular(L"S2", L"R1", L"S2", -dt6));
  // The corners where the parallels to S2-R1 and to R1-N1, "_dt6" off on
  // one side, meet.
  struct Corner {
    KeyView name;
    double d;
  };
  for (const auto& [name, d] : {Corner{L"R1a", dt6}, {L"R1b", -dt6}})
    setPoint(name, lineIntersection(pointOnPerpendicular(L"S2", L"R1", L"S2", d),
                                    pointOnPerpendicular(L"S2", L"R1", L"R1", d),
                                    pointOnPerpendicular(L"R1", L"N1", L"N1", d),
                                    pointOnPerpendicular(L"R1", L"N1", L"R1", d)));
  setPoint(L"R2a", pointOnPerpendicular(L"S2", L"R2", L"R2", dt6));
  setPoint(L"R2b", pointOnPerpendicular(L"S2", L"R2", L"R2", -dt6));
}

// ---------------------------------------------------------------- sketch

namespace {

constexpr Segment kConstructionLines[] = {
    {L"Sp", L"D"}, {L"P", L"P1"}, {L"T", L"T1"}, {L"B", L"B1"}, {L"D", L"D1"}, {L"P1", L"D1"},
    {L"Sp", L"R"}, {L"S2", L"R1"}, {L"R1", L"N"}, {L"N", L"N1"}, {L"N1", L"N2"}, {L"R1", L"N1"},
};
constexpr Segment kFrontLines[] = {{L"S2b", L"R1b"}, {L"R1b", L"N1b"}};
constexpr Segment kFrontLinesAfterCurves[] = {{L"S4", L"D"}, {L"D", L"D1"}, {L"D1", L"T2"}};
constexpr Segment kBackLines[] = {{L"S", L"D"}, {L"D", L"D1"}, {L"D1", L"T2"}};
constexpr Segment kBackLinesAfterSleeve[] = {{L"N2", L"N1a"}, {L"N1a", L"R1a"}, {L"R1a", L"S2a"}};

}  // namespace

void Kimono_sketch::drawConstruction() {
  runOrReport(kConstructionFailed, [this] {
    drawSegments(kConstructionLines);
    Sleeve();
  });
}

void Kimono_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kFrontLines);
  const ZcGePoint3d S2b = getPoint(L"S2b");
  drawTangentArc(worldDraw, S2b, getPoint(L"S3"), S2b + kDown);
  const ZcGePoint3d S4 = getPoint(L"S4");
  drawTangentArc(worldDraw, S4, getPoint(L"R2b"), S4 + kRight);
  drawSegments(kFrontLinesAfterCurves);
  Sleeve();
  drawLine(L"N2", L"N1b");
}

void Kimono_sketch::drawBack() {
  drawBackDart();
  drawSegments(kBackLines);
  Sleeve();
  drawSegments(kBackLinesAfterSleeve);
  const ZcGePoint3d S = getPoint(L"S");
  drawTangentArc(worldDraw, S, getPoint(L"R2a"), S + kRight);
  drawBackNeckline();
}

void Kimono_sketch::drawBackNeckline() {
  const ZcGePoint3d S = getPoint(L"S");
  const ZcGePoint3d S2a = getPoint(L"S2a");
  const ZcGePoint3d F = footOfPerpendicular(S2a, S, getPoint(L"Sp"));
  const ZcGeVector3d majorAxis = S2a - F;
  const double depth = F.distanceTo(S);
  // No neck depth or no neck width: the neckline is the straight edge.
  if (!(depth > 0.0) || !(majorAxis.length() > 0.0)) {
    drawLine(S, S2a);
    return;
  }
  // The quarter from S to S2a, its angles taken from the major axis (the
  // X axis of the usual layout); a neck deeper than it is wide keeps the
  // same quarter, its minor radius then the longer one.
  // A neck whose shoulder end lies left of the centre line is the same
  // quarter swept the other way.
  double startAngle = turnRemainder(angleOf(F, S) - angleOf(F, S2a) + UIGeConst::kTwoPi);
  double endAngle = 0.0;
  if (startAngle < UIGeConst::kPi) std::swap(startAngle, endAngle);
  // What an ellipse entity of this axis and ratio draws, without the
  // entity: its axis taken apart into a direction and a length and put
  // together again, its minor radius the ratio of that length.
  const double major = majorAxis.length();
  if (!worldDraw || !std::isfinite(major) || !(major > ZcGeContext::gTol.equalPoint()) || !F.isFinite()) return;
  const double ratio = depth / major;
  if (!std::isfinite(ratio) || !(ratio > 0.0)) return;
  const double minor = major * ratio;
  if (!(minor > 0.0)) return;
  worldDraw->geometry().ellipticalArc(F, ZcGeVector3d::kZAxis, majorAxis / major * major, minor / major, startAngle,
                                      endAngle);
}

void Kimono_sketch::Sleeve() {
  const ZcGePoint3d N2 = getPoint(L"N2");
  drawKeptTangentArc(N2, getPoint(L"T2"), N2 + (getPoint(L"R1") - getPoint(L"N1")));
}

void Kimono_sketch::drawKeptTangentArc(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t) {
  // drawTangentArc's arc, its middle worked out once for all three.
  drawArcThrough(worldDraw, start, underarmMiddle_.of(start, end, t), end);
}

void Kimono_sketch::drawPoints() {
  for (const wchar_t* name : {L"S",  L"P",  L"T",  L"D",   L"B",   L"P1",  L"T1",  L"T2",  L"D1",  L"B1",
                              L"S1", L"S2", L"S3", L"S4",  L"Sp",  L"R",   L"R1",  L"R2",  L"N",   L"N1",
                              L"N2", L"S2a", L"S2b", L"R1a", L"R1b", L"N1a", L"N1b", L"R2a", L"R2b"})
    drawPointLabel(name);
}
