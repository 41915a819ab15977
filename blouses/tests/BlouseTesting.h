// What the tests of the blouse base, the blouse without tucks and the
// simple blouse share: the families with their sound measurements (those of
// the self-test's cases) and their registration.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "BlouseBase.h"
#include "BlouseNoTuck.h"
#include "BlouseSimple.h"
#include "selftest/BlouseCases.h"
#include "tests/support/GridTesting.h"
#include "zc/gi.h"
#include "zc/output.h"

namespace blouse_testing {

using namespace grid_testing;

struct Family : FamilyUnderTest {
  std::size_t listedCount;
  // The sleeve's primitives: lines, arcs and splines.
  int sleeveLines, sleeveArcs, sleeveSplines;

  // The family's defaults, the command line emptied after the reader.
  Measurements measurements() const {
    Measurements table = caseMeasurements(&data);
    zcCommandLineTake();
    return table;
  }
};

template <class Grid, class Calculator>
Family familyOf(const char* name, std::size_t listedCount, int lines, int arcs, int splines) {
  return {familyUnderTest<Grid, Calculator>(name), listedCount, lines, arcs, splines};
}

inline const std::vector<Family>& families() {
  static const std::vector<Family> all = {
      familyOf<BlouseBase, BlouseBase_calculator>("BlouseBase", 23, 7, 3, 1),
      familyOf<BlouseNoTuck, BlouseNoTuck_calculator>("BlouseNoTuck", 10, 5, 5, 0),
      familyOf<BlouseSimple, BlouseSimple_calculator>("BlouseSimple", 12, 7, 0, 2),
  };
  return all;
}

inline const Family& family(const std::string& name) { return named(families(), name); }

using BlousesTest = GridFamilyTest<Blouse, &families>;

const auto familyName = [](const auto& test) { return std::string(test.param.name); };

// A grid of the family with its sound measurements at the self-test's base
// point.
inline std::unique_ptr<DynamicGridEnt> soundGrid(const Family& f) {
  return placedGrid(f, f.measurements(), CalculatorCase::kBasePoint);
}

inline std::unique_ptr<ZcGiRecordingWorldDraw> drawn(DynamicGridEnt& grid) {
  auto draw = std::make_unique<ZcGiRecordingWorldDraw>();
  EXPECT_TRUE(grid.worldDraw(draw.get()));
  EXPECT_EQ(draw->rejectedCount(), 0u);
  return draw;
}

}  // namespace blouse_testing
