#include <gtest/gtest.h>

#include "TestGrid.h"
#include "zc/db.h"
#include "zc/filer.h"
#include "zc/output.h"

namespace {

class GridFilingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DynamicGridEnt::rxInit();
    TestGrid::rxInit();
    TestGridListed::rxInit();
    TestGridBare::rxInit();
  }
  void TearDown() override {
    TestGridBare::registration().unload();
    TestGridListed::registration().unload();
    TestGrid::registration().unload();
    DynamicGridEnt::registration().unload();
    zcCommandLineTake();
  }

  template <class Grid>
  static std::unique_ptr<Grid> filedGrid() {
    std::unique_ptr<Grid> grid(new Grid());
    Measurements m;
    m.setValue(L"w", 0.1 + 0.2);  // not representable in few digits: must come back bit-exact
    m.setValue(L"h", -7.25);
    grid->setMeasurements(m);
    grid->setBasePoint(ZcGePoint3d(1.0 / 3.0, 2e-300, -5));
    return grid;
  }

  static void expectSameGrid(DynamicGridEnt& read, DynamicGridEnt& written) {
    EXPECT_EQ(read.getMeasurement(L"w"), written.getMeasurement(L"w"));
    EXPECT_EQ(read.getMeasurement(L"h"), written.getMeasurement(L"h"));
    const ZcGePoint3d a = read.getBasePoint(), b = written.getBasePoint();
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    // The points are computed again after reading.
    ZcGePoint3dArray grips;
    ZcDbIntArray modes, ids;
    read.getGripPoints(grips, modes, ids);
    EXPECT_EQ(grips.length(), 3);
  }
};

TEST_F(GridFilingTest, DwgRoundTripIsExactAndStatesTheVersions) {
  auto written = filedGrid<TestGrid>();
  ZcDbMemoryDwgFiler filer;
  ASSERT_EQ(written->dwgOutFields(&filer), Zcad::eOk);
  // Through bytes, as a drawing file carries it.
  ZcDbMemoryDwgFiler reread;
  ASSERT_EQ(reread.fromBytes(filer.toBytes()), Zcad::eOk);
  TestGrid read;
  ASSERT_EQ(read.dwgInFields(&reread), Zcad::eOk);
  expectSameGrid(read, *written);
  EXPECT_TRUE(reread.atEnd());
}

TEST_F(GridFilingTest, DwgWithoutFamilyVersionWritesMeasurementsRightAfterTheBasePoint) {
  auto grid = filedGrid<TestGridListed>();
  ZcDbMemoryDwgFiler withVersion, without;
  filedGrid<TestGrid>()->dwgOutFields(&withVersion);
  grid->dwgOutFields(&without);
  EXPECT_EQ(withVersion.size(), without.size() + 1);
}

// A stream with the base part as given, then the family's version and two values.
void writeStream(ZcDbMemoryDwgFiler& filer, double baseVersion, double familyVersion, bool complete = true) {
  TestGrid blank;
  static_cast<ZcDbEntity&>(blank).ZcDbEntity::dwgOutFields(&filer);
  filer.writeDouble(baseVersion);
  filer.writePoint3d(ZcGePoint3d(9, 9, 9));
  filer.writeDouble(familyVersion);
  filer.writeDouble(11.0);
  if (complete) filer.writeDouble(22.0);
  filer.rewind();
}

TEST_F(GridFilingTest, DwgInRefusesNewerVersionsAndDamagedStreamsWithoutChangingTheGrid) {
  const struct {
    const char* what;
    double baseVersion, familyVersion;
    bool complete;
    Zcad::ErrorStatus expected;
  } cases[] = {
      {"newer base part", 1.5, 1.0, true, Zcad::eMakeMeProxy},
      {"newer family part", 1.0, 2.0, true, Zcad::eMakeMeProxy},
      {"truncated", 1.0, 1.0, false, Zcad::eEndOfFile},
  };
  for (const auto& c : cases) {
    auto grid = filedGrid<TestGrid>();
    const ZcGePoint3d before = grid->getBasePoint();
    ZcDbMemoryDwgFiler filer;
    writeStream(filer, c.baseVersion, c.familyVersion, c.complete);
    EXPECT_EQ(grid->dwgInFields(&filer), c.expected) << c.what;
    EXPECT_EQ(grid->getMeasurement(L"w"), 0.1 + 0.2) << c.what;
    EXPECT_EQ(grid->getMeasurement(L"h"), -7.25) << c.what;
    EXPECT_EQ(grid->getBasePoint().x, before.x) << c.what;
  }
  // A complete stream of the current versions is read.
  auto grid = filedGrid<TestGrid>();
  ZcDbMemoryDwgFiler filer;
  writeStream(filer, 1.0, 1.0);
  EXPECT_EQ(grid->dwgInFields(&filer), Zcad::eOk);
  EXPECT_EQ(grid->getMeasurement(L"h"), 22.0);
}

