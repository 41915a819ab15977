// What the tests of the Ignatowski, banana and bell skirts share: the
// measurements the self-test's cases compute with, built as the self-test
// builds them.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "INI.h"
#include "framework/tests/TempFolder.h"
#include "selftest/TableCase.h"
#include "zc/string.h"

#include "framework/tests/ShippedDefaults.h"

namespace ibb_testing {


// A case's measurements as the self-test builds them: the family's built-in
// values, its section of the shipped defaults file merged over them, then
// the case's fixed values where a key is missing.
template <class FamilyMeasurements>
Measurements caseMeasurements(const FamilyData& family, std::span<const FixedValue> fixedValues = {}) {
  Measurements table = FamilyMeasurements();
  table.merge(shippedDefaults().readSection(family.section));
  for (const FixedValue& fixed : fixedValues) table.addValue(fixed.key, fixed.value);
  return table;
}

inline Measurements changed(Measurements table, std::initializer_list<std::pair<const wchar_t*, double>> changes) {
  for (const auto& [key, value] : changes) table.setValue(key, value);
  return table;
}

inline std::string narrow(const CString& text) { return text.toUtf8(); }

}  // namespace ibb_testing
