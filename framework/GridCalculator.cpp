#include "GridCalculator.h"

#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

void GridCalculator::calculate() {
  computedClean_ = false;
  ++computation_;
  unbuilt_.Empty();
  if (!points.isEmpty()) points.clear();
}

void GridCalculator::compute() {
  computedClean_ = false;
  bodyJudged_ = false;
  const std::uint64_t printedBefore = ZWPrinter::printedCount();
  failure_ = Zcad::eOk;
  try {
    calculate();
  } catch (Zcad::ErrorStatus status) {
    failure_ = status;
    throw;
  } catch (...) {
    failure_ = Zcad::eInvalidInput;
    throw;
  }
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
  ++computation_;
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
  ++computation_;
  points = table;
}

double GridCalculator::distance(KeyView a, KeyView b) {
  const ZcGePoint3d pa = getPoint(a);
  return pa.distanceTo(getPoint(b));
}

std::shared_ptr<NamedPointLayout> GridCalculator::familyLayout() const {
  // A few dozen classes: a search by the class's type object, once per
  // new calculator, costs less than hashing its name.
  static std::mutex guard;
  static std::vector<std::pair<const std::type_info*, std::shared_ptr<NamedPointLayout>>> layouts;
  const std::type_info& type = typeid(*this);
  const std::lock_guard<std::mutex> lock(guard);
  for (const auto& [known, layout] : layouts)
    if (known == &type) return layout;
  for (const auto& [known, layout] : layouts)
    if (*known == type) return layout;
  layouts.emplace_back(&type, std::make_shared<NamedPointLayout>());
  return layouts.back().second;
}
