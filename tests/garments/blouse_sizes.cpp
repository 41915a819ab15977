// The size-sweep table of the blouse garments: body measurements, checks and
// failure lines per method.
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"
#include "SizeSweep.h"
#include "blouses/BlouseBase.h"

namespace size_sweep {

namespace {

// Walking two seams against each other, a pattern maker lets this much pass.
constexpr double kSeamTolerance = 3.0;
// A set-in sleeve's cap is eased into its armhole: longer than the armhole
// by no more than this share of it.
constexpr double kCapEase = 0.15;


// The arc the sketches draw from a to b leaving a towards t.
double tangentArc(const Block& b, const wchar_t* from, const wchar_t* to, const ZcGePoint3d& t) {
  return tangentArcLength(b.point(from), b.point(to), t);
}
double tangentArc(const Block& b, const wchar_t* from, const wchar_t* to, const wchar_t* towards) {
  return tangentArc(b, from, to, b.point(towards));
}

double capOutsideArmhole(double cap, double armhole) { return outside(cap, armhole, armhole * (1.0 + kCapEase)); }

using shape_words::kShoulderSeamsDiffer;
using shape_words::kSideSeamsDiffer;
using shape_words::kSleeveCapMisfit;

const ZcGeVector3d kRight(1, 0, 0);

// ---------------------------------------------------------------- blouse base

// The front length arcs run from the back neck point over the side of the
// neck, the chart's lengths from the side of the neck: each arc is its chart
// length scaled by their ratio at the chart size of the shipped defaults
// (cisFemaleAdult 32: hpsToBust 264, hpsToWaistFront 385).
constexpr double kFrontToBustArcPerChartLength = 324.0 / 264.0;
constexpr double kFrontOverBustArcPerChartLength = 493.0 / 385.0;
// The shipped blouse length against the shipped back waist length.
constexpr double kBlouseLengthPerChartLength = 600.0 / 390.0;

constexpr BodyKey kBaseBody[] = {
    {L"ZWo", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"opx", Kind::Girth, "chest", 1.0, Region::Upper},
    {L"SyTy", Kind::Length, "hpsToWaistBack"},
    {L"SySvXp", Kind::Length, "hpsToBust", kFrontToBustArcPerChartLength},
    {L"SySvXpTp", Kind::Length, "hpsToWaistFront", kFrontOverBustArcPerChartLength},
    {L"os", Kind::Girth, "neck", 1.0, Region::Upper},
    // A blouse as long, against the back, as the shipped one: a chart's
    // longer back with the shipped length would end the blouse above its
    // darts' tips.
    {L"DB", Kind::Length, "hpsToWaistBack", kBlouseLengthPerChartLength},
    {L"RvNv", Kind::Length, "shoulderToWrist"},
};

// Of the base's seams, the garment's rows measured here; the hip line is a
// check of the sweep's.
const SeamMeasure kBaseSeams[] = {
    {kShoulderSeamsDiffer.english,
     [](const Block& b) {
       return apartBeyond(b.distance(L"S4", L"R3"), b.distance(L"R2", L"S3") + b.value(L"_dt11"), kSeamTolerance);
     }},
    // Its tangent touches the neck circle about S4 and the bust circle.
    {L"its centre front does not run from the neckline to the bust",
     [](const Block& b) {
       return std::max(apartBeyond(b.distance(L"S4", L"S5"), b.distance(L"S", L"S2"), kSeamTolerance),
                       apartBeyond(b.distance(L"P6", L"P8"), b.distance(L"P6", L"P7"), kSeamTolerance));
     }},
    {kSideSeamsDiffer.english,
     [](const Block& b) {
       return apartBeyond(recordedSeam(b, {L"P16", L"T9a", L"B7", L"D7"}),
                          recordedSeam(b, {L"P16", L"T9b", L"B6", L"D6"}), kSeamTolerance);
     }},
    // The back armhole is drawn up to P12 only; above it the chord to the
    // shoulder point stands for it.
    {kSleeveCapMisfit.english,
     [](const Block& b) {
       const ZcGePoint3d P15 = b.point(L"P15"), R6p = b.point(L"R6p");
       const ZcGePoint3d P16pp = b.point(L"P16pp"), R6 = b.point(L"R6");
       const double cap = tangentArc(b, L"P16pp", L"P14", L"P10pp") + b.distance(L"P14", L"R9") +
                          tangentArc(b, L"R9", L"R7", L"R8") + tangentArc(b, L"R7", L"R6", L"R5") +
                          fitSplineLength({P16pp, pointAlong(P15, R6p, P15.distanceTo(R6p) * 0.5), R6},
                                          P16pp - b.point(L"P10pp"), R6 - P16pp);
       const double armhole = tangentArc(b, L"P16", L"P13", L"P10") + tangentArc(b, L"P13", L"R3", L"R1") +
                              tangentArc(b, L"P16", L"P12", b.point(L"P16") + kRight) + b.distance(L"P12", L"R2");
       return capOutsideArmhole(cap, armhole);
     }},
};

const Check kBaseChecks[] = {
    {"the hip line is half the hip girth with its ease",
     [](const Block& b) {
       return expectNear("hip line", b.distance(L"B1", L"B6") + b.distance(L"B7", L"B4"),
                         b.value(L"obt") * 0.5 + b.value(L"dKobt"), kSeamTolerance);
     }},
};

// ---------------------------------------------------------------- simple blouse

constexpr BodyKey kSimpleBody[] = {
    {L"ZWo", Kind::Length},
    {L"opx", Kind::Girth, "chest", 1.0, Region::Upper},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"RvRv", Kind::Length, "shoulderToShoulder"},
    {L"RvN", Kind::Length, "shoulderToWrist"},
};

const SeamMeasure kSimpleSeams[] = {
    // The front shoulder with its dart closed.
    {kShoulderSeamsDiffer.english,
     [](const Block& b) {
       const double back = b.distance(L"Rv", L"Rvp") + tangentArc(b, L"Rvp", L"Sv", L"Svp");
       const double front = b.distance(L"Rvpp", L"A3") + b.distance(L"A4", L"Svpp");
       return apartBeyond(front, back + b.value(L"_dt17"), kSeamTolerance);
     }},
    {kSideSeamsDiffer.english,
     [](const Block& b) {
       return apartBeyond(recordedSeam(b, {L"P1pp", L"Dxp"}), recordedSeam(b, {L"P1", L"Dyp"}), kSeamTolerance);
     }},
    // The upper and the under cap both run from RL to G5.
    {kSleeveCapMisfit.english,
     [](const Block& b) {
       const std::vector<double> caps = recordedCurves(b, L"RL", L"G5");
       if (caps.size() != 2) return std::numeric_limits<double>::quiet_NaN();
       return capOutsideArmhole(caps[0] + caps[1], recordedSeam(b, {L"P1pp", L"Lp", L"Rvpp"}) +
                                                       recordedSeam(b, {L"P1", L"C1", L"Rv"}));
     }},
};

// ---------------------------------------------------------------- blouse without tucks

constexpr BodyKey kNoTuckBody[] = {
    {L"ZWo", Kind::Length},
    {L"opx", Kind::Girth, "chest", 1.0, Region::Upper},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
};

const SeamMeasure kNoTuckSeams[] = {
    // Moving the seam by "_dtoff" cuts the front shoulder anew at its neck
    // and armhole: it may gain or lose up to that much.
    {kShoulderSeamsDiffer.english,
     [](const Block& b) {
       return apartBeyond(b.distance(L"23p", L"21p"), b.distance(L"18p", L"15p") + b.value(L"_dt12"),
                          b.value(L"_dtoff"));
     }},
    {kSideSeamsDiffer.english,
     [](const Block& b) {
       return apartBeyond(b.along({L"9", L"9pa", L"28"}), b.along({L"9", L"9pb", L"28"}), kSeamTolerance);
     }},
    // A construction line joins 12R to 8R and 8R to 11R too: the cap's
    // arcs are the curves between them.
    {kSleeveCapMisfit.english,
     [](const Block& b) {
       const double cap = recordedSeam(b, {L"24g", L"12R"}) + recordedCurve(b, L"12R", L"8R") +
                          recordedCurve(b, L"8R", L"11R") + recordedCurve(b, L"11R", L"10Rp") +
                          recordedCurve(b, L"10Rp", L"9g") + recordedCurve(b, L"9g", L"24g");
       const double armhole = recordedCurve(b, L"9", L"24") + recordedCurve(b, L"24", L"23p") +
                              recordedCurve(b, L"9", L"25") + recordedCurve(b, L"25", L"18p");
       return capOutsideArmhole(cap, armhole);
     }},
};

// The front neck point S4 is where the front length arc to the bust,
// hung from the bust point, meets the front shoulder: with the back length
// and the two front arcs drawn apart, the arc no longer reaches the
// shoulder (the circles miss) or the bust rises above its neck, and the
// method has no front to draw.
constexpr Served kBaseServed{0.85, 1.4, 0.95, 1.1};

const Method kMethods[] = {
    {garments::named("BlouseBase"), kBaseBody, kBaseChecks, {}, kBaseServed},
    {garments::named("BlouseSimple"), kSimpleBody, {}},
    {garments::named("BlouseNoTuck"), kNoTuckBody, {}},
};

const GarmentSeams kSeams[] = {
    {"BlouseBase", kBaseSeams}, {"BlouseSimple", kSimpleSeams}, {"BlouseNoTuck", kNoTuckSeams}};

}  // namespace

std::span<const Method> blouseMethods() { return kMethods; }
std::span<const GarmentSeams> blouseSeams() { return kSeams; }

}  // namespace size_sweep
