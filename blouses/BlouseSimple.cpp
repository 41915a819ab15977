#include "BlouseSimple.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "ConstructionToolkit.h"
#include "CurveDrawing.h"
#include "PlaneGeometry.h"
#include "SleeveCap.h"
#include "zc/dbentities.h"
#include "zc/ge_spline.h"

using namespace blouse_simple_keys;

namespace {

// The sleeve's centre line stands this far right of the back's chest point.
constexpr double kSleeveOffset = 200;
// The cap's crossing G1 is the one nearer the point this far right of R.
constexpr double kCapReferenceReach = 100;
// The upper back armhole bulges by this share of |Rv A| off its chord.
constexpr double kUpperBackArmholeBulge = 0.9;

const ZcGeVector3d kRightwards(1, 0, 0);
const ZcGeVector3d kUpwards(0, 1, 0);

ZcGeVector3d quarterTurn(const ZcGeVector3d& v) { return v.perpVector(); }

ZcGePoint3d upperBackArmholeMiddleOf(const ZcGePoint3d& C1, const ZcGePoint3d& Rv, const ZcGePoint3d& A) {
  return midPoint(C1, Rv) + ZcGeVector3d(kUpperBackArmholeBulge * Rv.distanceTo(A), 0, 0);
}

// A fitted curve as the sketch draws it.
struct FittedCurve {
  ZcGePoint3dArray fitPoints;
  ZcGeVector3d startTangent, endTangent;
};

// The sleeve cap from RL to G5: the upper one over GL and G2, the under one
// through the seam point P1p and three points on the way from G6 up to G5.
// `at` gives a named point: the sketch draws the cap and the report measures
// it from the same points.
template <class At>
std::array<FittedCurve, 2> sleeveCap(const At& at) {
  const ZcGePoint3d RL = at(L"RL"), GL = at(L"GL"), G2 = at(L"G2"), G5 = at(L"G5"), G6 = at(L"G6");
  const double rise = G5.distanceTo(G6);
  const auto towardsG5 = [&](double share) { return pointAlong(G6, G5, share * rise); };
  return {{{{RL, midPoint(RL, GL), GL, G2, G5}, GL - RL, G5 - G2},
           {{RL, at(L"P1p"), towardsG5(0.3), towardsG5(0.5),
             towardsG5(BlouseSimple_sketch::kUnderCapThirdFraction), G5},
            quarterTurn(RL - at(L"G1")),
            G5 - G6}}};
}

}  // namespace

double getRX1(const GridCalculator& calculator) { return calculator.getMeasurement(kRX1); }

