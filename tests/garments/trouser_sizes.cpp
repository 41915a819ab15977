// The size-sweep table of the trouser garments: body measurements, checks and
// failure lines per method.
//
// Keys a construction does not read (body height, a waist or leg length kept
// for the listing only) are not graded: they change nothing.
#include <cmath>
#include <initializer_list>
#include <limits>

#include "SizeSweep.h"
#include "zc/string.h"

namespace size_sweep {

namespace {

bool at(const ZcGePoint3d& p, const ZcGePoint3d& q) { return p.distanceTo(q) <= 1e-6; }

// The length of a recorded primitive, and its two ends.
struct Edge {
  ZcGePoint3d start, end;
  double length;
};

bool edgeOf(const ZcGiPrimitive& p, Edge& edge) {
  switch (p.kind) {
    case ZcGiPrimitive::kPolyline: {
      if (p.points.length() < 2) return false;
      double length = 0.0;
      for (int i = 1; i < p.points.length(); ++i) length += p.points[i - 1].distanceTo(p.points[i]);
      edge = {p.points[0], p.points[p.points.length() - 1], length};
      return true;
    }
    case ZcGiPrimitive::kCircularArc: {
      const ZcGeCircArc3d arc(p.points[0], p.points[1], p.points[2]);
      if (!arc.isValid()) return false;
      const ZcGePoint3d c = arc.center();
      const double sweep = (p.points[0] - c).angleTo(p.points[1] - c) + (p.points[1] - c).angleTo(p.points[2] - c);
      edge = {p.points[0], p.points[2], arc.radius() * sweep};
      return true;
    }
    case ZcGiPrimitive::kSpline: {
      const ZcGeFitSpline spline(p.fitPoints, p.startTangent, p.endTangent);
      if (!spline.isValid()) return false;
      edge = {p.fitPoints[0], p.fitPoints[p.fitPoints.length() - 1], spline.length()};
      return true;
    }
    default:
      return false;
  }
}

// The length of the edge drawn from one named point to another (a line, an
// arc or a curve, either way round); not a number when none is drawn.
double drawn(const Block& block, const wchar_t* from, const wchar_t* to) {
  const ZcGePoint3d a = block.point(from), b = block.point(to);
  for (const ZcGiPrimitive& p : block.draw.primitives()) {
    Edge edge;
    if (edgeOf(p, edge) && ((at(edge.start, a) && at(edge.end, b)) || (at(edge.start, b) && at(edge.end, a))))
      return edge.length;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

// A seam drawn through named points in order, one edge between each two.
double seam(const Block& block, std::initializer_list<const wchar_t*> names) {
  double length = 0.0;
  const wchar_t* last = nullptr;
  for (const wchar_t* name : names) {
    if (last) length += drawn(block, last, name);
    last = name;
  }
  return length;
}

// Seams sewn together match within what easing takes up: a centimetre and
// a half over a metre of seam (a knit's, stretched as it is sewn, more).
constexpr double kEasedShare = 0.015;
constexpr double kKnitEasedShare = 0.03;

std::string seamsMatch(double back, double front, double share = kEasedShare) {
  return expectNear("back", back, front, share * front);
}

// The waist of the pieces less their darts: never less than the body's
// (half) waist, nor more than its ease above it; exactly that where the
// darts take something in.
std::string waistWithEase(double net, double darts, double halfWaist, double ease) {
  if (darts > 1e-9) return expectNear("the waist", net, halfWaist + ease, 1e-6);
  return expectWithin("the waist without darts", net, halfWaist, halfWaist + ease + 1e-6);
}

// ------------------------------------------------------------ Aldrich

// The method's waist: half the waist and up to a centimetre of ease.
constexpr double kHalfWaistEase = 10.0;

constexpr BodyKey kAldrichBody[] = {
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"ob.", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"WB", Kind::Length, "waistToSeat"},
    {L"WS", Kind::Length, "crotchDepth"},
    {L"ZTv", Kind::Length, "waistToFloor"},
    {L"SN", Kind::Girth, nullptr, 1.0, Region::Lower},
};

const Check kAldrichChecks[] = {
    {"inside leg seams, front and back",
     [](const Block& b) { return seamsMatch(seam(b, {L"24", L"28"}), seam(b, {L"9", L"14"})); }},
    {"side seams, front and back",
     [](const Block& b) { return seamsMatch(seam(b, {L"22", L"26"}), seam(b, {L"11", L"12"})); }},
    {"the waist less its darts is half the waist measure with its ease",
     [](const Block& b) {
       const double front = seam(b, {L"10", L"11"}) - b.distance(L"0l", L"0p");
       const double back = seam(b, {L"21", L"22"}) - b.distance(L"30l", L"30p") - b.distance(L"31l", L"31p");
       return expectWithin("front and back", front + back, b.value(L"ot") * 0.5, b.value(L"ot") * 0.5 + kHalfWaistEase);
     }},
    {"the back crotch is longer than the front",
     [](const Block& b) {
       return expectWithin("back less front", seam(b, {L"21", L"24"}) - seam(b, {L"10", L"9"}), 0.0, INFINITY);
     }},
};

// ------------------------------------------------------------ Virura

constexpr BodyKey kViruraBody[] = {
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"ob.", Kind::Girth, "seat", 1.0, Region::Lower},
    // The back leg's share of the hip: half the back of the seat.
    {L"obt", Kind::Girth, "seatBack", 0.5, Region::Lower},
    {L"ZTv", Kind::Length, "waistToFloor"},
    {L"ZUo", Kind::Length, "inseam"},
    {L"ND", Kind::Girth, nullptr, 1.0, Region::Lower},
    {L"WS", Kind::Length, "crotchDepth"},
    {L"WD", Kind::Length},
};

// The back leg's hip width belongs to the hip measure when it keeps, within
// a tenth, the share of it the shipped measurements give it; graded apart,
// the two legs are cut for different hips and their side seams differ.
bool viruraHipsAgree(const Block& b) {
  static const double shipped = [] {
    const Measurements m = garments::shippedMeasurements(garments::named("BaseTrousers_Virura"));
    return m.getValue(L"obt") / m.getValue(L"ob.");
  }();
  return std::fabs(b.value(L"obt") / b.value(L"ob.") / shipped - 1.0) <= 0.1;
}

const Check kViruraChecks[] = {
    {"inside leg seams, front and back (the back shorter by its allowance)",
     [](const Block& b) {
       const double dk6 = b.measurements.hasValue(L"DK6") ? b.value(L"DK6") : b.value(L"dk6");
       return seamsMatch(seam(b, {L"39", L"34"}) + dk6, seam(b, {L"17", L"16"}));
     }},
    {"side seams, front and back",
     [](const Block& b) {
       if (!viruraHipsAgree(b)) return std::string();
       return seamsMatch(seam(b, {L"38", L"33"}), seam(b, {L"22", L"15"}));
     }},
    {"the waist less its darts is half the waist measure with the easing of both pieces",
     [](const Block& b) {
       const double front = seam(b, {L"22", L"14", L"14'", L"20'"}) - b.value(L"GZP");
       const double back = seam(b, {L"37", L"38"}) - b.value(L"GZT");
       const double eased = b.value(L"ot") * 0.5 + 2.0 * b.value(L"DT");
       // The shaped front waist runs a little longer than its straight width.
       return expectWithin("front and back", front + back, eased, eased + kEasedShare * b.value(L"ot") * 0.5);
     }},
    {"the back hip line is as wide as the back leg's hip",
     [](const Block& b) { return expectNear("28-29", b.distance(L"28", L"29"), b.value(L"obt"), 1e-6); }},
    {"the back crotch is longer than the front",
     [](const Block& b) {
       return expectWithin("back less front", seam(b, {L"37", L"39"}) - seam(b, {L"20'", L"17"}), 0.0, INFINITY);
     }},
};

// ------------------------------------------------------------ Vedavezudazid

// The same body measurements, and the same levels, for the jeans.
constexpr BodyKey kVedavezudazidBody[] = {
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"ZTv", Kind::Length, "waistToFloor"},
    {L"ZUo", Kind::Length, "inseam"},
    {L"ZKo", Kind::Length},
    {L"SN", Kind::Girth, nullptr, 1.0, Region::Lower},
};

const Check kVedavezudazidChecks[] = {
    {"inside leg seams, front and back",
     [](const Block& b) {
       return expectNear("back", seam(b, {L"U3", L"K5", L"D5"}), seam(b, {L"U1", L"K3", L"D3"}), 1e-6);
     }},
    {"side seams, front and back",
     [](const Block& b) {
       return seamsMatch(seam(b, {L"T7", L"B7", L"K4", L"D4"}), seam(b, {L"T5", L"B", L"K2", L"D2"}));
     }},
    {"the waist less its darts is half the waist measure with the allowance",
     [](const Block& b) {
       const double darts = b.distance(L"T3a", L"T3b") + b.distance(L"T9a", L"T9b");
       return waistWithEase(seam(b, {L"T4", L"T5"}) + seam(b, {L"T8", L"T7"}) - darts, darts,
                            b.value(L"ot") * 0.5, b.value(L"DK"));
     }},
    {"the back crotch is longer than the front",
     [](const Block& b) {
       return expectWithin("back less front", seam(b, {L"T8", L"U3"}) - seam(b, {L"T4", L"U1"}), 0.0, INFINITY);
     }},
};

// A waist nearly as large as the hips leaves the back's waist line shorter
// than half the waist: the back has no dart, and its draw names it. A rise
// too short to hold the hip line below the waist leaves no hip line.
constexpr const wchar_t* kVedavezudazidFailures[] = {L"T9'", L"B"};
// Both lines come soon where the waist and the hip, or the rise and the
// inside leg, are drawn apart: the method serves bodies near its own
// proportions.
constexpr Served kVedavezudazidServed{1.0, 1.15, 0.95, 1.1};

// ------------------------------------------------------------ Jeans


const Check kJeansChecks[] = {
    {"inside leg seams, front and back",
     [](const Block& b) {
       return expectNear("back", seam(b, {L"U3", L"K4", L"D4"}), seam(b, {L"U4", L"K3", L"D3"}), 1e-6);
     }},
    {"the waist less its yoke dart is half the waist measure with its ease",
     [](const Block& b) {
       const double dart = b.distance(L"T7l", L"T7p");
       return waistWithEase(seam(b, {L"T3", L"T4"}) + seam(b, {L"T4", L"T6"}) - dart, dart, b.value(L"ot") * 0.5,
                            Jeans_calculator::kWaistEase);
     }},
    {"turning the yoke closes its dart",
     [](const Block& b) {
       return expectNear("T6r to T7p against T6 to T7l", b.distance(L"T6r", L"T7p"), b.distance(L"T6", L"T7l"), 1e-6);
     }},
    {"the back crotch is longer than the front",
     [](const Block& b) {
       return expectWithin("back less front", seam(b, {L"T6", L"B4", L"U3"}) - seam(b, {L"T3", L"B1", L"U4"}), 0.0,
                           INFINITY);
     }},
};

// The yoke's waist line shorter than half the waist: the back has no yoke
// dart, and its draw names the dart's leg. A rise too short to hold the hip
// line below the yoke leaves no hip line.
constexpr const wchar_t* kJeansFailures[] = {L"T7l", L"B"};
// The back's waist line shortens as the rise grows: the men's rises (and
// their waists, nearer their seats) leave it short of the waist.
constexpr const char* kJeansChartGaps[] = {
    "cisMaleAdult 32", "cisMaleAdult 34", "cisMaleAdult 36", "cisMaleAdult 38", "cisMaleAdult 40",
    "cisMaleAdult 42", "cisMaleAdult 44", "cisMaleAdult 46", "cisMaleAdult 48", "cisMaleAdult 50"};
// Drawn apart, a waist a tenth larger against the seat already leaves the
// yoke short, and a waist-to-floor drawn short against the inside leg
// leaves no hip line.
constexpr Served kJeansServed{1.0, 1.05, 0.95, 1.05, kJeansChartGaps};

// ------------------------------------------------------------ Leggins

constexpr BodyKey kLegginsBody[] = {
    {L"ob.", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"ol", Kind::Girth, nullptr, 1.0, Region::Lower},
    {L"oh", Kind::Girth, "ankle", 1.0, Region::Lower},
    {L"ZUo", Kind::Length, "inseam"},
    {L"WS", Kind::Length, "crotchDepth"},
    {L"WL", Kind::Length},
    {L"WD", Kind::Length},
};

const Check kLegginsChecks[] = {
    {"inside leg seams, back and front",
     [](const Block& b) { return seamsMatch(seam(b, {L"13", L"16'"}), seam(b, {L"12", L"17'"}), kKnitEasedShare); }},
    {"the back crotch is longer than the front",
     [](const Block& b) {
       return expectWithin("back less front", seam(b, {L"20'", L"7'", L"13"}) - seam(b, {L"18", L"7''", L"12"}),
                           0.0, INFINITY);
     }},
};

// Drawn apart, a short rise with a long hip depth puts Aldrich's hip line
// below the crotch, and a large seat on a small waist and knee parts its
// leg seams; Virura's back leg (its share of the seat) and the seat
// itself grade apart into side seams that differ.
constexpr Served kAldrichServed{0.7, 1.3, 0.95, 1.2};
constexpr Served kViruraServed{0.95, 1.1, 0.95, 1.15};
// The knit's inside leg seams part where the seat and the calf are drawn
// far apart.
constexpr Served kLegginsServed{0.7, 1.25};

const Method kMethods[] = {
    {garments::named("BaseTrousers_Aldrich"), kAldrichBody, kAldrichChecks, {}, kAldrichServed},
    {garments::named("BaseTrousers_Virura"), kViruraBody, kViruraChecks, {}, kViruraServed},
    {garments::named("BaseTrousers_Vedavezudazid"), kVedavezudazidBody, kVedavezudazidChecks,
     kVedavezudazidFailures, kVedavezudazidServed},
    {garments::named("Jeans"), kVedavezudazidBody, kJeansChecks, kJeansFailures, kJeansServed},
    {garments::named("Leggins"), kLegginsBody, kLegginsChecks, {}, kLegginsServed},
};

}  // namespace

std::span<const Method> trouserMethods() { return kMethods; }

}  // namespace size_sweep
