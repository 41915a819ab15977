// The self-test's cases of the kimono and the princess-line blouse, row by
// row, from the data the self-test itself runs.
#include <utility>

#include "KimonoPrincesseTesting.h"
#include "tests/support/SelfTestCases.h"

namespace {

using namespace kimono_princesse_testing;

class KimonoPrincesseCalculatorCaseTest : public KimonoPrincesseTest,
                                          public ::testing::WithParamInterface<const CalculatorCaseData*> {};

// Every row strictly within its own tolerance (a distance equal to it fails,
// as does one that is not a number), and nothing printed on the way.
TEST_P(KimonoPrincesseCalculatorCaseTest, EveryRowLiesStrictlyWithinItsTolerance) {
  expectCalculatorCase(*GetParam());
  EXPECT_EQ(zcCommandLineTake(), L"");
}

INSTANTIATE_TEST_SUITE_P(T_LightClothing, KimonoPrincesseCalculatorCaseTest,
                         ::testing::Values(&kimono_princesse_cases::t_kimono_calculator,
                                           &kimono_princesse_cases::t_blouse_Princesse_calculator),
                         [](const auto& test) { return narrow(test.param->name); });

class KimonoPrincesseEntityCaseTest : public CaseInNewDrawing<KimonoPrincesseTest, const EntityCaseData*> {};

// The entity takes the case's measurements and base point, computes every
// point finitely and is accepted by the drawing with a valid id.
TEST_P(KimonoPrincesseEntityCaseTest, TheDrawingTakesTheComputedGrid) {
  const EntityCaseData& data = *GetParam();
  const Measurements table = caseMeasurements(data.family, data.fixedValues);
  zcCommandLineTake();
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

INSTANTIATE_TEST_SUITE_P(T_LightClothing, KimonoPrincesseEntityCaseTest,
                         ::testing::Values(&kimono_princesse_cases::t_kimono,
                                           &kimono_princesse_cases::t_blouse_Princesse),
                         [](const auto& test) { return narrow(test.param->name); });

}  // namespace