namespace {

// The hem lies above the floor, which the neck Sy stands at most its share
// of the body's height above: the back's at Dy, the front's, which hangs
// lower by its allowance "_dt20", from Dx to Dxp.
constexpr ShapeCheck kShapes[] = {
    {L"Dy", ShapeCheck::Way::kUp, L"Sy", shape_words::kHemBelowFloor, L"", L"", kZWo, kNeckHeightShare},
    {L"Dx", ShapeCheck::Way::kUp, L"Sy", shape_words::kHemBelowFloor, L"", L"", kZWo, kNeckHeightShare},
    {L"Dxp", ShapeCheck::Way::kUp, L"Sy", shape_words::kHemBelowFloor, L"", L"", kZWo, kNeckHeightShare},
};

// Walking two seams against each other, a pattern maker lets this much pass.
constexpr double kSeamTolerance = 3.0;

// The back shoulder runs from Rv to Rvp and curves on to the neck at Sv;
// the front's, its bust dart closed, from Rvpp to A3 and from A4 to Svpp,
// longer by its ease "_dt17". The side seams run from the armhole, the
// front's from P1pp to Dxp, the back's from P1 to Dyp.
constexpr SeamCheck kSeams[] = {
    {shape_words::kShoulderSeamsDiffer,
     [](const DrawnBlock& b) {
       const double back = b.distance(L"Rv", L"Rvp") +
                           drawnTangentArcLength(b.point(L"Rvp"), b.point(L"Sv"), b.point(L"Svp"));
       const double front = b.distance(L"Rvpp", L"A3") + b.distance(L"A4", L"Svpp");
       return std::fabs(front - (back + b.value(kDt17))) <= kSeamTolerance;
     },
     SeamCheck::Reads::kPoints},
    {shape_words::kSideSeamsDiffer,
     [](const DrawnBlock& b) {
       return std::fabs(b.distance(L"P1pp", L"Dxp") - b.distance(L"P1", L"Dyp")) <= kSeamTolerance;
     },
     SeamCheck::Reads::kPoints},
    // Every curve of the cap and of the armhole is fixed by named points:
    // each is measured as the sketch draws it from them (the cap's to the
    // seams' tolerance, as a drawn edge is). The armhole runs
    // from P1pp over Lp to Rvpp in front and from P1 over C1 to Rv behind.
    {shape_words::kSleeveCapMisfit,
     [](const DrawnBlock& b) {
       const auto at = [&b](KeyView name) { return b.point(name); };
       double cap = 0.0;
       for (const FittedCurve& c : sleeveCap(at))
         cap += DrawnEdge::fitSpline(ZcGeFitSpline(c.fitPoints, c.startTangent, c.endTangent)).length();
       const ZcGePoint3d P1pp = at(L"P1pp"), Lp = at(L"Lp"), P1 = at(L"P1"), C1 = at(L"C1"), Rv = at(L"Rv");
       const double armhole = drawnTangentArcLength(P1pp, Lp, P1pp + kRightwards) +
                              drawnTangentArcLength(Lp, at(L"Rvpp"), Lp + kUpwards) +
                              drawnTangentArcLength(P1, C1, P1 + kRightwards) +
                              arcLengthThrough(C1, upperBackArmholeMiddleOf(C1, Rv, at(L"A")), Rv);
       return capSetsInto(cap, armhole, kCapEase);
     },
     SeamCheck::Reads::kPoints},
};

}  // namespace

std::span<const SeamCheck> BlouseSimple_calculator::seamChecks() const { return kSeams; }
std::span<const ShapeCheck> BlouseSimple_calculator::shapeChecks() const { return kShapes; }

void BlouseSimple_calculator::calculate() {
  GridCalculator::calculate();
  if (!hasMeasurements()) return;
  calculateBack();
  calculateFront();
  calculateSleeve();
}