TEST_F(GridFilingTest, DxfRoundTripHasMarkerVersionBasePointAndOneRealPerKey) {
  auto written = filedGrid<TestGrid>();
  ZcDbMemoryDxfFiler filer;
  ASSERT_EQ(written->dxfOutFields(&filer), Zcad::eOk);
  const auto& items = filer.items();
  size_t marker = 0;
  while (marker < items.size() && items[marker].value.resval.rstring != L"TestGridType") ++marker;
  ASSERT_LT(marker + 4, items.size() + 1);
  EXPECT_EQ(items[marker].value.restype, 100);
  EXPECT_EQ(items[marker + 1].value.restype, 40);
  EXPECT_EQ(items[marker + 1].value.resval.rreal, 1.0);
  EXPECT_EQ(items[marker + 2].value.restype, 10);
  EXPECT_EQ(items[marker + 3].value.restype, 40);  // w
  EXPECT_EQ(items[marker + 4].value.restype, 40);  // h
  EXPECT_EQ(items.size(), marker + 5);             // no family version in DXF

  filer.rewind();
  TestGrid read;
  ASSERT_EQ(read.dxfInFields(&filer), Zcad::eOk);
  expectSameGrid(read, *written);
}

// The DXF data of a grid, from its subclass marker on, with the entity data before it.
void writeDxf(ZcDbMemoryDxfFiler& filer, const wchar_t* marker, double version, bool basePoint,
              std::initializer_list<double> values) {
  TestGrid blank;
  static_cast<ZcDbEntity&>(blank).ZcDbEntity::dxfOutFields(&filer);
  filer.writeString(100, marker);
  filer.writeDouble(40, version);
  if (basePoint) filer.writePoint3d(10, ZcGePoint3d(1, 2, 3));
  for (double v : values) filer.writeDouble(40, v);
  filer.rewind();
}

TEST_F(GridFilingTest, DxfInChecksMarkerVersionAndKeepsEveryMeasurement) {
  {
    ZcDbMemoryDxfFiler filer;
    writeDxf(filer, L"SomeOtherGrid", 1.0, true, {1, 2});
    TestGrid grid;
    EXPECT_EQ(grid.dxfInFields(&filer), Zcad::eWrongSubclassMarker);
  }
  {
    ZcDbMemoryDxfFiler filer;
    writeDxf(filer, L"TestGridType", 1.5, true, {1, 2});
    TestGrid grid;
    EXPECT_EQ(grid.dxfInFields(&filer), Zcad::eMakeMeProxy);
  }
  {
    // No base point: the origin stays, and both measurements are still read.
    ZcDbMemoryDxfFiler filer;
    writeDxf(filer, L"TestGridType", 1.0, false, {31, 32});
    TestGrid grid;
    EXPECT_EQ(grid.dxfInFields(&filer), Zcad::eOk);
    EXPECT_EQ(grid.getBasePoint().x, 0.0);
    EXPECT_EQ(grid.getMeasurement(L"w"), 31.0);
    EXPECT_EQ(grid.getMeasurement(L"h"), 32.0);
  }
  {
    // A missing value keeps the family's default.
    ZcDbMemoryDxfFiler filer;
    writeDxf(filer, L"TestGridType", 1.0, true, {31});
    TestGrid grid;
    EXPECT_EQ(grid.dxfInFields(&filer), Zcad::eOk);
    EXPECT_EQ(grid.getMeasurement(L"w"), 31.0);
    EXPECT_EQ(grid.getMeasurement(L"h"), 50.0);
  }
  {
    // ... or, for a family that reads over its own values, the grid's value.
    ZcDbMemoryDxfFiler filer;
    writeDxf(filer, L"TestGridType", 1.0, true, {31});
    TestGridOwnValues grid;
    Measurements own;
    own.setValue(L"w", 7);
    own.setValue(L"h", 8);
    grid.setMeasurements(own);
    EXPECT_EQ(grid.dxfInFields(&filer), Zcad::eOk);
    EXPECT_EQ(grid.getMeasurement(L"w"), 31.0);
    EXPECT_EQ(grid.getMeasurement(L"h"), 8.0);
  }
  {
    // The base part alone (an abstract grid) without a base point.
    ZcDbMemoryDxfFiler filer;
    writeDxf(filer, L"DynamicGridEnt", 1.0, false, {});
    DynamicGridEnt grid;
    EXPECT_EQ(grid.dxfInFields(&filer), Zcad::eOk);
  }
}

