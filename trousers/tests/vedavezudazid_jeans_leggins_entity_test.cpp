// The entities of the base trousers by Vedavezudazid, the jeans and the
// leggings: filing, listing, the grip move, what they draw, and that no
// measurements, however bad, make a draw fail or reach it with a coordinate
// that is not finite.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "TrouserTestingB.h"
#include "tests/support/DegenerateMeasurements.h"
#include "tests/support/GridDrawing.h"
#include "tests/support/GridFiling.h"
#include "zc/filer.h"
#include "zc/gi.h"

namespace {

using namespace trouser_testing;

class TrousersBEntityTest : public TrousersBTest, public ::testing::WithParamInterface<Family> {};

const auto familyName = [](const auto& test) { return std::string(test.param.name); };

// ---------------------------------------------------------------- DWG

// The stream holds the entity data, the base version, the base point and
// then straight away one double per key: no family version between them.
TEST_P(TrousersBEntityTest, DwgRoundTripIsExactAndFilesNoFamilyVersion) {
  const Family& f = GetParam();
  auto written = placedGrid(f, awkwardMeasurements(f.data.filerKeys, f.measurements()), kAwkwardBasePoint);
  const std::unique_ptr<DynamicGridEnt> read = dwgRoundTrip(f, *written, FamilyVersion::NotFiled);
  expectSameFiledGrid(*read, *written, f.data.filerKeys);
}

// A failure while the measurements are written is reported, whatever the
// status was after the base part.
TEST_P(TrousersBEntityTest, DwgOutReportsAFailureWhileTheMeasurementsAreWritten) {
  const Family& f = GetParam();
  auto grid = placedGrid(f, f.measurements(), kAwkwardBasePoint);
  FailingDwgFiler counting(-1);
  ASSERT_EQ(grid->dwgOutFields(&counting), Zcad::eOk);
  const int total = counting.doublesWritten();
  const int firstMeasurement = total - static_cast<int>(f.data.filerKeys.size());
  for (int failing : {firstMeasurement, total - 1}) {
    FailingDwgFiler failingFiler(failing);
    EXPECT_EQ(grid->dwgOutFields(&failingFiler), Zcad::eFileAccessError) << "failing at double " << failing;
  }
}

TEST_P(TrousersBEntityTest, DwgInOfANewerBasePartReadsNoMeasurement) {
  const Family& f = GetParam();
  const Measurements sound = f.measurements();
  auto grid = placedGrid(f, sound, kAwkwardBasePoint);
  ZcDbMemoryDwgFiler filer;
  writeDwgRecord(filer, *grid, 1.5, f.data.filerKeys.size());
  EXPECT_EQ(grid->dwgInFields(&filer), Zcad::eMakeMeProxy);
  for (const wchar_t* key : f.data.filerKeys) EXPECT_EQ(grid->getMeasurement(key), sound.getValue(key));
  EXPECT_TRUE(grid->getBasePoint().isEqualTo(kAwkwardBasePoint));
}

// ---------------------------------------------------------------- DXF

TEST_P(TrousersBEntityTest, DxfRoundTripHasTheTypeNameAndOneRealPerKey) {
  const Family& f = GetParam();
  auto written = placedGrid(f, awkwardMeasurements(f.data.filerKeys, f.measurements()), kAwkwardBasePoint);
  const std::unique_ptr<DynamicGridEnt> read = dxfRoundTrip(f, *written);
  expectSameFiledGrid(*read, *written, f.data.filerKeys);
}

// DXF data that ends early keeps the family's own values for the keys it
// lacks; data of another family is refused.
TEST_P(TrousersBEntityTest, DxfInKeepsTheDefaultsOfMissingKeysAndRefusesAnotherFamily) {
  const Family& f = GetParam();
  auto written = placedGrid(f, f.measurements(), kAwkwardBasePoint);
  ZcDbMemoryDxfFiler full;
  written->dxfOutFields(&full);
  const std::size_t kept = f.listedCount;
  ZcDbMemoryDxfFiler shortened;
  for (std::size_t i = 0; i + (f.data.filerKeys.size() - kept) < full.items().size(); ++i)
    shortened.writeItem(full.items()[i].value);
  std::unique_ptr<DynamicGridEnt> read(f.create());
  ASSERT_EQ(read->dxfInFields(&shortened), Zcad::eOk);
  const Measurements defaults = familyMeasurements(f.data);
  for (std::size_t i = 0; i < f.data.filerKeys.size(); ++i) {
    const wchar_t* key = f.data.filerKeys[i];
    EXPECT_EQ(read->getMeasurement(key), i < kept ? written->getMeasurement(key) : defaults.getValue(key))
        << narrow(key);
  }

  expectOtherFamiliesRefuse(full, f.data, families());
}

// ---------------------------------------------------------------- listing, grips

// One line per listed key with two decimals, and no base-point line.
TEST_P(TrousersBEntityTest, ListsItsLeadingKeysWithTwoDecimals) {
  const Family& f = GetParam();
  Measurements table = f.measurements();
  table.setValue(f.data.filerKeys[0], 1234.567);
  auto grid = placedGrid(f, table, kAwkwardBasePoint);
  zcCommandLineTake();
  grid->list();
  const std::wstring listing = zcCommandLineTake();
  std::wstring lines;
  for (std::size_t i = 0; i < f.listedCount; ++i) {
    const wchar_t* key = f.data.filerKeys[i];
    wchar_t line[64];
    std::swprintf(line, 64, L"\n%ls: %0.2f", key, i == 0 ? 1234.567 : table.getValue(key));
    lines += line;
  }
  ASSERT_GE(listing.size(), lines.size());
  EXPECT_EQ(listing.substr(listing.size() - lines.size()), lines);
  EXPECT_NE(lines.find(L": 1234.57"), std::wstring::npos);
  EXPECT_EQ(listing.find(L"base"), std::wstring::npos);
  if (f.listedCount < f.data.filerKeys.size()) {
    EXPECT_EQ(listing.find(CString(L"\n") + f.data.filerKeys[f.listedCount] + L":"), std::wstring::npos);
  }
}

struct ListedRange {
  const char* family;
  const wchar_t* first;
  const wchar_t* last;
  std::size_t count;
};

TEST_F(TrousersBTest, ListedKeysRunFromTheFirstBodyMeasurementToTheLastListedOne) {
  const ListedRange ranges[] = {
      {"Vedavezudazid", L"ZWo", L"DK", 12}, {"Jeans", L"ZWo", L"GKP", 13}, {"Leggins", L"ot", L"_dt5", 19}};
  for (const ListedRange& r : ranges) {
    const FamilyData& data = family(r.family).data;
    ASSERT_EQ(data.listedKeys.size(), r.count) << r.family;
    EXPECT_EQ(CString(data.listedKeys.front()), CString(r.first)) << r.family;
    EXPECT_EQ(CString(data.listedKeys.back()), CString(r.last)) << r.family;
  }
}

TEST_P(TrousersBEntityTest, DraggingAnyGripMovesTheWholeGrid) {
  const Family& f = GetParam();
  auto grid = placedGrid(f, f.measurements(), CalculatorCase::kBasePoint);
  expectGripDragMovesTheGrid(*grid);
}

INSTANTIATE_TEST_SUITE_P(Trousers, TrousersBEntityTest, ::testing::ValuesIn(families()), familyName);

// ---------------------------------------------------------------- drawing

struct DrawingShape {
  const char* family;
  PartCounts construction, front, back;
};

// Each part draws its lines, arcs and curves in its own colour; the
// leggings draw everything as the front.
TEST_F(TrousersBTest, EachPartDrawsItsLinesAndCurvesInItsColour) {
  const DrawingShape shapes[] = {
      {"Vedavezudazid", {20, 0, 0}, {10, 0, 1}, {10, 0, 1}},
      {"Jeans", {17, 0, 0}, {9, 2, 0}, {21, 1, 0}},
      {"Leggins", {17, 0, 0}, {8, 2, 2}, {0, 0, 0}},
  };
  for (const DrawingShape& shape : shapes) {
    auto grid = placedGrid(family(shape.family), family(shape.family).measurements(), CalculatorCase::kBasePoint);
    const auto draw = drawn(*grid);
    const auto expectPart = [&](std::uint16_t colour, const PartCounts& expected, const char* part) {
      const PartCounts got = countPart(*draw, colour);
      EXPECT_EQ(got.polylines, expected.polylines) << shape.family << " " << part;
      EXPECT_EQ(got.arcs, expected.arcs) << shape.family << " " << part;
      EXPECT_EQ(got.splines, expected.splines) << shape.family << " " << part;
    };
    expectPart(DynamicGridEnt::kConstructionColorIndex, shape.construction, "construction");
    expectPart(DynamicGridEnt::kFrontColorIndex, shape.front, "front");
    expectPart(DynamicGridEnt::kBackColorIndex, shape.back, "back");
  }
}

const ZcGiPrimitive* nthSpline(const ZcGiRecordingWorldDraw& draw, int n) {
  for (const ZcGiPrimitive& p : draw.primitives())
    if (p.kind == ZcGiPrimitive::kSpline && n-- == 0) return &p;
  return nullptr;
}

// The crotch curves run from the waist to the crotch line, leaving along
// the seat line and arriving horizontally.
TEST_F(TrousersBTest, VedavezudazidCrotchCurvesRunFromTheWaistToTheCrotchLine) {
  auto grid =
      placedGrid(family("Vedavezudazid"), family("Vedavezudazid").measurements(), CalculatorCase::kBasePoint);
  const auto draw = drawn(*grid);
  const NamedPoints& p = pointsOf(*grid);
  const ZcGiPrimitive* front = nthSpline(*draw, 0);
  const ZcGiPrimitive* back = nthSpline(*draw, 1);
  ASSERT_TRUE(front && back);
  ASSERT_EQ(front->fitPoints.length(), 6);
  EXPECT_TRUE(front->fitPoints[0].isEqualTo(p.getPoint(L"T4")));
  EXPECT_TRUE(front->fitPoints[2].isEqualTo(p.getPoint(L"B4")));
  EXPECT_TRUE(front->fitPoints[5].isEqualTo(p.getPoint(L"U1")));
  EXPECT_TRUE(front->startTangent.isEqualTo((p.getPoint(L"B4") - p.getPoint(L"T4")).normal()));
  EXPECT_TRUE(front->endTangent.isEqualTo(ZcGeVector3d(-1, 0, 0)));
  ASSERT_EQ(back->fitPoints.length(), 5);
  EXPECT_TRUE(back->fitPoints[0].isEqualTo(p.getPoint(L"T8")));
  EXPECT_TRUE(back->fitPoints[4].isEqualTo(p.getPoint(L"U3")));
  // Between the crotch ends, halfway down from their midpoint to U3's level.
  const ZcGePoint3d U1 = p.getPoint(L"U1"), U3 = p.getPoint(L"U3");
  EXPECT_LT(back->fitPoints[3].distanceTo(ZcGePoint3d((U1.x + U3.x) / 2, ((U1.y + U3.y) / 2 + U3.y) / 2, 0)),
            1e-9);
}

// The front crotch arc bulges about the meeting point of the hip line and
// the front inside leg: its middle lies at 7'''s distance from there.
TEST_F(TrousersBTest, LegginsFrontCrotchArcLiesAboutItsCentre) {
  auto grid = placedGrid(family("Leggins"), family("Leggins").measurements(), CalculatorCase::kBasePoint);
  const auto draw = drawn(*grid);
  const NamedPoints& p = pointsOf(*grid);
  const ZcGePoint3d centre(371.8763, 8, 0);
  int found = 0;
  for (const ZcGiPrimitive& arc : draw->primitives()) {
    if (arc.kind != ZcGiPrimitive::kCircularArc || !arc.points[0].isEqualTo(p.getPoint(L"7''"))) continue;
    ++found;
    EXPECT_TRUE(arc.points[2].isEqualTo(p.getPoint(L"12")));
    EXPECT_NEAR(arc.points[1].distanceTo(centre), p.getPoint(L"7''").distanceTo(centre), 1e-3);
  }
  EXPECT_EQ(found, 1);
}

// The leggings have no back: the back switch and colour change nothing.
TEST_F(TrousersBTest, LegginsDrawTheSameWithTheBackSwitchedOff) {
  auto grid = placedGrid(family("Leggins"), family("Leggins").measurements(), CalculatorCase::kBasePoint);
  const auto shown = drawn(*grid);
  grid->setVisBack(0);
  const auto hidden = drawn(*grid);
  ASSERT_EQ(shown->primitives().size(), hidden->primitives().size());
  for (std::size_t i = 0; i < shown->primitives().size(); ++i) {
    const ZcGiPrimitive& a = shown->primitives()[i];
    const ZcGiPrimitive& b = hidden->primitives()[i];
    EXPECT_EQ(a.kind, b.kind);
    ASSERT_EQ(a.points.length(), b.points.length());
    for (int k = 0; k < a.points.length(); ++k) EXPECT_TRUE(a.points[k].isEqualTo(b.points[k]));
  }
}

// ---------------------------------------------------------------- degenerate measurements

// Whole tables that make no sense, the built-in values alone, then each key
// alone at a bad value over the sound measurements.
std::vector<DegenerateTable> degenerateVariants(const Family& f) {
  std::vector<DegenerateTable> variants =
      degenerateTables(f.data.filerKeys, f.measurements(),
                       {0.0, -100.0, 1e6, std::numeric_limits<double>::denorm_min(), 1e300, -1e300},
                       {0.0, -500.0, 1e7, 1.0, 1.5});
  Measurements builtins;
  for (const MeasurementDefault& d : f.data.builtins) builtins.setValue(d.key, d.value);
  variants.push_back({"built-in values alone", builtins, 0.0});
  return variants;
}

// What a family names when its method cannot construct the measurements:
// the point it leaves out (the hip line under a rise too short for it, the
// back's dart where the back's waist line cannot hold the waist).
// Each is printed as a line of its own.
std::vector<std::wstring> reportedPoints(const Family& f) {
  if (std::string_view(f.name) == "Vedavezudazid") return {L"B\n", L"T9'\n"};
  if (std::string_view(f.name) == "Jeans") return {L"B\n", L"T7l\n"};
  return {};
}

TEST_P(TrousersBEntityTest, NoMeasurementsMakeADrawFailOrReachItUnfinished) {
  const Family& f = GetParam();
  for (const DegenerateTable& v : degenerateVariants(f)) {
    std::unique_ptr<DynamicGridEnt> grid(f.create());
    expectSoundGridUnder(*grid, v);
    // Nothing failed quietly on the way: a failed look-up would print its
    // name. Only the points the method leaves out may be named.
    std::wstring printed = zcCommandLineTake();
    for (const std::wstring& name : reportedPoints(f))
      for (std::size_t at; (at = printed.find(name)) != std::wstring::npos;) printed.erase(at, name.size());
    EXPECT_EQ(printed, L"") << v.what;
  }
}

// A shrink of 1 or more leaves no width (or a negative one): the grid is
// still computed finitely and drawn.
TEST_F(TrousersBTest, ShrinkOfOneOrMoreStillDrawsTheLeggings) {
  const Family& f = family("Leggins");
  for (double shrink : {1.0, 1.5, 0.999999999}) {
    Measurements table = f.measurements();
    table.setValue(leggins_keys::kShrink, shrink);
    auto grid = placedGrid(f, table, CalculatorCase::kBasePoint);
    for (const auto& [name, point] : pointsOf(*grid).points())
      EXPECT_TRUE(point.isFinite()) << narrow(name) << " with Shrink " << shrink;
    const auto draw = drawn(*grid);
    EXPECT_EQ(countPart(*draw, DynamicGridEnt::kConstructionColorIndex).polylines, 17) << shrink;
    // A crotch arc without room for a bend is drawn as its chord.
    const PartCounts front = countPart(*draw, DynamicGridEnt::kFrontColorIndex);
    EXPECT_EQ(front.polylines + front.arcs, 10) << shrink;
    EXPECT_EQ(front.splines, 2) << shrink;
  }
}

}  // namespace