void BlouseSimple_calculator::calculateBack() {
  const auto m = [this](KeyView key) { return getMeasurement(key); };
  const double ZWo = getZWo(*this);
  const double opx = getOpx(*this);
  const double armholeWidth = opx * 0.1 + m(kDt8);
  const auto horizontal = [this](KeyView name) { return leftOf(name, 1.0); };

  setPoint(L"Sy", basePoint);
  setPoint(L"B", below(L"Sy", ZWo * 0.25 + m(kDt1) + ZWo * 0.125));
  setPoint(L"L", below(L"Sy", ZWo * 0.05));
  setPoint(L"P", below(L"Sy", ZWo * 0.05 + opx * 0.1 + m(kDt2)));
  setPoint(L"T", below(L"Sy", ZWo * 0.25 + m(kDt3)));
  setPoint(L"By", leftOf(L"B", m(kDt4)));
  setPoint(L"Ly", intersectLines(L"By", L"Sy", L"L", horizontal(L"L")));
  setPoint(L"Py", intersectLines(L"By", L"Sy", L"P", horizontal(L"P")));
  setPoint(L"Ty", intersectLines(L"By", L"Sy", L"T", horizontal(L"T")));
  setPoint(L"S", leftOf(L"Sy", opx * 0.05 + m(kDt5)));
  setPoint(L"Sv", above(L"S", m(kDt6)));
  setPoint(L"Svp", below(L"Sv", m(kDt29)));
  setPoint(L"L2", leftOf(L"S", m(kDK2)));
  setPoint(L"Pc", leftOf(L"Py", opx * 0.2 + m(kDt7)));
  setPoint(L"PL", leftOf(L"Pc", armholeWidth));
  setPoint(L"P1", leftOf(L"Pc", armholeWidth * 2 / 3));
  setPoint(L"T1", leftOf(L"T", distance(L"P", L"P1")) + ZcGeVector3d(0, m(kDt30), 0));
  setPoint(L"B1", leftOf(L"B", distance(L"P", L"P1")));
  setPoint(L"Lc", leftOf(L"L", distance(L"P", L"Pc")));
  setPoint(L"Ac", leftOf(L"Sy", distance(L"P", L"Pc")));
  setPoint(L"Tc", leftOf(L"T", distance(L"P", L"Pc")));
  setPoint(L"Bc", leftOf(L"B", distance(L"P", L"Pc")));
  setPoint(L"L1", leftOf(L"Ly", distance(L"Ly", L"Lc") * 0.5));
  setPoint(L"A", below(L"Ac", m(kDK1)));
  setPoint(L"Rv", leftOf(L"A", m(kDt9)));
  setPoint(L"Rvp", intersectLines(L"Ac", L"Sy", L"Rv", L"Svp"));
  setPoint(L"C", above(L"Pc", distance(L"Pc", L"A") * 0.25));
  setPoint(L"C1", leftOf(L"C", m(kDt10)));
  setPoint(L"L3", below(L"Lc", m(kDt11)));
  setPoint(L"T1p", leftOf(L"T1", m(kDt28)));
  setPoint(L"Dy", pointTowards(L"Ty", L"By", m(kDK3)));
  // The hem line through Dy, square to the centre line (also when "dK3" = 0
  // puts Dy on Ty).
  const ZcGePoint3d Dy = getPoint(L"Dy");
  const ZcGePoint3d acrossHem = Dy + (getPoint(L"By") - getPoint(L"Ty")).perpVector();
  setPoint(L"D1", intersectLines(L"P1", L"T1", Dy, acrossHem));
  setPoint(L"Dyp", intersectLines(L"P1", L"T1p", Dy, acrossHem));
  setPoint(L"Byp", intersectLines(L"B", L"By", L"P1", L"T1p"));
}

