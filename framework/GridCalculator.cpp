#include "GridCalculator.h"

void GridCalculator::calculate() {
  if (!points.isEmpty()) points.clear();
}

void GridCalculator::setMeasurement(CString key, double value) {
  measurements.setValue(key, value);
  calculate();
}

void GridCalculator::setMeasurements(Measurements table) {
  // A fresh calculator's empty table (every redraw's) takes the pairs whole.
  if (measurements.isEmpty()) {
    measurements = std::move(table);
    return;
  }
  measurements.setValues(std::move(table));
}

void GridCalculator::getNamedPoints(NamedPoints& out) {
  if (points.isEmpty()) calculate();
  if (&out != &points) out = points;
}

void GridCalculator::getPoints(ZcGePoint3dArray& out) {
  if (points.isEmpty()) calculate();
  points.getPoints(out);
}

void GridCalculator::setBasePoint(ZcGePoint3d point) {
  basePoint = point;
  calculate();
}

void GridCalculator::replaceNamedPoints(const NamedPoints& table) {
  if (&table != &points) points = table;
}

ZcGePoint3d GridCalculator::getPoint(KeyView name) {
  if (points.isEmpty()) calculate();
  return points.getPoint(name);
}

double GridCalculator::distance(KeyView a, KeyView b) {
  const ZcGePoint3d pa = getPoint(a);
  return pa.distanceTo(getPoint(b));
}
