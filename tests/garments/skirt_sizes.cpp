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

namespace size_sweep {

namespace {

using namespace skirt_keys;

// ---------------------------------------------------------------- measuring

double x(const Block& b, const wchar_t* name) { return b.point(name).x; }
double y(const Block& b, const wchar_t* name) { return b.point(name).y; }

// The drawn edge from `from` to `to` that leaves `from` along `direction`.
double arcLeaving(const Block& b, const wchar_t* from, const wchar_t* to, const ZcGeVector3d& direction) {
  const ZcGePoint3d start = b.point(from);
  return tangentArcLength(start, b.point(to), start + direction);
}

// The arc about `centre` from `from` to `to` (every such arc of the skirts
// spans less than a half circle).
double arcAbout(const Block& b, const wchar_t* centre, const wchar_t* from, const wchar_t* to) {
  return shorterArcLength(b.point(centre), b.point(from), b.point(to));
}

// A waist runs from one end of its piece to the other through the points
// given, left to right: a dart whose legs cross, or a side point past a
// dart, folds the waist back on itself.
std::string runsInOrder(const Block& b, std::initializer_list<const wchar_t*> names) {
  const wchar_t* previous = nullptr;
  for (const wchar_t* name : names) {
    if (previous && x(b, name) < x(b, previous) - 1e-9)
      return CString(name).toUtf8() + " lies left of " + CString(previous).toUtf8() + " by " +
             std::to_string(x(b, previous) - x(b, name));
    previous = name;
  }
  return {};
}

// The first failure of several answers.
std::string first(std::initializer_list<std::string> answers) {
  for (const std::string& answer : answers)
    if (!answer.empty()) return answer;
  return {};
}

// A dart ends between the waist and the hip line: it shapes the body above
// the fullest girth only.
std::string tipAboveHipLine(const Block& b, const wchar_t* tip, const wchar_t* waist, const wchar_t* hip) {
  return expectWithin((CString(tip).toUtf8() + " between the waist and the hip line").c_str(), y(b, tip), y(b, hip),
                      y(b, waist));
}

// Seams a pattern maker sews together differ by no more than this; a method
// that shifts a side seam on purpose says by how much in its own check.
constexpr double kSeamTolerance = 0.5;

// ---------------------------------------------------------------- Virura

constexpr BodyKey kViruraBody[] = {
    {L"ZWo", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"TB", Kind::Length, "waistToSeat"},
    {L"TD", Kind::Length},
};

using Virura = BaseSkirt_Virura_calculator;

// The widths across of the four waist pieces (the intakes are taken across
// the curved waist).
double viruraWaist(GridCalculator& c) {
  const auto at = [&](const wchar_t* name) { return c.getPoint(name).x; };
  return (at(L"T6''") - at(L"T")) + (at(L"T4") - at(L"T6'")) + (at(L"T1") - at(L"T5'")) + (at(L"T5''") - at(L"T3"));
}

const Check kViruraChecks[] = {
    {"the side seams match, but for the side intake shifted to the front",
     [](const Block& b) {
       // The front takes kSideIntakeShift more of the side intake, the back
       // as much less: the tops of the two seams stand 2 x 5 apart across
       // their common foot, and their lengths differ by no more than that.
       const double front = arcLeaving(b, L"B2", L"T4", ZcGeVector3d::kYAxis);
       const double back = arcLeaving(b, L"B2", L"T3", ZcGeVector3d::kYAxis);
       return expectNear("front side above the hip line against the back's", front, back,
                         2 * Virura::kSideIntakeShift);
     }},
    {"the waist runs from centre front to centre back without folding back",
     [](const Block& b) {
       return first({runsInOrder(b, {L"T", L"T6''", L"T6'", L"T4"}), runsInOrder(b, {L"T3", L"T5''", L"T5'", L"T1"})});
     }},
    {"the darts end above the hip line",
     [](const Block& b) { return first({tipAboveHipLine(b, L"T7", L"T5", L"B3"), tipAboveHipLine(b, L"T8", L"T6", L"B4")}); }},
    // The sweep hands the grid a whole table, whose intakes are taken as
    // they come; graded as a pattern maker grades it (the waist set as one
    // edit, as the palette does), the method spreads the intake afresh and
    // the waist closes at half the waist and its ease.
    {"graded by its rule, the waist closes at half the waist and its ease",
     [](const Block& b) {
       BaseSkirt_Virura_calculator graded;
       graded.setMeasurements(b.measurements);
       graded.setBasePoint(b.point(L"T"));
       graded.setMeasurement(kOt, b.value(kOt));
       const Block gradedBlock{graded, graded.getMeasurements(), b.draw};
       return first({expectNear("half waist across", viruraWaist(graded), b.value(kOt) * 0.5 + Virura::kWaistEase, 1e-9),
                     runsInOrder(gradedBlock, {L"T", L"T6''", L"T6'", L"T4"}),
                     runsInOrder(gradedBlock, {L"T3", L"T5''", L"T5'", L"T1"})});
     }},
};

// ---------------------------------------------------------------- Vedavezudazid

constexpr BodyKey kVedavezudazidBody[] = {
    {L"ZWo", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"TD", Kind::Length},
};

const Check kVedavezudazidChecks[] = {
    {"the side seams match",
     [](const Block& b) {
       return expectNear("front side above the hip line against the back's", b.distance(L"B2", L"T5"),
                         b.distance(L"B2", L"T4"), kSeamTolerance);
     }},
    {"the waist closes at half the waist and its allowances",
     [](const Block& b) {
       const double waist = b.distance(L"T", L"T8a") + b.distance(L"T8b", L"T4") + b.distance(L"T1", L"T9a") +
                            b.distance(L"T9b", L"T5");
       return expectNear("half waist", waist, b.value(kOt) * 0.5 + b.value(kDk1) + b.value(kDt1), 1e-9);
     }},
    {"the waist runs from centre front to centre back without folding back",
     [](const Block& b) {
       return first({runsInOrder(b, {L"T1", L"T9a", L"T9b", L"T5"}), runsInOrder(b, {L"T4", L"T8b", L"T8a", L"T"})});
     }},
    {"the darts end above the hip line",
     [](const Block& b) { return first({tipAboveHipLine(b, L"T8", L"T6", L"B3"), tipAboveHipLine(b, L"T9", L"T7", L"B4")}); }},
};

// ---------------------------------------------------------------- Apuzo

constexpr BodyKey kApuzoBody[] = {
    {L"AB", Kind::Length, "waistToSeat"},
    {L"AC", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"ob", Kind::Girth, "seat", 1.0, Region::Lower},
};

using Apuzo = BaseSkirt_Apuzo_calculator;

const Check kApuzoChecks[] = {
    {"the side seams match, but for the front's side shifted out",
     [](const Block& b) {
       // The darts' widths differ by 10, which the waist widths carry: the
       // front's seam slants 10 farther across than the back's, and their
       // lengths differ by no more than that.
       const double back = arcLeaving(b, L"B1", L"A2", ZcGeVector3d::kYAxis) + b.distance(L"B1", L"C1");
       const double front = arcLeaving(b, L"B2", L"A4", ZcGeVector3d::kYAxis) + b.distance(L"B2", L"C2");
       return expectNear("front side seam against the back's", front, back,
                         Apuzo::kBackDartWidth - Apuzo::kFrontDartWidth);
     }},
    {"the waist closes at half the waist",
     [](const Block& b) {
       // Across the curved waist, the fixed darts being part of the widths.
       const double waist = (x(b, L"E") - x(b, L"A")) + (x(b, L"A2") - x(b, L"E1")) + (x(b, L"A'") - x(b, L"E1'")) +
                            (x(b, L"E'") - x(b, L"A4"));
       return expectNear("half waist across", waist, b.value(kOt) * 0.5, 1e-9);
     }},
    {"the waists run from centre to side without folding back",
     [](const Block& b) {
       return first({runsInOrder(b, {L"A", L"E", L"E1", L"A2"}), runsInOrder(b, {L"A4", L"E'", L"E1'", L"A'"})});
     }},
    {"the pieces lie apart",
     [](const Block& b) { return first({runsInOrder(b, {L"B1", L"B2"}), runsInOrder(b, {L"A2", L"A4"})}); }},
    {"the darts end above the hip line",
     [](const Block& b) { return first({tipAboveHipLine(b, L"D1", L"D", L"B"), tipAboveHipLine(b, L"D1'", L"D'", L"B'")}); }},
    {"the pleat rises from the hem to below the hip line",
     [](const Block& b) { return expectWithin("pleat top", y(b, L"F1"), y(b, L"C"), y(b, L"B")); }},
};

// ---------------------------------------------------------------- Ruzezaduv

constexpr BodyKey kRuzezaduvBody[] = {
    {L"ZW", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"ob", Kind::Girth, "seat", 1.0, Region::Lower},
};

const Check kRuzezaduvChecks[] = {
    {"the side seams match",
     [](const Block& b) {
       return expectNear("front side above the hip line against the back's", b.distance(L"B", L"Txx"),
                         b.distance(L"B", L"Tyy"), kSeamTolerance);
     }},
    {"the waist closes at half the waist and its ease",
     [](const Block& b) {
       // Across: the sloping pieces rise to the raised side point.
       const double waist = (x(b, L"Tx'x") - x(b, L"Tx")) + (x(b, L"Txx") - x(b, L"Tx'y")) +
                            (x(b, L"Ty") - x(b, L"Ty'y")) + (x(b, L"Ty'x") - x(b, L"Tyy"));
       return expectNear("half waist across", waist, b.value(kOt) * 0.5 + BaseSkirt_Ruzezaduv_calculator::kEase, 1e-9);
     }},
    {"the waist runs from centre front to centre back without folding back",
     [](const Block& b) {
       return first(
           {runsInOrder(b, {L"Tx", L"Tx'x", L"Tx'y", L"Txx"}), runsInOrder(b, {L"Tyy", L"Ty'x", L"Ty'y", L"Ty"})});
     }},
    {"the darts end above the hip line",
     [](const Block& b) {
       return first({tipAboveHipLine(b, L"Tx''", L"Tx'", L"Bx"), tipAboveHipLine(b, L"Ty''", L"Ty'", L"By")});
     }},
};

// ---------------------------------------------------------------- Ignatowski

constexpr BodyKey kIgnatowskiBody[] = {
    {L"ZWo", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"ob", Kind::Girth, "seat", 1.0, Region::Lower},
};

// The method's waist ease: the grid is 0.51 of the hip girth wide, and what
// the darts and the side take on the waist line leaves half the waist and a
// hundredth of the hips.
constexpr double kIgnatowskiWaistEase = 0.01;

const Check kIgnatowskiChecks[] = {
    {"the side seams match",
     [](const Block& b) {
       return expectNear("front side above the hip line against the back's", b.distance(L"7", L"20"),
                         b.distance(L"7", L"11"), kSeamTolerance);
     }},
    {"the waist closes at half the waist and its ease",
     [](const Block& b) {
       // On the waist line, before the side points are raised and the dart
       // legs lengthened to true the waist.
       const double waist = (x(b, L"25") - x(b, L"5")) + (x(b, L"19") - x(b, L"24")) + (x(b, L"16") - x(b, L"10")) +
                            (x(b, L"1") - x(b, L"15"));
       return expectNear("half waist across", waist, b.value(kOt) * 0.5 + kIgnatowskiWaistEase * b.value(kOb), 1e-9);
     }},
    {"the waist runs from centre front to centre back without folding back",
     [](const Block& b) {
       return first({runsInOrder(b, {L"5", L"25", L"24", L"19"}), runsInOrder(b, {L"10", L"16", L"15", L"1"})});
     }},
    {"the darts end above the hip line",
     [](const Block& b) { return first({tipAboveHipLine(b, L"14", L"12", L"13"), tipAboveHipLine(b, L"23", L"21", L"22")}); }},
};

// ---------------------------------------------------------------- circle skirts

constexpr BodyKey kCircleBody[] = {
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"DS", Kind::Length},
};

// The pieces drawn are half the skirt, cut twice: their waist arcs take half
// the waist with its ease.
std::string halfTheWaist(const Block& b, double waistArcs) {
  return expectNear("waist arcs of the pieces", waistArcs, (b.value(kOt) + b.value(kDk)) * 0.5, 1e-9);
}

// Every seam from the waist arc to the hem arc is the skirt length.
std::string seamsOfLength(const Block& b, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> seams) {
  for (const auto& [waist, hem] : seams)
    if (std::string wrong = expectNear("seam", b.distance(waist, hem), b.value(kDS), 1e-9); !wrong.empty())
      return wrong;
  return {};
}

const Check kFullCircleChecks[] = {
    {"the front's waist arcs are half the waist with its ease",
     [](const Block& b) { return halfTheWaist(b, arcAbout(b, L"O", L"T2", L"T") + arcAbout(b, L"O", L"T", L"T1")); }},
    {"the seams are the skirt length",
     [](const Block& b) { return seamsOfLength(b, {{L"T1", L"D1"}, {L"T2", L"D2"}, {L"T", L"D"}}); }},
};

const Check kHalfCircleChecks[] = {
    {"the front's waist arc is half the waist with its ease",
     [](const Block& b) { return halfTheWaist(b, arcAbout(b, L"O", L"T", L"T1")); }},
    {"the seams are the skirt length", [](const Block& b) { return seamsOfLength(b, {{L"T", L"D"}, {L"T1", L"D1"}}); }},
};

const Check kQuarterCircleChecks[] = {
    {"the waist arcs of front and back are half the waist with its ease",
     [](const Block& b) { return halfTheWaist(b, arcAbout(b, L"T", L"T4", L"T5") + arcAbout(b, L"T", L"T5", L"T1")); }},
    {"the seams are the skirt length",
     [](const Block& b) { return seamsOfLength(b, {{L"T4", L"D1"}, {L"T5", L"D2"}, {L"T1", L"D"}}); }},
};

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

// ---------------------------------------------------------------- bell

constexpr BodyKey kBellBody[] = {
    {L"ZW", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"ob", Kind::Girth, "seat", 1.0, Region::Lower},
};

const Check kBellChecks[] = {
    {"the side seams match",
     [](const Block& b) {
       return expectNear("front side above the hip line against the back's", b.distance(L"B", L"Tl"),
                         b.distance(L"B", L"Tp"), kSeamTolerance);
     }},
    {"the waist closes at half the waist and its ease",
     [](const Block& b) {
       // Across: the side point stands raised above the waist line.
       const double waist = (x(b, L"Tx'l") - x(b, L"Tx")) + (x(b, L"Tl") - x(b, L"Tx'p")) +
                            (x(b, L"Ty'l") - x(b, L"Tp")) + (x(b, L"Ty") - x(b, L"Ty'p"));
       return expectNear("half waist across", waist,
                         b.value(kOt) * 0.5 + b.value(bell_keys::kHalfHipAllowance), 1e-9);
     }},
    {"the waist runs from centre front to centre back without folding back",
     [](const Block& b) {
       return first({runsInOrder(b, {L"Tx", L"Tx'l", L"Tx'p", L"Tl"}), runsInOrder(b, {L"Tp", L"Ty'l", L"Ty'p", L"Ty"})});
     }},
    {"every gore widens at the hem by its flare on both seams",
     [](const Block& b) {
       const double flare = b.value(bell_keys::kDk2);
       const struct {
         const wchar_t *centre, *from, *to;
       } flares[] = {{L"Bx", L"S1ll", L"S1l"}, {L"B2", L"S2l", L"S1pp"}, {L"B2", L"S2ll", L"S2l"},
                     {L"B", L"S3l", L"S2pp"},  {L"B", L"S3ll", L"S3l"},   {L"B1", L"S4l", L"S3pp"},
                     {L"B1", L"S4ll", L"S4l"}, {L"By", L"S4p", L"S4pp"}};
       for (const auto& f : flares)
         if (std::string wrong = expectNear("flare", arcAbout(b, f.centre, f.from, f.to), flare, 1e-9); !wrong.empty())
           return wrong;
       return std::string();
     }},
};

// ---------------------------------------------------------------- the table

const Method kMethods[] = {
    {garments::named("BaseSkirt_Virura"), kViruraBody, kViruraChecks},
    {garments::named("BaseSkirt_Vedavezudazid"), kVedavezudazidBody, kVedavezudazidChecks},
    {garments::named("BaseSkirt_Apuzo"), kApuzoBody, kApuzoChecks},
    {garments::named("BaseSkirt_Ruzezaduv"), kRuzezaduvBody, kRuzezaduvChecks},
    {garments::named("BaseSkirt_Ignatowski"), kIgnatowskiBody, kIgnatowskiChecks},
    {garments::named("FullCircle_Skirt"), kCircleBody, kFullCircleChecks},
    {garments::named("HalfCircle_Skirt"), kCircleBody, kHalfCircleChecks},
    {garments::named("QuarterCircle_Skirt"), kCircleBody, kQuarterCircleChecks},
    {garments::named("Skirt_Banana"), kBananaBody, kBananaChecks},
    {garments::named("Skirt_Bell"), kBellBody, kBellChecks},
};

}  // namespace

std::span<const Method> skirtMethods() { return kMethods; }

}  // namespace size_sweep