void BlouseSimple_calculator::calculateFront() {
  const auto m = [this](KeyView key) { return getMeasurement(key); };
  const double ZWo = getZWo(*this);
  const double opx = getOpx(*this);
  const double frontWidth = opx * 0.2 + m(kDt13);
  const double bustPointIn = opx * 0.1 + m(kDt14);
  // The shift of the dart's construction line left of Pl grows with the
  // chest girth.
  const auto dartShift = [&] {
    const double neck = distance(L"Sy", L"S");
    if (opx > 1200) return neck + 20;
    if (opx > 1000) return neck + 10;
    return neck;
  };

  setPoint(L"P1pp", leftOf(L"P1", m(kDt12)));
  setPoint(L"P2", below(L"P1pp", m(kDt21)));
  setPoint(L"Pl", leftOf(L"P1pp", (opx * 0.1 + m(kDt8)) / 3));
  setPoint(L"Tl", leftOf(L"T", distance(L"P", L"Pl")));
  setPoint(L"T1pp", leftOf(L"T1", distance(L"P1", L"P1pp")));
  setPoint(L"Bl", leftOf(L"B", distance(L"P", L"Pl")));
  setPoint(L"B1pp", leftOf(L"B", distance(L"P", L"P1pp")));
  setPoint(L"Px", leftOf(L"Pl", frontWidth));
  setPoint(L"X", rightOf(L"Px", bustPointIn));
  setPoint(L"X1", below(L"X", m(kDt18)));
  setPoint(L"Tx", leftOf(L"Tl", frontWidth));
  setPoint(L"Bx", leftOf(L"Bl", frontWidth));
  setPoint(L"Ax", above(L"Tx", ZWo * 0.25 + m(kDt3) + opx * 0.05));
  setPoint(L"Sx", below(L"Ax", opx * 0.05 + m(kDt5) + m(kDt15)));
  setPoint(L"Svpp", rightOf(L"Ax", distance(L"Sy", L"S")));
  setPoint(L"App", above(L"X", distance(L"Px", L"Ax")));
  setPoint(L"A1", above(L"Pl", distance(L"Pc", L"A") + m(kDt16)));

  // A2: the circle about X1 through App cut by the vertical dartShift left
  // of Pl, the crossing nearer App; the origin when they miss.
  const ZcGePoint3d X1 = getPoint(L"X1");
  const ZcGePoint3d Pl = getPoint(L"Pl");
  const double e = dartShift();
  const UIGe_Line dartLine{Pl + ZcGeVector3d(-e, 0, 0), Pl + ZcGeVector3d(-e, 1, 0)};
  ZcGePoint3d A2 = ZcGePoint3d::kOrigin;
  dartLine.intersectWith(UIGe_Circle(X1, X1.distanceTo(getPoint(L"App"))), A2, getPoint(L"App"));
  setPoint(L"A2", A2);
  setPoint(L"Al", rightOf(L"A2", dartShift()));

  // Rvpp: the back shoulder's length from A2 and the armhole's from Pl; the
  // crossing nearer A1 (a tie: the one left of A2 -> Pl). Circles that miss
  // each other (a chest too small for the shoulder, below the sizes the
  // method serves) fail as missedCrossing says.
  const UIGe_Circle shoulder(A2, distance(L"Svp", L"Rv") + m(kDt17));
  const UIGe_Circle armhole(Pl, distance(L"Pc", L"A") + m(kDt16));
  std::optional<ZcGePoint3d> right, left;
  ZcGePoint3d Rvpp = ZcGePoint3d::kOrigin;
  if (A2.distanceTo(Pl) >= UIGeConst::kTouchTol && shoulder.intersectWith(armhole, right, left, A2.distanceTo(Pl))) {
    const ZcGePoint3d A1 = getPoint(L"A1");
    Rvpp = !left || A1.distanceTo(*right) < A1.distanceTo(*left) ? *right : *left;
  } else {
    Rvpp = missedCrossing(shoulder.radius, armhole.radius);
  }
  setPoint(L"Rvpp", Rvpp);
  setPoint(L"A3", pointTowards(L"A2", L"Rvpp", distance(L"Svpp", L"App")));
  setPoint(L"A4", above(L"X1", distance(L"X1", L"A3")));
  setPoint(L"Lp", above(L"Pl", distance(L"Pc", L"A") * 0.25));
  setPoint(L"To", leftOf(L"Tl", m(kOt) * 0.25 + m(kDt19)));
  setPoint(L"Tv", rightOf(L"Tx", bustPointIn));
  setPoint(L"Bv", rightOf(L"Bx", bustPointIn));
  setPoint(L"Dx", below(L"Tx", distance(L"T1", L"D1") + m(kDt20)));
  setPoint(L"Txpp", rightOf(L"T1pp", m(kDt28)));
  setPoint(L"D1pp", intersectLines(L"P1pp", L"T1pp", L"D1", rightOf(L"D1", 1.0)));
  setPoint(L"Dxp", intersectLines(L"Dx", L"D1pp", L"P1pp", L"Txpp"));
  setPoint(L"Bxp", intersectLines(L"Bx", L"B", L"P1pp", L"Txpp"));
  setPoint(L"Sxp", getPoint(L"Sx") + (getPoint(L"Svpp") - getPoint(L"Ax")));
}

ZcGePoint3d BlouseSimple_calculator::upperBackArmholeMiddle() {
  return upperBackArmholeMiddleOf(getPoint(L"C1"), getPoint(L"Rv"), getPoint(L"A"));
}

