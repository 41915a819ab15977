// The size-sweep table of the kimono and princess-line garments: body
// measurements, checks and failure lines per method.
#include <cmath>
#include <string>

#include "PlaneGeometry.h"
#include "SizeSweep.h"

namespace size_sweep {

namespace {

const ZcGeVector3d X = ZcGeVector3d::kXAxis;
const ZcGeVector3d Y = ZcGeVector3d::kYAxis;

double arcThrough(const ZcGePoint3d& a, const ZcGePoint3d& m, const ZcGePoint3d& e) {
  return arcLength(ZcGeCircArc2d(a.convert2d(), m.convert2d(), e.convert2d()), a, e);
}

// A quarter of the ellipse with these semi-axes (Ramanujan's formula, well
// within a tenth of a millimetre for a neckline).
double quarterEllipse(double a, double b) {
  return UIGeConst::kPi * 0.25 * (3.0 * (a + b) - std::sqrt((3.0 * a + b) * (a + 3.0 * b)));
}

// ---------------------------------------------------------------- the kimono

// The shoulder-and-sleeve seam of each piece: the back runs above the
// shoulder line, the front below it.
double kimonoBackShoulder(const Block& b) { return b.distance(L"S2a", L"R1a") + b.distance(L"R1a", L"N1a"); }
double kimonoFrontShoulder(const Block& b) { return b.distance(L"S2b", L"R1b") + b.distance(L"R1b", L"N1b"); }

// Half the round neckline: the back's quarter ellipse from S to S2a and the
// front's arc from S2b down to S3.
double kimonoNeckline(const Block& b) {
  const ZcGePoint3d S = b.point(L"S"), S2a = b.point(L"S2a"), S2b = b.point(L"S2b");
  const ZcGePoint3d F = footOfPerpendicular(S2a, S, b.point(L"Sp"));
  return quarterEllipse(F.distanceTo(S2a), F.distanceTo(S)) + tangentArcLength(S2b, b.point(L"S3"), S2b - Y);
}

constexpr BodyKey kKimonoBody[] = {
    {L"ZWo", Kind::Length},
    {L"opx", Kind::Girth, "chest", 1.0, Region::Upper},
    {L"os", Kind::Girth, "neck", 1.0, Region::Upper},
    {L"SyTy", Kind::Length, "hpsToWaistBack"},
    {L"RvRv", Kind::Girth, "shoulderToShoulder", 1.0, Region::Upper},
    {L"RvNv", Kind::Length, "shoulderToWrist"},
    {L"SR", Kind::Girth, nullptr, 1.0, Region::Upper},
};

// The back's shoulder-and-sleeve seam against the front's, as recorded.
const SeamMeasure kKimonoSeams[] = {
    {L"its shoulder and sleeve seams differ in length",
     [](const Block& b) {
       return apartBeyond(recordedSeam(b, {L"S2a", L"R1a", L"N1a"}), recordedSeam(b, {L"S2b", L"R1b", L"N1b"}), 2.0);
     }},
};

const Check kKimonoChecks[] = {
    {"the shoulder-and-sleeve seams, as the named points give them, are those drawn",
     [](const Block& b) {
       if (std::string wrong = expectNear("back", kimonoBackShoulder(b), recordedSeam(b, {L"S2a", L"R1a", L"N1a"}), 1e-6);
           !wrong.empty())
         return wrong;
       return expectNear("front", kimonoFrontShoulder(b), recordedSeam(b, {L"S2b", L"R1b", L"N1b"}), 1e-6);
     }},
    {"neckline against half the neck girth",
     [](const Block& b) {
       const double half = b.value(L"os") * 0.5;
       return expectWithin("half the neckline", kimonoNeckline(b), half, half * 1.3);
     }},
};

// ---------------------------------------------------------------- the princess line

// The side seams from the armhole at 18 down to the hem line: the back over
// the waist at 32 to 31, the front over 54 to 53.
double princesseBackSide(const Block& b) {
  const ZcGePoint3d p18 = b.point(L"18"), p31 = b.point(L"31"), p32 = b.point(L"32");
  return tangentArcLength(p18, p32, p18 - Y) + arcThrough(p31, p31 + (b.point(L"30") - p31) * 0.5, p32);
}
double princesseFrontSide(const Block& b) {
  const ZcGePoint3d p18 = b.point(L"18");
  return tangentArcLength(p18, b.point(L"54"), p18 - Y) + tangentArcLength(b.point(L"53"), b.point(L"54"),
                                                                             b.point(L"52"));
}

// The waist of the pieces, along the waist line: the back's centre panel
// from 2 to the seam at 21, its side panel from the seam at 25 to the side
// at 32, the front's side panel from the side at 54 to the seam at 49, and
// its centre panel from the seam at 46 to the centre at 9.
double princesseWaist(const Block& b) {
  const auto run = [&b](const wchar_t* left, const wchar_t* right) {
    return (b.point(right) - b.point(left)).dotProduct(X);
  };
  return run(L"21", L"2") + run(L"32", L"25") + run(L"49", L"54") + run(L"9", L"46");
}

constexpr BodyKey kPrincesseBody[] = {
    {L"ZWo", Kind::Length},
    {L"opx2", Kind::Girth, "highBust", 1.0, Region::Upper},
    {L"opx", Kind::Girth, "chest", 1.0, Region::Upper},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"ob", Kind::Girth, "seat", 1.0, Region::Lower},
};

const SeamMeasure kPrincesseSeams[] = {
    {shape_words::kSideSeamsDiffer.english,
     [](const Block& b) { return apartBeyond(princesseBackSide(b), princesseFrontSide(b), 1.0); }},
};

const Check kPrincesseChecks[] = {
    // The waist takes in most of what the bust line is wider than the waist;
    // the rest is ease, so the pieces never close tighter than the body.
    {"waist of the pieces: half the waist and no less",
     [](const Block& b) {
       const double half = b.value(L"ot") * 0.5;
       return expectWithin("waist of the pieces", princesseWaist(b), half - 1e-9, INFINITY);
     }},
};

const Method kMethods[] = {
    {garments::named("Kimono"), kKimonoBody, kKimonoChecks},
    {garments::named("Princesse"), kPrincesseBody, kPrincesseChecks},
};

const GarmentSeams kSeams[] = {{"Kimono", kKimonoSeams}, {"Princesse", kPrincesseSeams}};

}  // namespace

std::span<const Method> kimonoPrincesseMethods() { return kMethods; }
std::span<const GarmentSeams> kimonoPrincesseSeams() { return kSeams; }

}  // namespace size_sweep
