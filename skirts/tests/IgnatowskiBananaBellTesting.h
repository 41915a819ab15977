// What the tests of the Ignatowski, banana and bell skirts share: the
// measurements the self-test's cases compute with, built as the self-test
// builds them, and changes to them.
#pragma once

#include <initializer_list>
#include <utility>

#include "selftest/SkirtCasesB.h"
#include "tests/support/GridTesting.h"

namespace ibb_testing {

using namespace grid_testing;

inline Measurements changed(Measurements table, std::initializer_list<std::pair<const wchar_t*, double>> changes) {
  for (const auto& [key, value] : changes) table.setValue(key, value);
  return table;
}

}  // namespace ibb_testing
