#include "NamedPoints.h"

#include <iterator>

#include "Printer.h"

void NamedPoints::getPoints(ZcGePoint3dArray& points) const {
  for (const auto& [name, point] : points_) points.append(point);
}

void NamedPoints::addPoint(const CString& name, const ZcGePoint3d& point) { points_.emplace(name, point); }

ZcGePoint3d NamedPoints::getPoint(KeyView name) const {
  const auto it = points_.find(name);
  if (it == points_.end()) {
    ZWPrinter().print(name.str());
    throw Zcad::eKeyNotFound;
  }
  return it->second;
}

Zcad::ErrorStatus NamedPoints::nearestPoint(const ZcGePoint3d& pick, ZcGePoint3d& out) const {
  if (points_.empty()) return Zcad::eKeyNotFound;
  auto best = points_.begin();
  double bestDistance = pick.distanceTo(best->second);
  for (auto it = std::next(best); it != points_.end(); ++it) {
    const double d = pick.distanceTo(it->second);
    if (d < bestDistance) {
      best = it;
      bestDistance = d;
    }
  }
  out = best->second;
  return Zcad::eOk;
}
