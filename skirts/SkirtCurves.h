// The curved edges of the skirts: arcs given by the direction in which they
// leave their first point, and edges about a named centre.
#pragma once

#include <span>

#include "DynamicGrid_sketch.h"
#include "ShapeCheck.h"
#include "zc/ge.h"
#include "zc/string.h"

// The circular arc from the point named `from` to the point named `to` that
// leaves `from` along `direction`. Where the points admit no arc (the end
// lies on the tangent, or the points coincide) the edge is the straight line.
void drawArcLeaving(DynamicGrid_sketch& sketch, KeyView from, KeyView to,
                    const ZcGeVector3d& direction);

// The side seam above the hip line as the sketch draws it, curving up from
// its foot on the hip line to the side point at the waist.
double sideArcLength(const DrawnBlock& block, KeyView foot, KeyView top);

// Below the hip line front and back share their side seam; above it, a
// straight side seam of the front and of the back differ by no more than a
// pattern maker lets pass walking one against the other.
inline constexpr double kStraightSideSeamTolerance = 0.5;
bool straightSidesMatch(const DrawnBlock& block, KeyView foot, KeyView frontTop, KeyView backTop);

// An edge between two named points: the line from `a` to `b`, or, with a
// centre named, drawCentreArc's arc about it from `a` to `b`.
struct NamedEdge {
  KeyView a;
  KeyView b;
  KeyView centre = L"";  // none: a line
};

// Which arcs drawEdges leaves out: none (drawCentreArc draws the chord of
// one whose centre is not finite), or those with a point that is not
// finite.
enum class ArcsOf { kAnyPoints, kFinitePoints };

// Each edge in its order. A constant table's names are resolved once per
// family, as drawSegments resolves its lines'; a point not set takes the
// look-up by name, which names it and throws, as for any line.
void drawEdges(DynamicGrid_sketch& sketch, std::span<const NamedEdge> edges, ArcsOf arcs);
