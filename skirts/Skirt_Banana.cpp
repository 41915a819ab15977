#include "Skirt_Banana.h"

#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"
#include "zc/dbentities.h"
#include "zc/ge_spline.h"

namespace {

// Shares of the skirt length "DS.".
constexpr double kSquareShare = 0.76;         // side of the construction square
constexpr double kOuterDiagonalShare = 0.22;  // "L1" up the diagonal from "D"
constexpr double kInnerDiagonalExtra = 0.19;  // "L2" this much farther than "L1"
constexpr double kHemRiseShare = 0.46;        // "K1" above "D1"
constexpr double kInnerHemShare = 0.3;        // "L4" from "L3" towards "T"
constexpr double kHemStartShare = 0.18;       // "K5" right of "K1"
// Shares of body height and girths.
constexpr double kHipDepthShare = 0.1;  // of "ZWo"
constexpr double kWidthShare = 0.125;   // of "obt", "obt2" and "ot"
// The inner edge leaves its last point at 105 degrees.
constexpr double kInnerEndAngle = 1.8325957145940461;
// Half the length of the cross line at "L5".
constexpr double kMarkHalfLength = 10.0;

constexpr KeyView kInnerFitPoints[] = {L"T2", L"B3", L"B1", L"L2", L"L4", L"K5"};
constexpr KeyView kOuterFitPoints[] = {L"T3", L"B2", L"B", L"L1", L"L"};

constexpr Segment kConstructionLines[] = {
    {L"T", L"D"},  {L"T", L"D2"},  {L"T", L"D1"},  {L"D", L"D1"}, {L"D1", L"D2"}, {L"D", L"D2"},
    {L"L", L"K3"}, {L"K1", L"K3"}, {L"K2", L"K4"}, {L"B", L"B1"}, {L"B2", L"B3"},
};
constexpr const wchar_t* kLabels[] = {L"T", L"T1", L"T2", L"T3", L"B",  L"B1", L"B2", L"B3", L"D",  L"D1", L"D2",
                                      L"L", L"L1", L"L2", L"L3", L"L4", L"L5", L"K1", L"K2", L"K3", L"K4", L"K5"};

// The unit vector of v; the zero vector (a free spline end) when v has no
// usable direction.
ZcGeVector3d unitOrFree(const ZcGeVector3d& v) {
  const double length = v.length();
  if (!std::isfinite(length) || length <= ZcGeContext::gTol.equalPoint()) return {};
  return v / length;
}

ZcGePoint3dArray pointsOf(GridCalculator& points, std::span<const KeyView> names) {
  ZcGePoint3dArray fit;
  for (const KeyView name : names) fit.append(points.getPoint(name));
  return fit;
}

std::unique_ptr<ZcDbSpline> splineOf(const BananaEdge& edge) {
  return std::make_unique<ZcDbSpline>(edge.fitPoints, edge.startTangent, edge.endTangent, ZcDbSpline::kFitOrder, 0.0);
}

// The curve length of the whole edge; 0 when the spline cannot tell.
double lengthOf(const ZcDbSpline& spline) {
  double endParam = 0.0;
  double length = 0.0;
  if (spline.getEndParam(endParam) != Zcad::eOk) return 0.0;
  if (spline.getDistAtParam(endParam, length) != Zcad::eOk) return 0.0;
  return length;
}

}  // namespace

