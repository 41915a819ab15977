/*
 * Tests CalculatorCase, which runs a calculator and compares each computed point with its expected
 * row within that row's tolerance. A failing row prints the distance line and the row's text.
 * Comparison goes on through the later rows unless a point is missing; the case's guard then
 * decides whether the error status escapes, is printed, or is replaced by a fixed text. The
 * fixture counts live SampleCalculator instances, so each case must delete the calculator it made.
 */
#include <gtest/gtest.h>

#include <string>

#include "CalculatorCase.h"
#include "SelfTestFixture.h"

namespace {

// "A" on the base point, "B" to its right by "w", "C" below it by "h".
class SampleCalculator : public GridCalculator {
 public:
  // Construction and destruction move one shared counter, which the fixture checks is back to zero
  // after each test.
  SampleCalculator() { ++live; }
  ~SampleCalculator() override { --live; }
  void calculate() override {
    GridCalculator::calculate();
    setPoint(L"A", basePoint);
    setPoint(L"B", rightOf(L"A", getMeasurement(L"w")));
    setPoint(L"C", below(L"A", getMeasurement(L"h")));
  }
  static inline int live = 0;
};

// With the base point at (100,150), w=30 and h=20: B sits at 100+30=130 and C at 150-20=130. C's
// wider 0.5 tolerance lets the first test pass with h=20.3.
constexpr PointRow kRows[] = {
    {L"A", 100, 150, 0, 0.01, L"\n A  failed "},
    {L"B", 130, 150, 0, 0.01, L"\n B  failed "},
    {L"C", 100, 130, 0, 0.5, L"\n C  failed "},
};
// No calculator sets "Z", so its look-up fails before B. B's wrong 999 therefore never appears in
// any expected output.
constexpr PointRow kRowsWithMissing[] = {
    {L"A", 100, 150, 0, 0.01, L"\n A  failed "},
    {L"Z", 0, 0, 0, 0.01, L"\n Z  failed "},
    {L"B", 999, 150, 0, 0.01, L"\n B  failed "},
};

Measurements sampleDefaults() {
  Measurements m;
  m.setValue(L"w", 30);
  return m;
}

class CalculatorCaseTest : public SelfTestFixture {
 protected:
  void SetUp() override {
    SelfTestFixture::SetUp();
    SampleCalculator::live = 0;
  }
  void TearDown() override {
    SelfTestFixture::TearDown();
    EXPECT_EQ(SampleCalculator::live, 0);
  }

  // sampleDefaults puts w=30 first, so the fixed w=999 never takes effect (B still passes at 130),
  // while h comes only from the fixed list.
  static CalculatorCaseRow row(std::span<const PointRow> rows, double h = 20) {
    return {L"t_sample_calculator",
            InitializeKind::DrawingCheck,
            CleanupKind::Purge,
            newCalculator<SampleCalculator>(),
            {sampleDefaults, {{L"w", 999}, {L"h", h}}},
            rows};
  }
};

TEST_F(CalculatorCaseTest, EveryPointWithinItsToleranceIsAQuietPass) {
  CalculatorCase test(row(kRows, 20.3));  // "C" is 0.3 off, inside its 0.5
  EXPECT_EQ(test.GetName(), CString(L"t_sample_calculator"));
  EXPECT_TRUE(test.Evaluate());
  EXPECT_EQ(output(), L"");
}

TEST_F(CalculatorCaseTest, APointOffFailsTheCaseAndTheRestIsStillCompared) {
  constexpr PointRow rows[] = {
      {L"A", 100, 150, 0, 0.01, L"\n A  failed "},
      {L"C", 100, 129, 0, 0.5, L"\n C  failed "},
      {L"B", 131, 150, 0, 0.01, L"\n B  failed "},
      {L"B", 130, 150, 0, 0.01, L"\n B  failed "},
  };
  CalculatorCase test(row(rows));
  EXPECT_FALSE(test.Evaluate());
  // Rows are compared in their own order, so C's failure prints before B's. Each line shows the
  // computed point, then the expected point. The second B row matches and adds nothing.
  EXPECT_EQ(output(),
            L" distance between points: 100.0000, 130.0000, 0.0000 | 100.0000, 129.0000, 0.0000 is :1.0000"
            L" while expected is less than : 0.5000\n C  failed "
            L" distance between points: 130.0000, 150.0000, 0.0000 | 131.0000, 150.0000, 0.0000 is :1.0000"
            L" while expected is less than : 0.0100\n B  failed ");
}

TEST_F(CalculatorCaseTest, AMissingPointAsEachGuardHandlesIt) {
  // No guard: the name is printed on a line of its own and the status leaves
  // the case.
  CalculatorCase bare(row(kRowsWithMissing));
  // The missing name has already been printed when the status propagates.
  EXPECT_THROW(bare.Evaluate(), Zcad::ErrorStatus);
  EXPECT_EQ(output(), L"Z\n");

  CalculatorCaseRow statusRow = row(kRowsWithMissing);
  statusRow.guard = CalculatorGuard::StatusInRows;
  CalculatorCase status(statusRow);
  // StatusInRows turns the status into printed text and a false result instead of an exception.
  EXPECT_FALSE(status.Evaluate());  // the rows after it are skipped
  EXPECT_EQ(output(), std::wstring(L"Z\n\n es: ") + zcadErrorStatusText(Zcad::eKeyNotFound) + L"\n");

  CalculatorCaseRow anyRow = row(kRowsWithMissing);
  anyRow.guard = CalculatorGuard::AnyWithText;
  // AnyWithText prints this text after the missing name in place of the status.
  anyRow.guardText = L"falied to calculate Sample_calculator";
  CalculatorCase any(anyRow);
  EXPECT_FALSE(any.Evaluate());
  EXPECT_EQ(output(), L"Z\nfalied to calculate Sample_calculator");
}

TEST_F(CalculatorCaseTest, MeasurementsFilledByInitialize) {
  CalculatorCaseRow filled = row(kRows);
  // DrawingCheckThenFill applies the measurements during Initialize, not at construction, so
  // Evaluate depends on Initialize having run.
  filled.initialize = InitializeKind::DrawingCheckThenFill;
  filled.measurements = {{}, {{L"w", 30}, {L"h", 20}}};
  CalculatorCase test(filled);
  ASSERT_TRUE(test.Initialize());
  EXPECT_TRUE(test.Evaluate());

  // Without its Initialize the case has no measurements: every point falls
  // on the base point.
  CalculatorCase unfilled(filled);
  // With w and h unset, B falls on (100,150) rather than (130,150), so the case fails.
  EXPECT_FALSE(unfilled.Evaluate());
  // The failure text is drained so it does not carry into later output checks.
  output();
}

}  // namespace
