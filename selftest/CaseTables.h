// A table-driven case as one constant row: the families' case headers hold
// their cases as rows of these kinds, the suites build each into its case
// with newCase, and the families' unit tests run the same rows.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "CalculatorCase.h"
#include "DimensionCase.h"
#include "EntityCase.h"
#include "FamilyData.h"
#include "TableCase.h"

// Where a case's measurements come from: the family's measurements (its
// built-in values, then its defaults-file section), or a plain table when
// `family` is null; then the fixed values, each where the key is missing.
inline MeasurementsRecipe recipeOf(const FamilyData* family, std::span<const FixedValue> fixedValues) {
  std::function<Measurements()> base;
  if (family) base = [family] { return familyMeasurements(*family); };
  return {base, std::vector<FixedValue>(fixedValues.begin(), fixedValues.end())};
}

// A case that compares a calculator's points with its table.
struct CalculatorCaseData {
  const wchar_t* name;
  InitializeKind initialize;
  CleanupKind cleanup;
  std::function<GridCalculator*()> (*calculator)();
  const FamilyData* family;
  std::span<const FixedValue> fixedValues;
  std::span<const PointRow> rows;
  // What the case does with a failure thrown while it compares its rows.
  CalculatorGuard guard = CalculatorGuard::None;
};

// A case that checks a calculator's dimensions; its measurements are the
// fixed values alone.
struct DimensionCaseData {
  const wchar_t* name;
  InitializeKind initialize;
  CleanupKind cleanup;
  std::function<GridCalculator*()> (*calculator)();
  std::span<const FixedValue> fixedValues;
  std::span<const DimensionCheck> checks;
};

// A case that puts a grid entity into the drawing.
struct EntityCaseData {
  const wchar_t* name;
  EntityRecipe (*entity)();
  const FamilyData* family;
  std::span<const FixedValue> fixedValues;
  ZcGePoint3d basePoint;
  IdCheck idCheck = IdCheck::No;
  InitializeKind initialize = InitializeKind::DrawingCheck;
};

// The case of a row, which the caller (a suite) then owns.
inline TestCase* newCase(const CalculatorCaseData& data) {
  return new CalculatorCase({data.name, data.initialize, data.cleanup, data.calculator(),
                             recipeOf(data.family, data.fixedValues), data.rows, data.guard});
}

inline TestCase* newCase(const DimensionCaseData& data) {
  return new DimensionCase(
      {data.name, data.initialize, data.cleanup, data.calculator(), recipeOf(nullptr, data.fixedValues), data.checks});
}

inline TestCase* newCase(const EntityCaseData& data) {
  return new EntityCase({data.name, data.entity(), recipeOf(data.family, data.fixedValues), data.basePoint,
                         data.idCheck, data.initialize});
}