// The back shoulder point turned with the dart onto the front's side, its
// height above the chest line, plus the front shoulder point's from Pl.
double BlouseSimple_calculator::armholeDepth() {
  const ZcGePoint3d L1 = getPoint(L"L1");
  const auto flat = [](ZcGePoint3d p) { return ZcGePoint3d(p.x, p.y, 0.0); };
  const double alpha = zcutAngle(flat(L1), flat(getPoint(L"L3"))) - zcutAngle(flat(L1), flat(getPoint(L"Lc")));
  const ZcGePoint3d turnedRv = ZcGeMatrix3d::rotation(alpha, ZcGeVector3d::kZAxis, L1) * getPoint(L"Rv");
  return distanceToLine(turnedRv, getPoint(L"P"), getPoint(L"Px")) + distance(L"Pl", L"Rvpp");
}

// Half the sum of four arcs along the armhole, each measured as the sketch
// draws it: where a front shoulder point passes to the other side of its
// armhole line, the arc turns the other way round a huge circle, and only
// its drawn length stays the armhole's.
double BlouseSimple_calculator::armholeLength() {
  const ZcGePoint3d Lp = getPoint(L"Lp");
  const double a1 = tangentArcLength(Lp, getPoint(L"Rvpp"), Lp + ZcGeVector3d(0, 1, 0));
  const double a2 = tangentArcLength(Lp, getPoint(L"P1pp"), Lp - ZcGeVector3d(0, 1, 0));
  const ZcGePoint3d P1 = getPoint(L"P1");
  const double a3 = tangentArcLength(P1, getPoint(L"C1"), P1 + ZcGeVector3d(1, 0, 0));
  const double a4 = arcLengthThrough(getPoint(L"C1"), upperBackArmholeMiddle(), getPoint(L"Rv"));
  return a2 * 0.5 + a1 * 0.5 + a3 * 0.5 + a4 * 0.5;
}

void BlouseSimple_calculator::calculateSleeve() {
  const auto m = [this](KeyView key) { return getMeasurement(key); };
  const auto vertical = [this](KeyView name) { return above(name, 1.0); };

  setPoint(L"G", rightOf(L"P", kSleeveOffset));
  setPoint(L"R", above(L"G", armholeDepth() * 0.5 - armholeDepth() * 0.1));
  setPoint(L"N", below(L"R", m(kRvN)));
  setPoint(L"N1", below(L"N", m(kDt27)));
  setPoint(L"E", below(L"R", m(kRvN) * 0.5 + m(kDt22)));
  setPoint(L"E2", rightOf(L"E", m(kDt25)));
  setPoint(L"RL", above(L"G", (getOpx(*this) * 0.1 + m(kDt8)) * 0.2));
  // G1 closes the cap at half the armhole's length from RL, on the
  // horizontal through R; a cap too short to reach it ends the stage.
  const ZcGePoint3d R = getPoint(L"R");
  const UIGe_Line capLine{R, R + ZcGeVector3d(1, 0, 0)};
  ZcGePoint3d G1;
  if (!capLine.intersectWith(UIGe_Circle(getPoint(L"RL"), armholeLength()), G1,
                             R + ZcGeVector3d(kCapReferenceReach, 0, 0)))
    throw Zcad::eInvalidInput;
  setPoint(L"G1", G1);
  const double capWidth = distance(L"R", L"G1");
  setPoint(L"E1", rightOf(L"E", capWidth));
  setPoint(L"E3", leftOf(L"E1", m(kDt26)));
  setPoint(L"P1p", rightOf(L"G", m(kDK4)));
  // The level of E (the horizontal through E and E2) at the sleeve seam.
  setPoint(L"E4", intersectLines(L"E", ZcGeVector2d(1, 0), L"P1p", ZcGeVector2d(0, 1)));
  setPoint(L"G2", rightOf(L"R", capWidth * 0.5 + m(kDt23)));
  setPoint(L"G3", rightOf(L"R", (capWidth * 0.5 + m(kDt23)) * 0.5));
  setPoint(L"G4", rightOf(L"G", capWidth));
  setPoint(L"GL", midPoint(L"RL", L"G3"));
  setPoint(L"G5", below(L"G1", distance(L"G4", L"G1") * 0.25));
  setPoint(L"G6", rightOf(L"G", distance(L"G", L"G4") * 0.5 + m(kDt24)));
  // The hem's width "SDR" from N on the level of N1: a circle about N
  // meeting that line. A width below nothing (which squared would draw a
  // hem again) or short of N1's drop leaves the hem without it, as
  // missedCrossing says.
  const double hem = m(kSDR);
  const double drop = distance(L"N", L"N1");
  if (hem < drop) missedCrossing(hem, drop);
  setPoint(L"N2", rightOf(L"N1", std::sqrt(std::max(0.0, hem * hem - drop * drop))));
  setPoint(L"N3", intersectLines(L"N", L"N2", L"P1p", vertical(L"P1p")));
  setPoint(L"G2p", below(L"G2", distance(L"G", L"R")));
}

