// The entity case: builds one grid entity with the case's measurements and
// base point, appends it to model space, closes it and keeps its id; the
// clean-up erases it again. A case passes when the drawing takes the entity
// (and, where the row asks, the entity then has a valid id).
#pragma once

#include <functional>

#include "Measurements.h"
#include "TableCase.h"
#include "zc/db.h"
#include "zc/ge.h"

// How a case makes its entity and hands it measurements and base point.
struct EntityRecipe {
  std::function<ZcDbEntity*()> create;
  std::function<void(ZcDbEntity&, Measurements)> setMeasurements;
  std::function<void(ZcDbEntity&, ZcGePoint3d)> setBasePoint;
};

// A grid class built by its default constructor and given its data through
// its own setMeasurements and setBasePoint.
template <typename Grid>
EntityRecipe gridEntity() {
  return {
      [] { return static_cast<ZcDbEntity*>(new Grid()); },
      [](ZcDbEntity& entity, Measurements table) { static_cast<Grid&>(entity).setMeasurements(table); },
      [](ZcDbEntity& entity, ZcGePoint3d point) { static_cast<Grid&>(entity).setBasePoint(point); },
  };
}

enum class IdCheck { No, Yes };

struct EntityCaseRow {
  const wchar_t* name;
  EntityRecipe entity;
  MeasurementsRecipe measurements;
  ZcGePoint3d basePoint;
  IdCheck idCheck = IdCheck::No;
  // DrawingCheckThenFill: the measurements are built by Initialize.
  InitializeKind initialize = InitializeKind::DrawingCheck;
};

class EntityCase : public TableCase {
 public:
  explicit EntityCase(EntityCaseRow row);

  // A failed step prints its status and "<name>::Evaluate". The entity never
  // outlives a failure: one the drawing refused is deleted, one it took is
  // erased.
  bool Evaluate() override;

 private:
  EntityRecipe recipe;
  ZcGePoint3d basePoint;
  IdCheck idCheck;
};
