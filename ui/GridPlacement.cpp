#include "GridPlacement.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "INI.h"
#include "KWordSelector.h"
#include "MeasurementRules.h"
#include "UiModule.h"
#include "UiTexts.h"
#include "zc/format.h"
#include "zc/output.h"

ZcRxClass* gridClass(const wchar_t* className) {
  ZcRxDictionary* classes = zcrxClassDictionary();
  return classes ? ZcRxClass::cast(classes->at(className)) : nullptr;
}

DynamicGridEnt* createGrid(const wchar_t* className, const Measurements& measurements, bool quiet) {
  ZcRxObject* object = nullptr;
  try {
    if (!gridClass(DynamicGridEnt::kRow.className)) {
      if (!quiet) printUiMessage(ui_text::kDatabaseModuleMissing, {kDatabaseModuleFileName});
      return nullptr;
    }
    ZcRxClass* desc = gridClass(className);
    object = desc ? desc->create() : nullptr;
    DynamicGridEnt* grid = asDynamicGridEnt(object);
    if (!grid) {
      delete object;
      if (!quiet) printUiMessage(ui_text::kGridClassMissing, {className});
      return nullptr;
    }
    grid->setMeasurements(measurements);
    return grid;
  } catch (...) {
    delete object;
    if (!quiet) printUiMessage(ui_text::kGridNotCreated, {className});
    return nullptr;
  }
}

StartingReading startingReading(const FamilyData& family, const StartingMeasurements& starting) {
  StartingReading reading;
  reading.section = family.section;
  reading.emptySection = starting.fromSection ? nullptr : family.section;
  reading.sectionMissing = !starting.sectionFound;
  reading.fileMissing = !starting.fileFound;
  reading.faults = starting.faults;
  return reading;
}

void spreadMissingValues(const wchar_t* className, StartingMeasurements& starting) {
  const auto missing = [&starting](const CString& key) {
    return std::any_of(starting.faults.begin(), starting.faults.end(),
                       [&key](const DefaultsFault& f) { return f.kind == DefaultsFault::kMissing && f.key == key; });
  };
  if (std::none_of(starting.faults.begin(), starting.faults.end(),
                   [](const DefaultsFault& f) { return f.kind == DefaultsFault::kMissing; }))
    return;
  const std::unique_ptr<DynamicGridEnt> grid(createGrid(className, starting.table, true));
  if (!grid || !grid->gridCalculator()) return;
  const GridCalculator& method = *grid->gridCalculator();
  // A value the file gave of those each missing one is made of: the
  // shipped value would close the shipped others only.
  const auto source = [&](const CString& key) {
    for (const KeyView from : method.spreadFrom(key))
      if (!missing(from.str())) return from.str();
    return CString();
  };
  // One edit spreads every value made of the table's others.
  const auto spreads = std::find_if(starting.faults.begin(), starting.faults.end(), [&](const DefaultsFault& f) {
    return f.kind == DefaultsFault::kMissing && !source(f.key).IsEmpty();
  });
  if (spreads == starting.faults.end()) return;
  const CString from = source(spreads->key);
  grid->setMeasurementValue(from, grid->getMeasurement(from));
  for (DefaultsFault& f : starting.faults) {
    if (f.kind != DefaultsFault::kMissing || source(f.key).IsEmpty()) continue;
    f.taken = grid->getMeasurement(f.key);
    starting.table.setValue(f.key, f.taken);
  }
}

DynamicGridEnt* createStartingGrid(const wchar_t* className, const FamilyData& family, StartingReading& reading) {
  StartingMeasurements starting = startingMeasurements(className, family);
  spreadMissingValues(className, starting);
  reading = startingReading(family, starting);
  return createGrid(className, starting.table);
}

