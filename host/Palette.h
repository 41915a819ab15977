// The host's property palette (the command PROPERTIES).
#pragma once

#include "zc/db.h"

namespace host {

// Lists the rows of the entity's palette by category and takes edits of a
// row by name until an empty answer; the entity redraws after each edit.
void showPalette(ZcDbObjectId id);

}  // namespace host
