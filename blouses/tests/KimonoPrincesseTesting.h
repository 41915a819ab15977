// What the tests of the kimono and the princess-line blouse share: the two
// families with their self-test measurements (the shipped defaults) and
// their registration below the abstract blouse.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Blouse.h"
#include "Kimono.h"
#include "Princesse.h"
#include "selftest/KimonoPrincesseCases.h"
#include "tests/support/GridTesting.h"
#include "zc/output.h"

namespace kimono_princesse_testing {

using namespace grid_testing;

struct Family : FamilyUnderTest {
  std::size_t listedCount;

  // The family's section of the shipped defaults file, the command line
  // emptied after the reader.
  Measurements measurements() const {
    Measurements table = caseMeasurements(&data);
    zcCommandLineTake();
    return table;
  }
};

inline const std::vector<Family>& families() {
  static const std::vector<Family> all = {
      {familyUnderTest<Kimono, Kimono_calculator>("Kimono"), 12},
      {familyUnderTest<Princesse, Princesse_calculator>("Princesse"), 5},
  };
  return all;
}

inline const Family& family(const std::string& name) { return named(families(), name); }

using KimonoPrincesseTest = GridFamilyTest<Blouse, &families>;

// The points a family's calculator computes from `table` at `base`.
inline NamedPoints familyPoints(const Family& f, const Measurements& table,
                                const ZcGePoint3d& base = CalculatorCase::kBasePoint) {
  std::unique_ptr<GridCalculator> calculator(f.newCalculator());
  return pointsOf(*calculator, table, base);
}

}  // namespace kimono_princesse_testing
