/*
 * Builds six heap-allocated cases, each returned as a TestCase*. Each function mirrors the
 * constant row of the same name in SkirtCasesB.h, using the calculator rows and base point
 * declared there. A measurement recipe pairs the family's measurements with a copy of the fixed
 * values. An empty first member (the banana entity case) hands the values alone, and an empty
 * second member (Ignatowski) hands no fixed values. Every entity case asks for a valid id.
 */
#include "SkirtCasesB.h"

#include <span>
#include <vector>

#include "EntityCase.h"
#include "skirts/BaseSkirt_Ignatowski.h"
#include "skirts/Skirt_Banana.h"
#include "skirts/Skirt_Bell.h"

namespace {

// Builds a new vector with the table's elements in order; an empty table gives an empty vector.
std::vector<FixedValue> valuesOf(std::span<const FixedValue> values) { return {values.begin(), values.end()}; }

}  // namespace

TestCase* newBaseSkirtIgnatowskiCalculatorCase() {
  return new CalculatorCase({
      L"t_baseSkirt_Ignatowski_calculator",
      InitializeKind::DrawingCheck,
      CleanupKind::Nothing,
      newCalculator<BaseSkirt_Ignatowski_calculator>(),
      {familyMeasurements<BaseSkirt_Ignatowski_Measurements>(), {}},
      kBaseSkirtIgnatowskiCalculatorRows,
  });
}

// The initialise kind is not given here, so the EntityCaseRow default, DrawingCheck, applies.
TestCase* newAddBaseSkirtIgnatowskiCase() {
  return new EntityCase({
      L"t_addBaseSkirtIgnatowski",
      gridEntity<BaseSkirt_Ignatowski>(),
      {familyMeasurements<BaseSkirt_Ignatowski_Measurements>(), {}},
      kSkirtEntityCaseBasePoint,
      IdCheck::Yes,
  });
}

// Unlike the Ignatowski and bell calculator cases, this one purges afterwards.
TestCase* newBananaSkirtCalculatorCase() {
  return new CalculatorCase({
      L"t_bananaSkirt_calculator",
      InitializeKind::DrawingCheck,
      CleanupKind::Purge,
      newCalculator<Skirt_Banana_calculator>(),
      {familyMeasurements<Skirt_Banana_Measurements>(), valuesOf(kBananaSkirtValues)},
      kBananaSkirtCalculatorRows,
  });
}

// The family measurements are left empty, so the banana skirt receives only its five fixed values.
TestCase* newAddBananaSkirtCase() {
  return new EntityCase({
      L"t_addbananaSkirt",
      gridEntity<Skirt_Banana>(),
      {{}, valuesOf(kBananaSkirtValues)},
      kSkirtEntityCaseBasePoint,
      IdCheck::Yes,
  });
}

TestCase* newBellSkirtCalculatorCase() {
  return new CalculatorCase({
      L"t_bellSkirt_calculator",
      InitializeKind::DrawingCheck,
      CleanupKind::Nothing,
      newCalculator<Skirt_Bell_calculator>(),
      {familyMeasurements<Skirt_Bell_Measurements>(), valuesOf(kBellSkirtValues)},
      kBellSkirtCalculatorRows,
  });
}

// The bell skirt rows use the same recipe in both cases, the family measurements plus
// kBellSkirtValues.
TestCase* newAddBellSkirtCase() {
  return new EntityCase({
      L"t_addbellSkirt",
      gridEntity<Skirt_Bell>(),
      {familyMeasurements<Skirt_Bell_Measurements>(), valuesOf(kBellSkirtValues)},
      kSkirtEntityCaseBasePoint,
      IdCheck::Yes,
  });
}
