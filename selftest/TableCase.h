// A case described by data: its name, the kinds of its precondition and its
// clean-up, and how it gets its measurements. The entity and calculator
// cases build on it, so that each case of a suite is one row.
#pragma once

#include <functional>
#include <vector>

#include "Measurements.h"
#include "TestCase.h"
#include "zc/string.h"

enum class InitializeKind {
  None,                  // runs whatever the drawing holds
  DrawingCheck,          // the drawing must be empty
  DrawingCheckThenFill,  // as DrawingCheck; then the case's measurements are built
};

enum class CleanupKind {
  Nothing,
  Purge,          // unused blocks and layers
  EraseAndPurge,  // the case's entity, then the purge
};

struct FixedValue {
  const wchar_t* key;
  double value;
};

// A case's measurements: a family's measurements object (its built-in
// values and defaults-file section), or a plain empty one, with the case's
// fixed values added in order where the object lacks the key.
struct MeasurementsRecipe {
  std::function<Measurements()> base;  // empty: a plain Measurements
  std::vector<FixedValue> fixedValues;

  Measurements build() const;
};

class TableCase : public ZWTestCase {
 public:
  TableCase(const wchar_t* name, InitializeKind initialize, CleanupKind cleanup, MeasurementsRecipe recipe);

  bool Initialize() override;
  void Cleanup() override;
  CString GetName() const override { return caseName; }

 protected:
  // Those Initialize filled, or built afresh.
  Measurements measurementsOfRun() const;
  // "<name>::Evaluate", the last text of a failed body.
  CString evaluateFailureText() const;

  Measurements caseMeasurements;  // filled by DrawingCheckThenFill

 private:
  CString caseName;
  InitializeKind initializeKind;
  CleanupKind cleanupKind;
  MeasurementsRecipe measurementsRecipe;
};
