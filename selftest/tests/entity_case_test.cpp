/*
 * Tests EntityCase. It creates an entity through a factory and fills its measurements from a
 * recipe: the family's values first, with fixed values used only for names the family lacks. It
 * then sets the base point and appends the entity to model space with the drawing's defaults. On
 * success it closes the entity and keeps its id and the last drawing status; Cleanup erases it.
 * SampleGrid counts its instances and can be made to throw, so the tests can confirm that every
 * failure path deletes the entity it made and leaves model space empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "DrawingChecks.h"
#include "EntityCase.h"
#include "SelfTestFixture.h"
#include "Suites.h"

namespace {

// A grid-like entity: takes measurements and a base point as the grid
// entities do. Its instances are counted, so a leak shows.
class SampleGrid : public ZcDbEntity {
 public:
  SampleGrid() { ++live; }
  ~SampleGrid() override { --live; }

  void setMeasurements(Measurements table) {
    // Both setters require the entity to be open for write, as a database object would be.
    assertWriteEnabled();
    measurements.setValues(table);
  }
  void setBasePoint(ZcGePoint3d point) {
    assertWriteEnabled();
    // Set by a test to make construction fail partway, after the measurements are filled.
    if (throwOnBasePoint) throw std::runtime_error("no construction");
    basePoint = point;
  }

  Measurements measurements;
  ZcGePoint3d basePoint;
  static inline int live = 0;
  static inline bool throwOnBasePoint = false;
};

class EntityCaseTest : public SelfTestFixture {
 protected:
  void SetUp() override {
    SelfTestFixture::SetUp();
    SampleGrid::live = 0;
    SampleGrid::throwOnBasePoint = false;
  }
  void TearDown() override {
    SelfTestFixture::TearDown();
    EXPECT_EQ(SampleGrid::live, 0);
  }

  static EntityCaseRow row(MeasurementsRecipe measurements = {}) {
    // Base point (100,20,0), with the id check enabled.
    return {L"t_addSample", gridEntity<SampleGrid>(), std::move(measurements), {100, 20, 0}, IdCheck::Yes};
  }

  // The created entity, open for read: the caller closes it.
  static SampleGrid* openCreated(const EntityCase& test) {
    ZcDbObject* object = nullptr;
    // The open status is checked, and the caller must close the returned object.
    EXPECT_EQ(zcdbOpenObject(object, test.created(), ZcDb::kForRead), Zcad::eOk);
    return static_cast<SampleGrid*>(object);
  }
};

// Stands for a family's measurements class: its own values first.
Measurements familyDefaults() {
  // These family values win over any fixed value of the same name.
  Measurements m;
  m.setValue(L"ot", 1.0);
  m.setValue(L"_dt1", 10.0);
  return m;
}

TEST_F(EntityCaseTest, BuildsAppendsClosesAndCleansUp) {
  const ZcDbObjectId current = addLayer(L"Current");
  ASSERT_EQ(db->setClayer(current), Zcad::eOk);
  // Family ot=1 overrides both fixed ot values, 720 and 5. ob=1000 is added because the family has
  // none, and _dt1 comes from the family, giving 3 values.
  EntityCase test(row({familyDefaults, {{L"ot", 720}, {L"ob", 1000}, {L"ot", 5}}}));
  EXPECT_EQ(test.GetName(), CString(L"t_addSample"));
  EXPECT_TRUE(test.Evaluate());
  EXPECT_EQ(output(), L"");
  EXPECT_EQ(test.lastDrawingStatus(), Zcad::eOk);
  ASSERT_TRUE(test.created().isValid());
  EXPECT_EQ(modelSpaceCount(), 1);

  SampleGrid* grid = openCreated(test);
  // Fixed values only where the family has none; nothing else.
  EXPECT_EQ(grid->measurements.size(), 3);
  EXPECT_EQ(grid->measurements.getValue(L"ot"), 1.0);
  EXPECT_EQ(grid->measurements.getValue(L"ob"), 1000.0);
  EXPECT_EQ(grid->measurements.getValue(L"_dt1"), 10.0);
  EXPECT_EQ(grid->basePoint, ZcGePoint3d(100, 20, 0));
  // Appending applies the current layer set just above.
  EXPECT_EQ(grid->layer(), CString(L"Current"));  // the drawing's defaults
  EXPECT_EQ(grid->ownerId(), modelSpaceId());
  grid->close();

  // The clean-up erases it (the purge only after the drawing check held).
  test.Cleanup();
  EXPECT_TRUE(test.created().isErased());
  EXPECT_EQ(modelSpaceCount(), 0);
}

TEST_F(EntityCaseTest, ThePlainTableIsExactlyTheFixedValues) {
  // With no family, the table holds exactly the fixed names and values.
  EntityCase test(row({{}, {{L"ZWo", 1640}, {L"ot", 780}}}));
  ASSERT_TRUE(test.Evaluate());
  SampleGrid* grid = openCreated(test);
  EXPECT_EQ(grid->measurements.size(), 2);
  EXPECT_EQ(grid->measurements.getValue(L"ZWo"), 1640.0);
  EXPECT_EQ(grid->measurements.getValue(L"ot"), 780.0);
  grid->close();
}

TEST_F(EntityCaseTest, FillingInInitializeNeedsAnEmptyDrawing) {
  EntityCaseRow filled = row({{}, {{L"ot", 760}}});
  filled.initialize = InitializeKind::DrawingCheckThenFill;

  const ZcDbObjectId stray = addEntity(new ZcDbCircle());
  EntityCase refused(filled);
  // Initialize refuses a non-empty model space. Its text ends with the case name followed directly
  // by name::Initialize.
  EXPECT_FALSE(refused.Initialize());
  EXPECT_EQ(output(), L"modelSpace is not empty\nDrawing is not empty before test: t_addSamplet_addSample::Initialize");
  ASSERT_EQ(eraseEntity(stray), Zcad::eOk);

  EntityCase test(filled);
  ASSERT_TRUE(test.Initialize());
  ASSERT_TRUE(test.Evaluate());
  SampleGrid* grid = openCreated(test);
  EXPECT_EQ(grid->measurements.getValue(L"ot"), 760.0);
  grid->close();
  test.Cleanup();
  EXPECT_EQ(modelSpaceCount(), 0);
  EXPECT_EQ(output(), L"");
}

TEST_F(EntityCaseTest, ARefusedEntityIsDeletedAndReported) {
  // Model space held open elsewhere: the append fails.
  ZcDbObject* held = nullptr;
  // Model space held open for read makes the append fail with eWasOpenForRead.
  ASSERT_EQ(zcdbOpenObject(held, modelSpaceId(), ZcDb::kForRead), Zcad::eOk);
  EntityCase test(row());
  EXPECT_FALSE(test.Evaluate());
  held->close();
  EXPECT_EQ(output(), std::wstring(L"\n es: ") + zcadErrorStatusText(Zcad::eWasOpenForRead) +
                          L"\nt_addSample::Evaluate");
  EXPECT_EQ(test.lastDrawingStatus(), Zcad::eWasOpenForRead);
  // The refused entity is deleted, no id is kept, and the instance count returns to zero.
  EXPECT_TRUE(test.created().isNull());
  EXPECT_EQ(SampleGrid::live, 0);
  EXPECT_EQ(modelSpaceCount(), 0);
}

TEST_F(EntityCaseTest, NoEntityIsAFailedAppend) {
  EntityCaseRow nothing = row();
  // A factory giving null fails as an append with eNullEntityPointer rather than crashing.
  nothing.entity.create = [] { return static_cast<ZcDbEntity*>(nullptr); };
  EntityCase test(nothing);
  EXPECT_FALSE(test.Evaluate());
  EXPECT_EQ(output(), std::wstring(L"\n es: ") + zcadErrorStatusText(Zcad::eNullEntityPointer) +
                          L"\nt_addSample::Evaluate");
}

TEST_F(EntityCaseTest, AThrowingEntityLeavesNothingBehind) {
  SampleGrid::throwOnBasePoint = true;
  auto* suite = new Test_Fixture();
  Test_Fixture top;
  top.addTest(suite);
  // The throw escapes EntityCase and is caught by the suites, which fail. The half-built entity
  // must still be deleted.
  suite->addTest(new EntityCase(row()));
  EXPECT_FALSE(top.Evaluate());
  EXPECT_EQ(SampleGrid::live, 0);
  EXPECT_EQ(modelSpaceCount(), 0);
}

TEST_F(EntityCaseTest, InASuiteThePassingCaseLeavesTheDrawingEmpty) {
  Test_Fixture suite;
  // Without a printer the suite prints nothing of its own.
  suite.SetPrinter(nullptr);
  suite.addTest(new EntityCase(row({{}, {{L"ot", 1}}})));
  suite.addTest(new EntityCase(row()));
  // The second case runs after the first's clean-up, so its drawing check sees an empty model
  // space.
  EXPECT_TRUE(suite.Evaluate());
  EXPECT_EQ(output(), L"");
  EXPECT_EQ(modelSpaceCount(), 0);
}

}  // namespace
