#include "BaseTrousers_Virura.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"

using namespace virura_trouser_keys;

namespace {

constexpr ZcGeVector3d kAlongX{1.0, 0.0, 0.0};
constexpr ZcGeVector3d kDown{0.0, -1.0, 0.0};

struct BackHipLine {
  ZcGePoint3d p28;
  ZcGePoint3d p29;
};

// 28 on the square to the line 26-27 through 26, 29 on the line 26-7, so
// that 28-29 runs parallel to 26-27 and is obt long. Q is where the
// parallel to 26-27 through 7 meets that square; 26, Q and 7 are the
// triangle that 26, 28 and 29 repeat at the scale obt / |7 Q|. When 7 lies
// on 26 or straight across from it there is no triangle: both stay at 26.
BackHipLine backHipLine(const ZcGePoint3d& p7, const ZcGePoint3d& p26, const ZcGePoint3d& p27, double obt) {
  const ZcGePoint3d foot = footOfPerpendicular(p7, p26, p27);
  const ZcGePoint3d q = p26 + (p7 - foot);
  const double across = p7.distanceTo(q);
  if (!(across > 0.0)) return {p26, p26};
  const double s1 = obt * p26.distanceTo(q) / across;
  const double s2 = obt * p7.distanceTo(p26) / across;
  return {p26 + (q - p26).normal() * s1, p26 + (p7 - p26).normal() * s2};
}

// The top of the back crotch: where the circle about 13 meets the line
// 26-28; of two hits the one nearer 28 (the host's first on a tie); none
// (no line where 28 stays on 26, too) fails as unmadePoint says.
ZcGePoint3d backCrotchTop(const ZcGePoint3d& p13, double radius, const ZcGePoint3d& p26, const ZcGePoint3d& p28) {
  const ZcGeCircArc3d circle(p13, ZcGeVector3d::kZAxis, radius);
  int count = 0;
  ZcGePoint3d h1, h2;
  if (radius < 0.0 || !circle.intersectWith(ZcGeLine3d(p26, p28), count, h1, h2) || count == 0)
    return unmadePoint(radius, p26.distanceTo(p28));
  if (count == 1) return h1;
  return h2.distanceTo(p28) < h1.distanceTo(p28) ? h2 : h1;
}

// The unit vector of v; a vector of no length stays as it is, which leaves
// the spline's end free.
ZcGeVector3d unit(const ZcGeVector3d& v) { return v.normal(); }

}  // namespace

double BaseTrousers_Virura_calculator::filedOrOld(KeyView filed, KeyView old) const {
  return measurements.hasValue(filed) ? measurements.getValue(filed) : measurements.getValue(old);
}

