// What the tests of the base skirts and circle skirts share: the families
// with a sound set of measurements each, their registration, and the arc
// length of a drawn arc.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "BaseSkirt_Apuzo.h"
#include "BaseSkirt_Ruzezaduv.h"
#include "BaseSkirt_Vedavezudazid.h"
#include "BaseSkirt_Virura.h"
#include "CircleSkirts.h"
#include "selftest/SkirtCasesA.h"
#include "tests/support/GridTesting.h"
#include "zc/gi.h"

namespace skirt_testing {

using namespace grid_testing;
using namespace skirt_keys;

// Apuzo and Ruzezaduv get their sound values here; the other five families take theirs from the
// self-test's cases.
inline constexpr FixedValue kApuzoValues[] = {{kAB, 200}, {kAC, 600}, {kOt, 680},      {kOb, 960},
                                              {kDD1, 140}, {kCF, 40},  {kFF1, 200}, {kFrontDD1, 90}};
inline constexpr FixedValue kRuzezaduvValues[] = {{kZW, 1680}, {kOt, 700}, {kOb, 960}, {kDk1, 0}};

// One family as the shared tests see it, with the measurements that its drawing and filing tests
// start from.
struct Family : FamilyUnderTest {
  // A sound set of measurements.
  std::span<const FixedValue> values;
};

template <class Grid, class Calculator>
Family familyOf(const char* name, std::span<const FixedValue> values) {
  // The grid and calculator types choose the family; the name is what tests look it up by.
  return {familyUnderTest<Grid, Calculator>(name), values};
}

inline const std::vector<Family>& families() {
  // Built once, on the first call, and kept until exit. The full, half and quarter circles can
  // share case values because all three file the same keys.
  static const std::vector<Family> all = {
      familyOf<BaseSkirt_Virura, BaseSkirt_Virura_calculator>("Virura", skirt_cases::kViruraValues),
      familyOf<BaseSkirt_Vedavezudazid, BaseSkirt_Vedavezudazid_calculator>("Vedavezudazid",
                                                                            skirt_cases::kVedavezudazidValues),
      familyOf<BaseSkirt_Apuzo, BaseSkirt_Apuzo_calculator>("Apuzo", kApuzoValues),
      familyOf<BaseSkirt_Ruzezaduv, BaseSkirt_Ruzezaduv_calculator>("Ruzezaduv", kRuzezaduvValues),
      familyOf<FullCircle_Skirt, FullCircle_calculator>("FullCircle", skirt_cases::kCircleValues),
      familyOf<HalfCircle_Skirt, HalfCircle_calculator>("HalfCircle", skirt_cases::kCircleValues),
      familyOf<QuarterCircle_Skirt, QuarterCircle_calculator>("QuarterCircle", skirt_cases::kQuarterCircleValues),
  };
  return all;
}

inline const Family& family(const std::string& name) { return named(families(), name); }

using SkirtFamilyTest = GridFamilyTest<BaseSkirt, &families>;

// The length of the three-point arc start-mid-end.
inline double arcLength(const ZcGePoint3d& start, const ZcGePoint3d& mid, const ZcGePoint3d& end) {
  // The circle through the three points gives the radius r. Each chord c between neighbouring
  // points subtends a central angle of 2·asin(c / 2r). The clamp keeps a ratio that rounding
  // pushes just above 1 from turning into NaN. Example: r = 10, start (10,0), mid at 45°, end
  // (0,10). Each chord is 7.654, each angle 0.785, so the length is 15.71.
  const ZcGeCircArc3d arc(start, mid, end);
  const double r = arc.radius();
  const auto sweep = [r](double chord) { return 2.0 * std::asin(std::min(1.0, chord / (2.0 * r))); };
  return r * (sweep(start.distanceTo(mid)) + sweep(mid.distanceTo(end)));
}

}  // namespace skirt_testing
