#include "CurveDrawing.h"
#include "PlaneGeometry.h"
#include "Printer.h"
#include "ShirtBase.h"

namespace {

const ZcGeVector3d X = ZcGeVector3d::kXAxis;

// The bodice grid, the collar grid (from S-K), the sleeve grid (from R6-N),
// the wristband grid (from M1-M5) and the axis of the first back dart.
constexpr Segment kConstructionLines[] = {
    {L"S", L"D"},      {L"D", L"D3"},     {L"S5", L"D2"},   {L"B6", L"B9"},    {L"T", L"T6"},    {L"P", L"P6"},
    {L"S", L"S1"},     {L"S2", L"S3"},    {L"S3", L"R2"},   {L"S1", L"B2"},    {L"P3", L"B3"},   {L"P4", L"B4"},
    {L"R3", L"P11"},   {L"R4", L"R5"},    {L"S10", L"P8"},  {L"S4", L"B7"},    {L"S4", L"S5"},   {L"S5", L"S7"},
    {L"S5", L"P5"},    {L"P11", L"P9"},   {L"P13", L"R2pp"}, {L"S9", L"R3"},   {L"S6", L"S11"},  {L"R1", L"B5"},
    {L"S", L"K"},      {L"K", L"K1"},     {L"K", L"K6"},    {L"K1", L"K3"},    {L"K2", L"K2p"},  {L"R6", L"N"},
    {L"R7", L"R8"},    {L"R10", L"P14"},  {L"R9", L"R11"},  {L"R9", L"R12"},   {L"R12p", L"P16"}, {L"P5pp", L"P15"},
    {L"R8", L"Np"},    {L"T15", L"T16"},  {L"N", L"Np"},    {L"N1", L"N2"},    {L"M1", L"M5"},   {L"M2", L"M2p"},
    {L"M3", L"M3p"},   {L"M4", L"M4p"},   {L"M3p", L"M4p"}, {L"T17", L"T18"},
};

// The side seam, the hem with the button stand, the shoulder with its dart
// (tip P8), and the front dart from P8 through the waist to the hem.
constexpr Segment kFrontLines[] = {
    {L"P4", L"T4a"},  {L"T4a", L"B13"}, {L"D10", L"D3"},  {L"D3", L"S8p"},  {L"S8", L"S8p"},   {L"S6p", L"S11p"},
    {L"S11p", L"P8"}, {L"P8", L"S10p"}, {L"S10p", L"R3p"}, {L"P8", L"T11"}, {L"P8", L"T10"},   {L"T11", L"B11"},
    {L"B11", L"D11"}, {L"T10", L"B10"}, {L"B10", L"D10"}, {L"B13p", L"D10"}, {L"B13", L"B13p"},
};

// The centre back, the side seam, the armhole dart's legs, the shoulder, two
// diamond-shaped waist darts and the hem.
constexpr Segment kBackLines[] = {
    {L"S", L"D1"},    {L"B12", L"T3a"}, {L"T3a", L"P3"},  {L"Cp", L"Ca"},   {L"Cp", L"Cb"},   {L"S3a", L"R2p"},
    {L"T17", L"T12"}, {L"T17", L"T13"}, {L"T18", L"T12"}, {L"T18", L"T13"}, {L"T19", L"T2a"}, {L"T19", L"T2b"},
    {L"T20", L"T2a"}, {L"T20", L"T2b"}, {L"D1", L"B12p"}, {L"B12p", L"B12"},
};

constexpr Segment kSleeveLines[] = {{L"R12", L"N3p"}, {L"N3", L"N3p"}, {L"P17", L"P17p"}, {L"P14", L"N3"}};

constexpr Segment kCollarLines[] = {{L"K", L"K4"},   {L"K2", L"K8"}, {L"K2p", L"K8p"}, {L"K8", L"K8p"},
                                 {L"K2p", L"K7"}, {L"K7", L"K6"}, {L"K5", L"K6"}};

constexpr Segment kWristbandLines[] = {{L"M3", L"M3p"}, {L"M3", L"M4"}, {L"M4", L"M4p"}, {L"M3p", L"M4p"}};

// Failure lines of the guarded parts, as the user reads them.
constexpr const wchar_t* kConstructionFailed = L"failed to draw ShirtBase ";
constexpr const wchar_t* kFrontFailed = L"Failed to draw front ShirtBase";
constexpr const wchar_t* kBackFailed = L"Failed to draw back ShirtBase";
constexpr const wchar_t* kSleeveFailed = L"Failed to draw Sleeve ShirtBase";
constexpr const wchar_t* kCollarFailed = L"Failed to draw collar ShirtBase";
constexpr const wchar_t* kWristbandFailed = L"Failed to draw wristband ShirtBase";


}  // namespace