namespace {

using Way = ShapeCheck::Way;
using namespace shape_words;

// The levels from the waist down: 1 (waist), 7 (hip), 3 (crotch), 4
// (knee), the top of the square leg 15a, 6 (hem), 5 (floor). The leg's
// sides at the knee, 23 and 24, lie in order within its width at the hip
// (7 to 9); the front waist's shaped point 14' lies between the dart and
// the centre front 20'.
constexpr ShapeWords kSquareLegAboveKneeLine{L"the square part of its leg reaches above the knee line",
                                             L"prosta część nogawki sięga powyżej linii kolana"};
constexpr ShapeWords kKneeWiderThanHip{L"its leg is wider at the knee than at the hip",
                                       L"nogawka jest szersza w kolanie niż w biodrach"};
constexpr ShapeWords kKneeSidesCrossed{L"the sides of its leg cross at the knee",
                                       L"boki nogawki krzyżują się w kolanie"};
constexpr ShapeWords kWaistShapingPastCentre{L"its front waist shaping passes the centre front",
                                             L"kształtowanie talii przodu wychodzi poza środek przodu"};
constexpr ShapeWords kWaistShapingPastDart{L"its front waist shaping passes the front dart",
                                           L"kształtowanie talii przodu wychodzi poza zaszewkę przodu"};
constexpr ShapeCheck kShapes[] = {
    {L"7", Way::kDown, L"1", kHipLineAboveWaistLine},
    {L"3", Way::kDown, L"7", kCrotchLineAboveHipLine},
    {L"4", Way::kDown, L"3", kKneeLineAboveCrotchLine},
    {L"6", Way::kDown, L"4", kHemAboveKneeLine},
    {L"15a", Way::kDown, L"4", kSquareLegAboveKneeLine},
    {L"5", Way::kDown, L"6", kHemBelowFloor},
    {L"23", Way::kRight, L"7", kKneeWiderThanHip},
    {L"9", Way::kRight, L"24", kKneeWiderThanHip},
    {L"24", Way::kRight, L"23", kKneeSidesCrossed},
    {L"20'", Way::kRight, L"14'", kWaistShapingPastCentre},
    {L"14'", Way::kRight, L"22'p", kWaistShapingPastDart},
};

// The front leg runs from its waist 22-14-14'-20' down its side 22-15 and
// inside leg 17-16; the back from its waist 37-38 down 38-33 and 39-34,
// the inside leg shorter by its allowance DK6. The waist less its darts
// takes half the waist and both pieces' ease DT, the shaped front a little
// more than its straight width. The back leg is cut for its hip width obt,
// the front for the hip ob.: where the two are not the same hip the side
// seams part, and are said.
// Lengths built to be equal may stand a rounding apart.
constexpr double kRounding = 1e-6;
constexpr SeamCheck kSeams[] = {
    {kInsideLegSeamsDiffer,
     [](const DrawnBlock& b) {
       const double dk6 = b.hasValue(kDK6) ? b.value(kDK6) : b.value(kDK6Old);
       return b.seamsMatch({L"39", L"34"}, {L"17", L"16"}, kEasedSeamShare, dk6);
     }},
    {kSideSeamsDiffer,
     [](const DrawnBlock& b) {
       // Judged by the hips the two legs are cut for, which a report names.
       b.value(kObt);
       b.value(kOb);
       return b.seamsMatch({L"38", L"33"}, {L"22", L"15"});
     }},
    {kWaistNotGirth,
     [](const DrawnBlock& b) {
       const double front = b.seam({L"22", L"14", L"14'", L"20'"}) - b.value(kGZP);
       const double back = b.seam({L"37", L"38"}) - b.value(kGZT);
       const double eased = b.value(kOt) * 0.5 + 2.0 * b.value(kDT);
       return front + back >= eased - kRounding && front + back <= eased + kEasedSeamShare * b.value(kOt) * 0.5;
     }},
    {kBackCrotchShorter, [](const DrawnBlock& b) { return b.noShorter({L"37", L"39"}, {L"20'", L"17"}); }},
};

}  // namespace

std::span<const ShapeCheck> BaseTrousers_Virura_calculator::shapeChecks() const { return kShapes; }
std::span<const SeamCheck> BaseTrousers_Virura_calculator::seamChecks() const { return kSeams; }

