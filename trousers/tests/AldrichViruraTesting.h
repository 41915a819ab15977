// What the tests of the base trousers by Aldrich and by Virura share: the
// two families with a sound set of measurements each and their
// registration.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "BaseTrousers_Aldrich.h"
#include "BaseTrousers_Virura.h"
#include "selftest/TrouserCasesAldrichVirura.h"
#include "tests/support/GridTesting.h"

namespace aldrich_virura_testing {

using namespace grid_testing;

// The Aldrich measurements of the self-test's calculator case: the shipped
// section with the body measurements added where it lacks them.
inline Measurements aldrichCaseMeasurements() {
  return caseMeasurements(&kBaseTrousersAldrichFamily, trouser_cases::kAldrichBodyValues);
}

inline Measurements viruraMeasurements() { return measurementsOf(trouser_cases::kViruraEntityValues); }

struct Family : FamilyUnderTest {
  // A sound set of measurements under the filed keys.
  Measurements (*measurements)();
  // How many points its calculator sets from those measurements.
  int pointCount;
};

inline const std::vector<Family>& families() {
  static const std::vector<Family> all = {
      {familyUnderTest<BaseTrousers_Aldrich, BaseTrousers_Aldrich_calculator>("Aldrich"), &aldrichCaseMeasurements, 51},
      {familyUnderTest<BaseTrousers_Virura, BaseTrousers_Virura_calculator>("Virura"), &viruraMeasurements, 58},
  };
  return all;
}

inline const Family& aldrich() { return families()[0]; }
inline const Family& virura() { return families()[1]; }

using AldrichViruraTest = GridFamilyTest<BaseTrousers, &families>;

}  // namespace aldrich_virura_testing
