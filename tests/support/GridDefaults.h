// What every new grid starts with, whatever its family: its three parts
// shown, in the construction, front and back colours 0, 41 and 142.
#pragma once

#include <gtest/gtest.h>

#include "DynamicGridEnt.h"

inline void expectDefaultParts(const DynamicGridEnt& grid) {
  EXPECT_EQ(grid.getVisConstruction(), 1);
  EXPECT_EQ(grid.getVisFront(), 1);
  EXPECT_EQ(grid.getVisBack(), 1);
  EXPECT_EQ(grid.getConstructionColor().colorIndex(), 0);
  EXPECT_EQ(grid.getFrontColor().colorIndex(), 41);
  EXPECT_EQ(grid.getBackColor().colorIndex(), 142);
}
