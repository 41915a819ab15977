// What the tests of the base dress share: the family with its shipped
// measurements (those of the self-test's cases), its registration, and the
// points of a calculator at the cases' base point.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "DressBase.h"
#include "selftest/DressCases.h"
#include "tests/support/GridTesting.h"
#include "zc/output.h"

namespace dress_testing {

using namespace grid_testing;

inline const std::vector<FamilyUnderTest>& families() {
  static const std::vector<FamilyUnderTest> all = {familyUnderTest<DressBase, DressBase_calculator>("DressBase")};
  return all;
}

inline const FamilyUnderTest& dress() { return families().front(); }

// The shipped measurements, as the self-test's cases read them; the command
// line emptied after the reader.
inline Measurements dressMeasurements() { return quietCaseMeasurements(&kDressBaseFamily); }

// The shipped measurements with some values replaced.
inline Measurements dressMeasurements(std::initializer_list<FixedValue> changes) {
  return quietCaseMeasurements(&kDressBaseFamily, changes);
}

// A calculator that has computed `table` at the cases' base point.
struct ComputedDress {
  DressBase_calculator calculator;

  explicit ComputedDress(const Measurements& table, const ZcGePoint3d& base = CalculatorCase::kBasePoint) {
    calculator.setMeasurements(table);
    calculator.setBasePoint(base);
  }
  ZcGePoint3d operator[](const wchar_t* name) const { return calculator.namedPoints().getPoint(name); }
  bool has(const wchar_t* name) const { return calculator.namedPoints().hasPoint(name); }
};

using DressTest = GridFamilyTest<Blouse, &families>;

}  // namespace dress_testing
