#include "FamilyData.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include "INI.h"
#include "MeasurementRules.h"

Measurements familyMeasurements(const FamilyData& family, bool* fromSection) {
  const INI reader;
  // Every grid a drawing reads starts from these: they are made once for as
  // long as the defaults file is the same reading, and the grids share the
  // table until each sets its own values.
  struct Made {
    INI reading;
    Measurements table;
    bool fromSection;
  };
  static std::mutex guard;
  static std::map<const FamilyData*, Made> made;
  const std::lock_guard<std::mutex> lock(guard);
  auto found = made.find(&family);
  if (found == made.end() || !found->second.reading.sharesReadingWith(reader)) {
    Measurements table;
    for (const MeasurementDefault& entry : family.builtins) table.addValue(entry.key, entry.value);
    bool given = !family.section;  // no section to miss
    if (family.section) {
      const Measurements section = reader.readSection(family.section);
      // The section's own name is no measurement.
      given = section.size() > (section.hasValue(INI::kNameKey) ? 1 : 0);
      table.merge(section);
    }
    // Every grid a drawing reads sets its filed values in a copy of this
    // table: its keys are shared now, so that each copy finds them by the
    // index. Shared at a copy's first look-up instead, they would go to that
    // copy alone where an equal set is shared already (the section's, after
    // the look-up above), and every next grid would search its keys again.
    table.shareKeys();
    found = made.insert_or_assign(&family, Made{reader, std::move(table), given}).first;
  }
  if (fromSection) *fromSection = found->second.fromSection;
  return found->second.table;
}

StartingMeasurements startingMeasurements(std::wstring_view className, const FamilyData& family) {
  StartingMeasurements start;
  start.table = familyMeasurements(family, &start.fromSection);
  if (!family.section || !start.fromSection || family.filerKeys.empty()) return start;
  const INI found = INI().sections(family.section);
  if (found.sectionCount() == 0) return start;
  const INISection section = found.section(0);
  const Measurements given = start.table;  // the file's values, as a pair rule reads the others
  const auto hasKey = [&family](const CString& key) {
    return std::any_of(family.filerKeys.begin(), family.filerKeys.end(),
                       [&key](const wchar_t* k) { return key == k; });
  };
  const auto builtin = [&family](const wchar_t* key) -> std::optional<double> {
    for (const MeasurementDefault& entry : family.builtins)
      if (CString(entry.key) == key) return entry.value;
    return std::nullopt;
  };
  bool unknown = false;
  for (const auto& [key, text] : section) {
    if (key == INI::kNameKey || hasKey(key)) continue;
    start.faults.push_back({DefaultsFault::kUnknown, key, text, 0.0, 0.0, {}});
    unknown = true;
  }
  if (unknown) {
    Measurements known;
    for (const auto& [key, value] : start.table.values())
      if (key == INI::kNameKey || hasKey(key)) known.setValue(key, value);
    start.table = std::move(known);
  }
  for (const wchar_t* key : family.filerKeys) {
    const std::optional<double> own = builtin(key);
    const auto it = section.find(key);
    if (it == section.end()) {
      if (own) continue;  // the family's own value stands
      start.faults.push_back({DefaultsFault::kMissing, key, {}, 0.0, 0.0, {}});
      start.table.setValue(key, 0.0);
      continue;
    }
    const std::optional<double> number = INI::toNumber(it->second);
    std::optional<std::wstring> why;
    if (number) why = measurementRefusal(className, key, *number, given);
    if (number && !why) continue;
    const double taken = own.value_or(0.0);
    if (number)
      start.faults.push_back({DefaultsFault::kRefused, key, it->second, *number, taken, std::move(*why)});
    else
      start.faults.push_back({DefaultsFault::kNotANumber, key, it->second, 0.0, taken, {}});
    start.table.setValue(key, taken);
  }
  return start;
}
