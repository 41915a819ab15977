/*
 * Runs an entity case. It makes the recipe's entity, applies database defaults, then the case's
 * measurements, then the base point. It appends the entity, closes it and records its id for the
 * clean-up. Every failing step prints its status and the case's evaluate text, and leaves no
 * half-added entity behind.
 */
#include "EntityCase.h"

#include <memory>
#include <utility>

#include "DrawingChecks.h"
#include "DrawingUtilities.h"
#include "Printer.h"

// The row's own clean-up is ignored: every entity case erases and purges.
EntityCase::EntityCase(EntityCaseRow row)
    : TableCase(row.name, row.initialize, CleanupKind::EraseAndPurge, std::move(row.measurements)),
      recipe(std::move(row.entity)),
      basePoint(row.basePoint),
      idCheck(row.idCheck) {}

bool EntityCase::Evaluate() {
  // Owned here until the drawing takes it.
  std::unique_ptr<ZcDbEntity> entity(recipe.create ? recipe.create() : nullptr);
  if (entity) {
    // Defaults are applied first, so the recipe's setters come after them.
    entity->setDatabaseDefaults();
    if (recipe.setMeasurements) recipe.setMeasurements(*entity, measurementsOfRun());
    if (recipe.setBasePoint) recipe.setBasePoint(*entity, basePoint);
  }

  lastStatus = appendToBlock(entity.get(), ZcDbObjectId::kNull);
  // On this path the unique_ptr still owns the entity and deletes it on return.
  if (lastStatus != Zcad::eOk) {
    printErrorStatus(lastStatus);
    Print(evaluateFailureText());
    return false;
  }
  // Ownership is given up only once the append has succeeded.
  ZcDbEntity* appended = entity.release();

  lastStatus = appended->close();
  if (lastStatus != Zcad::eOk) {
    printErrorStatus(lastStatus);
    Print(evaluateFailureText());
    // createdId stays null, so the clean-up would not find it: erase it now.
    UI_Entity(appended).erase();
    return false;
  }
  // The id is recorded only after a successful close, and the clean-up relies on it.
  createdId = appended->objectId();

  // The id is checked only when the row asks for it.
  if (idCheck == IdCheck::Yes && !checkIdValid(createdId)) {
    Print(evaluateFailureText());
    return false;
  }
  return true;
}
