// The self-test's cases of the base trousers by Vedavezudazid, the leggings
// and the jeans, row by row, from the data the self-test itself runs.
#include <cmath>

#include "DrawingUtilities.h"
#include "TrouserTestingB.h"
#include "zc/doc.h"

namespace {

using namespace trouser_testing;
using trouser_cases::CalculatorCaseData;
using trouser_cases::EntityCaseData;

class TrousersBCalculatorCaseTest : public TrousersBTest,
                                    public ::testing::WithParamInterface<const CalculatorCaseData*> {};

// Every row strictly within its own tolerance (a distance equal to it fails,
// as does one that is not a number).
TEST_P(TrousersBCalculatorCaseTest, EveryRowLiesStrictlyWithinItsTolerance) {
  const CalculatorCaseData& data = *GetParam();
  std::unique_ptr<GridCalculator> calculator(data.calculator()());
  const NamedPoints points = pointsOf(*calculator, caseMeasurements(data.family, data.fixedValues));
  ASSERT_FALSE(data.rows.empty());
  for (const PointRow& row : data.rows) {
    ASSERT_TRUE(points.hasPoint(row.name)) << "point " << narrow(row.name) << " not computed";
    const ZcGePoint3d p = points.getPoint(row.name);
    const double d = p.distanceTo(ZcGePoint3d(row.x, row.y, row.z));
    EXPECT_LT(d, row.tolerance) << narrow(data.name) << ": point " << narrow(row.name) << " at (" << p.x << ", "
                                << p.y << ", " << p.z << "), expected (" << row.x << ", " << row.y << ")"
                                << narrow(row.failureText);
  }
  EXPECT_EQ(zcCommandLineTake(), L"");
}

INSTANTIATE_TEST_SUITE_P(T_Trousers, TrousersBCalculatorCaseTest,
                         ::testing::Values(&trouser_cases::t_baseTVedavezudazidCalculator,
                                           &trouser_cases::t_LegginsCalculator,
                                           &trouser_cases::t_Jeans_calculator),
                         [](const auto& test) { return narrow(test.param->name); });

class TrousersBEntityCaseTest : public TrousersBTest, public ::testing::WithParamInterface<const EntityCaseData*> {
 protected:
  void SetUp() override {
    TrousersBTest::SetUp();
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  }
};

// The entity takes the case's measurements and base point, computes every
// point finitely and is accepted by the drawing with a valid id.
TEST_P(TrousersBEntityCaseTest, TheDrawingTakesTheComputedGrid) {
  const EntityCaseData& data = *GetParam();
  const Measurements table = caseMeasurements(data.family, data.fixedValues);
  const EntityRecipe recipe = data.entity();
  std::unique_ptr<ZcDbEntity> entity(recipe.create());
  entity->setDatabaseDefaults();
  recipe.setMeasurements(*entity, table);
  recipe.setBasePoint(*entity, data.basePoint);

  const DynamicGridEnt* grid = asDynamicGridEnt(entity.get());
  ASSERT_NE(grid, nullptr);
  for (const auto& [key, value] : table.values())
    EXPECT_EQ(grid->gridCalculator()->getMeasurement(key), value) << narrow(key);
  const NamedPoints& points = pointsOf(*grid);
  ASSERT_FALSE(points.isEmpty());
  for (const auto& [name, point] : points.points()) EXPECT_TRUE(point.isFinite()) << narrow(name);

  ASSERT_EQ(appendToBlock(entity.get()), Zcad::eOk);
  ZcDbEntity* appended = entity.release();
  ASSERT_EQ(appended->close(), Zcad::eOk);
  const ZcDbObjectId id = appended->objectId();
  EXPECT_TRUE(id.isValid());

  ZcDbObject* reopened = nullptr;
  ASSERT_EQ(zcdbOpenObject(reopened, id, ZcDb::kForRead), Zcad::eOk);
  DynamicGridEnt* stored = asDynamicGridEnt(reopened);
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->getBasePoint().isEqualTo(data.basePoint));
  reopened->close();

  ZcDbObject* erased = nullptr;
  ASSERT_EQ(zcdbOpenObject(erased, id, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_EQ(erased->erase(true), Zcad::eOk);
  erased->close();
  EXPECT_EQ(zcCommandLineTake(), L"");
}

INSTANTIATE_TEST_SUITE_P(T_Trousers, TrousersBEntityCaseTest,
                         ::testing::Values(&trouser_cases::t_AddLeggins, &trouser_cases::t_addJeans),
                         [](const auto& test) { return narrow(test.param->name); });

}  // namespace
