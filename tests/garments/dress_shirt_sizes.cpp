// The size-sweep table of the dress and the shirt: body measurements, checks
// and failure lines per method.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"
#include "SizeSweep.h"
#include "dress_shirt/DressBase.h"
#include "dress_shirt/ShirtBase.h"

namespace size_sweep {

namespace {

const ZcGeVector3d X = ZcGeVector3d::kXAxis;

// Lengths along the drawn outline, from named points: straight runs
// (Block::along), arcs that leave their start towards a point, arcs through
// three points.
double arcThrough(const ZcGePoint3d& a, const ZcGePoint3d& m, const ZcGePoint3d& e) {
  return arcLength(ZcGeCircArc2d(a.convert2d(), m.convert2d(), e.convert2d()), a, e);
}

// Both methods give their sleeve head about a ninth more than the armhole
// it is set into (11 to 12 per cent at their reference bodies): a head
// with much less or much more ease would not set.
constexpr double kCapEaseLow = 0.08, kCapEaseHigh = 0.15;

std::string capEase(double head, double armhole) {
  return expectWithin("sleeve head's ease over the armhole", head / armhole - 1.0, kCapEaseLow, kCapEaseHigh);
}

// What both bodices promise, each measured on its own pieces: side seams
// of one length, the waist and the hip of the pieces half the body's plus
// the method's ease, and the back's diamond darts open (a crossed diamond
// inside the back cannot let the waist out).
using Measure = double (*)(const Block&);

// The side seams, walked against each other.
constexpr double kSideSeamTolerance = 0.5;

Check addsUp(const char* what, Measure pieces, const wchar_t* girth, const wchar_t* ease) {
  return {what, [=](const Block& b) {
            return expectNear(what, pieces(b), b.value(girth) * 0.5 + b.value(ease), 1.0);
          }};
}

Check dartsOpen(Measure narrowerDart) {
  return {"back waist darts open, never crossed",
          [=](const Block& b) { return expectWithin("narrower back dart", narrowerDart(b), 0.0, INFINITY); }};
}

// ---------------------------------------------------------------- the dress

DressBase_calculator& dress(const Block& b) { return dynamic_cast<DressBase_calculator&>(b.calculator); }

// The armhole the sleeve is set into: the front (lower arc and spline) and
// the back (lower arc and the armhole circle on both sides of its dart).
double dressArmhole(const Block& b) {
  DressBase_calculator& d = dress(b);
  return d.frontUnderarmArcLength() + d.frontArmholeSplineLength() + d.backUnderarmArcLength() +
         d.backArmholeLowerArcLength() + d.backArmholeTopArcLength();
}

// The sleeve head as drawn, once round: from the front underarm P6pp over
// P6x, P1pp and the crown R4 down to R3pp, and back under the arm over R11
// and R10 to P6pp.
double dressSleeveHead(const Block& b) {
  const ZcGePoint3d P6x = b.point(L"P6x"), P6pp = b.point(L"P6pp"), R6 = b.point(L"R6");
  return b.along({L"P6pp", L"P6x"}) + tangentArcLength(P6x, b.point(L"P1pp"), P6x - X) +
         b.along({L"P1pp", L"R6"}) +
         fitSplineLength({R6, b.point(L"R7"), b.point(L"R4")}, b.point(L"R5") - R6, X) +
         arcThrough(b.point(L"R4"), b.point(L"R8"), b.point(L"R3pp")) +
         tangentArcLength(b.point(L"R11"), b.point(L"R3pp"), b.point(L"R9")) + b.along({L"R11", L"R10"}) +
         tangentArcLength(P6pp, b.point(L"R10"), P6pp + X);
}

// The back shoulder seam, and the front's two pieces on both sides of its
// dart.
double dressBackShoulder(const Block& b) { return b.distance(L"R1p", L"S3p"); }
double dressFrontShoulder(const Block& b) { return b.distance(L"S6p", L"S11p") + b.distance(L"S10p", L"R3p"); }

// The side seams from the armhole down to the hem.
double dressBackSide(const Block& b) { return b.along({L"P5", L"T4p", L"B9", L"D9"}); }
double dressFrontSide(const Block& b) { return b.along({L"P6", L"T5p", L"B10", L"D10"}); }

// How far a dart between two named points opens along the waist line: the
// front's dart runs down to the hem and parts the front into two panels,
// which overlap (a dart below nothing) where the waist needs more than the
// chest line gives.
double dartOpening(const Block& b, const wchar_t* left, const wchar_t* right) {
  return (b.point(right) - b.point(left)).dotProduct(X);
}

// The waist of the pieces, darts taken out: the back from its centre to the
// side, less its two darts; the front from the side to its centre, less its
// dart.
double dressWaist(const Block& b) {
  const double back = b.distance(L"T1", L"T4p") - dartOpening(b, L"T9a", L"T9b") - dartOpening(b, L"T10a", L"T10b");
  const double front = b.distance(L"T5p", L"T3") - dartOpening(b, L"T6p", L"T6pp");
  return back + front;
}

// The hip of the pieces: the back from its centre to the side, the front
// from the side to its centre less its dart.
double dressHip(const Block& b) {
  return b.distance(L"B1", L"B9") + b.distance(L"B10", L"B3") - dartOpening(b, L"B8p", L"B8pp");
}

constexpr BodyKey kDressBody[] = {
    {L"ZWo", Kind::Length},
    {L"opx", Kind::Girth, "chest", 1.0, Region::Upper},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"RvNv", Kind::Length, "shoulderToWrist"},
    {L"SR", Kind::Girth, nullptr, 1.0, Region::Upper},
    {L"SD", Kind::Length},
};

// The back shoulder eased onto the front by dT1, and the side seams.
const SeamMeasure kDressSeams[] = {
    {shape_words::kShoulderSeamsDiffer.english,
     [](const Block& b) {
       return apartBeyond(dressBackShoulder(b) - dressFrontShoulder(b), b.value(L"dT1"), 1.0);
     }},
    {shape_words::kSideSeamsDiffer.english,
     [](const Block& b) { return apartBeyond(dressBackSide(b), dressFrontSide(b), kSideSeamTolerance); }},
};

const Check kDressChecks[] = {
    {"sleeve head against the armhole", [](const Block& b) { return capEase(dressSleeveHead(b), dressArmhole(b)); }},
    addsUp("waist of the pieces", dressWaist, L"ot", L"dKot"),
    dartsOpen([](const Block& b) {
      return std::min(dartOpening(b, L"T9a", L"T9b"), dartOpening(b, L"T10a", L"T10b"));
    }),
    addsUp("hip of the pieces", dressHip, L"obt", L"dKobt"),
};

// ---------------------------------------------------------------- the shirt

ShirtBase_calculator& shirt(const Block& b) { return dynamic_cast<ShirtBase_calculator&>(b.calculator); }

// The armhole and the neckline along the arcs the sketch draws, each the
// shorter arc between its ends, read here apart from the calculator's own
// measures.
double shirtArmhole(const Block& b) {
  ShirtBase_calculator& s = shirt(b);
  return s.frontUnderarmArcLength() + s.frontArmholeSplineLength() + s.backUnderarmArcsLength() +
         shorterArcLength(s.backArmholeCentre(), b.point(L"R2p"), b.point(L"Ca"));
}

// The sleeve head as drawn, once round: the cap from P17 up over P14, R11
// and the crown R9 down to R12, and back under the arm from R12 over Q2 and
// Q1 (on P16-R12p) to P17.
double shirtSleeveHead(const Block& b) {
  const ZcGePoint3d P17 = b.point(L"P17"), P16 = b.point(L"P16"), R12p = b.point(L"R12p");
  const ZcGePoint3d Q1 = P16 + (R12p - P16) * 0.25, Q2 = P16 + (R12p - P16) * 0.5;
  return tangentArcLength(P17, b.point(L"P14"), P17 - X) + b.along({L"P14", L"R11"}) +
         tangentArcLength(b.point(L"R11"), b.point(L"R9"), b.point(L"R10")) +
         tangentArcLength(b.point(L"R9"), b.point(L"R12"), b.point(L"R8")) + tangentArcLength(P17, Q1, P17 + X) +
         Q1.distanceTo(Q2) + tangentArcLength(Q2, b.point(L"R12"), Q2 + (R12p - P16));
}

double shirtNeckline(const Block& b) {
  ShirtBase_calculator& s = shirt(b);
  return s.backNeckSplineLength() + tangentArcLength(b.point(L"S8"), b.point(L"S7"), s.frontNeckTangentPoint()) +
         tangentArcLength(b.point(L"S7"), b.point(L"S6p"), s.frontNeckMidTangentPoint());
}

// The collar's lower edge, sewn to the neckline: the arc from K to K2 that
// leaves K horizontally.
double shirtCollarEdge(const Block& b) {
  const ZcGePoint3d K = b.point(L"K");
  return tangentArcLength(K, b.point(L"K2"), K - X);
}

// The side seams from the armhole down to the hem.
double shirtBackSide(const Block& b) { return b.along({L"P3", L"T3a", L"B12", L"B12p"}); }
double shirtFrontSide(const Block& b) { return b.along({L"P4", L"T4a", L"B13", L"B13p"}); }

// The waist and the hip of the pieces, darts taken out: the back from its
// centre to the side seam, less its two diamond darts; the front from the
// side seam to its centre, less its dart, which runs on to the hem.
double shirtWaist(const Block& b) {
  const double back = dartOpening(b, L"T3a", L"T1") - dartOpening(b, L"T13", L"T12") - dartOpening(b, L"T2a", L"T2b");
  return back + dartOpening(b, L"T6", L"T4a") - dartOpening(b, L"T11", L"T10");
}
double shirtHip(const Block& b) {
  return dartOpening(b, L"B12", L"B1") + dartOpening(b, L"B6", L"B13") - dartOpening(b, L"B11", L"B10");
}

constexpr BodyKey kShirtBody[] = {
    {L"ZWo", Kind::Length},
    {L"opx", Kind::Girth, "chest", 1.0, Region::Upper},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"DB", Kind::Length},
    {L"DR", Kind::Length, "shoulderToWrist"},
    {L"SR", Kind::Girth, nullptr, 1.0, Region::Upper},
};

