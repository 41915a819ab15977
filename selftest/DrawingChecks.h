// The drawing checks and assertions the self-test's cases share. Each
// assertion prints its own text, through a command-line printer of its own,
// when it fails.
#pragma once

#include "zc/db.h"
#include "zc/errors.h"
#include "zc/ge.h"

// True when the current document's model space holds no entity (also when
// there is no document, drawing or model space to look into).
bool isModelSpaceEmpty();
// True when the working drawing has at least one group.
bool hasGroups();
// Erases the object of the id when it can be opened for write; the erase's
// status, else why it could not be opened. Prints nothing.
Zcad::ErrorStatus eraseEntity(ZcDbObjectId id);

// "Id invalid" when the id is not valid.
bool checkIdValid(ZcDbObjectId id);
// True when the distance between the points is strictly below the
// tolerance (a distance that is not a number never is); otherwise prints
// the points, the distance and the tolerance.
bool checkDistance(const ZcGePoint3d& first, const ZcGePoint3d& second, double tolerance);
// True when |a - b| is strictly below the tolerance; otherwise prints
// "a /= b".
bool checkNearlyEqual(double a, double b, double tolerance);
