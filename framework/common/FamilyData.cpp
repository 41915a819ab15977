#include "FamilyData.h"

#include <map>
#include <mutex>

#include "INI.h"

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
