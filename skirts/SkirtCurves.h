// The curved edges of the base skirts: arcs given by the direction in which
// they leave their first point.
#pragma once

#include "DynamicGrid_sketch.h"
#include "zc/ge.h"
#include "zc/string.h"

// The circular arc from the point named `from` to the point named `to` that
// leaves `from` along `direction`. Where the points admit no arc (the end
// lies on the tangent, or the points coincide) the edge is the straight line.
void drawArcLeaving(DynamicGrid_sketch& sketch, const CString& from, const CString& to,
                    const ZcGeVector3d& direction);
