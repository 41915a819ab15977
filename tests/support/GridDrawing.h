// A grid drawn into a recording, and what the recording holds per part
// (colour): the families' tests compare these with what each part draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>

#include "DynamicGridEnt.h"
#include "zc/gi.h"

namespace grid_testing {

struct PartCounts {
  int polylines = 0;
  int arcs = 0;
  int splines = 0;
  bool operator==(const PartCounts&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PartCounts& c) {
  return out << c.polylines << " lines, " << c.arcs << " arcs, " << c.splines << " splines";
}

// The lines, arcs and splines recorded in one colour.
inline PartCounts countPart(const ZcGiRecordingWorldDraw& draw, std::uint16_t colorIndex) {
  PartCounts counts;
  for (const ZcGiPrimitive& p : draw.primitives()) {
    if (p.traits.colorIndex != colorIndex) continue;
    if (p.kind == ZcGiPrimitive::kPolyline) ++counts.polylines;
    if (p.kind == ZcGiPrimitive::kCircularArc) ++counts.arcs;
    if (p.kind == ZcGiPrimitive::kSpline) ++counts.splines;
  }
  return counts;
}

// The grid's world draw, which must succeed with every primitive accepted.
inline std::unique_ptr<ZcGiRecordingWorldDraw> drawn(DynamicGridEnt& grid) {
  auto draw = std::make_unique<ZcGiRecordingWorldDraw>();
  EXPECT_TRUE(grid.worldDraw(draw.get()));
  EXPECT_EQ(draw->rejectedCount(), 0u);
  return draw;
}

// How many primitives of each kind the recording holds in the colour.
inline std::map<ZcGiPrimitive::Kind, int> kindsInColour(const ZcGiRecordingWorldDraw& draw,
                                                        std::uint16_t colorIndex) {
  std::map<ZcGiPrimitive::Kind, int> kinds;
  for (const ZcGiPrimitive& p : draw.primitives())
    if (p.traits.colorIndex == colorIndex) ++kinds[p.kind];
  return kinds;
}

}  // namespace grid_testing
