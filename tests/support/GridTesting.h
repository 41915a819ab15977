// What the tests of the garment families share: measurements as the
// self-test gives them, grids as a placement leaves them, their points, and
// a fixture that registers a family's grid classes around each test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "DynamicGridEnt.h"
#include "FamilyData.h"
#include "GridCalculator.h"
#include "GridRegistration.h"
#include "NamedPoints.h"
#include "selftest/CalculatorCase.h"
#include "tests/support/ShippedDefaults.h"
#include "zc/output.h"

namespace grid_testing {

inline std::string narrow(const CString& text) { return text.toUtf8(); }

inline Measurements measurementsOf(std::span<const FixedValue> values) {
  Measurements table;
  for (const FixedValue& v : values) table.addValue(v.key, v.value);
  return table;
}

// The values with some of them replaced (or added).
inline Measurements measurementsOf(std::span<const FixedValue> values, std::span<const FixedValue> changes) {
  Measurements table = measurementsOf(values);
  for (const FixedValue& v : changes) table.setValue(v.key, v.value);
  return table;
}

// A case's measurements as the self-test builds them: the family's built-in
// values with its section of the shipped defaults file merged over them (or
// a plain table without a family), then the fixed values where a key is
// missing. The module is not loaded, so its own reader would find no file.
inline Measurements caseMeasurements(const FamilyData* family, std::span<const FixedValue> fixedValues = {}) {
  Measurements table;
  if (family) {
    table = familyMeasurements(*family);
    table.merge(shippedDefaults().readSection(family->section));
  }
  for (const FixedValue& fixed : fixedValues) table.addValue(fixed.key, fixed.value);
  return table;
}

// A family's case measurements with some values replaced (or added), the
// command line emptied after the reader.
inline Measurements quietCaseMeasurements(const FamilyData* family, std::initializer_list<FixedValue> changes = {}) {
  Measurements table = caseMeasurements(family);
  zcCommandLineTake();
  for (const FixedValue& v : changes) table.setValue(v.key, v.value);
  return table;
}

template <class Grid>
DynamicGridEnt* newGrid() {
  return new Grid();
}

template <class Calculator>
GridCalculator* newCalculatorOf() {
  return new Calculator();
}

// A family of grids as its tests know it; the tests of a family add what
// they expect of it.
struct FamilyUnderTest {
  const char* name;
  GridClassRegistration& (*registration)();
  DynamicGridEnt* (*create)();
  GridCalculator* (*newCalculator)();
  const FamilyData& data;
  const GridClassRow& row;
};

template <class Grid, class Calculator>
FamilyUnderTest familyUnderTest(const char* name) {
  return {name, &Grid::registration, &newGrid<Grid>, &newCalculatorOf<Calculator>, Grid::kFamily, Grid::kRow};
}

template <class Family>
const Family& named(const std::vector<Family>& families, const std::string& name) {
  for (const Family& f : families)
    if (name == f.name) return f;
  throw std::invalid_argument(name);
}

// A grid with its measurements and base point, as a placement leaves it.
template <class Family>
std::unique_ptr<DynamicGridEnt> placedGrid(const Family& f, const Measurements& table,
                                           const ZcGePoint3d& base = ZcGePoint3d::kOrigin) {
  std::unique_ptr<DynamicGridEnt> grid(f.create());
  grid->setMeasurements(table);
  grid->setBasePoint(base);
  return grid;
}

inline const NamedPoints& pointsOf(const DynamicGridEnt& grid) { return grid.gridCalculator()->namedPoints(); }

// The points a calculator computes from `table` at `base`, as the self-test
// asks for them.
inline NamedPoints pointsOf(GridCalculator& calculator, const Measurements& table,
                            const ZcGePoint3d& base = CalculatorCase::kBasePoint) {
  calculator.setMeasurements(table);
  calculator.setBasePoint(base);
  NamedPoints points;
  calculator.getNamedPoints(points);
  return points;
}

template <class Calculator>
NamedPoints pointsOf(const Measurements& table, const ZcGePoint3d& base = CalculatorCase::kBasePoint) {
  Calculator calculator;
  return pointsOf(calculator, table, base);
}

// Dragging any grip of a placed grid moves its base point and every one of
// its points by the drag.
inline void expectGripDragMovesTheGrid(DynamicGridEnt& grid) {
  const ZcGePoint3d base = grid.getBasePoint();
  const NamedPoints before = pointsOf(grid);
  ZcDbIntArray indices;
  indices.append(3);
  const ZcGeVector3d drag(10, 20, 0);
  ASSERT_EQ(grid.moveGripPointsAt(indices, drag), Zcad::eOk);
  EXPECT_TRUE(grid.getBasePoint().isEqualTo(base + drag));
  for (const auto& [name, point] : before.points())
    EXPECT_LT(pointsOf(grid).getPoint(name).distanceTo(point + drag), 1e-9) << narrow(name);
}

// Registers the grid classes of `families()` below their abstract class
// `Base` for each test and removes them again; the command line starts and
// ends empty.
template <class Base, auto families>
class GridFamilyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DynamicGridEnt::rxInit();
    Base::rxInit();
    for (const auto& f : families()) f.registration().rxInit();
    zcCommandLineTake();
  }
  void TearDown() override {
    for (const auto& f : families()) f.registration().unload();
    Base::registration().unload();
    DynamicGridEnt::registration().unload();
    zcCommandLineTake();
  }
};

}  // namespace grid_testing
