// The dress entity: the self-test's entity case, filing in its key order,
// listing, what each part draws and in which colour, and that no
// measurements, however bad, make a draw fail or reach it unfinished.
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "DressTesting.h"
#include "PlaneGeometry.h"
#include "tests/support/DegenerateMeasurements.h"
#include "tests/support/GridDrawing.h"
#include "tests/support/GridFiling.h"
#include "tests/support/SelfTestCases.h"
#include "zc/doc.h"
#include "zc/filer.h"
#include "zc/ge_spline.h"
#include "zc/gi.h"

namespace {

using namespace dress_testing;
namespace dk = dress_keys;

const ZcGePoint3d kFiledBase(1.0 / 3.0, -2e7, 5);

// Every filed value told apart by its position, so that a value read into
// the wrong key shows; the construction need not make sense of them.
Measurements valuesByPosition() {
  Measurements table;
  for (std::size_t i = 0; i < kDressBaseKeys.size(); ++i)
    table.setValue(kDressBaseKeys[i], 1000.0 + static_cast<double>(i) + 1.0 / 3.0);
  return table;
}

TEST_F(DressTest, SelfTestEntityCaseIsTakenByTheDrawing) {
  ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  const Measurements table = dressMeasurements();
  std::unique_ptr<ZcDbEntity> entity = caseEntity(dress_cases::t_dress_base, table);
  const DynamicGridEnt* grid = asDynamicGridEnt(entity.get());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getTypeName(), CString(L"DressBase"));
  EXPECT_EQ(pointsOf(*grid).size(), 90 + 29);
  ASSERT_NO_FATAL_FAILURE(expectDrawingTakes(std::move(entity), dress_cases::t_dress_base.basePoint));
  EXPECT_EQ(zcCommandLineTake(), L"");
}

TEST_F(DressTest, IsRegisteredUnderBlouseAsDressbase) {
  ZcRxClass* dressClass = ZcRxClass::cast(zcrxClassDictionary()->at(L"DressBase"));
  ASSERT_NE(dressClass, nullptr);
  EXPECT_STREQ(dressClass->dxfName(), L"DRESSBASE");
  EXPECT_TRUE(dressClass->isDerivedFrom(Blouse::desc()));
  std::unique_ptr<ZcRxObject> created(dressClass->create());
  ASSERT_NE(DressBase::cast(created.get()), nullptr);
  EXPECT_FALSE(DressBase::cast(created.get())->gridCalculator()->hasMeasurements());
}

// ---------------------------------------------------------------- filing

TEST_F(DressTest, FiledKeysRunInTheirOrderWithDoffBetweenDt35AndDt36) {
  ASSERT_EQ(kDressBaseKeys.size(), 63u);
  EXPECT_EQ(CString(kDressBaseKeys[0]), CString(L"ZWo"));
  EXPECT_EQ(CString(kDressBaseKeys[19]), CString(L"dK4"));
  EXPECT_EQ(CString(kDressBaseKeys[20]), CString(L"_dt1"));
  EXPECT_EQ(CString(kDressBaseKeys[54]), CString(L"_dt35"));
  EXPECT_EQ(CString(kDressBaseKeys[55]), CString(L"_doff"));
  EXPECT_EQ(CString(kDressBaseKeys[56]), CString(L"_dt36"));
  EXPECT_EQ(CString(kDressBaseKeys[62]), CString(L"_dt42"));
}

TEST_F(DressTest, DwgRoundTripIsExactInKeyOrder) {
  auto written = placedGrid(dress(), valuesByPosition(), kFiledBase);
  ZcDbMemoryDwgFiler filer;
  ASSERT_EQ(written->dwgOutFields(&filer), Zcad::eOk);
  std::unique_ptr<DynamicGridEnt> blank(dress().create());
  expectDwgLayout(filer, *blank, *written, kDressBaseKeys, FamilyVersion::NotFiled);

  ZcDbMemoryDwgFiler reread;
  ASSERT_EQ(reread.fromBytes(filer.toBytes()), Zcad::eOk);
  std::unique_ptr<DynamicGridEnt> read(dress().create());
  ASSERT_EQ(read->dwgInFields(&reread), Zcad::eOk);
  EXPECT_TRUE(reread.atEnd());
  expectSameGrid(*read, *written, kDressBaseKeys);
  EXPECT_EQ(read->getMeasurement(dk::kDoff), 1055 + 1.0 / 3.0);
  zcCommandLineTake();
}