// ---------------------------------------------------------------- sketch

namespace {

constexpr Segment kBodyConstructionLines[] = {
    {L"Sy", L"B"},     {L"Sy", L"By"}, {L"Sy", L"Ac"},   {L"S", L"Sv"},   {L"L1", L"L2"},     {L"Svp", L"Rv"},
    {L"Ac", L"Bc"},    {L"L", L"Lc"},  {L"L1", L"L3"},   {L"C", L"C1"},   {L"P", L"Px"},      {L"P2", L"X1"},
    {L"Al", L"Bl"},    {L"B", L"Bx"},  {L"Ax", L"Bx"},   {L"Ax", L"App"}, {L"Sx", L"Sxp"},    {L"Svpp", L"Sxp"},
    {L"App", L"Bv"},   {L"Tx", L"T"},  {L"T1", L"T1pp"}, {L"P1", L"B1"},  {L"P1pp", L"B1pp"}, {L"P1", L"Byp"},
    {L"P1pp", L"Bxp"}, {L"Al", L"A2"}, {L"A2", L"Rvpp"},
};

constexpr Segment kSleeveConstructionLines[] = {
    {L"R", L"N1"},  {L"R", L"G1"},  {L"G1", L"E1"},  {L"RL", L"G3"}, {L"RL", L"G1"}, {L"G", L"G4"},
    {L"G6", L"G5"}, {L"G5", L"G2"}, {L"G2", L"G2p"}, {L"E", L"E1"},  {L"N1", L"N2"}, {L"N", L"N3"},
};

// The front centre, hem and side seam.
constexpr Segment kFrontEdgeLines[] = {{L"Sx", L"Dx"}, {L"Dx", L"Dxp"}, {L"P1pp", L"Dxp"}};
// The front shoulder with the bust dart.
constexpr Segment kFrontShoulderLines[] = {{L"Rvpp", L"A3"}, {L"A3", L"X1"}, {L"X1", L"A4"}, {L"A4", L"Svpp"}};
// The back centre, hem and side seam.
constexpr Segment kBackEdgeLines[] = {{L"Sy", L"Dy"}, {L"Dy", L"Dyp"}, {L"P1", L"Dyp"}};

constexpr Segment kSleeveLines[] = {
    {L"RL", L"E2"}, {L"E2", L"N"}, {L"N", L"N2"}, {L"N2", L"E3"}, {L"N3", L"E4"}, {L"P1p", L"E4"}, {L"E3", L"G5"},
};

constexpr const wchar_t* kLabels[] = {
    L"Sy",  L"P",  L"L",   L"T",    L"B",    L"Py",   L"Ty",   L"Dy",   L"By", L"Pc", L"Tc", L"Bc", L"T1",
    L"T1p", L"D1", L"B1",  L"P1",   L"T1pp", L"D1pp", L"B1pp", L"P1pp", L"Bl", L"Bv", L"Bx", L"Dx", L"Tl",
    L"Tv",  L"Tx", L"To",  L"PL",   L"Pl",   L"P2",   L"Px",   L"X",    L"X1", L"Al", L"A1", L"A2", L"A3",
    L"A4",  L"Ax", L"App", L"Svpp", L"Sx",   L"Rvpp", L"S",    L"Sv",   L"A",  L"Ac", L"L1", L"L2", L"L3",
    L"Ly",  L"Lc", L"Rv",  L"C",    L"C1",   L"R",    L"G",    L"GL",   L"G1", L"G2", L"G3", L"G4", L"G5",
    L"G6",  L"RL", L"E",   L"E1",   L"E2",   L"E3",   L"E4",   L"N",    L"N1", L"N2", L"N3",
};

}  // namespace