ShirtBase_calculator* ShirtBase_sketch::shirtCalculator() const {
  return dynamic_cast<ShirtBase_calculator*>(calculator);
}

void ShirtBase_sketch::useColorIndex(std::uint16_t index) {
  ZcCmColor color;
  color.setColorIndex(index);
  useColor(color);
}

// A computation that fails leaves construction, front and back undrawn (the
// calculator holds only the points before the failure); the further parts
// still run and report what they miss.
void ShirtBase_sketch::draw() {
  computeQuietly([this] { DynamicGrid_sketch::draw(); });
  if (!worldDraw) return;
  Sleeve();
  drawCollar();
  drawWristband();
}

void ShirtBase_sketch::drawConstruction() {
  runOrReport(kConstructionFailed, [this] {
    drawSegments(kConstructionLines);
  });
}

void ShirtBase_sketch::drawFront() {
  runOrReport(kFrontFailed, [this] {
    drawFrontDart();
    drawSegments(kFrontLines);
    ShirtBase_calculator* shirt = shirtCalculator();
    if (!shirt) return;
    // The upper armhole from the shoulder down to P12, the lower armhole
    // leaving P4 horizontally, and the neckline's two arcs without a kink.
    const ZcGePoint3d R3p = getPoint(L"R3p");
    drawSpline({R3p, getPoint(L"R5"), getPoint(L"P11"), getPoint(L"P12")}, R3p - getPoint(L"R3"),
               -ZcGeVector3d::kYAxis);
    const ZcGePoint3d P4 = getPoint(L"P4");
    drawTangentArc(worldDraw, P4, getPoint(L"P12"), P4 - X);
    drawTangentArc(worldDraw, getPoint(L"S8"), getPoint(L"S7"), shirt->frontNeckTangentPoint());
    drawTangentArc(worldDraw, getPoint(L"S7"), getPoint(L"S6p"), shirt->frontNeckMidTangentPoint());
  });
}

void ShirtBase_sketch::drawBack() {
  runOrReport(kBackFailed, [this] {
    drawBackDart();
    drawSegments(kBackLines);
    const ZcGePoint3d P3 = getPoint(L"P3");
    drawTangentArc(worldDraw, P3, getPoint(L"P10"), P3 + X);
    const ZcGePoint3d Cb = getPoint(L"Cb");
    ShirtBase_calculator* shirt = shirtCalculator();
    if (!shirt) return;
    drawCentreArc(worldDraw, shirt->backArmholeCentre(), getPoint(L"P10"), Cb);
    drawBackArc();
    drawBackSpline();
    drawBackRotatedPart();
  });
}

void ShirtBase_sketch::drawBackArc() {
  ShirtBase_calculator* shirt = shirtCalculator();
  if (!shirt) return;
  drawCentreArc(worldDraw, shirt->backArmholeCentre(), getPoint(L"Ca"), getPoint(L"R2p"));
}

// The back neckline leaves S square to the centre back, to the left.
void ShirtBase_sketch::drawBackSpline() {
  const ZcGePoint3d S = getPoint(L"S");
  const ZcGePoint3d S3 = getPoint(L"S3");
  const ZcGePoint3d S3a = getPoint(L"S3a");
  const ZcGeVector3d down = S - getPoint(L"D1");
  drawSpline({S, S3, S3a}, ZcGeVector3d(-down.y, down.x, 0.0), S3a - S3);
}

// The back between the dart leg Cp-Ca and the shoulder once more, turned
// about Cp until Ca lies on the other leg: the back with the dart closed.
void ShirtBase_sketch::drawBackRotatedPart() {
  ShirtBase_calculator* shirt = shirtCalculator();
  if (!shirt) return;
  const ZcGePoint3d Cp = getPoint(L"Cp");
  const ZcGePoint3d Ca = getPoint(L"Ca");
  // Read in its place so that a missing point is named in the order of use;
  // the turn takes it again.
  getPoint(L"Cb");
  const ZcGePoint3d S3pa = getPoint(L"S3pa");
  const ZcGePoint3d R2pp = getPoint(L"R2pp");
  const ZcGeMatrix3d turn = shirt->backDartRotation();
  const ZcGePoint3d turnedCa = turn * Ca;
  const ZcGePoint3d turnedS3pa = turn * S3pa;
  const ZcGePoint3d turnedCentre = turn * shirt->backArmholeCentre();
  drawLine(Cp, turnedCa);
  drawLine(Cp, turnedS3pa);
  drawLine(R2pp, turnedS3pa);
  drawCentreArc(worldDraw, turnedCentre, turnedCa, R2pp);
}

