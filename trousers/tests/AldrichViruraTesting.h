// What the tests of the base trousers by Aldrich and by Virura share: the
// two families with a sound set of measurements each, their registration,
// and helpers to build, draw and inspect a grid.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "BaseTrousers_Aldrich.h"
#include "BaseTrousers_Virura.h"
#include "INI.h"
#include "selftest/TrouserCasesAldrichVirura.h"
#include "zc/gi.h"
#include "zc/output.h"

#include "framework/tests/ShippedDefaults.h"

namespace aldrich_virura_testing {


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

// The Aldrich measurements of the self-test's calculator case: the shipped
// section with the body measurements added where it lacks them.
inline Measurements aldrichCaseMeasurements() {
  Measurements table = BaseTrousers_Aldrich_Measurements();
  table.merge(shippedDefaults().readSection(kBaseTrousersAldrichFamily.section));
  for (const FixedValue& v : aldrich_virura_cases::kAldrichBodyValues) table.addValue(v.key, v.value);
  return table;
}

// The points of a calculator given the measurements and the base point.
template <class Calculator>
NamedPoints pointsOf(const Measurements& table, const ZcGePoint3d& base = CalculatorCase::kBasePoint) {
  Calculator calculator;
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
  // A sound set of measurements under the filed keys.
  Measurements (*measurements)();
  // How many points its calculator sets from those measurements.
  int pointCount;
};

template <class Grid>
DynamicGridEnt* newGrid() {
  return new Grid();
}

template <class Calculator>
GridCalculator* newCalculatorOf() {
  return new Calculator();
}

inline Measurements viruraMeasurements() { return measurementsOf(aldrich_virura_cases::kViruraEntityValues); }

inline const std::vector<Family>& families() {
  static const std::vector<Family> all = {
      {"Aldrich", &BaseTrousers_Aldrich::registration, &newGrid<BaseTrousers_Aldrich>,
       &newCalculatorOf<BaseTrousers_Aldrich_calculator>, BaseTrousers_Aldrich::kFamily, BaseTrousers_Aldrich::kRow,
       &aldrichCaseMeasurements, 51},
      {"Virura", &BaseTrousers_Virura::registration, &newGrid<BaseTrousers_Virura>,
       &newCalculatorOf<BaseTrousers_Virura_calculator>, BaseTrousers_Virura::kFamily, BaseTrousers_Virura::kRow,
       &viruraMeasurements, 58},
  };
  return all;
}

inline const Family& aldrich() { return families()[0]; }
inline const Family& virura() { return families()[1]; }

// A grid with its measurements and base point, as a placement leaves it.
inline std::unique_ptr<DynamicGridEnt> placedGrid(const Family& f, const Measurements& table,
                                                  const ZcGePoint3d& base = ZcGePoint3d::kOrigin) {
  std::unique_ptr<DynamicGridEnt> grid(f.create());
  grid->setMeasurements(table);
  grid->setBasePoint(base);
  return grid;
}

inline const NamedPoints& pointsOf(const DynamicGridEnt& grid) { return grid.gridCalculator()->namedPoints(); }

// Registers the trouser classes for each test and removes them again; the
// command line starts and ends empty.
class AldrichViruraTest : public ::testing::Test {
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

}  // namespace aldrich_virura_testing
