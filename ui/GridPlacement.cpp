#include "GridPlacement.h"

#include <string>

#include "INI.h"
#include "KWordSelector.h"
#include "UiModule.h"
#include "UiTexts.h"
#include "zc/output.h"

ZcRxClass* gridClass(const wchar_t* className) {
  ZcRxDictionary* classes = zcrxClassDictionary();
  return classes ? ZcRxClass::cast(classes->at(className)) : nullptr;
}

DynamicGridEnt* createGrid(const wchar_t* className, const Measurements& measurements) {
  ZcRxObject* object = nullptr;
  try {
    if (!gridClass(DynamicGridEnt::kRow.className)) {
      printUiMessage(ui_text::kDatabaseModuleMissing, {kDatabaseModuleFileName});
      return nullptr;
    }
    ZcRxClass* desc = gridClass(className);
    object = desc ? desc->create() : nullptr;
    DynamicGridEnt* grid = asDynamicGridEnt(object);
    if (!grid) {
      delete object;
      printUiMessage(ui_text::kGridClassMissing, {className});
      return nullptr;
    }
    grid->setMeasurements(measurements);
    return grid;
  } catch (...) {
    delete object;
    printUiMessage(ui_text::kGridNotCreated, {className});
    return nullptr;
  }
}

DynamicGridEnt* createStartingGrid(const wchar_t* className, const FamilyData& family, const wchar_t*& emptySection) {
  bool fromSection = true;
  const Measurements starting = familyMeasurements(family, &fromSection);
  emptySection = fromSection ? nullptr : family.section;
  return createGrid(className, starting);
}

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
  // Why such a grid holds nothing of the user's, before what it cannot build.
  if (placed && emptySection_) {
    const CString file = INI::moduleFolder() + INI::kConfigFolder + INI::kFileName;
    printUiMessage(ui_text::kNoMeasurementsFromSection, {className.c_str(), emptySection_, file.GetString()});
  }
  // Said once, as the grid is placed; its redraws end a failure quietly.
  if (placed && report.drawsAllBut())
    printUiMessage(ui_text::kGridPointLeftOut,
                   {className.c_str(), report.build.leftOut.GetString(), reportedMeasurementsText(report).c_str()});
  else if (placed && report.drawnBut())
    printUiMessage(ui_text::kGridDrawnBut,
                   {className.c_str(), report.brokenText(), reportedMeasurementsText(report).c_str()});
  else if (placed && !report.builds())
    printUiMessage(ui_text::kGridNotBuilt, {className.c_str(), reportedMeasurementsText(report).c_str()});
  return placed;
}

KeywordGridJig::KeywordGridJig(const PlacementCommand& command, const ZcGePoint3d& basePoint) {
  try {
    KWordSelector selector(uiText(command.promptText));
    for (const PlacementKeyword& row : command.keywords) selector.addKeyword(row.keyword);
    if (selector.getKeyword() != kword_status::kNormal) return;
    const int index = selector.indexOfKeyword(selector.chosenKeyword());
    if (index < 0 || index >= static_cast<int>(command.keywords.size())) return;
    const PlacementKeyword& row = command.keywords[static_cast<std::size_t>(index)];
    const wchar_t* emptySection = nullptr;
    setGrid(createStartingGrid(row.className, row.family, emptySection));
    setSectionWithoutMeasurements(emptySection);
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
