/*
 * Tests DimensionCase, which runs its calculator and then walks its checks in order. Distance
 * compares the gap between two points. ExactMeasurement compares a published measurement with the
 * expected value using plain equality. HorizontalOffset and Level each compare one coordinate
 * difference. The first failing check prints the actual and expected values as "actual /=
 * expected" followed by the row's text, and ends the evaluation. A point that was never computed
 * throws out of Evaluate instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "CalculatorCase.h"
#include "DimensionCase.h"
#include "SelfTestFixture.h"

namespace {

// "A" on the base point, "B" to its right by "w", "C" below "B" by "h";
// publishes "t" = w + h.
class SampleCalculator : public GridCalculator {
 public:
  void calculate() override {
    GridCalculator::calculate();
    // Publishing t into the measurements is what lets an ExactMeasurement check read it: 30 + 20 =
    // 50.
    measurements.setValue(L"t", getMeasurement(L"w") + getMeasurement(L"h"));
    setPoint(L"A", basePoint);
    setPoint(L"B", rightOf(L"A", getMeasurement(L"w")));
    setPoint(L"C", below(L"B", getMeasurement(L"h")));
  }
};

class DimensionCaseTest : public SelfTestFixture {
 protected:
  // No Initialize and no defaults are used, so w and h reach the calculator exactly as given here.
  static DimensionCaseRow row(std::span<const DimensionCheck> checks, double w = 30, double h = 20) {
    return {L"t_sampleDimensions", InitializeKind::None, CleanupKind::Nothing, newCalculator<SampleCalculator>(),
            {{}, {{L"w", w}, {L"h", h}}}, checks};
  }
};

// With w=30 and h=20: AB is 30. C lies straight below B, so x(C) - x(A) = 30. B and A share y, so
// the level difference is 0.
constexpr DimensionCheck kPassing[] = {
    {DimensionKind::Distance, L"A", L"B", 30, 0.1, L"\n AB failed "},
    {DimensionKind::ExactMeasurement, L"t", nullptr, 50, 0, L"\n t failed "},
    {DimensionKind::HorizontalOffset, L"C", L"A", 30, 0.1, L"\n AC failed "},
    {DimensionKind::Level, L"B", L"A", 0, 0.01, L"\n level failed "},
};

TEST_F(DimensionCaseTest, EveryCheckHoldingIsAQuietPass) {
  DimensionCase test(row(kPassing));
  EXPECT_EQ(test.GetName(), CString(L"t_sampleDimensions"));
  EXPECT_TRUE(test.Initialize());
  EXPECT_TRUE(test.Evaluate());
  EXPECT_EQ(output(), L"");
}

// The first check that fails ends the case: a later check is never looked
// at, not even one whose point does not exist.
TEST_F(DimensionCaseTest, TheFirstFailedCheckPrintsAndEndsTheCase) {
  constexpr DimensionCheck checks[] = {
      {DimensionKind::Distance, L"A", L"B", 30, 0.1, L"\n AB failed "},
      {DimensionKind::Distance, L"B", L"C", 20, 0.1, L"\n BC failed "},
      {DimensionKind::Distance, L"A", L"missing", 0, 0.1, L"\n never "},
  };
  // With h=20.5, BC is 20.5 against 20 and fails. The third check, whose point does not exist and
  // would otherwise throw, is never reached.
  DimensionCase test(row(checks, 30, 20.5));
  EXPECT_FALSE(test.Evaluate());
  EXPECT_EQ(output(), L"20.500000 /= 20.000000\n BC failed ");
}

TEST_F(DimensionCaseTest, ToleranceIsStrict) {
  constexpr DimensionCheck checks[] = {{DimensionKind::Distance, L"A", L"B", 30, 0.5, L"\n AB failed "}};
  // A distance 0.5 off with tolerance 0.5 fails, so only a strictly smaller difference passes. The
  // 0.25 case shows this.
  EXPECT_FALSE(DimensionCase(row(checks, 30.5)).Evaluate());
  EXPECT_EQ(output(), L"30.500000 /= 30.000000\n AB failed ");
  EXPECT_TRUE(DimensionCase(row(checks, 30.25)).Evaluate());
}

TEST_F(DimensionCaseTest, AnExactMeasurementMustBeExactlyEqual) {
  constexpr DimensionCheck checks[] = {
      {DimensionKind::ExactMeasurement, L"t", nullptr, 50, 0, L"\n t failed "}};
  // A difference of 1e-7 in t is enough to fail, because no tolerance is applied.
  EXPECT_FALSE(DimensionCase(row(checks, 30, 20.0000001)).Evaluate());
  EXPECT_EQ(output(), L"Equal falided\n t failed ");

  constexpr DimensionCheck absent[] = {
      {DimensionKind::ExactMeasurement, L"never set", nullptr, 50, 0, L"\n x failed "}};
  // An unset measurement fails with the same text rather than throwing.
  EXPECT_FALSE(DimensionCase(row(absent)).Evaluate());
  EXPECT_EQ(output(), L"Equal falided\n x failed ");
}

TEST_F(DimensionCaseTest, OffsetAndLevelCompareOneCoordinate) {
  constexpr DimensionCheck offset[] = {{DimensionKind::HorizontalOffset, L"A", L"C", 30, 0.1, L"\n off "}};
  // With w=31, C's x offset from A is 31 against the expected 30.
  EXPECT_FALSE(DimensionCase(row(offset, 31)).Evaluate());
  EXPECT_EQ(output(), L"31.000000 /= 30.000000\n off ");

  // C lies 20 below B: the level check compares y(C) with y(B).
  constexpr DimensionCheck level[] = {{DimensionKind::Level, L"C", L"B", 0, 0.01, L"\n level "}};
  EXPECT_FALSE(DimensionCase(row(level)).Evaluate());
  // The printed value is y(C) - y(B) = -20.
  EXPECT_EQ(output(), L"-20.000000 /= 0.000000\n level ");
  // With h=0.005, the level difference lies inside the 0.01 tolerance.
  EXPECT_TRUE(DimensionCase(row(level, 30, 0.005)).Evaluate());
}

TEST_F(DimensionCaseTest, AMissingPointLeavesTheCase) {
  constexpr DimensionCheck checks[] = {{DimensionKind::Distance, L"A", L"Z", 0, 0.1, L"\n AZ failed "}};
  // Unlike a failed check, a missing point prints its name and the status escapes the case.
  EXPECT_THROW(DimensionCase(row(checks)).Evaluate(), Zcad::ErrorStatus);
  EXPECT_EQ(output(), L"Z\n");
}

}  // namespace
