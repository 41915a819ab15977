// A grid drawn into a recording, and what a recording holds in one colour.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>

#include "DynamicGridEnt.h"
#include "zc/gi.h"

namespace grid_testing {

// The grid's world draw, which must succeed with nothing refused.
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
