// The size-sweep table of the skirts: body measurements, checks and failure
// lines per method.
//
// The hip girths of the methods are taken at the fullest part of the seat
// (the chart's "seat"); the banana skirt's girth above the hips is the
// chart's "hips", taken at the hip bone between the waist and the seat. Body
// height and the skirt lengths have no column: they are graded only.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"
#include "SizeSweep.h"
#include "skirts/BaseSkirt_Apuzo.h"
#include "skirts/BaseSkirt_Ruzezaduv.h"
#include "skirts/BaseSkirt_Vedavezudazid.h"
#include "skirts/BaseSkirt_Virura.h"
#include "skirts/CircleSkirts.h"
#include "skirts/Skirt_Banana.h"
#include "skirts/Skirt_Bell.h"
#include "zc/ge_spline.h"

namespace size_sweep {

namespace {

using namespace skirt_keys;

// ---------------------------------------------------------------- measuring

double x(const Block& b, const wchar_t* name) { return b.point(name).x; }

// The arc about `centre` from `from` to `to` (every such arc of the skirts
// spans less than a half circle).
double arcAbout(const Block& b, const wchar_t* centre, const wchar_t* from, const wchar_t* to) {
  return shorterArcLength(b.point(centre), b.point(from), b.point(to));
}

// ---------------------------------------------------------------- darted skirts

// The waist of one piece, left to right: from its end across to the dart's
// nearer leg, and from the far leg to its other end.
struct WaistPiece {
  const wchar_t *end, *leg, *farLeg, *otherEnd;
};

// A seam from one named point to another; a side seam above the hip line
// runs from its foot on the hip line up to the side point at the waist.
struct Seam {
  const wchar_t *from, *to;
};

// What the construction of a darted base skirt promises, checked alike for
// every method: the two side seams match (within what the method shifts
// between them on purpose; the garment's own seam row, measured here apart
// from it) and the waist closes at half the waist and its ease. Where its points lie (no dart's legs cross, no side point passes a
// dart, the darts end above the hip line) are the family's shapes, which
// the sweep holds every block to.
struct DartedSkirt {
  Seam frontSide, backSide;
  // The sides as drawn: straight lines, or arcs that leave the hip line
  // upwards.
  bool curvedSides;
  double sideTolerance;
  WaistPiece front, back;
  // The waist measured along its straight pieces (the method takes its
  // intakes along them), or across, as the method takes them across a
  // curved or raised waist.
  bool waistAlong;
  // What the waist closes at.
  double (*halfWaist)(const Block&);
};

// Seams a pattern maker sews together differ by no more than this.
constexpr double kSeamTolerance = 0.5;

double sideLength(const Block& b, const DartedSkirt& skirt, const Seam& seam) {
  if (!skirt.curvedSides) return b.distance(seam.from, seam.to);
  const ZcGePoint3d foot = b.point(seam.from);
  try {
    return tangentArcLength(foot, b.point(seam.to), foot + ZcGeVector3d::kYAxis);
  } catch (Zcad::ErrorStatus) {
    // No arc leaves the foot upwards to the top: the sketch draws the line.
    return b.distance(seam.from, seam.to);
  }
}

double sidesApart(const Block& b, const DartedSkirt& skirt) {
  return apartBeyond(sideLength(b, skirt, skirt.frontSide), sideLength(b, skirt, skirt.backSide),
                     skirt.sideTolerance);
}

double waistOf(const Block& b, const DartedSkirt& skirt, const WaistPiece& piece) {
  if (skirt.waistAlong) return b.distance(piece.end, piece.leg) + b.distance(piece.farLeg, piece.otherEnd);
  return (x(b, piece.leg) - x(b, piece.end)) + (x(b, piece.otherEnd) - x(b, piece.farLeg));
}

std::vector<Check> dartedChecks(const DartedSkirt& skirt, std::initializer_list<Check> own = {}) {
  std::vector<Check> checks;
  if (skirt.halfWaist)
    checks.push_back({"the waist closes at half the waist and its ease", [&skirt](const Block& b) {
                        return expectNear("half waist", waistOf(b, skirt, skirt.front) + waistOf(b, skirt, skirt.back),
                                          skirt.halfWaist(b), 1e-9);
                      }});
  checks.insert(checks.end(), own);
  return checks;
}

// ---------------------------------------------------------------- Virura

constexpr BodyKey kViruraBody[] = {
    {L"ZWo", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"TB", Kind::Length, "waistToSeat"},
    {L"TD", Kind::Length},
};

using Virura = BaseSkirt_Virura_calculator;

// The front takes kSideIntakeShift more of the side intake, the back as much
// less: the tops of the two side seams stand 2 x 5 apart across their common
// foot, and their lengths differ by no more than that. Each size is graded
// as a pattern maker grades it (the waist set as one edit, as the palette
// does): the method spreads the intake afresh, and the waist closes.
constexpr DartedSkirt kVirura{{L"B2", L"T4"},
                              {L"B2", L"T3"},
                              true,
                              2 * Virura::kSideIntakeShift,
                              {L"T", L"T6''", L"T6'", L"T4"},
                              {L"T3", L"T5''", L"T5'", L"T1"},
                              false,
                              [](const Block& b) { return b.value(kOt) * 0.5 + Virura::kWaistEase; }};

const std::vector<Check> kViruraChecks = dartedChecks(kVirura);
constexpr const wchar_t* kViruraRegraded[] = {kOt};

// ---------------------------------------------------------------- Vedavezudazid

constexpr BodyKey kVedavezudazidBody[] = {
    {L"ZWo", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"TD", Kind::Length},
};

constexpr DartedSkirt kVedavezudazid{
    {L"B2", L"T5"}, {L"B2", L"T4"}, false, kSeamTolerance, {L"T1", L"T9a", L"T9b", L"T5"}, {L"T4", L"T8b", L"T8a", L"T"},
    true,
    [](const Block& b) { return b.value(kOt) * 0.5 + b.value(kDk1) + b.value(kDt1); }};

const std::vector<Check> kVedavezudazidChecks = dartedChecks(kVedavezudazid);

// ---------------------------------------------------------------- Apuzo

constexpr BodyKey kApuzoBody[] = {
    {L"AB", Kind::Length, "waistToSeat"},
    {L"AC", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"ob", Kind::Girth, "seat", 1.0, Region::Lower},
};

using Apuzo = BaseSkirt_Apuzo_calculator;

// The darts' widths differ by 10, which the waist widths carry: the front's
// side seam slants 10 farther across than the back's, and their lengths
// differ by no more than that. The fixed darts are part of the waist widths.
constexpr DartedSkirt kApuzo{{L"B2", L"A4"},
                             {L"B1", L"A2"},
                             true,
                             Apuzo::kBackDartWidth - Apuzo::kFrontDartWidth,
                             {L"A4", L"E'", L"E1'", L"A'"},
                             {L"A", L"E", L"E1", L"A2"},
                             false,
                             [](const Block& b) { return b.value(kOt) * 0.5; }};

const std::vector<Check> kApuzoChecks = dartedChecks(kApuzo);

// ---------------------------------------------------------------- Ruzezaduv

constexpr BodyKey kRuzezaduvBody[] = {
    {L"ZW", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"ob", Kind::Girth, "seat", 1.0, Region::Lower},
};

// Across: the sloping pieces rise to the raised side point.
constexpr DartedSkirt kRuzezaduv{
    {L"B", L"Txx"}, {L"B", L"Tyy"}, false, kSeamTolerance, {L"Tx", L"Tx'x", L"Tx'y", L"Txx"},
    {L"Tyy", L"Ty'x", L"Ty'y", L"Ty"}, false,
    [](const Block& b) { return b.value(kOt) * 0.5 + BaseSkirt_Ruzezaduv_calculator::kEase; }};

const std::vector<Check> kRuzezaduvChecks = dartedChecks(kRuzezaduv);

// ---------------------------------------------------------------- Ignatowski

constexpr BodyKey kIgnatowskiBody[] = {
    {L"ZWo", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"ob", Kind::Girth, "seat", 1.0, Region::Lower},
};

// The method's waist ease: the grid is 0.51 of the hip girth wide, and what
// the darts and the side take on the waist line leaves half the waist and a
// hundredth of the hips. Measured on the waist line, before the side points
// are raised and the dart legs lengthened to true the waist.
constexpr double kIgnatowskiWaistEase = 0.01;

constexpr DartedSkirt kIgnatowski{
    {L"7", L"20"}, {L"7", L"11"}, false, kSeamTolerance, {L"5", L"25", L"24", L"19"}, {L"10", L"16", L"15", L"1"},
    false,
    [](const Block& b) { return b.value(kOt) * 0.5 + kIgnatowskiWaistEase * b.value(kOb); }};

const std::vector<Check> kIgnatowskiChecks = dartedChecks(kIgnatowski);

// ---------------------------------------------------------------- circle skirts

constexpr BodyKey kCircleBody[] = {
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"DS", Kind::Length},
};

// The arc about `centre` from `from` to `to`.
struct Arc {
  const wchar_t *centre, *from, *to;
};

// A circle skirt's pieces as drawn: the waist arcs and the seams from the
// waist arc to the hem arc.
struct CircleSkirt {
  std::vector<Arc> waistArcs;
  std::vector<Seam> seams;
};

// The pieces drawn are half the skirt, cut twice: their waist arcs take half
// the waist with its ease; every seam is the skirt length.
std::vector<Check> circleChecks(const CircleSkirt& skirt) {
  return {
      {"the waist arcs of the pieces are half the waist with its ease",
       [&skirt](const Block& b) {
         double arcs = 0.0;
         for (const Arc& arc : skirt.waistArcs) arcs += arcAbout(b, arc.centre, arc.from, arc.to);
         return expectNear("waist arcs", arcs, (b.value(kOt) + b.value(kDk)) * 0.5, 1e-9);
       }},
      {"the seams are the skirt length",
       [&skirt](const Block& b) {
         for (const Seam& seam : skirt.seams)
           if (std::string wrong = expectNear("seam", b.distance(seam.from, seam.to), b.value(kDS), 1e-9);
               !wrong.empty())
             return wrong;
         return std::string();
       }},
  };
}

const CircleSkirt kFullCircle{{{L"O", L"T2", L"T"}, {L"O", L"T", L"T1"}},
                              {{L"T1", L"D1"}, {L"T2", L"D2"}, {L"T", L"D"}}};
const CircleSkirt kHalfCircle{{{L"O", L"T", L"T1"}}, {{L"T", L"D"}, {L"T1", L"D1"}}};
const CircleSkirt kQuarterCircle{{{L"T", L"T4", L"T5"}, {L"T", L"T5", L"T1"}},
                                 {{L"T4", L"D1"}, {L"T5", L"D2"}, {L"T1", L"D"}}};
const std::vector<Check> kFullCircleChecks = circleChecks(kFullCircle);
const std::vector<Check> kHalfCircleChecks = circleChecks(kHalfCircle);
const std::vector<Check> kQuarterCircleChecks = circleChecks(kQuarterCircle);

// ---------------------------------------------------------------- banana

constexpr BodyKey kBananaBody[] = {
    {L"ZWo", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"obt2", Kind::Girth, "hips", 1.0, Region::Lower},
    {L"DS.", Kind::Length},
};

double edgeLength(const BananaEdge& edge) {
  return fitSplineLength(edge.fitPoints, edge.startTangent, edge.endTangent);
}

const Check kBananaChecks[] = {
    {"the outer edge is long enough to take the inner one, and the mark shows where",
     [](const Block& b) {
       const double inner = edgeLength(Skirt_Banana_calculator::innerEdge(b.calculator));
       const double outer = edgeLength(Skirt_Banana_calculator::outerEdge(b.calculator));
       if (std::string wrong = expectWithin("inner edge", inner, 0.0, outer); !wrong.empty()) return wrong;
       return b.has(L"L5") ? std::string() : std::string("no mark");
     }},
};

// The lowest point drawn of the primitives that reach a named point (a
// curve along a dense sample of it).
double lowestDrawnThrough(const Block& b, const wchar_t* name) {
  const ZcGePoint3d at = b.point(name);
  double lowest = INFINITY;
  for (const ZcGiPrimitive& p : b.draw.primitives()) {
    std::vector<ZcGePoint3d> points(p.points.begin(), p.points.end());
    if (p.kind == ZcGiPrimitive::kSpline) {
      for (int i = 0; i < p.fitPoints.length(); ++i) points.push_back(p.fitPoints[i]);
      const ZcGePoint3dArray sample = ZcGeFitSpline(p.fitPoints, p.startTangent, p.endTangent).sample(1e-3);
      points.insert(points.end(), sample.begin(), sample.end());
    }
    if (std::none_of(points.begin(), points.end(), [&](const ZcGePoint3d& q) { return q.distanceTo(at) < 1e-6; }))
      continue;
    for (const ZcGePoint3d& q : points) lowest = std::min(lowest, q.y);
  }
  return lowest;
}

// The hem's edges and the mark drawn across the outer one, hung from the
// waist, against the floor.
const SeamMeasure kBananaSeams[] = {
    {shape_words::kHemBelowFloor.english,
     [](const Block& b) {
       const double floor = b.point(L"T").y - kWaistHeightShare * b.value(L"ZWo");
       return floor - std::min(lowestDrawnThrough(b, L"L"), lowestDrawnThrough(b, L"L5b"));
     }},
};

// ---------------------------------------------------------------- bell

constexpr BodyKey kBellBody[] = {
    {L"ZW", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"ob", Kind::Girth, "seat", 1.0, Region::Lower},
};

// Across: the side point stands raised above the waist line.
constexpr DartedSkirt kBell{
    {L"B", L"Tl"}, {L"B", L"Tp"}, false, kSeamTolerance, {L"Tx", L"Tx'l", L"Tx'p", L"Tl"}, {L"Tp", L"Ty'l", L"Ty'p", L"Ty"},
    false,
    [](const Block& b) { return b.value(kOt) * 0.5 + b.value(bell_keys::kHalfHipAllowance); }};

// Every gore widens at the hem by its flare on both seams: each hem arc
// about a hip point is "dk2" long.
constexpr Arc kBellFlares[] = {{L"Bx", L"S1ll", L"S1l"}, {L"B2", L"S2l", L"S1pp"}, {L"B2", L"S2ll", L"S2l"},
                                 {L"B", L"S3l", L"S2pp"},  {L"B", L"S3ll", L"S3l"},   {L"B1", L"S4l", L"S3pp"},
                                 {L"B1", L"S4ll", L"S4l"}, {L"By", L"S4p", L"S4pp"}};

const std::vector<Check> kBellChecks =
    dartedChecks(kBell, {{"every gore widens at the hem by its flare on both seams", [](const Block& b) {
                            for (const Arc& f : kBellFlares)
                              if (std::string wrong = expectNear("flare", arcAbout(b, f.centre, f.from, f.to),
                                                                 b.value(bell_keys::kDk2), 1e-9);
                                  !wrong.empty())
                                return wrong;
                            return std::string();
                          }}});

// ---------------------------------------------------------------- the table

// Where the waist and the hip are drawn apart, each within its own range,
// some methods run out of room: the narrower girth ranges below are those
// their blocks hold under such bodies. Regraded by a waist edit, the Virura
// skirt's block misses a point where the waist nears the hip; the Apuzo skirt's
// front and back overlap at the hip; the Vedavezudazid, Ignatowski and bell
// skirts fold their waist back where it outgrows the hip.
constexpr Served kViruraServed{0.9, 1.15};
constexpr Served kVedavezudazidServed{0.7, 1.25};
constexpr Served kApuzoServed{0.7, 1.2};
// A waist wider than the hips crosses front and back at the side, which the
// skirt's report says: its shipped waist is under three quarters of its
// hips, and girths graded apart keep it under them within these.
constexpr Served kRuzezaduvServed{0.85, 1.15};
constexpr Served kIgnatowskiServed{0.7, 1.3};
// The shipped bell skirt reaches nearly to the floor, and its banana
// likewise hangs far (its outer edge and the mark across it up to a
// centimetre below its end): a shorter body, the skirt's length kept, has
// its hem below the floor, which their reports say.
constexpr Served kBellServed{0.7, 1.2, 0.97, 1.2};
constexpr Served kBananaServed{0.7, 1.4, 0.86, 1.2};

const Method kMethods[] = {
    {garments::named("BaseSkirt_Virura"), kViruraBody, kViruraChecks, {}, kViruraServed, 1.5, kViruraRegraded},
    {garments::named("BaseSkirt_Vedavezudazid"), kVedavezudazidBody, kVedavezudazidChecks, {}, kVedavezudazidServed},
    {garments::named("BaseSkirt_Apuzo"), kApuzoBody, kApuzoChecks, {}, kApuzoServed},
    {garments::named("BaseSkirt_Ruzezaduv"), kRuzezaduvBody, kRuzezaduvChecks, {}, kRuzezaduvServed},
    {garments::named("BaseSkirt_Ignatowski"), kIgnatowskiBody, kIgnatowskiChecks, {}, kIgnatowskiServed},
    {garments::named("FullCircle_Skirt"), kCircleBody, kFullCircleChecks},
    {garments::named("HalfCircle_Skirt"), kCircleBody, kHalfCircleChecks},
    {garments::named("QuarterCircle_Skirt"), kCircleBody, kQuarterCircleChecks},
    {garments::named("Skirt_Banana"), kBananaBody, kBananaChecks, {}, kBananaServed},
    {garments::named("Skirt_Bell"), kBellBody, kBellChecks, {}, kBellServed},
};

// ---------------------------------------------------------------- seams

template <const DartedSkirt& skirt>
const SeamMeasure kSidesOf[] = {
    {shape_words::kSideSeamsDiffer.english, [](const Block& b) { return sidesApart(b, skirt); }}};

const GarmentSeams kSeams[] = {
    {"BaseSkirt_Virura", kSidesOf<kVirura>},   {"BaseSkirt_Vedavezudazid", kSidesOf<kVedavezudazid>},
    {"BaseSkirt_Apuzo", kSidesOf<kApuzo>},     {"BaseSkirt_Ruzezaduv", kSidesOf<kRuzezaduv>},
    {"BaseSkirt_Ignatowski", kSidesOf<kIgnatowski>}, {"Skirt_Bell", kSidesOf<kBell>},
    {"Skirt_Banana", kBananaSeams},
};

}  // namespace

std::span<const Method> skirtMethods() { return kMethods; }
std::span<const GarmentSeams> skirtSeams() { return kSeams; }

}  // namespace size_sweep
