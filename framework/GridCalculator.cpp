#include "GridCalculator.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

void GridCalculator::calculate() {
  computedClean_ = false;
  if (!points.isEmpty()) points.clear();
}

void GridCalculator::compute() {
  computedClean_ = false;
  const std::uint64_t printedBefore = ZWPrinter::printedCount();
  calculate();
  computedAt_ = basePoint;
  computedWith_ = measurements;
  computedClean_ = ZWPrinter::printedCount() == printedBefore;
}

void GridCalculator::setMeasurement(CString key, double value) {
  measurements.setValue(key, value);
  compute();
}

void GridCalculator::setMeasurements(Measurements table) {
  // A fresh calculator's empty table (every redraw's) takes the pairs whole;
  // the very table it holds changes nothing.
  if (table.sharesTableWith(measurements)) return;
  if (measurements.isEmpty()) {
    measurements = std::move(table);
    return;
  }
  measurements.setValues(std::move(table));
}

void GridCalculator::getNamedPoints(NamedPoints& out) {
  if (points.isEmpty()) compute();
  if (&out != &points) out = points;
}

void GridCalculator::getPoints(ZcGePoint3dArray& out) {
  if (points.isEmpty()) compute();
  points.getPoints(out);
}

void GridCalculator::setBasePoint(ZcGePoint3d point) {
  basePoint = point;
  // The same clean computation again (a jig's update after its sample)
  // would give these very points and print nothing.
  if (isComputedFor(point)) return;
  compute();
}

void GridCalculator::replaceNamedPoints(const NamedPoints& table) {
  if (&table == &points) return;
  computedClean_ = false;
  points = table;
}

double GridCalculator::distance(KeyView a, KeyView b) {
  const ZcGePoint3d pa = getPoint(a);
  return pa.distanceTo(getPoint(b));
}

std::shared_ptr<NamedPointLayout> GridCalculator::familyLayout() const {
  static std::mutex guard;
  static std::unordered_map<std::type_index, std::shared_ptr<NamedPointLayout>> layouts;
  const std::lock_guard<std::mutex> lock(guard);
  std::shared_ptr<NamedPointLayout>& layout = layouts[std::type_index(typeid(*this))];
  if (!layout) layout = std::make_shared<NamedPointLayout>();
  return layout;
}