TEST_F(DressTest, DxfRoundTripIsExactInKeyOrderAndAShortRecordKeepsTheDefaults) {
  auto written = placedGrid(dress(), valuesByPosition(), kFiledBase);
  ZcDbMemoryDxfFiler filer;
  ASSERT_EQ(written->dxfOutFields(&filer), Zcad::eOk);
  expectDxfLayout(filer, *written, L"DressBase", kDressBaseKeys);
  filer.rewind();
  std::unique_ptr<DynamicGridEnt> read(dress().create());
  ASSERT_EQ(read->dxfInFields(&filer), Zcad::eOk);
  expectSameGrid(*read, *written, kDressBaseKeys);

  // The record cut after "_doff": the keys after it keep the family's
  // defaults.
  ZcDbMemoryDxfFiler shortened;
  const std::size_t dropped = kDressBaseKeys.size() - 56;
  for (std::size_t i = 0; i + dropped < filer.items().size(); ++i) shortened.writeItem(filer.items()[i].value);
  std::unique_ptr<DynamicGridEnt> partial(dress().create());
  ASSERT_EQ(partial->dxfInFields(&shortened), Zcad::eOk);
  const Measurements defaults = familyMeasurements(kDressBaseFamily);
  for (std::size_t i = 0; i < kDressBaseKeys.size(); ++i) {
    const wchar_t* key = kDressBaseKeys[i];
    EXPECT_EQ(partial->getMeasurement(key), i < 56 ? written->getMeasurement(key) : defaults.getValue(key))
        << narrow(key);
  }
  zcCommandLineTake();
}

// ---------------------------------------------------------------- listing

TEST_F(DressTest, ListsTheTwentyBodyMeasurementsOnly) {
  // The shipped values with "SR" changed and "SD" left out.
  const Measurements shipped = dressMeasurements();
  Measurements table;
  for (const auto& [key, value] : shipped.values())
    if (key != CString(dk::kSD)) table.setValue(key, key == CString(dk::kSR) ? 141.006 : value);
  auto grid = placedGrid(dress(), table, CalculatorCase::kBasePoint);
  zcCommandLineTake();
  grid->list();
  const std::wstring listing = zcCommandLineTake();
  std::wstring expected;
  for (std::size_t i = 0; i < dk::kListedCount; ++i) {
    wchar_t line[64];
    std::swprintf(line, 64, L"\n%ls: %0.2f", kDressBaseKeys[i], table.getValue(kDressBaseKeys[i]));
    expected += line;
  }
  ASSERT_GE(listing.size(), expected.size());
  EXPECT_EQ(listing.substr(listing.size() - expected.size()), expected);
  EXPECT_NE(listing.find(L"\nopx: 960.00\not:"), std::wstring::npos);
  EXPECT_NE(listing.find(L"\nSR: 141.01\nSD: 0.00\n"), std::wstring::npos);
  EXPECT_EQ(listing.find(L"_d"), std::wstring::npos);
  EXPECT_EQ(listing.find(L"base"), std::wstring::npos);

  // A new grid has no measurements: every listed key prints 0.00.
  std::unique_ptr<DynamicGridEnt> empty(dress().create());
  empty->list();
  const std::wstring emptyListing = zcCommandLineTake();
  EXPECT_NE(emptyListing.find(L"\nZWo: 0.00"), std::wstring::npos);
  EXPECT_NE(emptyListing.find(L"\ndK4: 0.00"), std::wstring::npos);
}