// The shoulder seams within the back's ease dK5, and the side seams.
const SeamMeasure kShirtSeams[] = {
    {shape_words::kShoulderSeamsDiffer.english,
     [](const Block& b) {
       return apartBeyond(recordedSeam(b, {L"S3a", L"R2p"}),
                          recordedSeam(b, {L"S6p", L"S11p"}) + recordedSeam(b, {L"S10p", L"R3p"}), b.value(L"dK5"));
     }},
    {shape_words::kSideSeamsDiffer.english,
     [](const Block& b) { return apartBeyond(shirtBackSide(b), shirtFrontSide(b), kSideSeamTolerance); }},
};

const Check kShirtChecks[] = {
    {"sleeve head against the armhole", [](const Block& b) { return capEase(shirtSleeveHead(b), shirtArmhole(b)); }},
    // The band is laid out along the neckline's length and rises by "_dt25"
    // to its front end: its edge is longer, by less than rise² / run.
    {"collar against the neckline",
     [](const Block& b) {
       const double neck = shirtNeckline(b), rise = b.value(L"_dt25");
       return expectWithin("collar edge less the neckline", shirtCollarEdge(b) - neck, 0.0, rise * rise / neck);
     }},
    addsUp("waist of the pieces", shirtWaist, L"ot", L"dKot"),
    dartsOpen([](const Block& b) {
      return std::min(dartOpening(b, L"T13", L"T12"), dartOpening(b, L"T2a", L"T2b"));
    }),
    addsUp("hip of the pieces", shirtHip, L"obt", L"dKobt"),
};

const Method kMethods[] = {
    {garments::named("DressBase"), kDressBody, kDressChecks},
    {garments::named("ShirtBase"), kShirtBody, kShirtChecks},
};

const GarmentSeams kSeams[] = {{"DressBase", kDressSeams}, {"ShirtBase", kShirtSeams}};

}  // namespace

std::span<const Method> dressShirtMethods() { return kMethods; }
std::span<const GarmentSeams> dressShirtSeams() { return kSeams; }

}  // namespace size_sweep
