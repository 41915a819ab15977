// The entities of the blouse base, the blouse without tucks and the simple
// blouse: filing, listing, what they draw and in which colours, and that no
// measurements, however bad, make a host operation fail or reach the
// drawing with a coordinate that is not finite.
#include <cmath>
#include <limits>
#include <vector>

#include "BlouseTesting.h"
#include "tests/support/DegenerateMeasurements.h"
#include "tests/support/GridFiling.h"
#include "zc/filer.h"

namespace {

using namespace blouse_testing;

class BlouseEntityTest : public BlousesTest, public ::testing::WithParamInterface<Family> {};

// ---------------------------------------------------------------- filing

TEST_P(BlouseEntityTest, DwgRoundTripIsExactAndFilesNoFamilyVersion) {
  const Family& f = GetParam();
  auto written = placedGrid(f, awkwardMeasurements(f.data.filerKeys, f.measurements()), kAwkwardBasePoint);
  const std::unique_ptr<DynamicGridEnt> read = dwgRoundTrip(f, *written, FamilyVersion::NotFiled);
  expectSameFiledGrid(*read, *written, f.data.filerKeys);
}

// A record cut short anywhere among the measurements leaves the grid as it
// was.
TEST_P(BlouseEntityTest, ShortDwgRecordLeavesTheGridUntouched) {
  const Family& f = GetParam();
  auto written = placedGrid(f, awkwardMeasurements(f.data.filerKeys, f.measurements()), kAwkwardBasePoint);
  ZcDbMemoryDwgFiler full;
  written->dwgOutFields(&full);
  const Measurements sound = f.measurements();
  for (std::size_t keep : {std::size_t{0}, f.data.filerKeys.size() - 1}) {
    ZcDbMemoryDwgFiler cut;
    static_cast<ZcDbEntity&>(*written).ZcDbEntity::dwgOutFields(&cut);
    cut.writeDouble(1.0);
    cut.writePoint3d(kAwkwardBasePoint);
    for (std::size_t i = 0; i < keep; ++i) cut.writeDouble(7.0);
    cut.rewind();
    auto grid = soundGrid(f);
    // A record that ends before its first measurement is a grid filed
    // without measurements: a new grid reads it and has none to write.
    if (keep == 0) {
      std::unique_ptr<DynamicGridEnt> fresh(f.create());
      EXPECT_EQ(fresh->dwgInFields(&cut), Zcad::eOk);
      ZcDbMemoryDxfFiler out;
      ASSERT_EQ(fresh->dxfOutFields(&out), Zcad::eOk);
      EXPECT_EQ(out.items().size(), subclassMarker(out.items(), f.data.typeName) + 3);
      EXPECT_TRUE(fresh->getBasePoint().isEqualTo(kAwkwardBasePoint));
      continue;
    }
    EXPECT_NE(grid->dwgInFields(&cut), Zcad::eOk) << keep;
    for (const wchar_t* key : f.data.filerKeys) EXPECT_EQ(grid->getMeasurement(key), sound.getValue(key)) << keep;
    EXPECT_TRUE(grid->getBasePoint().isEqualTo(CalculatorCase::kBasePoint)) << keep;
  }
}

TEST_P(BlouseEntityTest, DxfRoundTripHasTheTypeNameAndOneRealPerKey) {
  const Family& f = GetParam();
  auto written = placedGrid(f, awkwardMeasurements(f.data.filerKeys, f.measurements()), kAwkwardBasePoint);
  const std::unique_ptr<DynamicGridEnt> read = dxfRoundTrip(f, *written);
  expectSameFiledGrid(*read, *written, f.data.filerKeys);
}

// A record that ends early: the keys it lacks keep the family's defaults,
// except in the blouse without tucks, where they keep the values the grid
// had before reading. An item of another group is left to be read.
TEST_P(BlouseEntityTest, ShortDxfRecordKeepsTheStartingValuesOfTheKeysItLacks) {
  const Family& f = GetParam();
  auto written = placedGrid(f, awkwardMeasurements(f.data.filerKeys, f.measurements()), kAwkwardBasePoint);
  ZcDbMemoryDxfFiler full;
  written->dxfOutFields(&full);
  const std::size_t kept = f.listedCount;
  const std::size_t dropped = f.data.filerKeys.size() - kept;
  ZcDbMemoryDxfFiler shortened;
  for (std::size_t i = 0; i + dropped < full.items().size(); ++i) shortened.writeItem(full.items()[i].value);
  resbuf foreign{};
  foreign.restype = 62;
  foreign.resval.rint = 5;
  shortened.writeItem(foreign);
  shortened.rewind();

  Measurements before = f.measurements();
  for (const wchar_t* key : f.data.filerKeys) before.setValue(key, before.getValue(key) + 0.25);
  auto read = placedGrid(f, before);
  ASSERT_EQ(read->dxfInFields(&shortened), Zcad::eOk);
  const bool fromCurrent = f.data.dxfReadingStart == DxfReadingStart::CurrentValues;
  // What the module's own reader gives here (a key it lacks keeps the
  // grid's value, as setting a table does).
  const Measurements defaults = familyMeasurements(f.data);
  for (std::size_t i = 0; i < f.data.filerKeys.size(); ++i) {
    const wchar_t* key = f.data.filerKeys[i];
    const bool fromDefaults = !fromCurrent && defaults.hasValue(key);
    const double expected =
        i < kept ? written->getMeasurement(key) : (fromDefaults ? defaults.getValue(key) : before.getValue(key));
    EXPECT_EQ(read->getMeasurement(key), expected) << narrow(key);
  }
  resbuf next{};
  ASSERT_EQ(shortened.readItem(&next), Zcad::eOk);
  EXPECT_EQ(next.restype, 62);
}

TEST_F(BlousesTest, OnlyTheBlouseWithoutTucksReadsDxfOverItsCurrentValues) {
  EXPECT_EQ(kBlouseNoTuckFamily.dxfReadingStart, DxfReadingStart::CurrentValues);
  EXPECT_EQ(kBlouseBaseFamily.dxfReadingStart, DxfReadingStart::Defaults);
  EXPECT_EQ(kBlouseSimpleFamily.dxfReadingStart, DxfReadingStart::Defaults);
}

// The sentinel positions of each key table, and that no key is filed twice.
TEST_F(BlousesTest, KeyTablesHoldTheirKeysInFilerOrder) {
  struct Sentinel {
    const char* family;
    std::size_t count;
    std::size_t position;  // from 1
    const wchar_t* key;
  };
  const Sentinel sentinels[] = {
      {"BlouseBase", 53, 1, L"ZWo"},      {"BlouseBase", 53, 23, L"dK5"},      {"BlouseBase", 53, 24, L"_dt1"},
      {"BlouseBase", 53, 53, L"_dt30"},   {"BlouseNoTuck", 39, 5, L"DKopx"},   {"BlouseNoTuck", 39, 18, L"_dt9"},
      {"BlouseNoTuck", 39, 19, L"_dt11"}, {"BlouseNoTuck", 39, 32, L"_dtoff"}, {"BlouseNoTuck", 39, 39, L"_dt30"},
      {"BlouseSimple", 42, 12, L"dK4"},   {"BlouseSimple", 42, 13, L"_dt1"},   {"BlouseSimple", 42, 42, L"_dt30"},
  };
  for (const Sentinel& s : sentinels) {
    const FamilyData& data = family(s.family).data;
    ASSERT_EQ(data.filerKeys.size(), s.count) << s.family;
    EXPECT_EQ(CString(data.filerKeys[s.position - 1]), CString(s.key)) << s.family << " " << s.position;
    for (std::size_t i = 0; i < data.filerKeys.size(); ++i)
      for (std::size_t j = i + 1; j < data.filerKeys.size(); ++j)
        EXPECT_NE(CString(data.filerKeys[i]), CString(data.filerKeys[j])) << s.family;
  }
}

// ---------------------------------------------------------------- listing

TEST_P(BlouseEntityTest, ListsItsLeadingKeysWithTwoDecimalsAndNoBasePoint) {
  const Family& f = GetParam();
  // A listed key the grid lacks is listed as 0.00.
  const CString lacking = f.data.filerKeys[f.listedCount - 1];
  const Measurements sound = f.measurements();
  Measurements table;
  for (const auto& [key, value] : sound.values())
    if (key != lacking) table.setValue(key, value);
  table.setValue(f.data.filerKeys[0], 1234.567);
  auto grid = placedGrid(f, table, kAwkwardBasePoint);
  zcCommandLineTake();
  grid->list();
  const std::wstring listing = zcCommandLineTake();
  std::wstring lines;
  for (std::size_t i = 0; i < f.listedCount; ++i) {
    const wchar_t* key = f.data.filerKeys[i];
    wchar_t line[64];
    std::swprintf(line, 64, L"\n%ls: %0.2f", key, table.getValue(key));
    lines += line;
  }
  ASSERT_GE(listing.size(), lines.size());
  EXPECT_EQ(listing.substr(listing.size() - lines.size()), lines);
  EXPECT_NE(lines.find(L": 1234.57"), std::wstring::npos);
  EXPECT_NE(lines.find(CString(L"\n") + f.data.filerKeys[f.listedCount - 1] + L": 0.00"), std::wstring::npos);
  EXPECT_EQ(listing.find(L"base"), std::wstring::npos);
  EXPECT_EQ(listing.find(L"_dt"), std::wstring::npos);
}

// ---------------------------------------------------------------- drawing

struct Counts {
  int lines = 0, arcs = 0, splines = 0, others = 0;
};

Counts countColour(const ZcGiRecordingWorldDraw& draw, std::uint16_t colorIndex) {
  Counts c;
  for (const ZcGiPrimitive& p : draw.primitives()) {
    if (p.traits.colorIndex != colorIndex) continue;
    if (p.kind == ZcGiPrimitive::kPolyline)
      ++c.lines;
    else if (p.kind == ZcGiPrimitive::kCircularArc)
      ++c.arcs;
    else if (p.kind == ZcGiPrimitive::kSpline)
      ++c.splines;
    else
      ++c.others;
  }
  return c;
}

// Whatever the switches say, the sleeve is drawn exactly once, last, in
// colour index 11; the parts switched off draw nothing.
TEST_P(BlouseEntityTest, TheSleeveIsDrawnOnceInItsOwnColourWhateverTheSwitches) {
  const Family& f = GetParam();
  for (int switches = 0; switches < 8; ++switches) {
    auto grid = soundGrid(f);
    grid->setVisConstruction(switches & 1);
    grid->setVisFront((switches >> 1) & 1);
    grid->setVisBack((switches >> 2) & 1);
    const auto draw = drawn(*grid);
    const Counts sleeve = countColour(*draw, BlouseSketch::kSleeveColorIndex);
    EXPECT_EQ(sleeve.lines, f.sleeveLines) << switches;
    EXPECT_EQ(sleeve.arcs, f.sleeveArcs) << switches;
    EXPECT_EQ(sleeve.splines, f.sleeveSplines) << switches;
    EXPECT_EQ(sleeve.others, 0) << switches;
    const int total = f.sleeveLines + f.sleeveArcs + f.sleeveSplines;
    ASSERT_GE(draw->primitives().size(), static_cast<std::size_t>(total));
    for (std::size_t i = draw->primitives().size() - total; i < draw->primitives().size(); ++i)
      EXPECT_EQ(draw->primitives()[i].traits.colorIndex, BlouseSketch::kSleeveColorIndex) << switches;
    const auto partDrawn = [&](std::uint16_t colour) {
      const Counts c = countColour(*draw, colour);
      return c.lines + c.arcs + c.splines + c.others > 0;
    };
    EXPECT_EQ(partDrawn(DynamicGridEnt::kConstructionColorIndex), (switches & 1) != 0) << switches;
    EXPECT_EQ(partDrawn(DynamicGridEnt::kFrontColorIndex), ((switches >> 1) & 1) != 0) << switches;
    EXPECT_EQ(partDrawn(DynamicGridEnt::kBackColorIndex), ((switches >> 2) & 1) != 0) << switches;
    EXPECT_EQ(zcCommandLineTake(), L"") << switches;
  }
}

struct PartShape {
  const char* family;
  Counts construction, front, back;
};

TEST_F(BlousesTest, EachPartDrawsItsLinesAndCurvesInItsColour) {
  const PartShape shapes[] = {
      // The back neckline of the blouse base is an elliptical arc; the
      // simple blouse's bust circle belongs to its construction.
      {"BlouseBase", {34, 0, 0, 0}, {13, 3, 0, 0}, {11, 1, 0, 1}},
      {"BlouseNoTuck", {25, 1, 0, 0}, {4, 4, 0, 0}, {5, 2, 1, 0}},
      {"BlouseSimple", {39, 0, 0, 1}, {7, 3, 0, 0}, {4, 3, 1, 0}},
  };
  for (const PartShape& shape : shapes) {
    auto grid = soundGrid(family(shape.family));
    const auto draw = drawn(*grid);
    const auto expectPart = [&](std::uint16_t colour, const Counts& expected, const char* part) {
      const Counts got = countColour(*draw, colour);
      EXPECT_EQ(got.lines, expected.lines) << shape.family << " " << part;
      EXPECT_EQ(got.arcs, expected.arcs) << shape.family << " " << part;
      EXPECT_EQ(got.splines, expected.splines) << shape.family << " " << part;
      EXPECT_EQ(got.others, expected.others) << shape.family << " " << part;
    };
    expectPart(DynamicGridEnt::kConstructionColorIndex, shape.construction, "construction");
    expectPart(DynamicGridEnt::kFrontColorIndex, shape.front, "front");
    expectPart(DynamicGridEnt::kBackColorIndex, shape.back, "back");
  }
}

// A new grid (no measurements) draws none of its parts in their colours
// (its sleeve runs as its sketch says: tests/module_test.cpp); its listing
// shows 0.00 for every listed key.
TEST_P(BlouseEntityTest, WithoutMeasurementsNoPartIsDrawnAndTheListingShowsZeros) {
  const Family& f = GetParam();
  std::unique_ptr<DynamicGridEnt> grid(f.create());
  grid->setBasePoint(CalculatorCase::kBasePoint);
  ZcGiRecordingWorldDraw draw;
  EXPECT_TRUE(grid->worldDraw(&draw));
  for (const ZcGiPrimitive& prim : draw.primitives())
    EXPECT_EQ(prim.traits.colorIndex, BlouseSketch::kSleeveColorIndex) << f.name;
  zcCommandLineTake();
  grid->list();
  const std::wstring listing = zcCommandLineTake();
  EXPECT_NE(listing.find(CString(L"\n") + f.data.filerKeys[0] + L": 0.00"), std::wstring::npos);
}

// The labels of a sketch over the family's sound points.
template <class Sketch>
std::vector<ZcGiPrimitive> labelsOf(const Family& f) {
  ZcGiRecordingWorldDraw draw;
  Sketch sketch(&draw);
  sketch.setCalculator(f.newCalculator());
  sketch.setMeasurements(f.measurements());
  sketch.getCalculator()->setBasePoint(CalculatorCase::kBasePoint);
  sketch.drawPoints();
  return draw.primitives();
}

TEST_F(BlousesTest, DrawPointsLabelsItsNamesEachAtItsPoint) {
  struct Labels {
    const char* family;
    std::vector<ZcGiPrimitive> labels;
    std::size_t count;
  };
  const Labels all[] = {
      {"BlouseBase", labelsOf<BlouseBase_sketch>(family("BlouseBase")), 75},
      {"BlouseNoTuck", labelsOf<BlouseNoTuck_sketch>(family("BlouseNoTuck")), 55},
      {"BlouseSimple", labelsOf<BlouseSimple_sketch>(family("BlouseSimple")), 76},
  };
  for (const Labels& l : all) {
    EXPECT_EQ(l.labels.size(), l.count) << l.family;
    std::unique_ptr<GridCalculator> calculator(family(l.family).newCalculator());
    const NamedPoints own = pointsOf(*calculator, family(l.family).measurements());
    for (const ZcGiPrimitive& p : l.labels) {
      ASSERT_EQ(p.kind, ZcGiPrimitive::kText) << l.family;
      ASSERT_TRUE(own.hasPoint(p.text)) << l.family << " " << narrow(p.text);
      EXPECT_TRUE(p.position.isEqualTo(own.getPoint(p.text))) << l.family << " " << narrow(p.text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Blouses, BlouseEntityTest, ::testing::ValuesIn(families()), familyName);

// ---------------------------------------------------------------- degenerate measurements

// Whole tables that make no sense, then each key alone at a bad value over
// the sound measurements: every host operation ends normally, nothing that
// is not finite is computed, drawn or gripped.
TEST_P(BlouseEntityTest, NoMeasurementsMakeAHostOperationFailOrReachTheDrawingUnfinished) {
  const Family& f = GetParam();
  const auto variants = degenerateTables(f.data.filerKeys, f.measurements(),
                                         {0.0, -100.0, 1e6, std::numeric_limits<double>::denorm_min(), 1e300, -1e300},
                                         {0.0, -500.0, 1e7, 1.0, 1e-9});
  for (const DegenerateTable& v : variants) {
    std::unique_ptr<DynamicGridEnt> grid(f.create());
    grid->setMeasurements(v.table);
    EXPECT_NO_THROW(grid->setBasePoint(CalculatorCase::kBasePoint)) << v.what;
    if (!overflows(v.value)) {
      for (const auto& [name, point] : pointsOf(*grid).points())
        EXPECT_TRUE(point.isFinite()) << v.what << ": " << narrow(name);
    }
    ZcGiRecordingWorldDraw draw;
    bool result = false;
    EXPECT_NO_THROW(result = grid->worldDraw(&draw)) << v.what;
    EXPECT_TRUE(result) << v.what;
    EXPECT_EQ(draw.rejectedCount(), 0u) << v.what;
    ZcGePoint3dArray grips;
    ZcDbIntArray modes, ids;
    EXPECT_EQ(grid->getGripPoints(grips, modes, ids), Zcad::eOk) << v.what;
    for (const ZcGePoint3d& g : grips) EXPECT_TRUE(g.isFinite()) << v.what;
    EXPECT_NO_THROW(grid->transformBy(ZcGeMatrix3d::translation(ZcGeVector3d(1, 2, 0)))) << v.what;
    zcCommandLineTake();
  }
}

}  // namespace
