#include "UnsavedChanges.h"

#include <cstdint>

#include "Drawing.h"
#include "zc/db.h"

namespace host {

namespace {

// The drawing by an id of its own: ids name their database by a serial
// number that is never given twice, where an address may be.
struct SavedState {
  ZcDbObjectId drawing;
  std::uint64_t modifications = 0;
};

SavedState& savedState() {
  static SavedState state;
  return state;
}

}  // namespace

void markDrawingSaved() {
  const ZcDbDatabase* db = currentDrawing();
  if (db) savedState() = {db->blockTableId(), db->modificationCount()};
  else savedState() = {};
}

bool drawingHasUnsavedChanges() {
  const ZcDbDatabase* db = currentDrawing();
  const SavedState& saved = savedState();
  return !db || db->blockTableId() != saved.drawing || db->modificationCount() != saved.modifications;
}

}  // namespace host
