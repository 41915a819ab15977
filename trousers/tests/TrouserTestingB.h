// What the tests of the base trousers by Vedavezudazid, the jeans and the
// leggings share: the families with a sound set of measurements each (those
// of the self-test's cases), their registration, and helpers to compute,
// build and inspect a grid.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "BaseTrousers_Vedavezudazid.h"
#include "INI.h"
#include "Jeans.h"
#include "Leggins.h"
#include "selftest/TrouserCasesB.h"
#include "zc/output.h"

#include "framework/tests/ShippedDefaults.h"

namespace trouser_testing {


// Measurements as the self-test builds them: the family's built-in values
// and its section of the shipped defaults file (or a plain table), then the
// fixed values where a key is missing.
inline Measurements caseMeasurements(const FamilyData* family, std::span<const FixedValue> fixedValues) {
  Measurements table;
  if (family) {
    table = familyMeasurements(*family);
    table.merge(shippedDefaults().readSection(family->section));
  }
  for (const FixedValue& fixed : fixedValues) table.addValue(fixed.key, fixed.value);
  zcCommandLineTake();  // the reader's note that no module is loaded
  return table;
}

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

inline std::string narrow(const CString& text) { return text.toUtf8(); }

struct Family {
  const char* name;
  GridClassRegistration& (*registration)();
  DynamicGridEnt* (*create)();
  GridCalculator* (*newCalculator)();
  const FamilyData& data;
  const GridClassRow& row;
  // The family's case measurements: the defaults and these fixed values.
  const FamilyData* defaults;
  std::span<const FixedValue> values;
  std::size_t listedCount;

  Measurements measurements() const { return caseMeasurements(defaults, values); }
};

template <class Grid>
DynamicGridEnt* newGrid() {
  return new Grid();
}

template <class Calculator>
GridCalculator* newCalculatorOf() {
  return new Calculator();
}

template <class Grid, class Calculator>
Family familyOf(const char* name, const FamilyData* defaults, std::span<const FixedValue> values,
                std::size_t listedCount) {
  return {name,          &Grid::registration, &newGrid<Grid>, &newCalculatorOf<Calculator>,
          Grid::kFamily, Grid::kRow,          defaults,       values,
          listedCount};
}

inline const std::vector<Family>& families() {
  static const std::vector<Family> all = {
      familyOf<BaseTrousers_Vedavezudazid, BaseTrousers_Vedavezudazid_calculator>(
          "Vedavezudazid", nullptr, trouser_cases::kVedavezudazidValues, 12),
      familyOf<Jeans, Jeans_calculator>("Jeans", &kJeansFamily, {}, 13),
      familyOf<Leggins, Leggins_calculator>("Leggins", &kLegginsFamily, trouser_cases::kLegginsValues, 19),
  };
  return all;
}

inline const Family& family(const std::string& name) {
  for (const Family& f : families())
    if (name == f.name) return f;
  throw std::invalid_argument(name);
}

// A grid with its measurements and base point, as a placement leaves it.
inline std::unique_ptr<DynamicGridEnt> placedGrid(const Family& f, const Measurements& table,
                                                  const ZcGePoint3d& base = ZcGePoint3d::kOrigin) {
  std::unique_ptr<DynamicGridEnt> grid(f.create());
  grid->setMeasurements(table);
  grid->setBasePoint(base);
  return grid;
}

inline const NamedPoints& pointsOf(const DynamicGridEnt& grid) { return grid.gridCalculator()->namedPoints(); }

// Registers the trouser classes of these families for each test and removes
// them again; the command line starts and ends empty.
class TrousersBTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DynamicGridEnt::rxInit();
    BaseTrousers::rxInit();
    for (const Family& f : families()) f.registration().rxInit();
    zcCommandLineTake();
  }
  void TearDown() override {
    for (const Family& f : families()) f.registration().unload();
    BaseTrousers::registration().unload();
    DynamicGridEnt::registration().unload();
    zcCommandLineTake();
  }
};

}  // namespace trouser_testing
