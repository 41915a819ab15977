#include "ShapeCheck.h"

namespace {

// Points built to coincide (a dart that takes nothing in) may stand a
// rounding apart.
constexpr double kLevelTolerance = 1e-9;

// The point of that name, or null where the points hold none.
const ZcGePoint3d* pointOf(const NamedPoints& points, const KeyView& name) {
  const NamedPointLayout* layout = points.layout();
  const int position = layout ? layout->find(name) : -1;
  return position >= 0 ? points.pointAt(position) : nullptr;
}

}  // namespace

bool ShapeCheck::holds(const NamedPoints& points) const {
  const ZcGePoint3d* at = pointOf(points, point);
  const ZcGePoint3d* origin = pointOf(points, from);
  if (!at || !origin) return true;
  const ZcGeVector3d offset = *at - *origin;
  double beyond = 0.0;
  switch (way) {
    case Way::kUp: beyond = offset.y; break;
    case Way::kDown: beyond = -offset.y; break;
    case Way::kRight: beyond = offset.x; break;
    case Way::kAlong: {
      const ZcGePoint3d* start = pointOf(points, lineStart);
      const ZcGePoint3d* end = pointOf(points, lineEnd);
      if (!start || !end) return true;
      const ZcGeVector3d line = *end - *start;
      const double length = line.length();
      beyond = length > 0.0 ? offset.dotProduct(line) / length : 0.0;
      break;
    }
  }
  return beyond >= -kLevelTolerance;
}

const ShapeCheck* brokenShape(std::span<const ShapeCheck> checks, const NamedPoints& points) {
  for (const ShapeCheck& check : checks)
    if (!check.holds(points)) return &check;
  return nullptr;
}