namespace {

// The outer edge through the points `at` gives each of its names.
template <class At>
BananaEdge outerEdgeAt(At at) {
  ZcGePoint3dArray fit;
  for (const KeyView name : kOuterFitPoints) fit.append(at(name));
  return {fit, unitOrFree(at(L"B2") - at(L"T3")), -ZcGeVector3d::kXAxis};
}

// The lowest point of a curve's points sampled at `tolerance`: each lies on
// the curve and the curve strays from their chords by less than that.
double lowestSampled(const ZcGeFitSpline& curve, double tolerance) {
  const ZcGePoint3dArray sample = curve.sample(tolerance);
  double lowest = std::numeric_limits<double>::infinity();
  for (int i = 0; i < sample.length(); ++i) lowest = std::fmin(lowest, sample[i].y);
  return lowest;
}

// Whether every span of the curve has its control points, whose hull holds
// it, nowhere below `floor`: the curve, and every point sampled on it, is
// then above the floor, with no sampling.
bool hullsAbove(const ZcGeFitSpline& curve, double floor) {
  ZcGePoint3d control[4];
  for (std::size_t span = 0; span < curve.spanCount(); ++span) {
    curve.spanControlPoints(span, control);
    for (const ZcGePoint3d& p : control)
      if (!(p.y >= floor)) return false;
  }
  return true;
}

// Where its hulls cross the floor, a curve is looked at this coarsely: a
// hem that stays this far above the floor is above it, with no finer look.
constexpr double kCoarseSampling = 1.0;

// Whether the edge's curve as it is drawn, to a thousandth of a millimetre
// (its last fit point where it draws none), lies nowhere below `floor`.
bool edgeAbove(const BananaEdge& edge, double floor) {
  if (edge.fitPoints[edge.fitPoints.length() - 1].y < floor) return false;
  const ZcGeFitSpline curve(edge.fitPoints, edge.startTangent, edge.endTangent);
  if (!curve.isValid() || hullsAbove(curve, floor)) return true;
  if (lowestSampled(curve, kCoarseSampling) - kCoarseSampling >= floor) return true;
  return lowestSampled(curve, kSeamLengthTolerance) >= floor;
}

// The hem's lowest point drawn hangs from the waist T no lower than the
// floor: the outer edge, which on a wide panel swings below its end L, or
// the end L5b of the mark drawn across it, which near the hem reaches
// below it.
constexpr SeamCheck kSeams[] = {
    {shape_words::kHemBelowFloor,
     [](const DrawnBlock& b) {
       const double floor = b.point(L"T").y - kWaistHeightShare * b.value(skirt_keys::kZWo);
       const double mark = b.point(L"L5b").y;
       return !(mark < floor) && edgeAbove(outerEdgeAt([&b](KeyView name) { return b.point(name); }), floor);
     },
     SeamCheck::Reads::kPoints},
};

}  // namespace

std::span<const SeamCheck> Skirt_Banana_calculator::seamChecks() const { return kSeams; }

BananaEdge Skirt_Banana_calculator::innerEdge(GridCalculator& points) {
  const ZcGePoint3d endDirection = polar(ZcGePoint3d::kOrigin, kInnerEndAngle, 1.0);
  return {pointsOf(points, kInnerFitPoints), ZcGeVector3d(), endDirection - ZcGePoint3d::kOrigin};
}

BananaEdge Skirt_Banana_calculator::outerEdge(GridCalculator& points) {
  return outerEdgeAt([&points](KeyView name) { return points.getPoint(name); });
}

