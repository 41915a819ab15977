// The table of a grid's construction points by case-sensitive name.
#pragma once

#include <map>

#include "OrdinalLess.h"
#include "zc/errors.h"
#include "zc/ge.h"
#include "zc/string.h"

class NamedPoints {
 public:
  using Map = std::map<CString, ZcGePoint3d, OrdinalLess>;

  NamedPoints() = default;
  NamedPoints(const NamedPoints&) = default;
  NamedPoints& operator=(const NamedPoints&) = default;
  virtual ~NamedPoints() = default;

  // Appends every point in name order; the array's elements stay.
  virtual void getPoints(ZcGePoint3dArray& points) const;

  // Inserts only a missing name: a present name keeps its point.
  void addPoint(const CString& name, const ZcGePoint3d& point);
  // A missing name is printed on the command line and Zcad::eKeyNotFound is
  // thrown.
  ZcGePoint3d getPoint(KeyView name) const;
  // The point nearest to `pick` (of equally near ones the first by name) into
  // `out`, and eOk; an empty table gives eKeyNotFound and leaves `out` as it
  // was.
  Zcad::ErrorStatus nearestPoint(const ZcGePoint3d& pick, ZcGePoint3d& out) const;

  bool hasPoint(KeyView name) const { return points_.find(name) != points_.end(); }
  bool isEmpty() const { return points_.empty(); }
  int size() const { return static_cast<int>(points_.size()); }
  void clear() { points_.clear(); }
  // The pairs in name order.
  const Map& points() const { return points_; }

 private:
  Map points_;
};