// ---------------------------------------------------------------- drawing

constexpr std::uint16_t kSleeve = DressBase_sketch::kSleeveColorIndex;

struct SwitchedDrawing {
  const char* what;
  int construction, front, back;
  PartCounts constructionPart, frontPart, backPart;
};

// Each part in its colour when switched on; the sleeve in its own colour
// whatever the switches say.
TEST_F(DressTest, EachPartDrawsInItsColourAndTheSleeveAlways) {
  const PartCounts none;
  const PartCounts construction{31, 0, 0};
  const PartCounts front{6 + 9, 3, 1};
  const PartCounts back{8 + 7 + 2 + 3, 4, 1};
  const PartCounts sleeve{10, 4, 1};
  const SwitchedDrawing cases[] = {
      {"all", 1, 1, 1, construction, front, back},
      {"none", 0, 0, 0, none, none, none},
      {"front only", 0, 1, 0, none, front, none},
      {"construction and back", 1, 0, 1, construction, none, back},
  };
  for (const SwitchedDrawing& c : cases) {
    auto grid = placedGrid(dress(), dressMeasurements(), CalculatorCase::kBasePoint);
    grid->setVisConstruction(c.construction);
    grid->setVisFront(c.front);
    grid->setVisBack(c.back);
    const auto draw = drawn(*grid);
    EXPECT_EQ(countPart(*draw, DynamicGridEnt::kConstructionColorIndex), c.constructionPart) << c.what;
    EXPECT_EQ(countPart(*draw, DynamicGridEnt::kFrontColorIndex), c.frontPart) << c.what;
    EXPECT_EQ(countPart(*draw, DynamicGridEnt::kBackColorIndex), c.backPart) << c.what;
    EXPECT_EQ(countPart(*draw, kSleeve), sleeve) << c.what;
    EXPECT_EQ(draw->primitives().back().traits.colorIndex, kSleeve) << c.what;
    EXPECT_EQ(zcCommandLineTake(), L"") << c.what;
  }
}

// A grid without measurements draws nothing, and its sleeve says so on
// every redraw; saving for proxy graphics draws the placeholder only.
TEST_F(DressTest, WithoutMeasurementsOnlyTheSleeveFailsAndProxyDrawsThePlaceholder) {
  std::unique_ptr<DynamicGridEnt> grid(dress().create());
  for (int redraw = 0; redraw < 2; ++redraw) {
    const auto draw = drawn(*grid);
    EXPECT_TRUE(draw->primitives().empty());
    EXPECT_EQ(zcCommandLineTake(), L"R3pp\nFailed to draw Sleeve DressBase\n");
  }

  auto placed = placedGrid(dress(), dressMeasurements(), CalculatorCase::kBasePoint);
  ZcGiRecordingWorldDraw proxy(kZcGiSaveWorldDrawForProxy);
  EXPECT_FALSE(placed->worldDraw(&proxy));
  EXPECT_EQ(countPart(proxy, kSleeve), PartCounts{});
  EXPECT_FALSE(proxy.primitives().empty());
}

