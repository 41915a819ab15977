#include "FamilyData.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "INI.h"
#include "MeasurementRules.h"
#include "Printer.h"
#include "SessionLanguage.h"
#include "ShippedDefaultsText.h"

namespace {

// What one reading of the defaults file gives a family.
struct Made {
  INI reading;
  Measurements table;
  bool fromSection = true;
  bool fileFound = true;
  // The section's lines, in the file's order; nothing when it is missing.
  std::optional<std::vector<INIKeyLine>> lines;
  // The header line of each section of the family's name, as written.
  std::vector<CString> headers;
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

// A character no key is written with, which a line may hold unseen.
bool isControl(wchar_t c) { return c < L' ' || (c >= L'\x7F' && c <= L'\x9F'); }

// Why a line of a section gives no key and value; nothing for one that does.
std::optional<DefaultsFault::Form> unreadable(const INIKeyLine& line) {
  if (!line.separated) return DefaultsFault::kNoSeparator;
  if (line.key.IsEmpty()) return DefaultsFault::kNoKey;
  const std::wstring_view key = line.key.view();
  if (std::any_of(key.begin(), key.end(), isControl)) return DefaultsFault::kControlInKey;
  return std::nullopt;
}

// The family's built-in values with the section's `lines` of `reader` over
// them, each key spelt as the family spells it; `fromSection` tells whether
// any line gave a measurement (true for a family without a section).
Measurements mergedSection(const FamilyData& family, const INI& reader,
                           const std::optional<std::vector<INIKeyLine>>& lines, bool& fromSection) {
  Measurements table;
  for (const MeasurementDefault& entry : family.builtins) table.addValue(entry.key, entry.value);
  fromSection = !family.section;  // no section to miss
  if (!family.section || !lines) return table;
  // The section's own name is no measurement, but the table holds it.
  table.setValue(INI::kNameKey, INI::toDouble(reader.writtenName(family.section).value_or(CString())));
  for (const INIKeyLine& line : *lines) {
    if (unreadable(line)) continue;
    const wchar_t* own = familyKey(family, line.key);
    table.setValue(own ? CString(own) : line.key, INI::toDouble(line.value));
    fromSection = true;
  }
  return table;
}

// What the family's grids start from for as long as the defaults file is
// the same reading: every grid a drawing reads starts from its table, and
// the grids share it until each sets its own values. Where `reread` is
// false, the family's last reading stands without a look at the file. The
// caller holds the guard.
Made& madeFor(const FamilyData& family, bool reread = true) {
  static std::map<const FamilyData*, Made> made;
  auto found = made.find(&family);
  if (found != made.end() && !reread) return found->second;
  const INI reader;
  if (found != made.end() && found->second.reading.sharesReadingWith(reader)) return found->second;
  Made fresh{reader, {}, true, reader.fileFound() || reader.path().IsEmpty(), {}, {}, {}};
  if (family.section) {
    fresh.lines = reader.keyLines(family.section);
    fresh.headers = reader.headerLines(family.section);
  }
  fresh.table = mergedSection(family, reader, fresh.lines, fresh.fromSection);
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

// Whether a line starts with the key, in any letter case, as a word.
bool names(const CString& line, std::wstring_view key) {
  const std::wstring_view text = line.view();
  if (text.size() < key.size() || CString(text.substr(0, key.size())).CompareNoCase(CString(key)) != 0) return false;
  return text.size() == key.size() || !std::iswalnum(text[key.size()]);
}

// The key's fault where a value is given more than once: the lines before
// the last, which the fault names beside it.
void addRepeated(DefaultsFault& fault, const std::vector<const INIKeyLine*>& lines) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) fault.others.push_back(lines[i]->written);
}

StartingMeasurements checkedStart(std::wstring_view className, const FamilyData& family, const Made& made) {
  StartingMeasurements start;
  start.table = made.table;
  start.fromSection = made.fromSection;
  start.sectionFound = !family.section || made.lines.has_value();
  start.fileFound = made.fileFound;
  if (!family.section || family.filerKeys.empty()) return start;
  const std::vector<INIKeyLine> none;
  const std::vector<INIKeyLine>& lines = made.lines ? *made.lines : none;

  // Each fault with the line it is about, said in the file's order: the
  // section's own first, the keys it lacks last.
  std::vector<std::pair<std::size_t, DefaultsFault>> said;
  const auto sayAll = [&start, &said] {
    std::stable_sort(said.begin(), said.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [line, fault] : said) start.faults.push_back(std::move(fault));
  };
  if (made.headers.size() > 1) {
    DefaultsFault f{.kind = DefaultsFault::kSectionRepeated, .line = made.headers.front()};
    f.others.assign(made.headers.begin() + 1, made.headers.end());
    said.emplace_back(0, std::move(f));
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const auto form = unreadable(lines[i])) {
      said.emplace_back(i, DefaultsFault{.kind = DefaultsFault::kUnreadable, .line = lines[i].written, .form = *form});
    }
  }
  if (!made.fromSection) {
    // Said as the section's fault, once; the grid still holds every key,
    // so that the dialog shows it and a report can name it.
    for (const wchar_t* key : family.filerKeys)
      if (!start.table.hasValue(key)) start.table.setValue(key, builtinValue(family, key).value_or(0.0));
    start.table.shareKeys();
    sayAll();
    return start;
  }

