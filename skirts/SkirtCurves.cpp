/*
 * Draws skirt edges named by their points: arcs that leave a point along a given direction,
 * side-seam checks on a drawn block, and tables of lines or arcs about a centre. drawEdges
 * resolves a table's names in one pass into places, three per edge (start, end, centre), and draws
 * from those points. Any edge with a point not set falls back to the look-up by name.
 */
#include "SkirtCurves.h"

#include <cmath>

#include "CurveDrawing.h"
#include "PlaneGeometry.h"

void drawArcLeaving(DynamicGrid_sketch& sketch, KeyView from, KeyView to,
                    const ZcGeVector3d& direction) {
  const ZcGePoint3d start = sketch.getPoint(from);
  const ZcGePoint3d end = sketch.getPoint(to);
  drawTangentArc(sketch.getWorldDraw(), start, end, start + direction);
}

// The arc leaves its foot straight up (+Y), so its length is that of the arc leaving the foot
// along kYAxis.
double sideArcLength(const DrawnBlock& block, KeyView foot, KeyView top) {
  const ZcGePoint3d start = block.point(foot);
  return drawnTangentArcLength(start, block.point(top), start + ZcGeVector3d::kYAxis);
}

// Compares the two seams' distances from the shared foot. For example, 18.2 and 18.6 differ by
// 0.4, which is within the 0.5 tolerance, so they match.
bool straightSidesMatch(const DrawnBlock& block, KeyView foot, KeyView frontTop, KeyView backTop) {
  const ZcGePoint3d common = block.point(foot);
  return std::fabs(common.distanceTo(block.point(frontTop)) - common.distanceTo(block.point(backTop))) <=
         kStraightSideSeamTolerance;
}

namespace {
void drawEdge(DynamicGrid_sketch& sketch, const ZcGePoint3d& centre, const ZcGePoint3d& start, const ZcGePoint3d& end,
              ArcsOf arcs) {
  // With kFinitePoints, an arc with any non-finite point is skipped; with kAnyPoints, every arc is
  // passed on.
  if (arcs == ArcsOf::kFinitePoints && !(centre.isFinite() && start.isFinite() && end.isFinite())) return;
  drawCentreArc(sketch.getWorldDraw(), centre, start, end);
}

// One edge by its names: the look-ups (and the throw) of a line, or of an
// arc's centre, start and end in that order.
void drawEdgeByName(DynamicGrid_sketch& sketch, const NamedEdge& edge, ArcsOf arcs) {
  // An empty centre name marks a line, which drawLine looks up by its two names.
  if (edge.centre.view().empty()) {
    sketch.drawLine(edge.a, edge.b);
    return;
  }
  const ZcGePoint3d centre = sketch.getPoint(edge.centre);
  const ZcGePoint3d start = sketch.getPoint(edge.a);
  const ZcGePoint3d end = sketch.getPoint(edge.b);
  drawEdge(sketch, centre, start, end, arcs);
}
}  // namespace

void drawEdges(DynamicGrid_sketch& sketch, std::span<const NamedEdge> edges, ArcsOf arcs) {
  // A line's centre is resolved as its start, and never read.
  const DynamicGrid_sketch::TablePlaces places =
      sketch.resolvedPlaces(edges.data(), edges.size_bytes(), 3 * edges.size(), [edges](std::size_t i) {
        const NamedEdge& edge = edges[i / 3];
        // Slot i belongs to edge i/3: 0 is its start, 1 its end, 2 its centre. For example, i=7 is
        // edge 2's end.
        return i % 3 == 0 ? edge.a : i % 3 == 1 ? edge.b : edge.centre.view().empty() ? edge.a : edge.centre;
      });
  // When nothing is resolved, each edge is drawn by name in the loop below instead.
  if (!places.empty()) {
    for (std::size_t i = 0; i < edges.size(); ++i) {
      const ZcGePoint3d* start = places.point(3 * i);
      const ZcGePoint3d* end = places.point(3 * i + 1);
      const bool line = edges[i].centre.view().empty();
      const ZcGePoint3d* centre = line ? start : places.point(3 * i + 2);
      // A null place means the point is not set, so only that edge falls back to drawing by name.
      if (!start || !end || !centre)
        drawEdgeByName(sketch, edges[i], arcs);
      else if (line)
        sketch.drawLine(*start, *end);
      else
        drawEdge(sketch, *centre, *start, *end, arcs);
    }
    return;
  }
  for (const NamedEdge& edge : edges) drawEdgeByName(sketch, edge, arcs);
}
