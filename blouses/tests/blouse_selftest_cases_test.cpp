// The self-test's cases of the simple blouse, the blouse base and the
// blouse without tucks, row by row, from the data the self-test itself runs.
#include <utility>

#include "BlouseTesting.h"
#include "tests/support/SelfTestCases.h"

namespace {

using namespace blouse_testing;

class BlouseCalculatorCaseTest : public BlousesTest, public ::testing::WithParamInterface<const CalculatorCaseData*> {};

// Every row strictly within its own tolerance, and nothing printed on the
// way (no missing point, no failed stage).
TEST_P(BlouseCalculatorCaseTest, EveryRowLiesStrictlyWithinItsTolerance) {
  expectCalculatorCase(*GetParam());
  EXPECT_EQ(zcCommandLineTake(), L"");
}

INSTANTIATE_TEST_SUITE_P(T_LightClothing, BlouseCalculatorCaseTest,
                         ::testing::Values(&blouse_cases::t_blouse_simple_calculator,
                                           &blouse_cases::t_blouse_base_calculator,
                                           &blouse_cases::t_blouse_NoTuck_calculator),
                         [](const auto& test) { return narrow(test.param->name); });

class BlouseEntityCaseTest : public CaseInNewDrawing<BlousesTest, const EntityCaseData*> {};

// The entity takes the defaults and the case's base point, computes every
// point finitely and is accepted by the drawing with a valid id.
TEST_P(BlouseEntityCaseTest, TheDrawingTakesTheComputedGrid) { expectEntityCase(*GetParam()); }

INSTANTIATE_TEST_SUITE_P(T_LightClothing, BlouseEntityCaseTest,
                         ::testing::Values(&blouse_cases::t_blouse_simple, &blouse_cases::t_blouse_base,
                                           &blouse_cases::t_blouse_NoTuck),
                         [](const auto& test) { return narrow(test.param->name); });

}  // namespace