// The front leg stands on its crease line 11-12 between the side line 1-5
// and the crotch point 9; the back leg is built over it from the back hip
// line 28-29 and the top of the back crotch 36.
void BaseTrousers_Virura_calculator::calculate() {
  GridCalculator::calculate();
  const double ot = getMeasurement(kOt);
  const double ob = getMeasurement(kOb);
  const double dk1 = filedOrOld(kDK1, kDK1Old);
  const double dk3 = filedOrOld(kDK3, kDK3Old);
  const double dk4 = filedOrOld(kDK4, kDK4Old);
  const double dk6 = filedOrOld(kDK6, kDK6Old);
  const double dt1 = filedOrOld(kDt1, kDt1Old);
  const double dt2 = filedOrOld(kDt2, kDt2Old);
  const double dt3 = filedOrOld(kDt3, kDt3Old);
  const double gzp = getMeasurement(kGZP);
  const double gzt = getMeasurement(kGZT);
  const double waistEase = getMeasurement(kDT);
  const double w = ob * 0.25 - kHipWidthReduction;
  const double hem = getMeasurement(kND) * 0.25 - kHemReduction;
  const double backWaist = ot * 0.25 + gzt + waistEase;
  // Where the level of `name` meets the line a-b.
  const auto acrossLevelOf = [this](KeyView name, KeyView a, KeyView b) {
    const ZcGePoint3d p = lookupDirect(name);
    return lineIntersection(p, p + kAlongX, lookupDirect(a), lookupDirect(b));
  };

  setPoint(L"1", basePoint);
  setPoint(L"2", below(L"1", getMeasurement(kWT)));
  setPoint(L"3", below(L"1", getMeasurement(kWS)));
  setPoint(L"4", below(L"3", getMeasurement(kZUo) * 0.4));
  setPoint(L"5", below(L"1", getMeasurement(kZTv)));
  setPoint(L"6", above(L"5", getMeasurement(kWD)));
  setPoint(L"7", above(L"3", ob * 0.05 + kHipLevelAllowance));
  setPoint(L"8", rightOf(L"7", w));
  setPoint(L"8a", rightOf(L"3", w));
  setPoint(L"9", rightOf(L"8", ob * 0.05 + dk1));
  setPoint(L"10", rightOf(L"2", w));
  const double k = distance(L"7", L"9") * 0.5;
  setPoint(L"11", rightOf(L"7", k));
  setPoint(L"12", rightOf(L"6", k));
  setPoint(L"13", rightOf(L"4", k));
  setPoint(L"14", rightOf(L"2", k));
  setPoint(L"14'", rightOf(L"14", getMeasurement(kMLT)));
  setPoint(L"15", leftOf(L"12", hem));
  setPoint(L"16", rightOf(L"12", hem));
  setPoint(L"15a", above(L"15", dt3));
  setPoint(L"16a", above(L"16", dt3));
  setPoint(L"17", acrossLevelOf(L"3", L"9", L"16a"));
  setPoint(L"18", acrossLevelOf(L"4", L"7", L"15a"));
  setPoint(L"19", acrossLevelOf(L"4", L"9", L"16a"));
  setPoint(L"20", leftOf(L"10", getMeasurement(kMPP1)));
  setPoint(L"20'", above(L"20", getMeasurement(kMPP2)));
  setPoint(L"21", leftOf(L"20", ot * 0.25 + gzp + waistEase));
  setPoint(L"22", above(L"21", dk3));
  setPoint(L"22'", midPoint(L"14", L"22"));
  const ZcGePoint3d p22s = lookupDirect(L"22'");
  setPoint(L"22''", ZcGePoint3d(p22s.x - kFrontDartShift, p22s.y - getMeasurement(kZP), p22s.z));
  setPoint(L"22'l", pointTowards(L"22'", L"22", gzp * 0.5));
  setPoint(L"22'p", pointTowards(L"22'", L"14", gzp * 0.5));
  setPoint(L"23", rightOf(L"18", getMeasurement(kMLK)));
  setPoint(L"24", leftOf(L"19", getMeasurement(kMLK)));
  setPoint(L"25", rightOf(L"11", getMeasurement(kLZT)));
  setPoint(L"26", rightOf(L"25", getMeasurement(kObt) * 0.25));
  setPoint(L"27", above(L"3", getMeasurement(kLBT)));
  const BackHipLine hipLine =
      backHipLine(lookupDirect(L"7"), lookupDirect(L"26"), lookupDirect(L"27"), getMeasurement(kObt));
  setPoint(L"28", hipLine.p28);
  setPoint(L"29", hipLine.p29);
  setPoint(L"30", rightOf(L"25", distance(L"25", L"29")));
  setPoint(L"31", rightOf(L"24", dt2));
  setPoint(L"32", leftOf(L"23", dt2));
  setPoint(L"33", leftOf(L"15", dt2));
  setPoint(L"33a", leftOf(L"15a", dt2));
  setPoint(L"34", rightOf(L"16", dt2));
  setPoint(L"34a", rightOf(L"16a", dt2));
  setPoint(L"35", acrossLevelOf(L"2", L"29", L"32"));
  setPoint(L"36",
           backCrotchTop(lookupDirect(L"13"), distance(L"13", L"35") - dk4, lookupDirect(L"26"), lookupDirect(L"28")));
  setPoint(L"37", pointTowards(L"36", L"35", getMeasurement(kMPT)));
  setPoint(L"38", pointTowards(L"37", L"35", backWaist));
  setPoint(L"39", pointTowards(L"31", L"30", distance(L"17", L"24") - dk6));
  setPoint(L"37'", pointTowards(L"37", L"35", backWaist * 0.5));
  setPoint(L"37''", pointOnPerpendicular(L"36", L"35", L"37'", getMeasurement(kZT)));
  setPoint(L"37'l", pointTowards(L"37'", L"38", gzt * 0.5));
  setPoint(L"37'p", pointTowards(L"37'", L"37", gzt * 0.5));
  setPoint(L"3a", intersectLines(L"3", L"17", L"7", L"15a"));
  setPoint(L"8b", above(L"8a", distance(L"8a", L"17") * 0.5));
  setPoint(L"dt1", rightOf(L"8", dt1));
  setPoint(L"25'", intersectLines(L"13", L"25", L"35", L"36"));
}