void ShirtBase_sketch::Sleeve() {
  runOrReport(kSleeveFailed, [this] {
    useColorIndex(kSleeveColorIndex);
    drawSegments(kSleeveLines);
    const ZcGePoint3d R8 = getPoint(L"R8");
    const ZcGePoint3d R9 = getPoint(L"R9");
    const ZcGePoint3d R10 = getPoint(L"R10");
    const ZcGePoint3d R11 = getPoint(L"R11");
    const ZcGePoint3d R12 = getPoint(L"R12");
    const ZcGePoint3d P14 = getPoint(L"P14");
    const ZcGePoint3d P17 = getPoint(L"P17");
    drawLine(P14, R11);
    // The cap over R9, then the underarm from P17 up to P14.
    drawTangentArc(worldDraw, R11, R9, R10);
    drawTangentArc(worldDraw, R9, R12, R8);
    drawTangentArc(worldDraw, P17, P14, P17 - X);
    // The back underarm, as the report's sleeve row measures it.
    const ShirtBackUnderarm under = shirtBackUnderarm(getPoint(L"P16"), getPoint(L"R12p"));
    drawTangentArc(worldDraw, P17, under.start, P17 + X);
    drawLine(under.start, under.end);
    drawTangentArc(worldDraw, under.end, R12, pointTowards(under.end, under.end + under.along, 1.0));
  });
}

// The band's three curves leave its centre-back line K-K4-K5 horizontally.
void ShirtBase_sketch::drawCollar() {
  runOrReport(kCollarFailed, [this] {
    useColorIndex(kCollarColorIndex);
    drawSegments(kCollarLines);
    for (const auto& [start, end] : {Segment{L"K", L"K2"}, Segment{L"K4", L"K2p"}, Segment{L"K5", L"K2p"}}) {
      const ZcGePoint3d s = getPoint(start);
      drawTangentArc(worldDraw, s, getPoint(end), s - X);
    }
  });
}

void ShirtBase_sketch::drawWristband() {
  runOrReport(kWristbandFailed, [this] {
    useColorIndex(kWristbandColorIndex);
    drawSegments(kWristbandLines);
  });
}

void ShirtBase_sketch::drawPoints() {
  for (const wchar_t* name :
       {L"S",    L"P",    L"T",    L"B",   L"D",   L"B1",  L"D1",  L"T1",  L"P1",   L"S2",  L"S3",   L"P2",  L"S1",
        L"T2",   L"B2",   L"P3",   L"T3",  L"B3",  L"P4",  L"T4",  L"B4",  L"P5",   L"T5",  L"B5",   L"P6",  L"T6",
        L"B6",   L"P7",   L"T7",   L"B7",  L"D7",  L"D2",  L"D3",  L"R",   L"S3p",  L"S3a", L"R2",   L"R2p", L"C",
        L"P9",   L"P10",  L"Cp",   L"Ca",  L"Cb",  L"R2pp", L"P13", L"S5", L"S6",   L"S7",  L"S8",   L"S8p", L"S4",
        L"S9",   L"R3",   L"S10",  L"R3p", L"S10p", L"R1", L"P11", L"R4",  L"R5",   L"P12", L"P8",   L"S11", L"S11p",
        L"S6p",  L"T8",   L"T10",  L"T11", L"T9",  L"T12", L"T13", L"T4a", L"T2a",  L"T2b", L"T3a",  L"B8",  L"B10",
        L"B11",  L"B9",   L"B12",  L"B13", L"D10", L"D11", L"P5pp", L"R6", L"R7",   L"P14", L"R8",   L"R9",  L"R10",
        L"R11",  L"R12",  L"P15",  L"P16", L"P17", L"N",   L"N1",  L"N2",  L"N3",   L"N3p", L"Np",   L"P17p", L"T14",
        L"K",    L"K1",   L"K2",   L"K4",  L"K5",  L"K6",  L"K3",  L"K7",  L"K8",   L"K2p", L"K8p",  L"M1",  L"M2",
        L"M3",   L"M4",   L"M5",   L"M3p", L"M4p", L"M2p", L"T15", L"T16", L"T17",  L"T18", L"T19",  L"T20"})
    drawPointLabel(name);
}
