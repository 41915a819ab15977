// The self-test's cases of the base trousers by Vedavezudazid, the leggings
// and the jeans, row by row, from the data the self-test itself runs.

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

TEST_P(TrousersBEntityCaseTest, TheDrawingTakesTheComputedGrid) { expectEntityCase(*GetParam()); }

INSTANTIATE_TEST_SUITE_P(T_Trousers, TrousersBEntityCaseTest,
                         ::testing::Values(&trouser_cases::t_AddLeggins, &trouser_cases::t_addJeans),
                         [](const auto& test) { return narrow(test.param->name); });

}  // namespace
