#include "FamilyData.h"

#include <map>
#include <mutex>

#include "INI.h"

Measurements familyMeasurements(const FamilyData& family) {
  const INI reader;
  // Every grid a drawing reads starts from these: they are made once for as
  // long as the defaults file is the same reading, and the grids share the
  // table until each sets its own values.
  struct Made {
    INI reading;
    Measurements table;
  };
  static std::mutex guard;
  static std::map<const FamilyData*, Made> made;
  const std::lock_guard<std::mutex> lock(guard);
  const auto found = made.find(&family);
  if (found != made.end() && found->second.reading.sharesReadingWith(reader)) return found->second.table;
  Measurements table;
  for (const MeasurementDefault& entry : family.builtins) table.addValue(entry.key, entry.value);
  if (family.section) table.merge(reader.readSection(family.section));
  made.insert_or_assign(&family, Made{reader, table});
  return table;
}