void Skirt_Banana_calculator::calculate() {
  GridCalculator::calculate();
  const auto ds = [this] { return getMeasurement(banana_keys::kDS); };
  const auto hipDepth = [this] {
    return kHipDepthShare * getMeasurement(skirt_keys::kZWo) + getMeasurement(banana_keys::kHipDepthAllowance);
  };
  const auto hipWidth = [this] {
    return kWidthShare * getMeasurement(skirt_keys::kObt) + getMeasurement(banana_keys::kHipWidthAllowance);
  };
  const auto aboveHipWidth = [this] {
    return kWidthShare * getMeasurement(banana_keys::kObt2) + getMeasurement(banana_keys::kAboveHipsAllowance);
  };
  const auto waistWidth = [this] {
    return kWidthShare * getMeasurement(skirt_keys::kOt) + getMeasurement(banana_keys::kWaistAllowance);
  };

  setPoint(L"T", basePoint);
  setPoint(L"D", below(L"T", kSquareShare * ds()));
  setPoint(L"D1", leftOf(L"D", kSquareShare * ds()));
  setPoint(L"D2", leftOf(L"T", kSquareShare * ds()));
  setPoint(L"B", below(L"T", hipDepth()));
  setPoint(L"B1", leftOf(L"B", hipWidth()));
  setPoint(L"B2", above(L"B", 0.5 * hipDepth()));
  setPoint(L"B3", leftOf(L"B2", aboveHipWidth()));
  setPoint(L"T1", leftOf(L"T", 0.5 * aboveHipWidth()));
  setPoint(L"T2", leftOf(L"T1", 0.5 * waistWidth()));
  setPoint(L"T3", rightOf(L"T1", 0.5 * waistWidth()));
  setPoint(L"L1", pointTowards(L"D", L"D2", kOuterDiagonalShare * ds()));
  setPoint(L"L2", pointTowards(L"D", L"D2", kInnerDiagonalExtra * ds() + kOuterDiagonalShare * ds()));
  setPoint(L"K1", above(L"D1", kHemRiseShare * ds()));
  setPoint(L"K2", above(L"D1", kHemRiseShare * ds() * 0.5));
  setPoint(L"K4", intersectLines(L"T", L"D1", L"K2", getPoint(L"K2") + ZcGeVector3d::kXAxis));
  setPoint(L"K3", rightOf(L"K1", distance(L"K2", L"K4")));
  setPoint(L"L", rightOf(L"D1", distance(L"K2", L"K4")));
  setPoint(L"L3", pointTowards(L"K4", L"D1", kHemRiseShare * ds() * 0.5));
  setPoint(L"L4", pointTowards(L"L3", L"T", kInnerHemShare * ds()));
  setPoint(L"K5", rightOf(L"K1", kHemStartShare * ds()));
  calculateCurve();
}

void Skirt_Banana_calculator::calculateCurve() {
  const double innerLength = lengthOf(*splineOf(innerEdge(*this)));
  std::unique_ptr<ZcDbSpline> outer = splineOf(outerEdge(*this));
  ZcGePoint3d mark;
  // Where the outer edge is shorter than the inner one there is no such
  // point: the grid then has no mark (rather than one at the drawing's
  // origin), and cannot be sewn: its report names the mark.
  if (outer->getPointAtDist(innerLength, mark) != Zcad::eOk) {
    noteUnbuilt(L"L5");
    return;
  }
  ZcGeVector3d bend;  // stays zero when the curve cannot tell
  outer->getSecondDeriv(mark, bend);
  outer.reset();
  bend = unitOrFree(bend);
  setPoint(L"L5", mark);
  setPoint(L"L5a", getPoint(L"L5") + bend * kMarkHalfLength);
  setPoint(L"L5b", getPoint(L"L5") - bend * kMarkHalfLength);
}

void Skirt_Banana_sketch::drawConstruction() {
  drawSegments(kConstructionLines);
}

void Skirt_Banana_sketch::drawFront() {
  const BananaEdge outer = Skirt_Banana_calculator::outerEdge(*calculator);
  drawFitSpline(worldDraw, outer.fitPoints, outer.startTangent, outer.endTangent);
  const BananaEdge inner = Skirt_Banana_calculator::innerEdge(*calculator);
  drawFitSpline(worldDraw, inner.fitPoints, inner.startTangent, inner.endTangent);
  drawCentreArc(worldDraw, getPoint(L"K4"), getPoint(L"K3"), getPoint(L"K2"));
  drawCentreArc(worldDraw, getPoint(L"K4"), getPoint(L"K2"), getPoint(L"L"));
  if (hasMark()) drawLine(L"L5a", L"L5b");
}

bool Skirt_Banana_sketch::hasMark() const { return calculator && calculator->namedPoints().hasPoint(L"L5"); }

void Skirt_Banana_sketch::drawPoints() {
  for (const wchar_t* name : kLabels)
    if (std::wstring_view(name) != L"L5" || hasMark()) drawPointLabel(name);
}
