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

namespace ibb_testing {

// The defaults file the module ships; the self-test reads it beside the
// loaded module, which these tests do not load. The source holds it as
// plain ASCII (the build ships it as UTF-16): read through a UTF-8 copy.
inline const INI& shippedDefaults() {
  static const INI defaults = [] {
    const std::filesystem::path source =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "config" / "SelvarDefaults.ini";
    std::ifstream in(source, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const TempFolder folder;
    folder.write("SelvarDefaults.ini", "\xEF\xBB\xBF" + text);
    return INI(folder.text("SelvarDefaults.ini"));
  }();
  return defaults;
}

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
