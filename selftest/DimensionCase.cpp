/*
 * Runs one dimension case. Evaluate builds the calculator, gives it the run's measurements with
 * the base point at the origin, and collects its named points. It checks each DimensionCheck in
 * order, stopping at the first failure and printing its text. passes measures one check by its
 * kind: a distance between two points, an exact measurement value, an absolute horizontal offset,
 * or two points at the same height.
 */
#include "DimensionCase.h"

#include <cmath>
#include <memory>
#include <utility>

#include "DrawingChecks.h"
#include "Printer.h"

DimensionCase::DimensionCase(DimensionCaseRow row)
    : TableCase(row.name, row.initialize, row.cleanup, std::move(row.measurements)),
      makeCalculator(std::move(row.calculator)),
      checks(row.checks) {}

bool DimensionCase::Evaluate() {
  std::unique_ptr<GridCalculator> calculator(makeCalculator ? makeCalculator() : nullptr);
  if (!calculator) return false;
  calculator->setMeasurements(measurementsOfRun());
  calculator->setBasePoint(ZcGePoint3d::kOrigin);
  NamedPoints points;
  calculator->getNamedPoints(points);
  for (const DimensionCheck& check : checks) {
    if (passes(check, points, *calculator)) continue;
    Print(check.failureText);
    return false;
  }
  return true;
}

bool DimensionCase::passes(const DimensionCheck& check, const NamedPoints& points,
                           const GridCalculator& calculator) {
  switch (check.kind) {
    case DimensionKind::Distance: {
      const ZcGePoint3d b = points.getPoint(check.b);
      const ZcGePoint3d a = points.getPoint(check.a);
      return checkNearlyEqual(a.distanceTo(b), check.expected, check.tolerance);
    }
    case DimensionKind::ExactMeasurement:
      // The measurement must match exactly, with no tolerance.
      if (calculator.getMeasurement(check.a) == check.expected) return true;
      ZWPrinter().print(CString(kNotExactlyEqual));
      return false;
    case DimensionKind::HorizontalOffset: {
      const ZcGePoint3d a = points.getPoint(check.a);
      const ZcGePoint3d b = points.getPoint(check.b);
      return checkNearlyEqual(std::fabs(a.x - b.x), check.expected, check.tolerance);
    }
    case DimensionKind::Level: {
      const ZcGePoint3d b = points.getPoint(check.b);
      const ZcGePoint3d a = points.getPoint(check.a);
      // Level ignores check.expected: it passes when a and b share the same y within the
      // tolerance.
      return checkNearlyEqual(a.y, b.y, check.tolerance);
    }
  }
  return false;
}
