#include "Leggins.h"

#include "CurveDrawing.h"
#include "PlaneGeometry.h"

using namespace leggins_keys;

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The levels from the waist down: 1 (waist), 7 (hip), 2 (crotch), 3
// (knee), 6 (calf), 5 (hem).
constexpr ShapeCheck kShapes[] = {
    {L"7", Way::kDown, L"1", kHipLineAboveWaistLine},
    {L"2", Way::kDown, L"7", kCrotchLineAboveHipLine},
    {L"3", Way::kDown, L"2", kKneeLineAboveCrotchLine},
    {L"6", Way::kDown, L"3", kCalfLineAboveKneeLine},
    {L"5", Way::kDown, L"6", kHemAboveCalfLine},
    // The back's centre seam rises from 7' through the back waist 19 to
    // 20'; shrunk far enough, the rise runs past the side line 1-2 into the
    // front.
    {L"1", Way::kRight, L"20'", kPiecesOverlap},
};

// The back's inside leg 13-16' against the front's 12-17', a knit's seams
// eased the more; the back crotch 20'-7'-13 against the front's 18-7''-12.
constexpr SeamCheck kSeams[] = {
    {kInsideLegSeamsDiffer,
     [](const DrawnBlock& b) {
       return seamsMatch(b.seam({L"13", L"16'"}), b.seam({L"12", L"17'"}), kKnitEasedSeamShare);
     }},
    {kBackCrotchShorter,
     [](const DrawnBlock& b) { return b.seam({L"20'", L"7'", L"13"}) >= b.seam({L"18", L"7''", L"12"}); }},
};

}  // namespace

std::span<const ShapeCheck> Leggins_calculator::shapeChecks() const { return kShapes; }
std::span<const SeamCheck> Leggins_calculator::seamChecks() const { return kSeams; }

// The grid hangs down from the waist point 1 on the side line: the crotch
// level at 2, the knee at 3, the calf at 6, the hem at 5 and the leg's end at
// 4; the back half lies left of the side line, the front half right of it.
void Leggins_calculator::calculate() {
  GridCalculator::calculate();
  const double S = 1.0 - getMeasurement(kShrink);
  const double B = S * getMeasurement(kOb);
  const double ZUo = getMeasurement(kZUo);
  const double dT = getMeasurement(kDT);

  setPoint(L"1", basePoint);
  setPoint(L"2", below(L"1", S * getMeasurement(kWS)));
  setPoint(L"3", below(L"2", ZUo * 0.4));
  setPoint(L"4", below(L"2", ZUo));
  setPoint(L"5", above(L"4", getMeasurement(kWD)));
  setPoint(L"6", below(L"3", getMeasurement(kWL)));
  setPoint(L"7", above(L"2", B / 20 + getMeasurement(kDt4)));
  setPoint(L"7'", leftOf(L"7", B * 0.25));
  setPoint(L"7''", rightOf(L"7", B * 0.25));
  setPoint(L"8", rightOf(L"2", B * 0.25));
  setPoint(L"9", leftOf(L"2", B * 0.25));
  setPoint(L"10", leftOf(L"1", B * 0.25));
  setPoint(L"11", rightOf(L"1", B * 0.25));
  setPoint(L"12", rightOf(L"8", B / 20 + getMeasurement(kDK1)));
  setPoint(L"13", leftOf(L"9", B * 0.1));
  setPoint(L"14", leftOf(L"6", S * getMeasurement(kOl) * 0.5));
  setPoint(L"15", rightOf(L"6", S * getMeasurement(kOl) * 0.5));
  setPoint(L"16", leftOf(L"5", S * getMeasurement(kOh) * 0.5));
  setPoint(L"16'", leftOf(L"16", getMeasurement(kDt5)));
  setPoint(L"17", rightOf(L"5", S * getMeasurement(kOh) * 0.5));
  setPoint(L"17'", rightOf(L"17", getMeasurement(kDt5)));
  setPoint(L"18", leftOf(L"11", getMeasurement(kDt2)));
  // The waistband's front end: dT from 18 along the front centre seam,
  // turned up above the waist line.
  const ZcGePoint3d P18 = lookupDirect(L"18");
  const ZcGeMatrix3d aboveWaist = ZcGeMatrix3d::mirroring(ZcGeLine3d(P18, P18 + ZcGeVector3d::kXAxis));
  setPoint(L"18'", aboveWaist * pointTowards(L"18", L"7''", dT));
  setPoint(L"19", rightOf(L"10", getMeasurement(kDt1)));
  const ZcGePoint3d P3 = lookupDirect(L"3");
  const ZcGePoint3d kneeLineEnd = P3 + ZcGeVector3d::kXAxis;
  setPoint(L"K18", lineIntersection(P3, kneeLineEnd, lookupDirect(L"13"), lookupDirect(L"14")));
  setPoint(L"K18'", rightOf(L"K18", getMeasurement(kDt3)));
  setPoint(L"K19", lineIntersection(P3, kneeLineEnd, lookupDirect(L"12"), lookupDirect(L"15")));
  setPoint(L"K19'", leftOf(L"K19", getMeasurement(kDt3)));
  setPoint(L"20", pointTowards(L"7'", L"19", distance(L"7'", L"19") + getMeasurement(kDK2)));
  setPoint(L"20'", pointTowards(L"19", L"20", distance(L"19", L"20") + dT));
  setPoint(L"8a", above(L"8", distance(L"8", L"12") * 0.5));
  setPoint(L"21", above(L"1", getMeasurement(kDK3)));
  setPoint(L"21'", above(L"21", dT));
  setPoint(L"t13", above(L"13", distance(L"9", L"13")));
}