// An armhole dart too wide for the armhole ends the construction at the
// dart (no Ca, nor R1pt and the points after it): each step that needs a
// missing point prints it and its own line and leaves the rest of its part
// undrawn; drawing goes on with the next step.
TEST_F(DressTest, StepsThatNeedAMissingPointSayWhichAndDrawTheRest) {
  auto grid = placedGrid(dress(), dressMeasurements({{dk::kDt34, 1e4}}), CalculatorCase::kBasePoint);
  EXPECT_EQ(zcCommandLineTake(), L"Ca\nfalied to calculate DressBase_calculator\n");
  const auto draw = drawn(*grid);
  EXPECT_EQ(zcCommandLineTake(),
            L"Ca\nfalied to calculate DressBase_calculator\n"
            L"B12\nfalied to DressBase_calculator::drawConstruction\n"
            L"D8p\nfalied to DressBase_calculator::drawFrontDart\n"
            L"R3b\nfalied to DressBase_calculator::drawFront\n"
            L"T11\nfalied to DressBase_calculator::drawBack\n"
            L"Ca\nfalied to DressBase::drawBack\n"
            L"R3pp\nFailed to draw Sleeve DressBase\n");
  // The construction up to C1p-B12; the front dart up to B8pp-T6pp, then
  // the front's lines and arcs up to its spline; the back without its darts
  // (the first needs T11): its seven lines and the neckline, no armhole.
  EXPECT_EQ(countPart(*draw, DynamicGridEnt::kConstructionColorIndex), (PartCounts{14, 0, 0}));
  EXPECT_EQ(countPart(*draw, DynamicGridEnt::kFrontColorIndex), (PartCounts{4 + 9, 3, 0}));
  EXPECT_EQ(countPart(*draw, DynamicGridEnt::kBackColorIndex), (PartCounts{7, 0, 1}));
  EXPECT_EQ(countPart(*draw, kSleeve), PartCounts{});
}