// ---------------------------------------------------------------- drawing

namespace {

constexpr Segment kFirstConstructionLines[] = {{L"1", L"5"}, {L"35", L"36"}};
constexpr Segment kConstructionLines[] = {
    {L"8a", L"39"},  {L"35", L"32"}, {L"32", L"33a"}, {L"33a", L"33"}, {L"6", L"34"},   {L"34", L"34a"},
    {L"34a", L"31"}, {L"31", L"30"}, {L"10", L"35"},  {L"28", L"29"},  {L"29", L"30"},  {L"26", L"27"},
    {L"3", L"17"},   {L"4", L"31"},  {L"12", L"14"},  {L"13", L"25'"}, {L"13", L"35"},  {L"13", L"36"},
    {L"22", L"7"},   {L"7", L"15a"}, {L"15a", L"15"}, {L"16", L"16a"}, {L"16a", L"9"},  {L"17", L"8b"},
    {L"8a", L"10"},  {L"21", L"22"}, {L"22", L"14"},  {L"14'", L"20'"},
};
constexpr Segment kFrontLines[] = {{L"22", L"14"}, {L"14", L"14'"}, {L"14'", L"20'"}};
constexpr Segment kFrontDartLines[] = {{L"22'", L"22''"}, {L"22''", L"22'l"}, {L"22''", L"22'p"}};
constexpr Segment kBackDartLines[] = {{L"37'", L"37''"}, {L"37''", L"37'l"}, {L"37''", L"37'p"}};

}  // namespace

void BaseTrousers_Virura_sketch::drawConstruction() {
  drawSegments(kFirstConstructionLines);
  // The line 36-28 carried on to the seat level.
  drawLine(getPoint(L"36"), calculator->intersectLines(L"36", L"28", L"3", L"17"));
  drawSegments(kConstructionLines);
  // Straight down from 22' to the back hip line 29-30.
  const ZcGePoint3d p22s = getPoint(L"22'");
  drawLine(p22s, calculator->intersectLines(L"29", L"30", L"22'", p22s - ZcGeVector3d::kYAxis));
  // The line 20'-dt1 carried on to the line 8b-17.
  drawLine(getPoint(L"20'"), calculator->intersectLines(L"20'", L"dt1", L"8b", L"17"));
}