namespace {

// "0 mm", "20 %": a value as the dialog shows it, in its unit; a hidden
// value (no rule) as a bare number. As the defaults file holds it
// (`kHeld`), a per cent is the fraction its reader typed there ("0.2").
std::wstring valueText(const wchar_t* className, const CString& key, double value,
                       MeasurementUnits units = MeasurementUnits::kTyped) {
  const MeasurementRule* rule = measurementRule(className, key.view());
  const bool asHeld = rule && units == MeasurementUnits::kHeld && rule->kind == MeasurementKind::kPerCent;
  if (!rule || asHeld) return measurementText({}, {key, value}).substr(static_cast<std::size_t>(key.GetLength()) + 1);
  const std::wstring text = measurementText(className, {key, value});
  const std::wstring number = text.substr(static_cast<std::size_t>(key.GetLength()) + 1);
  // A per cent comes with its sign already.
  return rule->kind == MeasurementKind::kPerCent ? number : number + L" " + measurementUnit(rule->kind);
}

// A text of the file as a message shows it: a control character, which
// would show as nothing or end the message, as its code ("<U+0000>").
std::wstring shownText(const CString& text) { return zcShownText(text.view()); }

// A line of the file quoted as written.
std::wstring quoted(const CString& line) { return L"\"" + shownText(line) + L"\""; }

std::wstring quotedLines(const std::vector<CString>& lines) {
  std::wstring joined;
  for (const CString& line : lines) joined += (joined.empty() ? L"" : L", ") + quoted(line);
  return joined;
}

// Each fault of what the defaults file gave the grid, once, in words: each
// line quoted as written, the value the file gives as its reader typed it
// there, and the rule in the same units.
void sayStartingFaults(const wchar_t* className, const wchar_t* section, const std::vector<DefaultsFault>& faults) {
  if (faults.empty()) return;
  const CString file = INI::moduleFolder() + INI::kConfigFolder + INI::kFileName;
  for (const DefaultsFault& f : faults) {
    const std::wstring line = quoted(f.line);
    switch (f.kind) {
      case DefaultsFault::kUnreadable: {
        const int why = f.form == DefaultsFault::kNoSeparator ? ui_text::kLineWithoutSeparator
                        : f.form == DefaultsFault::kNoKey    ? ui_text::kLineWithoutKey
                                                             : ui_text::kKeyWithControlCharacter;
        const std::wstring said = uiMessage(why, {});
        if (f.key.IsEmpty())
          printUiMessage(ui_text::kDefaultsLineUnreadable, {className, line.c_str(), section, file, said.c_str()});
        else
          printUiMessage(ui_text::kDefaultsKeyLineUnreadable,
                         {className, f.key, valueText(className, f.key, f.taken).c_str(), section, file, line.c_str(),
                          said.c_str()});
        continue;
      }
      case DefaultsFault::kSectionRepeated: {
        std::vector<CString> headers{f.line};
        headers.insert(headers.end(), f.others.begin(), f.others.end());
        printUiMessage(ui_text::kDefaultsSectionRepeated, {className, section, file, quotedLines(headers).c_str()});
        continue;
      }
      case DefaultsFault::kUnknown:
        printUiMessage(ui_text::kDefaultsKeyUnknown, {className, shownText(f.key).c_str(), line.c_str(), section, file});
        continue;
      default:
        break;
    }
    const std::wstring taken = valueText(className, f.key, f.taken);
    const std::wstring earlier = quotedLines(f.others);
    switch (f.kind) {
      case DefaultsFault::kMissing:
        printUiMessage(ui_text::kDefaultsKeyMissing, {className, f.key, taken.c_str(), section, file});
        break;
      case DefaultsFault::kNotANumber: {
        const std::wstring value = shownText(f.text);
        if (f.others.empty())
          printUiMessage(ui_text::kDefaultsNotANumber,
                         {className, f.key, taken.c_str(), section, file, line.c_str(), value.c_str()});
        else
          printUiMessage(ui_text::kDefaultsKeyRepeatedNotANumber, {className, f.key, taken.c_str(), section, file,
                                                                   line.c_str(), earlier.c_str(), value.c_str()});
        break;
      }
      case DefaultsFault::kRefused: {
        const MeasurementRule* rule = measurementRule(className, f.key.view());
        std::wstring why = f.why;
        // A range refused, said in the file's units (a pair rule names
        // lengths, the same in both).
        if (rule && rule->kind == MeasurementKind::kPerCent)
          why = measurementRefusal(className, f.key.view(), f.value, MeasurementLookup{}, MeasurementUnits::kHeld)
                    .value_or(why);
        const std::wstring value = valueText(className, f.key, f.value, MeasurementUnits::kHeld);
        why = refusalPhrase(why);
        if (f.others.empty())
          printUiMessage(ui_text::kDefaultsRefused, {className, f.key, taken.c_str(), section, file, line.c_str(),
                                                     value.c_str(), why.c_str()});
        else
          printUiMessage(ui_text::kDefaultsKeyRepeatedRefused, {className, f.key, taken.c_str(), section, file,
                                                                line.c_str(), earlier.c_str(), value.c_str(),
                                                                why.c_str()});
        break;
      }
      case DefaultsFault::kRepeated:
        printUiMessage(ui_text::kDefaultsKeyRepeated,
                       {className, f.key, taken.c_str(), section, file, line.c_str(), earlier.c_str()});
        break;
      default:
        break;
    }
  }
}

// The sections of the defaults file that no garment reads, each in its
// brackets ("[BaseSkirt-Apuz]"), joined; empty for none.
std::wstring sectionsNoGridReads() {
  std::vector<const wchar_t*> read;
  for (const CatalogueEntry& entry : catalogueEntries())
    if (entry.family.section) read.push_back(entry.family.section);
  for (const PlacementCommand* command : {&skirtCommand(), &circleSkirtCommand(), &trousersCommand()})
    for (const PlacementKeyword& row : command->keywords)
      if (row.family.section) read.push_back(row.family.section);
  std::wstring unread;
  for (const CString& name : INI().sectionNames()) {
    if (std::any_of(read.begin(), read.end(), [&name](const wchar_t* s) { return name.CollateNoCase(s) == 0; }))
      continue;
    const std::wstring shown = L"[" + shownText(name) + L"]";
    if (unread.find(shown) != std::wstring::npos) continue;
    unread += (unread.empty() ? L"" : L", ") + shown;
  }
  return unread;
}

}  // namespace

GridJig::~GridJig() { deleteGrid(); }

