// Whether the drawing holds changes that no file has: the drawing as the
// binary format writes it, compared with how it stood when it was last
// opened, saved or started.
#pragma once

namespace host {

// The current drawing as it stands now is what its file holds.
void markDrawingSaved();
// The current drawing differs from what was marked (a drawing that cannot
// be written has unsaved changes).
bool drawingHasUnsavedChanges();

}  // namespace host
