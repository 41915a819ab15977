#include "FamilyData.h"

#include <map>
#include <mutex>

#include "INI.h"

Measurements familyMeasurements(const FamilyData& family) {
  const INI reader;
  const Measurements section = family.section ? reader.readSection(family.section) : Measurements();
  // Every grid a drawing reads starts from these: they are made once for as
  // long as the defaults file gives the very same section (the reader
  // shares an unchanged file's tables), and the grids share the table
  // until each sets its own values.
  struct Made {
    Measurements section;
    Measurements table;
  };
  static std::mutex guard;
  static std::map<const FamilyData*, Made> made;
  const std::lock_guard<std::mutex> lock(guard);
  const auto found = made.find(&family);
  if (found != made.end() && !found->second.table.isEmpty() &&
      (family.section ? found->second.section.sharesTableWith(section) : true))
    return found->second.table;
  Measurements table;
  for (const MeasurementDefault& entry : family.builtins) table.addValue(entry.key, entry.value);
  table.merge(section);
  made[&family] = Made{section, table};
  return table;
}