// The labels name every point of the grid but the sleeve's five helpers
// (Pppa, T1pp to T4pp), each at its point.
TEST_F(DressTest, PointLabelsNameTheGridsPoints) {
  ZcGiRecordingWorldDraw draw;
  DressBase_sketch sketch(&draw);
  sketch.setCalculator(new DressBase_calculator());
  sketch.setMeasurements(dressMeasurements());
  sketch.setBasePoint(CalculatorCase::kBasePoint);
  sketch.draw();
  draw.clear();
  sketch.drawPoints();
  const NamedPoints& points = sketch.getCalculator()->namedPoints();
  int labels = 0;
  for (const ZcGiPrimitive& p : draw.primitives()) {
    if (p.kind != ZcGiPrimitive::kText) continue;
    ++labels;
    ASSERT_TRUE(points.hasPoint(p.text)) << narrow(p.text);
    EXPECT_TRUE(p.position.isEqualTo(points.getPoint(p.text))) << narrow(p.text);
  }
  EXPECT_EQ(labels, points.size() - 5);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// The first recorded primitive of a kind whose first point is `start`.
const ZcGiPrimitive* startingAt(const ZcGiRecordingWorldDraw& draw, ZcGiPrimitive::Kind kind,
                                const ZcGePoint3d& start) {
  for (const ZcGiPrimitive& p : draw.primitives()) {
    const ZcGiPoints points = kind == ZcGiPrimitive::kSpline ? ZcGiPoints(p.fitPoints) : p.points;
    if (p.kind == kind && points.length() > 0 && points[0].isEqualTo(start)) return &p;
  }
  return nullptr;
}

ZcGePoint3d centreOf(const ZcGiPrimitive& arc) {
  return ZcGeCircArc3d(arc.points[0], arc.points[1], arc.points[2]).center();
}

double polylineLength(const ZcGiPoints& points) {
  double length = 0.0;
  for (int i = 1; i < points.length(); ++i) length += points[i - 1].distanceTo(points[i]);
  return length;
}

// The armhole spline the cap is fitted to is the curve the front draws.
TEST_F(DressTest, MeasuredArmholeSplineIsTheDrawnCurve) {
  auto grid = placedGrid(dress(), dressMeasurements(), CalculatorCase::kBasePoint);
  const auto draw = drawn(*grid);
  auto& calculator = static_cast<DressBase_calculator&>(*grid->gridCalculator());
  const ZcGiPrimitive* spline = startingAt(*draw, ZcGiPrimitive::kSpline, calculator.getPoint(L"R3p"));
  ASSERT_NE(spline, nullptr);
  const double measured = calculator.frontArmholeSplineLength();
  EXPECT_GT(measured, calculator.getPoint(L"R3p").distanceTo(calculator.getPoint(L"P12")));
  EXPECT_NEAR(ZcGeFitSpline(spline->fitPoints, spline->startTangent, spline->endTangent).length(), measured, 1e-12);
  // The drawn samples, chords within the display's tolerance of the curve.
  EXPECT_NEAR(polylineLength(spline->points), measured, ZcGiRecordingWorldDraw::kSampleChordTol);
  EXPECT_TRUE(spline->points.last().isEqualTo(calculator.getPoint(L"P12")));
}

// The curves leave their points as the construction wants: the front
// neckline horizontally from S7 and on from S8 without a kink, the lower
// front armhole square to the side seam, the lower back armhole
// horizontally from P5; the turned back ends at R1pt with C1-Cb' on the
// leg C1-Ca.
TEST_F(DressTest, CurvesLeaveTheirPointsInTheirDirections) {
  auto grid = placedGrid(dress(), dressMeasurements(), CalculatorCase::kBasePoint);
  const auto draw = drawn(*grid);
  auto& d = static_cast<DressBase_calculator&>(*grid->gridCalculator());
  const auto arcFrom = [&](const wchar_t* name) {
    const ZcGiPrimitive* arc = startingAt(*draw, ZcGiPrimitive::kCircularArc, d.getPoint(name));
    EXPECT_NE(arc, nullptr) << narrow(name);
    return arc ? centreOf(*arc) : ZcGePoint3d::kOrigin;
  };
  const ZcGePoint3d S7 = d.getPoint(L"S7"), S8 = d.getPoint(L"S8");
  EXPECT_NEAR(arcFrom(L"S7").x, S7.x, 1e-9);
  EXPECT_LT(distanceToLine(arcFrom(L"S8"), S8, arcFrom(L"S7")), 1e-6);
  const ZcGePoint3d P6 = d.getPoint(L"P6");
  EXPECT_LT(distanceToLine(arcFrom(L"P6"), P6, d.getPoint(L"T5p")), 1e-6);
  EXPECT_NEAR(arcFrom(L"P5").x, d.getPoint(L"P5").x, 1e-9);

  const ZcGePoint3d C1 = d.getPoint(L"C1");
  const ZcGePoint3d turnedCb = d.backDartRotation() * d.getPoint(L"Cb");
  bool legFound = false, turnedArcFound = false;
  for (const ZcGiPrimitive& p : draw->primitives()) {
    if (p.kind == ZcGiPrimitive::kPolyline && p.points[0].isEqualTo(C1) && p.points[1].isEqualTo(turnedCb)) {
      legFound = true;
      EXPECT_LT(distanceToLine(p.points[1], C1, d.getPoint(L"Ca")), 1e-9);
      EXPECT_NEAR(C1.distanceTo(p.points[1]), C1.distanceTo(d.getPoint(L"Cb")), 1e-9);
    }
    if (p.kind == ZcGiPrimitive::kCircularArc && p.points[0].isEqualTo(turnedCb))
      turnedArcFound = p.points[2].isEqualTo(d.getPoint(L"R1pt"));
  }
  EXPECT_TRUE(legFound);
  EXPECT_TRUE(turnedArcFound);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// ---------------------------------------------------------------- degenerate measurements

// Whole tables that make no sense, then each key alone at a bad value over
// the shipped measurements. The construction may give up with its message,
// but nothing leaves the entity, and nothing unfinished is computed, drawn
// or offered as a grip.
TEST_F(DressTest, NoMeasurementsMakeADrawFailOrReachItUnfinished) {
  const std::vector<DegenerateTable> variants =
      degenerateTables(kDressBaseKeys, dressMeasurements(),
                       {0.0, -100.0, 1e6, std::numeric_limits<double>::denorm_min(), 1e300, -1e300},
                       {0.0, -500.0, 1e7, 1.0, 1.5});
  for (const DegenerateTable& v : variants) {
    std::unique_ptr<DynamicGridEnt> grid(dress().create());
    expectSoundGridUnder(*grid, v);
    zcCommandLineTake();
  }
}

}  // namespace
