// The calculator case: builds a calculator, gives it the case's measurements
// and the base point (100, 150, 0), and compares each named point of its
// table with the expected one. Every row is compared; each row that is off
// prints checkDistance's text and its own. The case passes when every row
// did.
#pragma once

#include <functional>
#include <span>

#include "GridCalculator.h"
#include "TableCase.h"
#include "zc/ge.h"

// One expected point: its name, coordinates, tolerance (strict) and the
// text printed when it is off.
struct PointRow {
  const wchar_t* name;
  double x;
  double y;
  double z;
  double tolerance;
  const wchar_t* failureText;
};

// What a case does with a failure thrown while it computes or compares.
enum class CalculatorGuard {
  None,          // leaves the case (the run loop fails it)
  StatusInRows,  // a host status thrown by a row is printed; the rest skipped
  AnyWithText,   // anything thrown prints the row's guard text
};

template <typename Calculator>
std::function<GridCalculator*()> newCalculator() {
  return [] { return static_cast<GridCalculator*>(new Calculator()); };
}

struct CalculatorCaseRow {
  const wchar_t* name;
  InitializeKind initialize;
  CleanupKind cleanup;
  std::function<GridCalculator*()> calculator;
  MeasurementsRecipe measurements;
  std::span<const PointRow> rows;
  CalculatorGuard guard = CalculatorGuard::None;
  const wchar_t* guardText = nullptr;  // for AnyWithText
};

class CalculatorCase : public TableCase {
 public:
  static constexpr ZcGePoint3d kBasePoint{100.0, 150.0, 0.0};

  explicit CalculatorCase(CalculatorCaseRow row);

  bool Evaluate() override;

 private:
  bool computeAndCompare();
  bool compareRows(const NamedPoints& points);

  std::function<GridCalculator*()> makeCalculator;
  std::span<const PointRow> rows;
  CalculatorGuard guard;
  CString guardText;
};
