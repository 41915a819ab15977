// The self-test's cases of these families, row by row, from the tables the
// self-test itself runs.
#include <cmath>

#include "DrawingUtilities.h"
#include "SkirtTesting.h"
#include "zc/doc.h"

namespace {

using namespace skirt_testing;
using skirt_cases::DimensionCaseData;
using skirt_cases::EntityCaseData;

struct Measured {
  double value;
  double expected;
};

// What a check measures, looked up as the case looks it up.
Measured measure(const DimensionCheck& check, const NamedPoints& points, const GridCalculator& calculator) {
  switch (check.kind) {
    case DimensionKind::Distance:
      return {points.getPoint(check.a).distanceTo(points.getPoint(check.b)), check.expected};
    case DimensionKind::ExactMeasurement:
      return {calculator.getMeasurement(check.a), check.expected};
    case DimensionKind::HorizontalOffset:
      return {std::fabs(points.getPoint(check.a).x - points.getPoint(check.b).x), check.expected};
    case DimensionKind::Level:
      return {points.getPoint(check.a).y, points.getPoint(check.b).y};
  }
  return {NAN, 0.0};
}

class DimensionCaseTest : public SkirtFamilyTest, public ::testing::WithParamInterface<const DimensionCaseData*> {};

TEST_P(DimensionCaseTest, EveryCheckHoldsWithinItsStrictTolerance) {
  const DimensionCaseData& data = *GetParam();
  std::unique_ptr<GridCalculator> calculator(data.calculator()());
  calculator->setMeasurements(measurementsOf(data.measurements));
  calculator->setBasePoint(ZcGePoint3d::kOrigin);
  NamedPoints points;
  calculator->getNamedPoints(points);
  ASSERT_FALSE(data.checks.empty());
  for (const DimensionCheck& check : data.checks) {
    const std::string what = narrow(data.name) + narrow(check.failureText);
    const Measured m = measure(check, points, *calculator);
    if (check.kind == DimensionKind::ExactMeasurement)
      EXPECT_EQ(m.value, m.expected) << what;
    else
      EXPECT_LT(std::fabs(m.value - m.expected), check.tolerance) << what << ": " << m.value;
  }
  EXPECT_EQ(zcCommandLineTake(), L"");
}

INSTANTIATE_TEST_SUITE_P(T_Skirts, DimensionCaseTest,
                         ::testing::Values(&skirt_cases::t_baseSkirtDimensions, &skirt_cases::t_BaseSkirtVirura,
                                           &skirt_cases::t_FullCircleSkirtDimesions,
                                           &skirt_cases::t_HalfCircleSkirtDimesions,
                                           &skirt_cases::t_QuarterCircleSkirtDimesions),
                         [](const auto& param) { return narrow(param.param->name); });

class EntityCaseTest : public SkirtFamilyTest, public ::testing::WithParamInterface<const EntityCaseData*> {
 protected:
  void SetUp() override {
    SkirtFamilyTest::SetUp();
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  }
};

// The entity takes exactly the case's values and base point, computes its
// points and is accepted by the drawing.
TEST_P(EntityCaseTest, TheDrawingTakesTheGridWithExactlyTheCasesValues) {
  const EntityCaseData& data = *GetParam();
  const EntityRecipe recipe = data.entity();
  std::unique_ptr<ZcDbEntity> entity(recipe.create());
  entity->setDatabaseDefaults();
  recipe.setMeasurements(*entity, measurementsOf(data.measurements));
  recipe.setBasePoint(*entity, data.basePoint);

  const DynamicGridEnt* grid = asDynamicGridEnt(entity.get());
  ASSERT_NE(grid, nullptr);
  for (const FixedValue& v : data.measurements)
    EXPECT_EQ(grid->gridCalculator()->getMeasurement(v.key), v.value) << narrow(v.key);
  EXPECT_TRUE(grid->gridCalculator()->namedPoints().getPoint(L"T").isFinite());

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
}

INSTANTIATE_TEST_SUITE_P(T_Skirts, EntityCaseTest,
                         ::testing::Values(&skirt_cases::t_addBaseSkirt, &skirt_cases::t_addFullCircleSkirt,
                                           &skirt_cases::t_addHalfCircleSkirt,
                                           &skirt_cases::t_addQuarterCircleSkirt),
                         [](const auto& param) { return narrow(param.param->name); });

}  // namespace
