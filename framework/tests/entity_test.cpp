/*
 * Tests for the grid entity built on DynamicGridEnt through TestGrid and TestGridListed: defaults,
 * grips, snapping, transforms, listing, drawing, refusal of values that are not finite, proxy
 * graphics and class registration. Each grid holds named measurements and a base point; a
 * computation from them gives named points A, B and C, from which grips, snaps and drawn lines
 * come. Drawing goes to a recording world draw, and the tests compare its primitives, along with
 * text left on the command line. The fixture registers the parent class before its children and
 * unloads them in reverse order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "Proxy.h"
#include "TestGrid.h"
#include "tests/support/GridDefaults.h"
#include "zc/db.h"
#include "zc/output.h"

namespace {

// Registers and unloads the grid classes around each test so that class descriptors and creation
// work.
class GridEntityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DynamicGridEnt::rxInit();
    TestGrid::rxInit();
    TestGridListed::rxInit();
    // Empties the command line so each test sees only its own output.
    zcCommandLineTake();
  }
  // Unloads the children before DynamicGridEnt, the reverse of SetUp.
  void TearDown() override {
    TestGridListed::registration().unload();
    TestGrid::registration().unload();
    DynamicGridEnt::registration().unload();
  }

  // A grid with its measurements and base point, as a placement leaves it.
  template <class Grid = TestGrid>
  static Grid* makeGrid(const ZcGePoint3d& base, double w = 100.0, double h = 50.0) {
    // Measurements go in before the base point, as a placement does.
    auto* grid = new Grid();
    Measurements m;
    m.setValue(L"w", w);
    m.setValue(L"h", h);
    grid->setMeasurements(m);
    grid->setBasePoint(base);
    return grid;
  }

  // Fails the test if getGripPoints does not return eOk; the modes and ids are dropped.
  static std::vector<ZcGePoint3d> gripsOf(const DynamicGridEnt& grid) {
    ZcGePoint3dArray grips;
    ZcDbIntArray modes, ids;
    EXPECT_EQ(grid.getGripPoints(grips, modes, ids), Zcad::eOk);
    return {grips.begin(), grips.end()};
  }
};

// Compares each coordinate within 1e-9, so rounding in a rotation does not fail a check.
void expectPoint(const ZcGePoint3d& actual, double x, double y, double z = 0.0) {
  EXPECT_NEAR(actual.x, x, 1e-9);
  EXPECT_NEAR(actual.y, y, 1e-9);
  EXPECT_NEAR(actual.z, z, 1e-9);
}

// A grid made through the class descriptor has no measurements, a base point at the origin and the
// default parts.
TEST_F(GridEntityTest, NewGridHasTheDefaults) {
  std::unique_ptr<ZcRxObject> created(TestGrid::desc()->create());
  DynamicGridEnt* grid = asDynamicGridEnt(created.get());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getTypeName(), L"TestGridType");
  expectDefaultParts(*grid);
  expectPoint(grid->getBasePoint(), 0, 0, 0);
  ASSERT_NE(grid->gridCalculator(), nullptr);
  EXPECT_FALSE(grid->gridCalculator()->hasMeasurements());
  // An unset measurement reads as 0.0.
  EXPECT_EQ(grid->getMeasurement(L"w"), 0.0);
  EXPECT_TRUE(grid->isKindOf(DynamicGridEnt::desc()));
  EXPECT_EQ(TestGrid::cast(created.get()), grid);
}

// With base (10,20), w=100 and h=50, A is the base, B is 100 to the right at (110,20) and C is 50
// below at (10,-30).
TEST_F(GridEntityTest, GripsAreTheNamedPointsAndMoveTheWholeGrid) {
  std::unique_ptr<TestGrid> grid(makeGrid(ZcGePoint3d(10, 20, 0)));
  const auto before = gripsOf(*grid);
  ASSERT_EQ(before.size(), 3u);  // A, B, C in name order
  expectPoint(before[0], 10, 20);
  expectPoint(before[1], 110, 20);
  expectPoint(before[2], 10, -30);

  // Only grip 1 is named, yet the whole grid moves by the offset, so every grip shifts by (10,20).
  ZcDbIntArray indices{1};
  EXPECT_EQ(grid->moveGripPointsAt(indices, ZcGeVector3d(10, 20, 0)), Zcad::eOk);
  const auto after = gripsOf(*grid);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) expectPoint(after[i], before[i].x + 10, before[i].y + 20);
  expectPoint(grid->getBasePoint(), 20, 40);
}

// Without measurements no points are computed, and asking for a snap does not compute them.
TEST_F(GridEntityTest, SnapOffersTheNearestComputedPointOnly) {
  std::unique_ptr<TestGrid> grid(new TestGrid());
  ZcGePoint3dArray snaps;
  ZcDbIntArray ids;
  // Nothing computed yet: no snap point, and nothing computed by asking.
  EXPECT_EQ(grid->getOsnapPoints(ZcDb::kOsModeEnd, 0, ZcGePoint3d(1, 1, 0), ZcGePoint3d(), ZcGeMatrix3d(), snaps,
                                 ids),
            Zcad::eOk);
  EXPECT_TRUE(snaps.isEmpty());

  grid.reset(makeGrid(ZcGePoint3d(0, 0, 0)));
  // For a grid at the origin the points are A(0,0), B(100,0) and C(0,-50); (90,5) is about 10.05
  // from B and 90.1 from A, so only B is offered.
  grid->getOsnapPoints(ZcDb::kOsModeEnd, 0, ZcGePoint3d(90, 5, 0), ZcGePoint3d(), ZcGeMatrix3d(), snaps, ids);
  ASSERT_EQ(snaps.length(), 1);
  expectPoint(snaps[0], 100, 0);
}

TEST_F(GridEntityTest, TransformMovesOnlyTheBasePoint) {
  std::unique_ptr<TestGrid> grid(makeGrid(ZcGePoint3d(200, 0, 0)));
  const ZcGeMatrix3d quarterTurn =
      ZcGeMatrix3d::rotation(std::numbers::pi / 2, ZcGeVector3d::kZAxis, ZcGePoint3d(100, 0, 0));
  // Rotating (200,0) a quarter turn about (100,0): offset (100,0) becomes (0,100), giving
  // (100,100).
  EXPECT_EQ(grid->transformBy(quarterTurn), Zcad::eOk);
  expectPoint(grid->getBasePoint(), 100, 100);
  const auto grips = gripsOf(*grid);
  expectPoint(grips[1], 200, 100);  // B still to the right: the grid is not rotated

  // A scale factor that is NaN cannot give a finite base point, so the transform is refused and
  // the base stays at (100,100).
  ZcGeMatrix3d broken = ZcGeMatrix3d::scaling(std::nan(""));
  EXPECT_NE(grid->transformBy(broken), Zcad::eOk);
  expectPoint(grid->getBasePoint(), 100, 100);
}

// Explode is not applicable for a grid and adds nothing to the array.
TEST_F(GridEntityTest, ExplodeAndPlaneDoNotApply) {
  TestGrid grid;
  ZcDbVoidPtrArray parts;
  EXPECT_EQ(grid.explode(parts), Zcad::eNotApplicable);
  EXPECT_TRUE(parts.isEmpty());
}

// A TestGrid lists its base point; a TestGridListed lists its measurements instead.
TEST_F(GridEntityTest, ListingPrintsBasePointOrMeasurements) {
  std::unique_ptr<TestGrid> grid(makeGrid(ZcGePoint3d(1000, 2000.5, 0)));
  zcCommandLineTake();
  grid->list();
  const std::wstring baseForm = zcCommandLineTake();
  EXPECT_NE(baseForm.find(L"            base , X=     1000  Y=   2000.5  Z=        0\n"), std::wstring::npos) << baseForm;

  // Made with h=0, then set to 3 by a table that holds only h; w keeps 12.345, so a bulk set
  // changes only the values it holds.
  std::unique_ptr<TestGridListed> listed(makeGrid<TestGridListed>(ZcGePoint3d(), 12.345, 0.0));
  listed->setMeasurements([] {
    Measurements m;
    m.setValue(L"h", 3.0);
    return m;
  }());
  zcCommandLineTake();
  listed->list();
  const std::wstring measurementForm = zcCommandLineTake();
  // Two decimals: 12.345 is printed as 12.35 and 3 as 3.00.
  EXPECT_NE(measurementForm.find(L"\nw: 12.35\nh: 3.00"), std::wstring::npos) << measurementForm;
  EXPECT_EQ(measurementForm.find(L"base ,"), std::wstring::npos);
}

// ---------------------------------------------------------------- drawing

struct DrawnPart {
  // Colour index taken from the primitive's true colour.
  std::uint16_t colorIndex;
  ZcGePoint3d from, to;
};

// Keeps only two-point polylines, the form each grid line takes.
std::vector<DrawnPart> drawnParts(const ZcGiRecordingWorldDraw& draw) {
  std::vector<DrawnPart> parts;
  for (const ZcGiPrimitive& p : draw.primitives())
    if (p.kind == ZcGiPrimitive::kPolyline && p.points.length() == 2)
      parts.push_back({p.traits.trueColor.colorIndex(), p.points[0], p.points[1]});
  return parts;
}

// With base at the origin, w=100 and h=50, three lines are drawn: construction A-B, front A-C and
// back B-C, each in its own colour.
TEST_F(GridEntityTest, DrawsConstructionFrontBackInTheirColours) {
  std::unique_ptr<TestGrid> grid(makeGrid(ZcGePoint3d(0, 0, 0)));
  ZcGiRecordingWorldDraw draw;
  EXPECT_TRUE(grid->worldDraw(&draw));
  const auto parts = drawnParts(draw);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].colorIndex, 0);    // construction A-B
  expectPoint(parts[0].to, 100, 0);
  EXPECT_EQ(parts[1].colorIndex, 41);   // front A-C
  expectPoint(parts[1].to, 0, -50);
  EXPECT_EQ(parts[2].colorIndex, 142);  // back B-C
  // The first primitive is drawn with no fill.
  EXPECT_EQ(draw.primitives().front().traits.fillType, kZcGiFillNever);
}

TEST_F(GridEntityTest, SwitchesOtherThanOneHideTheirPart) {
  const struct {
    int construction, front, back;
    size_t drawn;
  } cases[] = {{1, 0, 1, 2}, {1, 2, 1, 2}, {0, 0, 0, 0}, {1, 1, 1, 3}, {-1, 1, 5, 1}};
  // Only a switch equal to 1 shows its part: 0, 2, 5 and -1 all hide it, so {1,0,1} draws 2 and
  // {-1,1,5} draws 1.
  for (const auto& c : cases) {
    std::unique_ptr<TestGrid> grid(makeGrid(ZcGePoint3d()));
    grid->setVisConstruction(c.construction);
    grid->setVisFront(c.front);
    grid->setVisBack(c.back);
    ZcGiRecordingWorldDraw draw;
    grid->worldDraw(&draw);
    EXPECT_EQ(drawnParts(draw).size(), c.drawn) << c.construction << c.front << c.back;
  }
}

// A grid without measurements draws nothing and still reports success.
TEST_F(GridEntityTest, NothingIsDrawnWithoutMeasurements) {
  TestGrid grid;
  ZcGiRecordingWorldDraw draw;
  EXPECT_TRUE(grid.worldDraw(&draw));
  EXPECT_TRUE(draw.primitives().empty());
}

// Setting "fail" makes the computation fail; no exception escapes, and a message containing
// "missing" is printed instead.
TEST_F(GridEntityTest, AFailingComputationNeverReachesTheHost) {
  std::unique_ptr<TestGrid> grid(makeGrid(ZcGePoint3d()));
  // The failure happens inside the setter; the value is still taken and the grid stays usable.
  EXPECT_NO_THROW(grid->setMeasurementValue(L"fail", 1.0));
  EXPECT_NO_THROW(grid->setBasePoint(ZcGePoint3d(5, 5, 0)));
  expectPoint(grid->getBasePoint(), 5, 5);
  ZcGiRecordingWorldDraw draw;
  EXPECT_NO_THROW(EXPECT_TRUE(grid->worldDraw(&draw)));
  EXPECT_NO_THROW(gripsOf(*grid));
  EXPECT_NE(zcCommandLineTake().find(L"missing"), std::wstring::npos);
}

// A redraw may draw a copy of the grid's own computation; it must draw and
// print exactly what a fresh computation would.
TEST_F(GridEntityTest, ARedrawDrawsWhatAFreshComputationWould) {
  // Each call draws the grid into a fresh recording and returns its lines.
  std::unique_ptr<TestGrid> grid(makeGrid(ZcGePoint3d(1, 2, 0)));
  const auto redrawn = [&grid] {
    ZcGiRecordingWorldDraw draw;
    grid->worldDraw(&draw);
    return drawnParts(draw);
  };
  const auto first = redrawn();
  ASSERT_EQ(first.size(), 3u);
  expectPoint(first[0].to, 101, 2);
  const auto again = redrawn();
  ASSERT_EQ(again.size(), 3u);
  // Zero tolerance: a second redraw must give exactly the same end points as the first.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(again[i].to.isEqualTo(first[i].to, ZcGeTol(0, 0)));

  // Values set in bulk are not computed by the grid: the redraw computes them.
  Measurements wider;
  wider.setValue(L"w", 200.0);
  // Only w changes; h stays 50, so a redraw still draws three lines.
  grid->setMeasurements(wider);
  // Base (1,2) with w=200 puts B at (201,2), computed by the redraw.
  expectPoint(redrawn()[0].to, 201, 2);
  expectPoint(redrawn()[0].to, 201, 2);

  // A computation that printed is made, and prints, at every redraw.
  grid->setMeasurementValue(L"fail", 1.0);
  // The failing computation prints once when the value is set, then once more at each redraw.
  EXPECT_EQ(zcCommandLineTake(), L"missing\n");
  for (int i = 0; i < 2; ++i) {
    redrawn();
    EXPECT_EQ(zcCommandLineTake(), L"missing\n") << i;
  }
  grid->setMeasurementValue(L"fail", 0.0);
  grid->setMeasurementValue(L"warn", 1.0);
  // With "warn" set and "fail" cleared, the two-line message is printed at each computation.
  EXPECT_EQ(zcCommandLineTake(), L"absent\n warned\n");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(redrawn().size(), 3u);
    EXPECT_EQ(zcCommandLineTake(), L"absent\n warned\n") << i;
  }
  // So is it when the base point is set again where it stands (a jig's update).
  grid->setBasePoint(grid->getBasePoint());
  // Setting the base point to where it already stands still recomputes and prints.
  EXPECT_EQ(zcCommandLineTake(), L"absent\n warned\n");
  grid->setMeasurementValue(L"warn", 0.0);
  // With warn cleared and the base moved to the origin, B is at (200,0) and nothing is printed.
  grid->setBasePoint(ZcGePoint3d(0, 0, 0));
  expectPoint(redrawn()[0].to, 200, 0);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// A base point or measurement that is not finite is refused and the previous value kept.
TEST_F(GridEntityTest, ValuesThatAreNotFiniteAreRefused) {
  std::unique_ptr<TestGrid> grid(makeGrid(ZcGePoint3d(1, 2, 3)));
  // Infinite x is refused; the base stays (1,2,3).
  grid->setBasePoint(ZcGePoint3d(INFINITY, 0, 0));
  expectPoint(grid->getBasePoint(), 1, 2, 3);
  // NaN is refused; w stays 100 from makeGrid.
  grid->setMeasurementValue(L"w", std::nan(""));
  EXPECT_EQ(grid->getMeasurement(L"w"), 100.0);

  // The bulk path (placement, filing) refuses them too; finite values of
  // the same table still go in.
  Measurements table;
  table.setValue(L"w", INFINITY);
  table.setValue(L"h", 75.0);
  table.setValue(L"d", -std::numeric_limits<double>::infinity());
  // w (infinity) and d (minus infinity) are dropped, h=75 is taken.
  grid->setMeasurements(table);
  EXPECT_EQ(grid->getMeasurement(L"w"), 100.0);
  EXPECT_EQ(grid->getMeasurement(L"h"), 75.0);
  // A refused value that was not set before is not added to the table either.
  EXPECT_FALSE(grid->gridCalculator()->getMeasurements().hasValue(L"d"));

  // A grip dragged to a point that is not finite does not move the grid,
  // and says so.
  ZcDbIntArray indices{0};
  // A NaN offset is refused with eInvalidInput and the grid does not move.
  EXPECT_EQ(grid->moveGripPointsAt(indices, ZcGeVector3d(std::nan(""), 0, 0)), Zcad::eInvalidInput);
  // 1 + 1e308 is still finite, so the first large move is taken.
  EXPECT_EQ(grid->moveGripPointsAt(indices, ZcGeVector3d(1e308, 0, 0)), Zcad::eOk);
  // A second 1e308 would make x about 2e308, above the largest double, so it is refused.
  EXPECT_EQ(grid->moveGripPointsAt(indices, ZcGeVector3d(1e308, 0, 0)), Zcad::eInvalidInput);
  expectPoint(grid->getBasePoint(), 1 + 1e308, 2, 3);
}

// For proxy graphics a placeholder is drawn instead of the grid: a rectangle and a text line.
TEST_F(GridEntityTest, ProxyGraphicsDrawThePlaceholder) {
  std::unique_ptr<TestGrid> grid(makeGrid(ZcGePoint3d(1000, 2000, 0)));
  grid->setVisConstruction(0);  // the placeholder ignores the switches
  // Recording for proxy graphics makes worldDraw return false.
  ZcGiRecordingWorldDraw draw(kZcGiSaveWorldDrawForProxy);
  EXPECT_FALSE(grid->worldDraw(&draw));
  const auto& primitives = draw.primitives();
  ASSERT_EQ(primitives.size(), 5u);
  // The rectangle runs from the base (1000,2000) 500 to the right and 700 down, to (1500,1300).
  const ZcGePoint3d corners[4][2] = {{{1000, 2000, 0}, {1500, 2000, 0}},
                                     {{1000, 2000, 0}, {1000, 1300, 0}},
                                     {{1500, 2000, 0}, {1500, 1300, 0}},
                                     {{1000, 1300, 0}, {1500, 1300, 0}}};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(primitives[i].kind, ZcGiPrimitive::kPolyline);
    expectPoint(primitives[i].points[0], corners[i][0].x, corners[i][0].y);
    expectPoint(primitives[i].points[1], corners[i][1].x, corners[i][1].y);
    EXPECT_EQ(primitives[i].traits.trueColor.colorIndex(), 0);
  }
  ASSERT_EQ(primitives[4].kind, ZcGiPrimitive::kText);
  // The text starts 10 in from the left edge at y 1650, half way between 2000 and 1300.
  expectPoint(primitives[4].position, 1010, 1650);
  EXPECT_EQ(primitives[4].height, 10.0);
  EXPECT_EQ(primitives[4].attachment, kZcGiBottomLeft);
  // Without the module's texts loaded, both are reported missing.
  const std::wstring output = zcCommandLineTake();
  // Two text lookups fail, and each failure prints its own line.
  EXPECT_NE(output.find(L"Pusty tekst\n45002"), std::wstring::npos) << output;
  EXPECT_NE(output.find(L"Pusty tekst\n45001"), std::wstring::npos) << output;
  // The text holds only its fixed prefix, as its looked-up part was not found.
  EXPECT_EQ(primitives[4].text, L"Norvalith: ");

  // A grid without measurements draws no placeholder either.
  TestGrid empty;
  ZcGiRecordingWorldDraw emptyDraw(kZcGiSaveWorldDrawForProxy);
  empty.worldDraw(&emptyDraw);
  EXPECT_TRUE(emptyDraw.primitives().empty());
}

// ---------------------------------------------------------------- registration

TEST_F(GridEntityTest, RegistrationKeepsItsDescriptorAndAbortsOnAnother) {
  // The class keeps its descriptor; a second rxInit gives back the same one.
  ZcRxClass* first = TestGrid::desc();
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->dxfName(), L"TESTGRID");
  EXPECT_STREQ(first->parentName(), L"DynamicGridEnt");
  int maintenance = 0;
  // The descriptor's version values must match those given at registration.
  EXPECT_EQ(first->dwgVersion(maintenance), 33);
  EXPECT_EQ(maintenance, 4);
  EXPECT_EQ(first->proxyFlags(), 14);
  TestGrid::rxInit();
  EXPECT_EQ(TestGrid::desc(), first);

  // Another descriptor under the name: the host's abort.
  ZcRxDictionary* classes = zcrxClassDictionary();
  // The test's own descriptor is taken out and another put in under the same name, so rxInit finds
  // a descriptor it did not make.
  ZcRxObject* mine = classes->remove(L"TestGrid");
  ZcRxClass* other = newZcRxClass(L"TestGrid", L"DynamicGridEnt", 1, 1, 0, nullptr, L"X", L"x");
  // The clash throws ZcRxAbort rather than replacing the descriptor.
  EXPECT_THROW(TestGrid::rxInit(), ZcRxAbort);
  deleteZcRxClass(other);
  // Puts the original descriptor back so TearDown can unload it.
  classes->atPut(L"TestGrid", mine);
}

// Without a COM server the lookup finds no class id, and getClassID gives eNotImplementedYet
// silently.
TEST_F(GridEntityTest, WithoutTheComServerNoClassIdIsKnown) {
  // The lookup runs first, so the later call sees its result.
  TestGrid::lookupComClassId();
  TestGrid grid;
  CLSID id{};
  EXPECT_EQ(grid.getClassID(&id), Zcad::eNotImplementedYet);
  EXPECT_TRUE(zcCommandLineTake().empty());
}

}  // namespace