  // Each key the section gives, spelt as the family spells it (an unknown
  // one as first written), with every line that gives it, in the order of
  // the line the grid takes (its last).
  struct Given {
    CString key;
    const wchar_t* own;
    std::vector<const INIKeyLine*> lines;
    std::size_t lastLine;
    std::optional<double> number;  // a value taken while the pair rules are judged
  };
  std::vector<Given> given;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const INIKeyLine& line = lines[i];
    if (unreadable(line)) continue;
    const wchar_t* own = familyKey(family, line.key);
    const auto same = [&](const Given& g) {
      return own ? g.own == own : !g.own && g.key.CompareNoCase(line.key) == 0;
    };
    auto it = std::find_if(given.begin(), given.end(), same);
    if (it == given.end()) it = given.insert(given.end(), Given{own ? CString(own) : line.key, own, {}, i, {}});
    it->lines.push_back(&line);
    it->lastLine = i;
  }
  std::sort(given.begin(), given.end(), [](const Given& a, const Given& b) { return a.lastLine < b.lastLine; });

  // A key the family does not have reaches no grid, in any letter case.
  Measurements known;
  for (const auto& [key, value] : start.table.values())
    if (key == INI::kNameKey || isFamilyKey(family, key) || builtinValue(family, key.GetString()))
      known.setValue(key, value);
  start.table = std::move(known);

  // What the grid takes, which the pair rules hold the values to: never a
  // value refused, so that it takes no other down with it.
  Measurements taken;
  for (const MeasurementDefault& entry : family.builtins) taken.setValue(entry.key, entry.value);
  const auto refuse = [&](Given& g, DefaultsFault::Kind kind, double number, std::wstring why) {
    const double value = builtinValue(family, g.own).value_or(0.0);
    DefaultsFault f{.kind = kind,
                    .key = g.key,
                    .text = g.lines.back()->value,
                    .value = number,
                    .taken = value,
                    .why = std::move(why),
                    .line = g.lines.back()->written};
    addRepeated(f, g.lines);
    said.emplace_back(g.lastLine, std::move(f));
    start.table.setValue(g.key, value);
    taken.setValue(g.key, value);
    g.number.reset();
  };
  // Each value to its own form and bounds, as typed.
  for (Given& g : given) {
    const CString& text = g.lines.back()->value;
    if (!g.own) {
      said.emplace_back(g.lastLine, DefaultsFault{.kind = DefaultsFault::kUnknown,
                                                  .key = g.key,
                                                  .text = text,
                                                  .line = g.lines.back()->written});
      continue;
    }
    const std::optional<double> number = typedMeasurementNumber(text.view());
    if (!number) {
      refuse(g, DefaultsFault::kNotANumber, 0.0, {});
      continue;
    }
    if (auto why = measurementRefusal(className, g.key.view(), *number, MeasurementLookup{})) {
      refuse(g, DefaultsFault::kRefused, *number, std::move(*why));
      continue;
    }
    g.number = number;
    start.table.setValue(g.key, *number);
    taken.setValue(g.key, *number);
  }
  // Then to the pair rules, each value after those that bound it, so that
  // neither the order of the lines nor a value refused decides.
  const auto pending = [&given](std::wstring_view key) {
    return std::any_of(given.begin(), given.end(), [key](const Given& g) { return g.number && key == g.key.view(); });
  };
  for (bool judged = true, waiting = true; waiting;) {
    // A sweep that judged nothing (which rules bounding each other in a
    // ring would make) judges what is left as it stands.
    const bool inOrder = judged;
    judged = waiting = false;
    for (Given& g : given) {
      if (!g.number) continue;
      const std::vector<std::wstring_view> bounds = measurementBoundingKeys(g.key.view());
      if (inOrder && std::any_of(bounds.begin(), bounds.end(), pending)) {
        waiting = true;
        continue;
      }
      const double number = *g.number;
      if (auto why = boundedMeasurementRefusal(className, g.key.view(), number, taken)) {
        refuse(g, DefaultsFault::kRefused, number, std::move(*why));
      } else {
        g.number.reset();
        if (g.lines.size() > 1) {
          DefaultsFault f{.kind = DefaultsFault::kRepeated,
                          .key = g.key,
                          .text = g.lines.back()->value,
                          .taken = number,
                          .line = g.lines.back()->written};
          addRepeated(f, g.lines);
          said.emplace_back(g.lastLine, std::move(f));
        }
      }
      judged = true;
    }
  }
  for (const wchar_t* key : family.filerKeys) {
    if (std::any_of(given.begin(), given.end(), [key](const Given& g) { return g.own == key; })) continue;
    if (builtinValue(family, key)) continue;  // the family's own value stands
    start.table.setValue(key, 0.0);
    // A line that cannot be read but names the key ("TD: 640") says why
    // the section gives it not.
    const auto named = std::find_if(said.begin(), said.end(), [key](const auto& s) {
      return s.second.kind == DefaultsFault::kUnreadable && s.second.key.IsEmpty() && names(s.second.line, key);
    });
    if (named != said.end()) named->second.key = key;
    else said.emplace_back(lines.size(), DefaultsFault{.kind = DefaultsFault::kMissing, .key = key});
  }
  start.table.shareKeys();
  sayAll();
  return start;
}

}  // namespace

