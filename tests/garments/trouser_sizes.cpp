// The size-sweep table of the trouser garments: body measurements, checks and
// failure lines per method. What the pieces sew together to (seams that
// match, a waist that adds up, a back crotch longer than the front) each
// garment checks itself, in its report; the sweep holds every size to those
// through its shapes.
//
// Keys a construction does not read (body height, a waist or leg length kept
// for the listing only) are not graded: they change nothing.
#include <cmath>

#include "SizeSweep.h"
#include "zc/string.h"

namespace size_sweep {

namespace {

// ------------------------------------------------------------ Aldrich

constexpr BodyKey kAldrichBody[] = {
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"ob.", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"WB", Kind::Length, "waistToSeat"},
    {L"WS", Kind::Length, "crotchDepth"},
    {L"ZTv", Kind::Length, "waistToFloor"},
    {L"SN", Kind::Girth, nullptr, 1.0, Region::Lower},
};

// The method's waist: half the waist (the garment's own check) and, with
// the shipped allowances, up to a centimetre of ease.
constexpr double kHalfWaistEase = 10.0;

const Check kAldrichChecks[] = {
    {"the waist less its darts is half the waist measure with its ease",
     [](const Block& b) {
       const double front = b.distance(L"10", L"11") - b.distance(L"0l", L"0p");
       const double back = b.distance(L"21", L"22") - b.distance(L"30l", L"30p") - b.distance(L"31l", L"31p");
       return expectWithin("front and back", front + back, b.value(L"ot") * 0.5 - 1e-6,
                           b.value(L"ot") * 0.5 + kHalfWaistEase + 1e-6);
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

// Held by construction; the seams, the waist and the crotch are the
// garment's own seam checks, which its report runs.
const Check kViruraChecks[] = {
    {"the back hip line is as wide as the back leg's hip",
     [](const Block& b) { return expectNear("28-29", b.distance(L"28", L"29"), b.value(L"obt"), 1e-6); }},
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
    {"turning the yoke closes its dart",
     [](const Block& b) {
       return expectNear("T6r to T7p against T6 to T7l", b.distance(L"T6r", L"T7p"), b.distance(L"T6", L"T7l"), 1e-6);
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
    {garments::named("BaseTrousers_Vedavezudazid"), kVedavezudazidBody, {},
     kVedavezudazidFailures, kVedavezudazidServed},
    {garments::named("Jeans"), kVedavezudazidBody, kJeansChecks, kJeansFailures, kJeansServed},
    {garments::named("Leggins"), kLegginsBody, {}, {}, kLegginsServed},
};

}  // namespace

std::span<const Method> trouserMethods() { return kMethods; }

}  // namespace size_sweep
