// The interface every grid entity carries beside its entity base: what the
// interface module and the property palette call on a grid they created by
// class name.
#pragma once

#include "GridCalculator.h"
#include "Measurements.h"
#include "zc/ge.h"
#include "zc/gi.h"
#include "zc/string.h"

class DynamicGrid {
 public:
  DynamicGrid() = default;
  DynamicGrid(const DynamicGrid&) = delete;
  DynamicGrid& operator=(const DynamicGrid&) = delete;

  // Draws the placeholder that stands for the grid in saved proxy graphics;
  // always false.
  virtual bool drawProxy(ZcGiWorldDraw* worldDraw);
  // The entity deletes the calculator; this part does not touch it.
  virtual ~DynamicGrid() = default;
  // Stores the value and computes. A grid without calculator (the abstract
  // classes) ignores it, as it ignores a value that is not finite.
  virtual void setMeasurement(CString key, double value);
  // Every pair into the calculator; nothing is computed.
  virtual void setMeasurements(Measurements table);
  // 0.0 for a missing key or a grid without calculator.
  virtual double getMeasurement(CString key);
  virtual ZcGePoint3d getBasePoint();
  // Stores the point and computes; a point that is not finite is ignored.
  virtual void setBasePoint(ZcGePoint3d point);

 protected:
  GridCalculator* calculator = nullptr;  // owned by the entity
  ZcGePoint3d basePoint;
};