Measurements familyMeasurements(const FamilyData& family, bool* fromSection) {
  const std::lock_guard<std::mutex> lock(madeGuard());
  const Made& made = madeFor(family);
  if (fromSection) *fromSection = made.fromSection;
  return made.table;
}

Measurements familyMeasurementsAsRead(const FamilyData& family) {
  // A report is made without a word: a file that is not there is said
  // where a grid is placed or read.
  const ZWPrinter::Silence silence;
  const std::lock_guard<std::mutex> lock(madeGuard());
  return madeFor(family, false).table;
}

const Measurements& familyShippedMeasurements(const FamilyData& family) {
  static const INI shipped = INI::fromText(kShippedDefaultsText);
  static std::map<const FamilyData*, Measurements> tables;
  const std::lock_guard<std::mutex> lock(madeGuard());
  auto found = tables.find(&family);
  if (found == tables.end()) {
    std::optional<std::vector<INIKeyLine>> lines;
    if (family.section) lines = shipped.keyLines(family.section);
    bool fromSection = false;
    found = tables.emplace(&family, mergedSection(family, shipped, lines, fromSection)).first;
  }
  return found->second;
}

StartingMeasurements startingMeasurements(std::wstring_view className, const FamilyData& family) {
  const bool polish = polishSession();
  // A new grid's placement says a file that is not there in its own words
  // (`fileFound`), once.
  const ZWPrinter::Silence silence;
  const std::lock_guard<std::mutex> lock(madeGuard());
  Made& made = madeFor(family);
  for (const Made::Checked& c : made.checked)
    if (c.polish == polish && c.className == className) return c.start;
  made.checked.push_back({std::wstring(className), polish, checkedStart(className, family, made)});
  return made.checked.back().start;
}
