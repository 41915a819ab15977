// The self-test's cases of the kimono and the princess-line blouse, row by
// row, from the data the self-test itself runs.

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

TEST_P(KimonoPrincesseEntityCaseTest, TheDrawingTakesTheComputedGrid) { expectEntityCase(*GetParam()); }

INSTANTIATE_TEST_SUITE_P(T_LightClothing, KimonoPrincesseEntityCaseTest,
                         ::testing::Values(&kimono_princesse_cases::t_kimono,
                                           &kimono_princesse_cases::t_blouse_Princesse),
                         [](const auto& test) { return narrow(test.param->name); });

}  // namespace