namespace {

constexpr Segment kConstructionLines[] = {
    {L"7'", L"20"}, {L"20", L"21"}, {L"21", L"18"}, {L"10", L"11"}, {L"21'", L"4"}, {L"7'", L"7''"},
    {L"13", L"12"}, {L"9", L"10"},  {L"11", L"8"},  {L"8a", L"12"}, {L"18", L"19"}, {L"14", L"15"},
    {L"16", L"17"}, {L"13", L"14"}, {L"12", L"15"}, {L"14", L"16"}, {L"15", L"17"},
};
constexpr Segment kFrontLines[] = {
    {L"20'", L"21'"}, {L"21'", L"18'"}, {L"20", L"21"},    {L"21", L"18"},
    {L"18'", L"18"},  {L"18", L"7''"},  {L"16'", L"17'"},
};

}  // namespace

void Leggins_sketch::drawConstruction() { drawSegments(kConstructionLines); }

void Leggins_sketch::drawFront() {
  drawSegments(kFrontLines);
  drawBackCrotch();
  drawFrontCrotch();
  drawInsideLeg(L"13", L"K18'", L"14", L"16", L"16'");
  drawInsideLeg(L"12", L"K19'", L"15", L"17", L"17'");
}

void Leggins_sketch::drawBackCrotch() {
  drawLine(L"20'", L"7'");
  drawCentreArc(worldDraw, getPoint(L"t13"), getPoint(L"13"), getPoint(L"7'"));
}

void Leggins_sketch::drawFrontCrotch() {
  // The centre where the hip line meets the front inside leg's line.
  const ZcGePoint3d centre = calculator->intersectLines(L"7", L"7'", L"12", L"15");
  drawCentreArc(worldDraw, centre, getPoint(L"7''"), getPoint(L"12"));
}

void Leggins_sketch::drawInsideLeg(KeyView crotch, KeyView knee, KeyView calf, KeyView ankle, KeyView hem) {
  const ZcGePoint3d calfPoint = getPoint(calf);
  const ZcGePoint3d anklePoint = getPoint(ankle);
  const ZcGePoint3dArray fitPoints = {getPoint(crotch), getPoint(knee), calfPoint,
                                      pointAlong(calfPoint, anklePoint, calfPoint.distanceTo(anklePoint) * 0.5),
                                      getPoint(hem)};
  // Free ends: the curve takes its own direction at the crotch and the hem.
  drawFitSpline(worldDraw, fitPoints, ZcGeVector3d(), ZcGeVector3d());
}

void Leggins_sketch::drawPoints() {
  for (const wchar_t* name : {L"1",   L"2",  L"3",   L"4",    L"5",   L"6",    L"7",  L"7'",  L"7''", L"8",
                              L"9",   L"10", L"11",  L"12",   L"13",  L"14",   L"15", L"16",  L"17",  L"18",
                              L"18'", L"19", L"K18", L"K18'", L"K19", L"K19'", L"20", L"20'", L"21",  L"21'"})
    drawPointLabel(name);
}