void BaseTrousers_Virura_sketch::drawFront() {
  drawFrontDart();
  drawSegments(kFrontLines);
  drawFrontCrotch();
  const ZcGePoint3d p17 = getPoint(L"17");
  const ZcGePoint3d p24 = getPoint(L"24");
  drawSpline({p17, p24, getPoint(L"16a"), getPoint(L"16")}, unit(p24 - p17), kDown);
  drawLine(L"16", L"15");
  const ZcGePoint3d p22 = getPoint(L"22");
  const ZcGePoint3d p7 = getPoint(L"7");
  drawSpline({p22, p7, getPoint(L"3a"), getPoint(L"23"), getPoint(L"15a"), getPoint(L"15")}, unit(p7 - p22), kDown);
}

void BaseTrousers_Virura_sketch::drawFrontDart() { drawSegments(kFrontDartLines); }

void BaseTrousers_Virura_sketch::drawFrontCrotch() {
  const ZcGePoint3d p20s = getPoint(L"20'");
  const ZcGePoint3d dt1 = getPoint(L"dt1");
  const ZcGePoint3d p8b = getPoint(L"8b");
  const ZcGePoint3d p17 = getPoint(L"17");
  const ZcGePoint3d h = halfwayPoint(dt1, p17);
  drawSpline(
      {p20s, pointAlong(p20s, dt1, p20s.distanceTo(dt1) * 0.5), dt1, pointAlong(p8b, h, p8b.distanceTo(h) * 0.5), p17},
      pointAlong(p20s, dt1, 1.0) - p20s, unit(p17 - p8b));
}

void BaseTrousers_Virura_sketch::drawBack() {
  drawBackDart();
  drawLine(L"37", L"38");
  drawBackCrotch();
  const ZcGePoint3d p39 = getPoint(L"39");
  const ZcGePoint3d p31 = getPoint(L"31");
  drawSpline({p39, p31, getPoint(L"34a"), getPoint(L"34")}, unit(p31 - p39), kDown);
  drawLine(L"34", L"33");
  const ZcGePoint3d p38 = getPoint(L"38");
  const ZcGePoint3d p29 = getPoint(L"29");
  drawSpline({p38, p29, getPoint(L"32"), getPoint(L"33a"), getPoint(L"33")}, unit(p29 - p38), kDown);
}

void BaseTrousers_Virura_sketch::drawBackDart() { drawSegments(kBackDartLines); }

void BaseTrousers_Virura_sketch::drawBackCrotch() {
  const ZcGePoint3d x = calculator->intersectLines(L"36", L"28", L"10", L"8");
  const ZcGePoint3d p37 = getPoint(L"37");
  const ZcGePoint3d p28 = getPoint(L"28");
  const ZcGePoint3d p8 = getPoint(L"8");
  const ZcGePoint3d p8a = getPoint(L"8a");
  const ZcGePoint3d p39 = getPoint(L"39");
  drawSpline({p37, pointAlong(p37, p28, p37.distanceTo(p28) * 0.5), p28, pointAlong(p8, x, p8.distanceTo(x) * 0.5),
              pointAlong(p8a, p39, p8a.distanceTo(p39) * 0.5), p39},
             pointAlong(p37, p28, 1.0) - p37, kAlongX);
}

void BaseTrousers_Virura_sketch::drawPoints() {
  for (const wchar_t* name :
       {L"1",  L"2",  L"3",   L"4",    L"5",   L"6",   L"7",  L"8",   L"8a",  L"8b",   L"9",  L"10", L"11",
        L"12", L"13", L"14",  L"14'",  L"15",  L"15a", L"16", L"16a", L"17",  L"18",   L"19", L"20", L"20'",
        L"21", L"22", L"22'", L"22''", L"23",  L"24",  L"25", L"26",  L"27",  L"28",   L"29", L"30", L"31",
        L"32", L"33", L"33a", L"34",   L"34a", L"35",  L"36", L"37",  L"37'", L"37''", L"38", L"39"})
    drawPointLabel(name);
}

SELVAR_DEFINE_EXPORTED_DESC(BaseTrousers_Virura)