void BlouseSimple_sketch::draw() {
  if (!calculator) return;
  try {
    DynamicGrid_sketch::draw();
    Sleeve();
  } catch (Zcad::ErrorStatus) {
  }
}

void BlouseSimple_sketch::drawConstruction() {
  drawSegments(kBodyConstructionLines);
  drawSegments(kSleeveConstructionLines);
  const double radius = getRX1(*calculator);
  const ZcGePoint3d centre = getPoint(L"X1");
  if (!(radius > 0.0) || !std::isfinite(radius) || !centre.isFinite()) return;
  auto bust = std::make_unique<ZcDbCircle>(centre, ZcGeVector3d::kZAxis, radius);
  bust->setDatabaseDefaults(zcdbHostApplicationServices()->workingDatabase());
  bust->worldDraw(worldDraw);
}

void BlouseSimple_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kFrontEdgeLines);
  const ZcGePoint3d P1pp = getPoint(L"P1pp"), Lp = getPoint(L"Lp");
  drawTangentArc(worldDraw, P1pp, Lp, P1pp + ZcGeVector3d(1, 0, 0));
  drawTangentArc(worldDraw, Lp, getPoint(L"Rvpp"), Lp + ZcGeVector3d(0, 1, 0));
  drawSegments(kFrontShoulderLines);
  const ZcGePoint3d Sx = getPoint(L"Sx");
  drawTangentArc(worldDraw, Sx, getPoint(L"Svpp"), Sx + ZcGeVector3d(1, 0, 0));
}

void BlouseSimple_sketch::drawBack() {
  drawBackDart();
  drawSegments(kBackEdgeLines);
  const ZcGePoint3d P1 = getPoint(L"P1");
  drawTangentArc(worldDraw, P1, getPoint(L"C1"), P1 + ZcGeVector3d(1, 0, 0));
  auto* family = dynamic_cast<BlouseSimple_calculator*>(calculator);
  if (family) drawThreePointArc(getPoint(L"C1"), family->upperBackArmholeMiddle(), getPoint(L"Rv"));
  drawLine(L"Rv", L"Rvp");
  drawTangentArc(worldDraw, getPoint(L"Rvp"), getPoint(L"Sv"), getPoint(L"Svp"));
  // The back neck leaves the centre line and meets the shoulder square.
  const ZcGePoint3d Sy = getPoint(L"Sy"), Sv = getPoint(L"Sv");
  drawFitSpline(worldDraw, {Sy, Sv}, quarterTurn(Sy - getPoint(L"Py")),
                quarterTurn(getPoint(L"Svp") - getPoint(L"Rv")));
}

void BlouseSimple_sketch::Sleeve() {
  useSleeveColor();
  drawSegments(kSleeveLines);
  for (const FittedCurve& c : sleeveCap([this](KeyView name) { return getPoint(name); }))
    drawFitSpline(worldDraw, c.fitPoints, c.startTangent, c.endTangent);
}

void BlouseSimple_sketch::drawPoints() { drawLabels(kLabels); }
