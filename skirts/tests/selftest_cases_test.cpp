// The self-test's cases of these families, row by row, from the tables the
// self-test itself runs.
#include <cmath>
#include <utility>

#include "SkirtTesting.h"
#include "tests/support/SelfTestCases.h"

namespace {

using namespace skirt_testing;

// The value read and what it must match; for a Level check both sides are point heights rather
// than a fixed expectation.
struct Measured {
  double value;
  double expected;
};

// What a check measures, looked up as the case looks it up.
Measured measure(const DimensionCheck& check, const NamedPoints& points, const GridCalculator& calculator) {
  // HorizontalOffset takes the absolute x difference, so the order of a and b does not matter;
  // Level compares the y of a with the y of b and ignores check.expected.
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
  // A NaN value fails the tolerance comparison, so an unknown kind cannot pass.
  return {NAN, 0.0};
}

// Parameterised by a pointer to one self-test case's data, so each case runs as its own test.
class DimensionCaseTest : public SkirtFamilyTest, public ::testing::WithParamInterface<const DimensionCaseData*> {};

TEST_P(DimensionCaseTest, EveryCheckHoldsWithinItsStrictTolerance) {
  const DimensionCaseData& data = *GetParam();
  // data.calculator() yields a factory that is called here for a fresh calculator, owned by the
  // unique_ptr.
  std::unique_ptr<GridCalculator> calculator(data.calculator()());
  calculator->setMeasurements(measurementsOf(data.fixedValues));
  // The case's values are set before the base point, and the named points are read only after
  // both.
  calculator->setBasePoint(ZcGePoint3d::kOrigin);
  NamedPoints points;
  calculator->getNamedPoints(points);
  // An empty check list would otherwise let the case pass with nothing checked.
  ASSERT_FALSE(data.checks.empty());
  for (const DimensionCheck& check : data.checks) {
    const std::string what = narrow(data.name) + narrow(check.failureText);
    const Measured m = measure(check, points, *calculator);
    // Stored measurements must match exactly; every other kind passes when strictly within the
    // check's own tolerance, and the failure shows the value found.
    if (check.kind == DimensionKind::ExactMeasurement)
      EXPECT_EQ(m.value, m.expected) << what;
    else
      EXPECT_LT(std::fabs(m.value - m.expected), check.tolerance) << what << ": " << m.value;
  }
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// Test names are the cases' own names, narrowed.
INSTANTIATE_TEST_SUITE_P(T_Skirts, DimensionCaseTest,
                         ::testing::Values(&skirt_cases::t_baseSkirtDimensions, &skirt_cases::t_BaseSkirtVirura,
                                           &skirt_cases::t_FullCircleSkirtDimesions,
                                           &skirt_cases::t_HalfCircleSkirtDimesions,
                                           &skirt_cases::t_QuarterCircleSkirtDimesions),
                         [](const auto& param) { return narrow(param.param->name); });

// Each entity case runs in a new drawing, parameterised by a pointer to the case's data.
class EntityCaseTest : public CaseInNewDrawing<SkirtFamilyTest, const EntityCaseData*> {};

// The entity takes exactly the case's values and base point, computes its
// points and is accepted by the drawing.
TEST_P(EntityCaseTest, TheDrawingTakesTheGridWithExactlyTheCasesValues) {
  const EntityCaseData& data = *GetParam();
  // The entity is built from the case's fixed values alone.
  std::unique_ptr<ZcDbEntity> entity = caseEntity(data, measurementsOf(data.fixedValues));

  // The entity must be a dynamic grid; otherwise the test stops here rather than dereference null.
  const DynamicGridEnt* grid = asDynamicGridEnt(entity.get());
  ASSERT_NE(grid, nullptr);
  // Each fixed value must read back unchanged under its key, with no rounding or redistribution.
  for (const FixedValue& v : data.fixedValues)
    EXPECT_EQ(grid->gridCalculator()->getMeasurement(v.key), v.value) << narrow(v.key);
  // A finite T is taken as a sign that the points were computed from those values.
  EXPECT_TRUE(grid->gridCalculator()->namedPoints().getPoint(L"T").isFinite());

  // The entity is handed over to the drawing at the case's base point.
  expectDrawingTakes(std::move(entity), data.basePoint);
}

INSTANTIATE_TEST_SUITE_P(T_Skirts, EntityCaseTest,
                         ::testing::Values(&skirt_cases::t_addBaseSkirt, &skirt_cases::t_addFullCircleSkirt,
                                           &skirt_cases::t_addHalfCircleSkirt,
                                           &skirt_cases::t_addQuarterCircleSkirt),
                         [](const auto& param) { return narrow(param.param->name); });

}  // namespace
