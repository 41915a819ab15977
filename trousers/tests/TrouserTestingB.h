// What the tests of the base trousers by Vedavezudazid, the jeans and the
// leggings share: the families with a sound set of measurements each (those
// of the self-test's cases) and their registration.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "BaseTrousers_Vedavezudazid.h"
#include "Jeans.h"
#include "Leggins.h"
#include "selftest/TrouserCasesB.h"
#include "tests/support/GridTesting.h"
#include "zc/output.h"

namespace trouser_testing {

using namespace grid_testing;

// A case's measurements as the self-test builds them, and the command line
// emptied after the reader.
inline Measurements caseMeasurementsTaken(const FamilyData* family, std::span<const FixedValue> fixedValues) {
  Measurements table = caseMeasurements(family, fixedValues);
  zcCommandLineTake();
  return table;
}

struct Family : FamilyUnderTest {
  // The family's case measurements: the defaults and these fixed values.
  const FamilyData* defaults;
  std::span<const FixedValue> values;
  std::size_t listedCount;

  Measurements measurements() const { return caseMeasurementsTaken(defaults, values); }
};

template <class Grid, class Calculator>
Family familyOf(const char* name, const FamilyData* defaults, std::span<const FixedValue> values,
                std::size_t listedCount) {
  return {familyUnderTest<Grid, Calculator>(name), defaults, values, listedCount};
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

inline const Family& family(const std::string& name) { return named(families(), name); }

using TrousersBTest = GridFamilyTest<BaseTrousers, &families>;

}  // namespace trouser_testing
