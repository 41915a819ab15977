#include "GridPlacement.h"

#include <algorithm>
#include <string>

#include "INI.h"
#include "KWordSelector.h"
#include "MeasurementRules.h"
#include "UiModule.h"
#include "UiTexts.h"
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
  reading.faults = starting.faults;
  return reading;
}

DynamicGridEnt* createStartingGrid(const wchar_t* className, const FamilyData& family, StartingReading& reading) {
  const StartingMeasurements starting = startingMeasurements(className, family);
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

// Each fault of what the defaults file gave the grid, once, in words: the
// value the file gives as its reader typed it there, and the rule in the
// same units.
void sayStartingFaults(const wchar_t* className, const wchar_t* section, const std::vector<DefaultsFault>& faults) {
  if (faults.empty()) return;
  const CString file = INI::moduleFolder() + INI::kConfigFolder + INI::kFileName;
  for (const DefaultsFault& f : faults) {
    const std::wstring taken = valueText(className, f.key, f.taken);
    switch (f.kind) {
      case DefaultsFault::kMissing:
        printUiMessage(ui_text::kDefaultsKeyMissing, {className, f.key, taken.c_str(), section, file});
        break;
      case DefaultsFault::kUnknown:
        printUiMessage(ui_text::kDefaultsKeyUnknown, {className, f.key, f.text, section, file});
        break;
      case DefaultsFault::kNotANumber:
        printUiMessage(ui_text::kDefaultsNotANumber, {className, f.key, taken.c_str(), section, file, f.text});
        break;
      case DefaultsFault::kRefused: {
        const MeasurementRule* rule = measurementRule(className, f.key.view());
        std::wstring why = f.why;
        // A range refused, said in the file's units (a pair rule names
        // lengths, the same in both).
        if (rule && rule->kind == MeasurementKind::kPerCent)
          why = measurementRefusal(className, f.key.view(), f.value, MeasurementLookup{}, MeasurementUnits::kHeld)
                    .value_or(why);
        printUiMessage(ui_text::kDefaultsRefused,
                       {className, f.key, taken.c_str(), section, file,
                        valueText(className, f.key, f.value, MeasurementUnits::kHeld).c_str(),
                        refusalPhrase(why).c_str()});
        break;
      }
      case DefaultsFault::kRepeated:
        printUiMessage(ui_text::kDefaultsKeyRepeated,
                       {className, f.key, taken.c_str(), section, file, f.text, f.earlier});
        break;
    }
  }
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
    printUiMessage(reading_.sectionMissing ? ui_text::kNoSectionInDefaults : ui_text::kNoMeasurementsFromSection,
                   {className.c_str(), reading_.emptySection, file.GetString()});
  }
  sayStartingFaults(className.c_str(), reading_.section, reading_.faults);
  // A value the file's fault left is named there, once; where the section
  // gave nothing, that is said of every value.
  std::erase_if(report.outsideRules, [this](const RefusedMeasurement& r) {
    return reading_.emptySection ||
           std::any_of(reading_.faults.begin(), reading_.faults.end(), [&r](const DefaultsFault& f) {
             return f.kind != DefaultsFault::kRepeated && f.key == r.value.key;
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
