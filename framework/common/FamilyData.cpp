#include "FamilyData.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "INI.h"
#include "MeasurementRules.h"
#include "SessionLanguage.h"

namespace {

// What one reading of the defaults file gives a family.
struct Made {
  INI reading;
  Measurements table;
  bool fromSection = true;
  // The section's key lines, in the file's order; nothing when it is missing.
  std::optional<std::vector<INIKeyLine>> lines;
  // The starting measurements of each grid class asked for, checked
  // against its rules, in the session language their sentences are in.
  struct Checked {
    std::wstring className;
    bool polish;
    StartingMeasurements start;
  };
  std::vector<Checked> checked;
};

std::mutex& madeGuard() {
  static std::mutex guard;
  return guard;
}

// The family's key that `key` names: the same text, else the same letters
// in another case (the palette takes a row's name so); null for none.
const wchar_t* familyKey(const FamilyData& family, const CString& key) {
  for (const wchar_t* own : family.filerKeys)
    if (key == own) return own;
  for (const MeasurementDefault& entry : family.builtins)
    if (key == entry.key) return entry.key;
  for (const wchar_t* own : family.filerKeys)
    if (key.CompareNoCase(own) == 0) return own;
  for (const MeasurementDefault& entry : family.builtins)
    if (key.CompareNoCase(entry.key) == 0) return entry.key;
  return nullptr;
}

// What the family's grids start from for as long as the defaults file is
// the same reading: every grid a drawing reads starts from its table, and
// the grids share it until each sets its own values. The caller holds the
// guard.
Made& madeFor(const FamilyData& family) {
  static std::map<const FamilyData*, Made> made;
  const INI reader;
  auto found = made.find(&family);
  if (found != made.end() && found->second.reading.sharesReadingWith(reader)) return found->second;
  Made fresh{reader, {}, true, {}, {}};
  for (const MeasurementDefault& entry : family.builtins) fresh.table.addValue(entry.key, entry.value);
  fresh.fromSection = !family.section;  // no section to miss
  if (family.section) {
    fresh.lines = reader.keyLines(family.section);
    const std::optional<std::vector<INIKeyLine>>& lines = fresh.lines;
    if (lines) {
      // The section's own name is no measurement, but the table holds it.
      fresh.table.setValue(INI::kNameKey, reader.readSection(family.section).getValue(INI::kNameKey));
      for (const INIKeyLine& line : *lines) {
        const wchar_t* own = familyKey(family, line.key);
        fresh.table.setValue(own ? CString(own) : line.key, INI::toDouble(line.value));
      }
      fresh.fromSection = !lines->empty();
    }
  }
  // Every grid a drawing reads sets its filed values in a copy of this
  // table: its keys are shared now, so that each copy finds them by the
  // index. Shared at a copy's first look-up instead, they would go to that
  // copy alone where an equal set is shared already (the section's, after
  // the look-up above), and every next grid would search its keys again.
  fresh.table.shareKeys();
  return made.insert_or_assign(&family, std::move(fresh)).first->second;
}

std::optional<double> builtinValue(const FamilyData& family, const wchar_t* key) {
  for (const MeasurementDefault& entry : family.builtins)
    if (CString(entry.key) == key) return entry.value;
  return std::nullopt;
}

bool isFamilyKey(const FamilyData& family, const CString& key) {
  return std::any_of(family.filerKeys.begin(), family.filerKeys.end(), [&key](const wchar_t* k) { return key == k; });
}

StartingMeasurements checkedStart(std::wstring_view className, const FamilyData& family, const Made& made) {
  StartingMeasurements start;
  start.table = made.table;
  start.fromSection = made.fromSection;
  start.sectionFound = !family.section || made.lines.has_value();
  if (!family.section || family.filerKeys.empty()) return start;
  const std::optional<std::vector<INIKeyLine>>& lines = made.lines;
  if (!lines || lines->empty()) {
    // Said as the section's fault, once; the grid still holds every key,
    // so that the dialog shows it and a report can name it.
    for (const wchar_t* key : family.filerKeys)
      if (!start.table.hasValue(key)) start.table.setValue(key, builtinValue(family, key).value_or(0.0));
    start.table.shareKeys();
    return start;
  }

  // Each key the section gives, spelt as the family spells it (an unknown
  // one as first written), with every value given for it, in the order of
  // the line the grid takes (its last).
  struct Given {
    CString key;
    const wchar_t* own;
    std::vector<CString> texts;
    std::size_t lastLine;
  };
  std::vector<Given> given;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const INIKeyLine& line = (*lines)[i];
    const wchar_t* own = familyKey(family, line.key);
    const auto same = [&](const Given& g) {
      return own ? g.own == own : !g.own && g.key.CompareNoCase(line.key) == 0;
    };
    auto it = std::find_if(given.begin(), given.end(), same);
    if (it == given.end()) it = given.insert(given.end(), Given{own ? CString(own) : line.key, own, {}, i});
    it->texts.push_back(line.value);
    it->lastLine = i;
  }
  std::sort(given.begin(), given.end(), [](const Given& a, const Given& b) { return a.lastLine < b.lastLine; });

