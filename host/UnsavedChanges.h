// Whether the drawing holds changes that no file has: the database's
// modification count, compared with the count noted when the drawing was
// last opened, saved or started.
#pragma once

namespace host {

// The current drawing as it stands now is what its file holds.
void markDrawingSaved();
// The current drawing has changed since it was marked (or is another
// drawing than the one marked).
bool drawingHasUnsavedChanges();

}  // namespace host
