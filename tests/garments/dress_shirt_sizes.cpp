// The size-sweep table of the dress and the shirt: body measurements, checks
// and failure lines per method.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "SizeSweep.h"
#include "dress_shirt/DressBase.h"
#include "dress_shirt/ShirtBase.h"
#include "dress_shirt/SleeveHead.h"

namespace size_sweep {

namespace {

const ZcGeVector3d X = ZcGeVector3d::kXAxis;

// How far a sleeve head lies past the ease both methods give it over the
// armhole it is set into.
double headPastEase(double head, double armhole) {
  return outside(head, armhole * (1.0 + kSleeveHeadEase.least), armhole * (1.0 + kSleeveHeadEase.most));
}

// What both bodices promise, each measured on its own pieces: side seams
// of one length, the waist and the hip of the pieces half the body's plus
// the method's ease, and the back's diamond darts open (a crossed diamond
// inside the back cannot let the waist out).
using Measure = double (*)(const Block&);

// The side seams, walked against each other.
constexpr double kSideSeamTolerance = 0.5;

// How far the pieces lie from half the girth with its ease, past what
// easing takes up.
double girthApart(const Block& b, Measure pieces, const wchar_t* girth, const wchar_t* ease) {
  const double eased = b.value(girth) * 0.5 + b.value(ease);
  return apartBeyond(pieces(b), eased, kEasedSeamShare * eased);
}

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

// The armhole the sleeve is set into, along the recorded drawing: the front
// (lower arc and curve) and the back (lower arc and the armhole circle on
// both sides of its dart).
double dressArmhole(const Block& b) {
  return recordedSeam(b, {L"P6", L"P12", L"R3p"}) + recordedSeam(b, {L"P5", L"P11", L"Ca"}) +
         recordedSeam(b, {L"Cb", L"R1p"});
}

// The sleeve head as drawn, once round: from the front underarm P6pp over
// P6x, P1pp and the crown R4 down to R3pp, and back under the arm over R11
// and R10 to P6pp.
double dressSleeveHead(const Block& b) {
  return recordedSeam(b, {L"P6pp", L"P6x", L"P1pp", L"R6", L"R4", L"R3pp", L"R11", L"R10", L"P6pp"});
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

// How wide a piece between two named points lies across, whichever way its
// ends have passed each other.
double wide(const Block& b, const wchar_t* a, const wchar_t* c) { return std::fabs(dartOpening(b, a, c)); }

// The waist of the pieces as drawn between the darts' legs, across, as the
// side seams' ends are raised: the back from its centre to the side in three
// pieces, the front from its centre to the side in two, each as wide as it
// lies.
double dressWaist(const Block& b) {
  const double back = wide(b, L"T1", L"T9b") + wide(b, L"T9a", L"T10b") + wide(b, L"T10a", L"T4p");
  return back + wide(b, L"T3", L"T6p") + wide(b, L"T6pp", L"T5p");
}

// The hip of the pieces as drawn: the back from its centre to the side, and
// the front's two panels on both sides of its dart, each as wide as it lies.
double dressHip(const Block& b) {
  return wide(b, L"B1", L"B9") + wide(b, L"B3", L"B8p") + wide(b, L"B8pp", L"B10");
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
    {shape_words::kSleeveCapMisfit.english,
     [](const Block& b) { return headPastEase(dressSleeveHead(b), dressArmhole(b)); }},
    {shape_words::kWaistNotGirth.english, [](const Block& b) { return girthApart(b, dressWaist, L"ot", L"dKot"); }},
    {shape_words::kHipNotGirth.english, [](const Block& b) { return girthApart(b, dressHip, L"obt", L"dKobt"); }},
};

const Check kDressChecks[] = {
    addsUp("waist of the pieces", dressWaist, L"ot", L"dKot"),
    dartsOpen([](const Block& b) {
      return std::min(dartOpening(b, L"T9a", L"T9b"), dartOpening(b, L"T10a", L"T10b"));
    }),
    addsUp("hip of the pieces", dressHip, L"obt", L"dKobt"),
};

// ---------------------------------------------------------------- the shirt

// The armhole and the neckline along the recorded drawing: the front's
// curve from the shoulder and its lower arc, the back's two lower arcs and
// its circle from the dart to the shoulder; the back's curve and the
// front's two arcs.
double shirtArmhole(const Block& b) {
  return recordedSeam(b, {L"R3p", L"P12", L"P4"}) + recordedSeam(b, {L"P3", L"P10", L"Cb"}) +
         recordedSeam(b, {L"Ca", L"R2p"});
}

double shirtNeckline(const Block& b) {
  return recordedSeam(b, {L"S", L"S3a"}) + recordedSeam(b, {L"S8", L"S7", L"S6p"});
}

// The sleeve head as drawn, once round: the cap from P17 up over P14, R11
// and the crown R9 down to R12, and back under the arm from R12 over Q2 and
// Q1 (the middle and a quarter of P16-R12p) to P17.
double shirtSleeveHead(const Block& b) {
  const ZcGePoint3d P16 = b.point(L"P16"), R12p = b.point(L"R12p");
  const ZcGePoint3d Q1 = P16 + (R12p - P16) * 0.25, Q2 = P16 + (R12p - P16) * 0.5;
  return recordedSeam(b, {L"P17", L"P14", L"R11", L"R9", L"R12"}) +
         recordedSeam(b, {b.point(L"R12"), Q2, Q1, b.point(L"P17")});
}

// The side seams from the armhole down to the hem.
double shirtBackSide(const Block& b) { return b.along({L"P3", L"T3a", L"B12", L"B12p"}); }
double shirtFrontSide(const Block& b) { return b.along({L"P4", L"T4a", L"B13", L"B13p"}); }

// The waist of the pieces as drawn between the darts' legs, across: the
// back from its side seam to the centre in three pieces, the front from its
// centre to the side seam in two, each as wide as it lies.
double shirtWaist(const Block& b) {
  const double back = wide(b, L"T3a", L"T2a") + wide(b, L"T2b", L"T13") + wide(b, L"T12", L"T1");
  return back + wide(b, L"T6", L"T11") + wide(b, L"T10", L"T4a");
}
// The hip as drawn: the back, and the front's two panels on both sides of
// its dart.
double shirtHip(const Block& b) {
  return wide(b, L"B12", L"B1") + wide(b, L"B6", L"B11") + wide(b, L"B10", L"B13");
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
    {shape_words::kSleeveCapMisfit.english,
     [](const Block& b) { return headPastEase(shirtSleeveHead(b), shirtArmhole(b)); }},
    {shape_words::kWaistNotGirth.english, [](const Block& b) { return girthApart(b, shirtWaist, L"ot", L"dKot"); }},
    {shape_words::kHipNotGirth.english, [](const Block& b) { return girthApart(b, shirtHip, L"obt", L"dKobt"); }},
    // The band's lower edge K-K2 is laid out along the neckline's length and
    // rises by "_dt25" to its front end: it is longer, by less than rise² /
    // run.
    {L"its collar does not fit its neckline",
     [](const Block& b) {
       const double neck = shirtNeckline(b), rise = b.value(L"_dt25");
       return outside(recordedSeam(b, {L"K", L"K2"}) - neck, 0.0, rise * rise / neck);
     }},
};

const Check kShirtChecks[] = {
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
