// What the tests of the base skirts and circle skirts share: the families
// with a sound set of measurements each, their registration, and helpers
// to build, draw and inspect a grid.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "BaseSkirt_Apuzo.h"
#include "BaseSkirt_Ruzezaduv.h"
#include "BaseSkirt_Vedavezudazid.h"
#include "BaseSkirt_Virura.h"
#include "CircleSkirts.h"
#include "selftest/SkirtCasesA.h"
#include "zc/gi.h"
#include "zc/output.h"

namespace skirt_testing {

using namespace skirt_keys;

inline constexpr FixedValue kApuzoValues[] = {{kAB, 200}, {kAC, 600}, {kOt, 680},      {kOb, 960},
                                              {kDD1, 140}, {kCF, 40},  {kFF1, 200}, {kFrontDD1, 90}};
inline constexpr FixedValue kRuzezaduvValues[] = {{kZW, 1680}, {kOt, 700}, {kOb, 960}, {kDk1, 0}};

struct Family {
  const char* name;
  GridClassRegistration& (*registration)();
  DynamicGridEnt* (*create)();
  const FamilyData& data;
  const GridClassRow& row;
  // A sound set of measurements.
  std::span<const FixedValue> values;
};

template <class Grid>
DynamicGridEnt* newGrid() {
  return new Grid();
}

template <class Grid>
Family familyOf(const char* name, std::span<const FixedValue> values) {
  return {name, &Grid::registration, &newGrid<Grid>, Grid::kFamily, Grid::kRow, values};
}

inline const std::vector<Family>& families() {
  static const std::vector<Family> all = {
      familyOf<BaseSkirt_Virura>("Virura", skirt_cases::kViruraValues),
      familyOf<BaseSkirt_Vedavezudazid>("Vedavezudazid", skirt_cases::kVedavezudazidValues),
      familyOf<BaseSkirt_Apuzo>("Apuzo", kApuzoValues),
      familyOf<BaseSkirt_Ruzezaduv>("Ruzezaduv", kRuzezaduvValues),
      familyOf<FullCircle_Skirt>("FullCircle", skirt_cases::kCircleValues),
      familyOf<HalfCircle_Skirt>("HalfCircle", skirt_cases::kCircleValues),
      familyOf<QuarterCircle_Skirt>("QuarterCircle", skirt_cases::kQuarterCircleValues),
  };
  return all;
}

inline const Family& family(const std::string& name) {
  for (const Family& f : families())
    if (name == f.name) return f;
  throw std::invalid_argument(name);
}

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

// A grid with its measurements and base point, as a placement leaves it.
inline std::unique_ptr<DynamicGridEnt> placedGrid(const Family& f, const Measurements& table,
                                                  const ZcGePoint3d& base = ZcGePoint3d::kOrigin) {
  std::unique_ptr<DynamicGridEnt> grid(f.create());
  grid->setMeasurements(table);
  grid->setBasePoint(base);
  return grid;
}

inline const NamedPoints& pointsOf(const DynamicGridEnt& grid) { return grid.gridCalculator()->namedPoints(); }

inline std::string narrow(const CString& text) {
  std::string out;
  for (wchar_t c : text.str()) out += static_cast<char>(c);
  return out;
}

// Registers the grid classes of these families for each test and removes
// them again; the command line starts and ends empty.
class SkirtFamilyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DynamicGridEnt::rxInit();
    BaseSkirt::rxInit();
    for (const Family& f : families()) f.registration().rxInit();
    zcCommandLineTake();
  }
  void TearDown() override {
    for (const Family& f : families()) f.registration().unload();
    BaseSkirt::registration().unload();
    DynamicGridEnt::registration().unload();
    zcCommandLineTake();
  }
};

// The length of the three-point arc start-mid-end.
inline double arcLength(const ZcGePoint3d& start, const ZcGePoint3d& mid, const ZcGePoint3d& end) {
  const ZcGeCircArc3d arc(start, mid, end);
  const double r = arc.radius();
  const auto sweep = [r](double chord) { return 2.0 * std::asin(std::min(1.0, chord / (2.0 * r))); };
  return r * (sweep(start.distanceTo(mid)) + sweep(mid.distanceTo(end)));
}

}  // namespace skirt_testing