void GridJig::deleteGrid() {
  delete grid_;
  grid_ = nullptr;
}

void GridJig::prepare(const ZcGePoint3d& basePoint) {
  if (!grid_) return;
  try {
    grid_->setDatabaseDefaults();
    grid_->setBasePoint(basePoint);
  } catch (...) {
    deleteGrid();
  }
}

ZcEdJig::DragStatus GridJig::sampler() {
  try {
    setUserInputControls(static_cast<UserInputControls>(kSamplerControls));
    ZcGePoint3d point;
    const DragStatus status = acquirePoint(point);
    if (status != kNormal) return status;
    if (!grid_ || lastPoint_.distanceTo(point) <= kMinimumMove) return kNoChange;
    grid_->setBasePoint(point);
    lastPoint_ = point;
    return kNormal;
  } catch (...) {
    return kNoChange;
  }
}

bool GridJig::update() {
  try {
    if (grid_) grid_->setBasePoint(lastPoint_);
  } catch (...) {
  }
  return true;
}

bool GridJig::place() {
  if (!grid_) return false;
  bool placed = false;
  GridBuildReport report;
  std::wstring className;
  try {
    if (drag() == kNormal) {
      // Asked while the jig still holds the grid: the drawing owns it after.
      // A report that cannot be made says nothing and places the grid.
      try {
        report = grid_->buildReport();
        className = grid_->isA() ? grid_->isA()->name() : L"";
      } catch (...) {
        report = {};
      }
      placed = !append().isNull();
    }
  } catch (...) {
    placed = false;
  }
  if (placed) grid_ = nullptr;  // the drawing's now
  else deleteGrid();
  if (!placed) return false;
  // Why such a grid holds nothing of the user's, or what of the file it
  // did not take, before what it cannot build.
  if (reading_.emptySection) {
    const CString file = INI::moduleFolder() + INI::kConfigFolder + INI::kFileName;
    // A section missing may be one misspelt: the file's that no grid reads
    // are named beside it.
    const std::wstring unread =
        reading_.sectionMissing && !reading_.fileMissing ? sectionsNoGridReads() : std::wstring();
    if (reading_.fileMissing)
      printUiMessage(ui_text::kNoDefaultsFile, {className.c_str(), file.GetString()});
    else if (!unread.empty())
      printUiMessage(ui_text::kNoSectionButUnread, {className.c_str(), reading_.emptySection, file.GetString(),
                                                    unread.c_str()});
    else
      printUiMessage(reading_.sectionMissing ? ui_text::kNoSectionInDefaults : ui_text::kNoMeasurementsFromSection,
                     {className.c_str(), reading_.emptySection, file.GetString()});
  }
  sayStartingFaults(className.c_str(), reading_.section, reading_.faults);
  // A value the file's fault left is named there, once; where the section
  // gave nothing, that is said of every value.
  std::erase_if(report.outsideRules, [this](const RefusedMeasurement& r) {
    return reading_.emptySection ||
           std::any_of(reading_.faults.begin(), reading_.faults.end(), [&r](const DefaultsFault& f) {
             return f.aboutValue() && f.kind != DefaultsFault::kRepeated && f.key == r.value.key;
           });
  });
  if (report.drawnOutsideRules())
    printUiMessage(ui_text::kGridOutsideRules, {className.c_str(), outsideRulesText(report).c_str()});
  // Said once, as the grid is placed; its redraws end a failure quietly.
  if (report.drawsAllBut())
    printUiMessage(ui_text::kGridPointLeftOut,
                   {className.c_str(), report.build.leftOut.GetString(), reportedMeasurementsText(report).c_str()});
  else if (report.drawnBut())
    printUiMessage(ui_text::kGridDrawnBut, {className.c_str(), brokenShapesText(report).c_str()});
  else if (!report.builds())
    printUiMessage(ui_text::kGridNotBuilt, {className.c_str(), reportedMeasurementsText(report).c_str()});
  return true;
}

KeywordGridJig::KeywordGridJig(const PlacementCommand& command, const ZcGePoint3d& basePoint) {
  try {
    KWordSelector selector(uiText(command.promptText));
    for (const PlacementKeyword& row : command.keywords) selector.addKeyword(row.keyword);
    if (selector.getKeyword() != kword_status::kNormal) return;
    const int index = selector.indexOfKeyword(selector.chosenKeyword());
    if (index < 0 || index >= static_cast<int>(command.keywords.size())) return;
    const PlacementKeyword& row = command.keywords[static_cast<std::size_t>(index)];
    StartingReading reading;
    setGrid(createStartingGrid(row.className, row.family, reading));
    setStartingReading(std::move(reading));
    prepare(basePoint);
  } catch (...) {
    // Nothing is created; the destructor deletes a grid made before the throw.
  }
}

namespace {
template <typename Jig>
void placeByKeyword() {
  Jig jig(ZcGePoint3d::kOrigin);
  jig.place();
}
}  // namespace

void onSkirtCommand() { placeByKeyword<BaseSkirtJig>(); }
void onCircleSkirtCommand() { placeByKeyword<CircleSkirtJig>(); }
void onTrousersCommand() { placeByKeyword<BaseTrousersJig>(); }
