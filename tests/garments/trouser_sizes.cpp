// The size-sweep table of the trouser garments: body measurements, checks and
// failure lines per method. What the pieces sew together to (seams that
// match, a waist that adds up, a back crotch longer than the front) each
// garment checks itself, in its report; the sweep measures the same along
// the recorded drawing on its own, and holds the garment's rows to it.
//
// Keys a construction does not read (body height, a waist or leg length kept
// for the listing only) are not graded: they change nothing.
#include <cmath>
#include <limits>

#include "SizeSweep.h"
#include "trousers/Jeans.h"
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
// itself grade apart into side seams that differ: a back leg 6 % narrower
// than the hip's share, or 15 % wider, parts them.
constexpr Served kAldrichServed{0.7, 1.3, 0.95, 1.2};
constexpr Served kViruraServed{0.97, 1.03, 0.95, 1.15};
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

// ---------------------------------------------------------------- seams

using shape_words::kBackCrotchShorter;
using shape_words::kInsideLegSeamsDiffer;
using shape_words::kSideSeamsDiffer;
using shape_words::kWaistNotGirth;

// Seams sewn together match within what easing takes up: a centimetre and
// a half over a metre of seam (a knit's, stretched as it is sewn, more).
constexpr double kEasedShare = 0.015;
constexpr double kKnitEasedShare = 0.03;
// Lengths built to be equal may stand a rounding apart.
constexpr double kRounding = 1e-6;

double eased(double back, double front, double share = kEasedShare) { return apartBeyond(back, front, share * front); }

// How far the back crotch falls short of the front's.
double crotchShort(double back, double front) { return front - back; }

// The waist of the pieces less their darts: never less than the body's
// (half) waist, nor more than its ease above it; exactly that where the
// darts take something in.
double waistWithEase(double net, double darts, double halfWaist, double ease) {
  if (darts > 1e-9) return apartBeyond(net, halfWaist + ease, kRounding);
  return outside(net, halfWaist, halfWaist + ease + kRounding);
}

const SeamMeasure kAldrichSeams[] = {
    {kInsideLegSeamsDiffer.english,
     [](const Block& b) { return eased(recordedSeam(b, {L"24", L"28"}), recordedSeam(b, {L"9", L"14"})); }},
    {kSideSeamsDiffer.english,
     [](const Block& b) { return eased(recordedSeam(b, {L"22", L"26"}), recordedSeam(b, {L"11", L"12"})); }},
    {kWaistNotGirth.english,
     [](const Block& b) {
       const double front = recordedSeam(b, {L"10", L"11"}) - b.distance(L"0l", L"0p");
       const double back = recordedSeam(b, {L"21", L"22"}) - b.distance(L"30l", L"30p") - b.distance(L"31l", L"31p");
       return b.value(L"ot") * 0.5 - kRounding - (front + back);
     }},
    {kBackCrotchShorter.english,
     [](const Block& b) { return crotchShort(recordedSeam(b, {L"21", L"24"}), recordedSeam(b, {L"10", L"9"})); }},
};

const SeamMeasure kViruraSeams[] = {
    {kInsideLegSeamsDiffer.english,
     [](const Block& b) {
       const double dk6 = b.measurements.hasValue(L"DK6") ? b.value(L"DK6") : b.value(L"dk6");
       return eased(recordedSeam(b, {L"39", L"34"}) + dk6, recordedSeam(b, {L"17", L"16"}));
     }},
    {kSideSeamsDiffer.english,
     [](const Block& b) { return eased(recordedSeam(b, {L"38", L"33"}), recordedSeam(b, {L"22", L"15"})); }},
    {kWaistNotGirth.english,
     [](const Block& b) {
       const double front = recordedSeam(b, {L"22", L"14", L"14'", L"20'"}) - b.value(L"GZP");
       const double back = recordedSeam(b, {L"37", L"38"}) - b.value(L"GZT");
       const double eased = b.value(L"ot") * 0.5 + 2.0 * b.value(L"DT");
       // The shaped front waist runs a little longer than its straight width.
       return outside(front + back, eased - kRounding, eased + kEasedShare * b.value(L"ot") * 0.5);
     }},
    {kBackCrotchShorter.english,
     [](const Block& b) { return crotchShort(recordedSeam(b, {L"37", L"39"}), recordedSeam(b, {L"20'", L"17"})); }},
};

const SeamMeasure kVedavezudazidSeams[] = {
    {kInsideLegSeamsDiffer.english,
     [](const Block& b) {
       return apartBeyond(recordedSeam(b, {L"U3", L"K5", L"D5"}), recordedSeam(b, {L"U1", L"K3", L"D3"}), kRounding);
     }},
    {kSideSeamsDiffer.english,
     [](const Block& b) {
       return eased(recordedSeam(b, {L"T7", L"B7", L"K4", L"D4"}), recordedSeam(b, {L"T5", L"B", L"K2", L"D2"}));
     }},
    {kWaistNotGirth.english,
     [](const Block& b) {
       const double darts = b.distance(L"T3a", L"T3b") + b.distance(L"T9a", L"T9b");
       return waistWithEase(recordedSeam(b, {L"T4", L"T5"}) + recordedSeam(b, {L"T8", L"T7"}) - darts, darts,
                            b.value(L"ot") * 0.5, b.value(L"DK"));
     }},
    {kBackCrotchShorter.english,
     [](const Block& b) { return crotchShort(recordedSeam(b, {L"T8", L"U3"}), recordedSeam(b, {L"T4", L"U1"})); }},
};

const SeamMeasure kJeansSeams[] = {
    {kInsideLegSeamsDiffer.english,
     [](const Block& b) {
       return apartBeyond(recordedSeam(b, {L"U3", L"K4", L"D4"}), recordedSeam(b, {L"U4", L"K3", L"D3"}), kRounding);
     }},
    {kWaistNotGirth.english,
     [](const Block& b) {
       const double dart = b.distance(L"T7l", L"T7p");
       return waistWithEase(recordedSeam(b, {L"T3", L"T4"}) + recordedSeam(b, {L"T4", L"T6"}) - dart, dart,
                            b.value(L"ot") * 0.5, Jeans_calculator::kWaistEase);
     }},
    {kBackCrotchShorter.english,
     [](const Block& b) {
       return crotchShort(recordedSeam(b, {L"T6", L"B4", L"U3"}), recordedSeam(b, {L"T3", L"B1", L"U4"}));
     }},
};

const SeamMeasure kLegginsSeams[] = {
    {kInsideLegSeamsDiffer.english,
     [](const Block& b) {
       return eased(recordedSeam(b, {L"13", L"16'"}), recordedSeam(b, {L"12", L"17'"}), kKnitEasedShare);
     }},
    {kBackCrotchShorter.english,
     [](const Block& b) {
       return crotchShort(recordedSeam(b, {L"20'", L"7'", L"13"}), recordedSeam(b, {L"18", L"7''", L"12"}));
     }},
};

const GarmentSeams kSeams[] = {
    {"BaseTrousers_Aldrich", kAldrichSeams}, {"BaseTrousers_Virura", kViruraSeams},
    {"BaseTrousers_Vedavezudazid", kVedavezudazidSeams}, {"Jeans", kJeansSeams}, {"Leggins", kLegginsSeams},
};

}  // namespace

std::span<const Method> trouserMethods() { return kMethods; }
std::span<const GarmentSeams> trouserSeams() { return kSeams; }

}  // namespace size_sweep
