// The self-test's cases of the base trousers by Vedavezudazid, the leggings
// and the jeans, row by row, from the data the self-test itself runs.
#include <utility>

#include "TrouserTestingB.h"
#include "tests/support/SelfTestCases.h"

namespace {

using namespace trouser_testing;

class TrousersBCalculatorCaseTest : public TrousersBTest,
                                    public ::testing::WithParamInterface<const CalculatorCaseData*> {};

// Every row strictly within its own tolerance (a distance equal to it fails,
// as does one that is not a number).
TEST_P(TrousersBCalculatorCaseTest, EveryRowLiesStrictlyWithinItsTolerance) {
  expectCalculatorCase(*GetParam());
  EXPECT_EQ(zcCommandLineTake(), L"");
}

INSTANTIATE_TEST_SUITE_P(T_Trousers, TrousersBCalculatorCaseTest,
                         ::testing::Values(&trouser_cases::t_baseTVedavezudazidCalculator,
                                           &trouser_cases::t_LegginsCalculator,
                                           &trouser_cases::t_Jeans_calculator),
                         [](const auto& test) { return narrow(test.param->name); });

class TrousersBEntityCaseTest : public CaseInNewDrawing<TrousersBTest, const EntityCaseData*> {};

// The entity takes the case's measurements and base point, computes every
// point finitely and is accepted by the drawing with a valid id.
TEST_P(TrousersBEntityCaseTest, TheDrawingTakesTheComputedGrid) {
  const EntityCaseData& data = *GetParam();
  const Measurements table = caseMeasurementsTaken(data.family, data.fixedValues);
  std::unique_ptr<ZcDbEntity> entity = caseEntity(data, table);

  const DynamicGridEnt* grid = asDynamicGridEnt(entity.get());
  ASSERT_NE(grid, nullptr);
  for (const auto& [key, value] : table.values())
    EXPECT_EQ(grid->gridCalculator()->getMeasurement(key), value) << narrow(key);
  const NamedPoints& points = pointsOf(*grid);
  ASSERT_FALSE(points.isEmpty());
  for (const auto& [name, point] : points.points()) EXPECT_TRUE(point.isFinite()) << narrow(name);

  ASSERT_NO_FATAL_FAILURE(expectDrawingTakes(std::move(entity), data.basePoint));
  EXPECT_EQ(zcCommandLineTake(), L"");
}

INSTANTIATE_TEST_SUITE_P(T_Trousers, TrousersBEntityCaseTest,
                         ::testing::Values(&trouser_cases::t_AddLeggins, &trouser_cases::t_addJeans),
                         [](const auto& test) { return narrow(test.param->name); });

}  // namespace
