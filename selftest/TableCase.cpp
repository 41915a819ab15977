/*
 * Turns a case's row data into TableCase's hooks. Initialize chooses the drawing check by kind
 * and, for DrawingCheckThenFill, builds the measurements once into caseMeasurements. Cleanup
 * chooses between nothing, a purge and erase-then-purge. measurementsOfRun gives the body that
 * stored table or a fresh build.
 */
#include "TableCase.h"

#include <utility>

namespace {
const wchar_t* const kEvaluateSuffix = L"::Evaluate";
}  // namespace

Measurements MeasurementsRecipe::build() const {
  // With no base function the table starts empty, and then holds only the fixed values.
  Measurements table = base ? base() : Measurements();
  for (const FixedValue& fixed : fixedValues) table.addValue(fixed.key, fixed.value);
  return table;
}

TableCase::TableCase(const wchar_t* name, InitializeKind initialize, CleanupKind cleanup,
                     MeasurementsRecipe recipe)
    : caseName(name),
      initializeKind(initialize),
      cleanupKind(cleanup),
      measurementsRecipe(std::move(recipe)) {}

bool TableCase::Initialize() {
  switch (initializeKind) {
    case InitializeKind::None:
      return true;
    case InitializeKind::DrawingCheck:
      return checkDrawingBeforeCase();
    case InitializeKind::DrawingCheckThenFill:
      if (!checkDrawingBeforeCase()) return false;
      // Built only after the drawing check held, so a non-empty drawing leaves caseMeasurements
      // untouched and the case is skipped.
      caseMeasurements = measurementsRecipe.build();
      return true;
  }
  // Reached only when initializeKind holds a value no enumerator names; the case then counts as
  // not initialized.
  return false;
}

void TableCase::Cleanup() {
  switch (cleanupKind) {
    case CleanupKind::Nothing:
      return;
    case CleanupKind::Purge:
      purgeDrawing();
      return;
    case CleanupKind::EraseAndPurge:
      eraseCreatedAndPurge();
      return;
  }
}

Measurements TableCase::measurementsOfRun() const {
  return initializeKind == InitializeKind::DrawingCheckThenFill ? caseMeasurements : measurementsRecipe.build();
}

CString TableCase::evaluateFailureText() const { return caseName + kEvaluateSuffix; }