  // A key the family does not have reaches no grid, in any letter case.
  Measurements known;
  for (const auto& [key, value] : start.table.values())
    if (key == INI::kNameKey || isFamilyKey(family, key) || builtinValue(family, key.GetString()))
      known.setValue(key, value);
  start.table = std::move(known);

  // What the grid takes so far, which a pair rule holds the next value to:
  // never a value refused, so that it takes no other down with it.
  Measurements taken;
  for (const MeasurementDefault& entry : family.builtins) taken.setValue(entry.key, entry.value);
  for (const Given& g : given) {
    const CString& text = g.texts.back();
    if (!g.own) {
      start.faults.push_back({DefaultsFault::kUnknown, g.key, text, 0.0, 0.0, {}, {}});
      continue;
    }
    std::optional<std::size_t> repeated;
    if (g.texts.size() > 1) {
      CString earlier;
      for (std::size_t i = 0; i + 1 < g.texts.size(); ++i) {
        if (i > 0) earlier += L", ";
        earlier += g.texts[i];
      }
      repeated = start.faults.size();
      start.faults.push_back({DefaultsFault::kRepeated, g.key, text, 0.0, 0.0, {}, earlier});
    }
    const std::optional<double> number = INI::toNumber(text);
    std::optional<std::wstring> why;
    if (number) why = measurementRefusal(className, g.key.view(), *number, taken);
    double value = number.value_or(0.0);
    if (!number || why) {
      value = builtinValue(family, g.own).value_or(0.0);
      if (number)
        start.faults.push_back({DefaultsFault::kRefused, g.key, text, *number, value, std::move(*why), {}});
      else
        start.faults.push_back({DefaultsFault::kNotANumber, g.key, text, 0.0, value, {}, {}});
    }
    start.table.setValue(g.key, value);
    taken.setValue(g.key, value);
    if (repeated) start.faults[*repeated].taken = value;
  }
  for (const wchar_t* key : family.filerKeys) {
    if (std::any_of(given.begin(), given.end(), [key](const Given& g) { return g.own == key; })) continue;
    if (builtinValue(family, key)) continue;  // the family's own value stands
    start.faults.push_back({DefaultsFault::kMissing, key, {}, 0.0, 0.0, {}, {}});
    start.table.setValue(key, 0.0);
  }
  start.table.shareKeys();
  return start;
}

}  // namespace

Measurements familyMeasurements(const FamilyData& family, bool* fromSection) {
  const std::lock_guard<std::mutex> lock(madeGuard());
  const Made& made = madeFor(family);
  if (fromSection) *fromSection = made.fromSection;
  return made.table;
}

StartingMeasurements startingMeasurements(std::wstring_view className, const FamilyData& family) {
  const bool polish = polishSession();
  const std::lock_guard<std::mutex> lock(madeGuard());
  Made& made = madeFor(family);
  for (const Made::Checked& c : made.checked)
    if (c.polish == polish && c.className == className) return c.start;
  made.checked.push_back({std::wstring(className), polish, checkedStart(className, family, made)});
  return made.checked.back().start;
}
