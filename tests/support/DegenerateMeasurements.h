// Measurement tables no construction can make sense of, as a user or a
// damaged file can give them: none at all, every filed key at one value,
// and each key alone at a value over a sound set. Each family's test says
// which values and what a grid must still do with them.
#pragma once

#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "Measurements.h"
#include "tests/support/GridTesting.h"
#include "zc/gi.h"

namespace grid_testing {

struct DegenerateTable {
  std::string what;
  Measurements table;
  double value;  // the value given; 0 for no measurements
};

inline std::vector<DegenerateTable> degenerateTables(std::span<const wchar_t* const> keys, const Measurements& sound,
                                                     std::initializer_list<double> everyKey,
                                                     std::initializer_list<double> oneKey) {
  std::vector<DegenerateTable> tables;
  tables.push_back({"no measurements", Measurements(), 0.0});
  for (double value : everyKey) {
    Measurements all;
    for (const wchar_t* key : keys) all.setValue(key, value);
    tables.push_back({"every key " + std::to_string(value), all, value});
  }
  for (const wchar_t* key : keys)
    for (double value : oneKey) {
      Measurements one = sound;
      one.setValue(key, value);
      tables.push_back({narrow(key) + " = " + std::to_string(value), one, value});
    }
  return tables;
}

// Whether the construction's sums over the value can overflow: its points
// may then be infinite, but none may reach the drawing.
inline bool overflows(double value) { return !(std::fabs(value) < 1e100); }

// A new grid given the table and placed: nothing thrown, its points finite
// (unless the value overflows), its draw accepted whole and its grips
// finite.
inline void expectPlacedAndDrawnFinitely(DynamicGridEnt& grid, const DegenerateTable& v) {
  grid.setMeasurements(v.table);
  EXPECT_NO_THROW(grid.setBasePoint(CalculatorCase::kBasePoint)) << v.what;
  if (!overflows(v.value)) {
    for (const auto& [name, point] : pointsOf(grid).points())
      EXPECT_TRUE(point.isFinite()) << v.what << ": " << narrow(name);
  }
  ZcGiRecordingWorldDraw draw;
  bool result = false;
  EXPECT_NO_THROW(result = grid.worldDraw(&draw)) << v.what;
  EXPECT_TRUE(result) << v.what;
  EXPECT_EQ(draw.rejectedCount(), 0u) << v.what;
  ZcGePoint3dArray grips;
  ZcDbIntArray modes, ids;
  EXPECT_EQ(grid.getGripPoints(grips, modes, ids), Zcad::eOk) << v.what;
  for (const ZcGePoint3d& g : grips) EXPECT_TRUE(g.isFinite()) << v.what;
}

}  // namespace grid_testing