// The measurement groups a grid writes to DXF, after its base point.
std::vector<double> dxfMeasurements(DynamicGridEnt& grid) {
  ZcDbMemoryDxfFiler filer;
  EXPECT_EQ(grid.dxfOutFields(&filer), Zcad::eOk);
  std::vector<double> values;
  bool afterBasePoint = false;
  for (const auto& item : filer.items()) {
    if (afterBasePoint && item.value.restype == 40) values.push_back(item.value.resval.rreal);
    if (item.value.restype == 10) afterBasePoint = true;
  }
  return values;
}

// A grid read without measurement groups has none (and draws nothing), and
// goes on having none through either filer, rather than taking 0 for each;
// one that has some writes 0 for those it lacks.
TEST_F(GridFilingTest, AGridWithoutMeasurementsStaysWithoutThroughBothFilers) {
  const struct {
    std::initializer_list<double> read;
    std::vector<double> written;
  } cases[] = {{{}, {}}, {{31}, {31, 0}}};
  for (const auto& c : cases) {
    ZcDbMemoryDxfFiler dxf;
    writeDxf(dxf, L"TestGridType", 1.0, true, c.read);
    TestGridBare grid;
    ASSERT_EQ(grid.dxfInFields(&dxf), Zcad::eOk);
    EXPECT_EQ(dxfMeasurements(grid), c.written);

    ZcDbMemoryDwgFiler dwg;
    ASSERT_EQ(grid.dwgOutFields(&dwg), Zcad::eOk);
    ZcDbMemoryDwgFiler reread;
    ASSERT_EQ(reread.fromBytes(dwg.toBytes()), Zcad::eOk);
    TestGridBare again;
    ASSERT_EQ(again.dwgInFields(&reread), Zcad::eOk);
    EXPECT_EQ(dxfMeasurements(again), c.written);
  }
  // Families with defaults, whether DXF reads over them or over the grid's
  // own values: DXF data without measurement groups is a grid without any,
  // as its writer filed it, not one with the defaults, which a second save
  // would then file.
  {
    TestGrid fresh;
    ZcDbMemoryDxfFiler none;
    writeDxf(none, L"TestGridType", 1.0, true, {});
    ASSERT_EQ(fresh.dxfInFields(&none), Zcad::eOk);
    EXPECT_EQ(dxfMeasurements(fresh), std::vector<double>{});
  }
  TestGridOwnValues grid;
  ZcDbMemoryDxfFiler dxf;
  writeDxf(dxf, L"TestGridType", 1.0, true, {});
  ASSERT_EQ(grid.dxfInFields(&dxf), Zcad::eOk);
  EXPECT_EQ(dxfMeasurements(grid), std::vector<double>{});
  // Nor does its DWG data take the defaults.
  ZcDbMemoryDwgFiler dwg;
  ASSERT_EQ(grid.dwgOutFields(&dwg), Zcad::eOk);
  dwg.rewind();
  TestGridOwnValues again;
  ASSERT_EQ(again.dwgInFields(&dwg), Zcad::eOk);
  EXPECT_EQ(dxfMeasurements(again), std::vector<double>{});
}

TEST_F(GridFilingTest, SwitchesAndColoursAreNotFiled) {
  auto written = filedGrid<TestGrid>();
  written->setVisFront(0);
  ZcCmColor red;
  red.setColorIndex(1);
  written->setBackColor(red);
  ZcDbMemoryDwgFiler filer;
  written->dwgOutFields(&filer);
  filer.rewind();
  TestGrid read;
  read.dwgInFields(&filer);
  EXPECT_EQ(read.getVisFront(), 1);
  EXPECT_EQ(read.getBackColor().colorIndex(), 142);
}

}  // namespace
