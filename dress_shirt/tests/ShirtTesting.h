// What the base shirt's tests share: the family with the self-test's
// measurements (the shipped defaults), its registration, computed points and
// recorded drawings.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ShirtBase.h"
#include "selftest/ShirtCases.h"
#include "tests/support/GridTesting.h"
#include "zc/gi.h"
#include "zc/output.h"

namespace shirt_testing {

using namespace grid_testing;
namespace sk = shirt_base_keys;

// The self-test's measurements, the command line emptied after the reader.
inline Measurements shirtMeasurements() { return quietCaseMeasurements(&kShirtBaseFamily); }

// The shipped measurements with some values replaced.
inline Measurements shirtMeasurements(std::initializer_list<FixedValue> changes) {
  return quietCaseMeasurements(&kShirtBaseFamily, changes);
}

// A calculator that has computed `table` at the self-test's base point.
inline std::unique_ptr<ShirtBase_calculator> computed(const Measurements& table,
                                                      const ZcGePoint3d& base = CalculatorCase::kBasePoint) {
  auto calculator = std::make_unique<ShirtBase_calculator>();
  calculator->setMeasurements(table);
  calculator->setBasePoint(base);
  return calculator;
}

inline const std::vector<FamilyUnderTest>& families() {
  static const std::vector<FamilyUnderTest> all = {familyUnderTest<ShirtBase, ShirtBase_calculator>("ShirtBase")};
  return all;
}

using ShirtTest = GridFamilyTest<Blouse, &families>;

inline std::unique_ptr<DynamicGridEnt> placedShirt(const Measurements& table,
                                                   const ZcGePoint3d& base = CalculatorCase::kBasePoint) {
  return placedGrid(families().front(), table, base);
}

inline std::unique_ptr<ZcGiRecordingWorldDraw> drawn(DynamicGridEnt& grid) {
  auto draw = std::make_unique<ZcGiRecordingWorldDraw>();
  EXPECT_TRUE(grid.worldDraw(draw.get()));
  EXPECT_EQ(draw->rejectedCount(), 0u);
  return draw;
}

}  // namespace shirt_testing
