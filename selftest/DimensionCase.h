// The dimension case: builds a calculator, gives it the case's measurements
// and the base point at the origin, and checks distances between its named
// points (and values it writes back into its measurements) in order. The
// first check that fails prints its text and ends the case.
#pragma once

#include <functional>
#include <span>

#include "GridCalculator.h"
#include "NamedPoints.h"
#include "TableCase.h"

enum class DimensionKind {
  Distance,          // |a b| (b looked up first) against the expected value
  ExactMeasurement,  // the measurement `a` must equal the expected value exactly
  HorizontalOffset,  // |x(a) - x(b)| (a looked up first) against the expected value
  Level,             // y(a) against y(b) (b looked up first); `expected` is not used
};

struct DimensionCheck {
  DimensionKind kind;
  const wchar_t* a;
  const wchar_t* b;
  double expected;
  double tolerance;  // strict: a difference equal to it fails
  const wchar_t* failureText;
};

struct DimensionCaseRow {
  const wchar_t* name;
  InitializeKind initialize;
  CleanupKind cleanup;
  std::function<GridCalculator*()> calculator;
  MeasurementsRecipe measurements;
  std::span<const DimensionCheck> checks;
};

class DimensionCase : public TableCase {
 public:
  static constexpr const wchar_t* kNotExactlyEqual = L"Equal falided";

  explicit DimensionCase(DimensionCaseRow row);

  // A missing point name leaves the case by the framework's failure.
  bool Evaluate() override;

 private:
  static bool passes(const DimensionCheck& check, const NamedPoints& points, const GridCalculator& calculator);

  std::function<GridCalculator*()> makeCalculator;
  std::span<const DimensionCheck> checks;
};
