// The dress's calculator case guards its body: whatever is thrown while it
// computes or compares ends it with its own text after what the failing
// step printed.
#include <gtest/gtest.h>

#include <memory>

#include "DressCases.h"
#include "zc/output.h"

namespace {

TEST(DressCases, CalculatorCasePrintsItsTextWhenAPointIsMissing) {
  // Without measurements the calculator computes no point: the first row's
  // look-up fails.
  CalculatorCaseData withoutMeasurements = dress_cases::t_dress_base_calculator;
  withoutMeasurements.family = nullptr;
  std::unique_ptr<TestCase> test(newCase(withoutMeasurements));
  zcCommandLineTake();
  EXPECT_FALSE(test->Evaluate());
  EXPECT_EQ(zcCommandLineTake(), L"S\nfalied to calculate DressBase_calculator");
}

}  // namespace
