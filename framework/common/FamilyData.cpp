#include "FamilyData.h"

#include "INI.h"

Measurements familyMeasurements(const FamilyData& family) {
  Measurements table;
  for (const MeasurementDefault& entry : family.builtins) table.addValue(entry.key, entry.value);
  if (family.section) {
    const INI reader;
    table.merge(reader.readSection(family.section));
  }
  return table;
}
