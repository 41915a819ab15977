// A small garment family for the framework's tests: three points and a line
// per part. "w" and "h" size it; "fail" = 1 makes its computation ask for a
// point it never set, as a broken construction would; "warn" = 1 makes a
// step of it fail, report and let the rest go on.
#pragma once

#include "GridFamily.h"

class TestGrid_calculator : public GridCalculator {
 public:
  void calculate() override {
    GridCalculator::calculate();
    setPoint(L"A", basePoint);
    setPoint(L"B", rightOf(L"A", getMeasurement(L"w")));
    setPoint(L"C", below(L"A", getMeasurement(L"h")));
    if (getMeasurement(L"fail") == 1.0) setPoint(L"D", above(L"missing", 1.0));
    if (getMeasurement(L"warn") == 1.0) runOrReport(L" warned", [this] { setPoint(L"E", above(L"absent", 1.0)); });
  }
};

class TestGrid_sketch : public DynamicGrid_sketch {
 public:
  using DynamicGrid_sketch::DynamicGrid_sketch;
  void drawConstruction() override { drawLine(L"A", L"B"); }
  void drawFront() override { drawLine(L"A", L"C"); }
  void drawBack() override { drawLine(L"B", L"C"); }
  void drawPoints() override {}
};

inline constexpr const wchar_t* kTestGridKeys[] = {L"w", L"h"};
inline constexpr MeasurementDefault kTestGridDefaults[] = {{L"w", 100.0}, {L"h", 50.0}};
inline constexpr FamilyData kTestGridFamily{L"TestGridType", nullptr, kTestGridDefaults, kTestGridKeys, true, {}};
inline constexpr FamilyData kTestGridListedFamily{L"TestGridType", nullptr, kTestGridDefaults, kTestGridKeys,
                                                  false, kTestGridKeys};

// The same family reading DXF over its own values instead of its defaults.
inline constexpr FamilyData kTestGridOwnValuesFamily{L"TestGridType", nullptr, kTestGridDefaults, kTestGridKeys,
                                                     false, {}, {}, DxfReadingStart::CurrentValues};

class TestGrid : public GridFamily<TestGrid, DynamicGridEnt, TestGrid_calculator, TestGrid_sketch> {
 public:
  static constexpr GridClassRow kRow{L"TestGrid", L"DynamicGridEnt", L"TESTGRID", L"TestGrid.Entity"};
  static constexpr const FamilyData& kFamily = kTestGridFamily;
};

// The same family listing its measurements and filing no family version.
class TestGridListed
    : public GridFamily<TestGridListed, DynamicGridEnt, TestGrid_calculator, TestGrid_sketch> {
 public:
  static constexpr GridClassRow kRow{L"TestGridListed", L"DynamicGridEnt", L"TESTGRIDLISTED", nullptr};
  static constexpr const FamilyData& kFamily = kTestGridListedFamily;
};

class TestGridOwnValues
    : public GridFamily<TestGridOwnValues, DynamicGridEnt, TestGrid_calculator, TestGrid_sketch> {
 public:
  static constexpr GridClassRow kRow{L"TestGridOwnValues", L"DynamicGridEnt", L"TESTGRIDOWNVALUES", nullptr};
  static constexpr const FamilyData& kFamily = kTestGridOwnValuesFamily;
};

// The same family without defaults: a grid read without measurement groups
// lacks its measurements.
inline constexpr FamilyData kTestGridBareFamily{L"TestGridType", nullptr, {}, kTestGridKeys, true, {}};

class TestGridBare : public GridFamily<TestGridBare, DynamicGridEnt, TestGrid_calculator, TestGrid_sketch> {
 public:
  static constexpr GridClassRow kRow{L"TestGridBare", L"DynamicGridEnt", L"TESTGRIDBARE", nullptr};
  static constexpr const FamilyData& kFamily = kTestGridBareFamily;
};
