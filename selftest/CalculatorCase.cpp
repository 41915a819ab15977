/*
 * Runs one calculator case. Evaluate optionally wraps computeAndCompare in a catch-all that prints
 * the guard text. computeAndCompare builds the calculator, feeds it the run's measurements and
 * base point, and collects its named points. compareRows then checks every row, printing each
 * failure's text without stopping.
 */
#include "CalculatorCase.h"

#include <memory>
#include <utility>

#include "DrawingChecks.h"
#include "NamedPoints.h"
#include "Printer.h"

CalculatorCase::CalculatorCase(CalculatorCaseRow row)
    : TableCase(row.name, row.initialize, row.cleanup, std::move(row.measurements)),
      makeCalculator(std::move(row.calculator)),
      rows(row.rows),
      guard(row.guard),
      guardText(row.guardText) {}

bool CalculatorCase::Evaluate() {
  if (guard != CalculatorGuard::AnyWithText) return computeAndCompare();
  try {
    return computeAndCompare();
  } catch (...) {
    Print(guardText);
    return false;
  }
}

bool CalculatorCase::computeAndCompare() {
  std::unique_ptr<GridCalculator> calculator(makeCalculator ? makeCalculator() : nullptr);
  if (!calculator) return false;
  calculator->setMeasurements(measurementsOfRun());
  calculator->setBasePoint(kBasePoint);
  NamedPoints points;
  calculator->getNamedPoints(points);

  // Only StatusInRows catches here, and only Zcad::ErrorStatus; the status is printed and the
  // remaining rows are skipped.
  if (guard != CalculatorGuard::StatusInRows) return compareRows(points);
  try {
    return compareRows(points);
  } catch (const Zcad::ErrorStatus& status) {
    printErrorStatus(status);
    return false;
  }
}

bool CalculatorCase::compareRows(const NamedPoints& points) {
  bool passed = true;
  for (const PointRow& row : rows) {
    const ZcGePoint3d expected(row.x, row.y, row.z);
    if (checkDistance(points.getPoint(row.name), expected, row.tolerance)) continue;
    Print(row.failureText);
    passed = false;
  }
  return passed;
}
