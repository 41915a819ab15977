/*
 * Runs the modal grid dialog: the user picks a group, then a model, edits the measurement rows,
 * and OK places the garment with a jig. Group and model choices travel as messages sent from
 * OnPropertyChanged. Loading a model refills starting_ and clears edits_. Each accepted
 * measurement edit is appended to edits_. A preview entity is rebuilt from starting_ by replaying
 * every edit in order, its changed values are copied back into the rows, and it is then deleted.
 * Placing builds the same entity once more, not quiet, and hands it to the jig.
 */
#include "GridDialog.h"

#include <charconv>
#include <string>

#include "GridCatalogue.h"
#include "GridPlacement.h"
#include "HelpAndBibliography.h"
#include "MeasurementRules.h"
#include "UiModule.h"
#include "UiTexts.h"
#include "zc/doc.h"
#include "zc/output.h"

namespace {

// Makes this module's resources current for a scope.
class UiResources {
 public:
  UiResources() { zcDocManager->pushResourceHandle(uiModuleInstance()); }
  ~UiResources() { zcDocManager->popResourceHandle(); }
  // Copying is deleted so each push is matched by exactly one pop.
  UiResources(const UiResources&) = delete;
  UiResources& operator=(const UiResources&) = delete;
};

}  // namespace

// ---------------------------------------------------------------- rows

void UI_PropertiesGrid::OnDestroy() {
  // Rows are removed while the control's window still exists, before the base teardown.
  RemoveAll();
  CMFCPropertyGridCtrl::OnDestroy();
}

CString UI_PropertiesProperty::FormatProperty() {
  if (!GetValue().isDouble()) return CMFCPropertyGridProperty::FormatProperty();
  const double value = GetValue().dblVal();
  char buffer[512];
  // With chars_format::fixed and no precision, to_chars writes the shortest fixed text that reads
  // back as the same double.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return CMFCPropertyGridProperty::FormatProperty();
  std::string text(buffer, end);
  const std::size_t point = text.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  // Pads with zeros up to precision_ but never cuts digits: with precision 2, 12 becomes "12.00";
  // with precision 0, 12.5 stays "12.5".
  if (decimals < precision_) {
    if (point == std::string::npos) text += '.';
    text.append(static_cast<std::size_t>(precision_ - decimals), '0');
  }
  return CString(text.c_str());
}

BOOL UI_PropertiesProperty::TextToVar(const CString& text) {
  if (!GetValue().isDouble()) return CMFCPropertyGridProperty::TextToVar(text);
  // A value typed again is an edit all the same, as the palette takes it
  // (the Virura skirt's waist spreads its intakes anew); the control tells
  // the grid of a changed value only.
  auto* grid = dynamic_cast<Grid_grid*>(GetWndList());
  // Records the row as edited though its value is unchanged; with no Grid_grid parent nothing is
  // recorded.
  const auto typedAgain = [&] {
    if (grid) grid->measurementTyped(this);
    return TRUE;
  };
  CString typed = text;
  // Text equal to what the row already shows, after trimming, counts as typed again without being
  // parsed.
  if (typed.Trim() == FormatProperty()) return typedAgain();
  const COleVariant before = GetValue();
  // Read as the defaults file's values are, so that the two never differ.
  const std::optional<double> number = typedMeasurementNumber(typed.view());
  if (!number) {
    // The palette's reason: what is wrong and what the row takes.
    printUiMessage(ui_text::kValueRefused, {GetName(), uiMessage(ui_text::kNotANumber, {typed}).c_str()});
    return FALSE;
  }
  SetValue(COleVariant(*number));
  // The value is set before asking, so readMeasurementRows, which the check reads, already holds
  // it; a refusal puts the old value back.
  const std::optional<std::wstring> why = grid ? grid->refusal(GetName(), heldValue()) : std::nullopt;
  // The same number in new text, e.g. "40.0" over a shown "40", still counts as an edit; a changed
  // value reaches the grid through OnPropertyChanged instead.
  if (!why) return GetValue() == before ? typedAgain() : TRUE;
  SetValue(before);
  printUiMessage(ui_text::kValueRefused, {GetName(), (refusalPhrase(*why) + L".").c_str()});
  return FALSE;
}

void Combo_Property::setOptions(const CStringArray& texts, const std::vector<int>& ids) {
  RemoveAllOptions();
  ids_.clear();
  for (int i = 0; i < texts.GetSize(); ++i) {
    // An id is pushed only for an option that was added, keeping ids_ aligned with the options by
    // index; a text with no matching id gets -1.
    if (AddOption(texts[i], TRUE)) ids_.push_back(i < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(i)] : -1);
  }
  AllowEdit(FALSE);
}

int Combo_Property::selectedId() const {
  const int option = GetSelectedOption();
  // Gives -1 when nothing is selected.
  return option >= 0 && option < static_cast<int>(ids_.size()) ? ids_[static_cast<std::size_t>(option)] : -1;
}

// ---------------------------------------------------------------- the grid

Grid_grid::Grid_grid() {
  // A group choice refills the model row, and a model choice reloads the measurements.
  onMessage(kGroupChosenMessage, [this](WPARAM, LPARAM) -> LRESULT {
    fillModelCombo(groupRow() ? groupRow()->selectedId() : -1);
    return 1;
  });
  onMessage(kModelChosenMessage, [this](WPARAM, LPARAM) -> LRESULT {
    refreshMeasurements();
    return 1;
  });
}

void Grid_grid::PreSubclassWindow() {
  CRect rect;
  GetWindowRect(&rect);
  // Rows are built before the base class takes the window, with the left column sized from the
  // control's own width.
  buildRows(rect.Width());
  UI_PropertiesGrid::PreSubclassWindow();
}

void Grid_grid::buildRows(int widthInPixels) {
  SetLeftColumnWidth(static_cast<int>(widthInPixels * kLeftColumnShare));
  // Clears first so a second build does not duplicate rows.
  RemoveAll();
  auto* group = new Combo_Property(uiText(ui_text::kGroupRow), kGroupRowId);
  CStringArray names;
  std::vector<int> ids;
  for (const CatalogueGroup& g : catalogueGroups()) {
    names.Add(uiText(g.nameText));
    ids.push_back(g.id);
  }
  group->setOptions(names, ids);
  // The accessors below static_cast GetProperty at these kept indices, so these rows must stay at
  // these positions.
  groupIndex_ = AddProperty(group);
  modelIndex_ = AddProperty(new Combo_Property(uiText(ui_text::kModelRow), kModelRowId));
  // The model row stays empty until a group is chosen.
  modelRow()->AllowEdit(FALSE);
  measurementsIndex_ = AddProperty(new CMFCPropertyGridProperty(uiText(ui_text::kMeasurementsGroup), kMeasurementsRowId));
}

Combo_Property* Grid_grid::groupRow() const { return static_cast<Combo_Property*>(GetProperty(groupIndex_)); }
Combo_Property* Grid_grid::modelRow() const { return static_cast<Combo_Property*>(GetProperty(modelIndex_)); }
CMFCPropertyGridProperty* Grid_grid::measurementsGroup() const { return GetProperty(measurementsIndex_); }

void Grid_grid::OnPropertyChanged(CMFCPropertyGridProperty* row) {
  if (row && row == groupRow()) SendMessage(kGroupChosenMessage);
  else if (row && row == modelRow()) SendMessage(kModelChosenMessage);
  else measurementTyped(row);
  UI_PropertiesGrid::OnPropertyChanged(row);
}

void Grid_grid::measurementTyped(CMFCPropertyGridProperty* row) {
  if (!row || row->GetParent() != measurementsGroup() || !row->GetValue().isDouble()) return;
  // Every edit is appended, repeats included, because they are all replayed in order.
  edits_.emplace_back(row->GetName(), static_cast<const UI_PropertiesProperty*>(row)->heldValue());
  showGridOfEdits();
}

DynamicGridEnt* Grid_grid::gridOfEdits(bool quiet) {
  const CatalogueEntry* entry = findCatalogueEntry(selectedGroupId(), selectedModelId());
  if (!entry) return nullptr;
  // Builds a fresh entity from the starting table each time and replays the edits in the order
  // typed. The caller owns the result. If any edit throws, the entity is deleted and null is
  // returned.
  DynamicGridEnt* grid = createGrid(entry->className, starting_.table, quiet);
  try {
    if (grid)
      for (const auto& [key, value] : edits_) grid->setMeasurementValue(key, value);
  } catch (...) {
    delete grid;
    return nullptr;
  }
  return grid;
}

void Grid_grid::showGridOfEdits() {
  DynamicGridEnt* grid = gridOfEdits(true);
  // Without the database module the rows keep what was typed; placing
  // says what is missing.
  if (!grid) return;
  // Only what the method changed: a row keeps the text it was given.
  CMFCPropertyGridProperty* group = measurementsGroup();
  for (int i = 0; group && i < group->GetSubItemsCount(); ++i) {
    auto* row = static_cast<UI_PropertiesProperty*>(group->GetSubItem(i));
    const double held = grid->getMeasurement(row->GetName());
    // Compares held values, not text, so the row just typed keeps its text. Other changed rows get
    // the held value times their display scale.
    if (row->GetValue().isDouble() && held != row->heldValue()) row->SetValue(COleVariant(held * row->displayScale()));
  }
  delete grid;
}

void Grid_grid::fillModelCombo(int groupId) {
  Combo_Property* models = modelRow();
  if (!models) return;
  CStringArray names;
  std::vector<int> ids;
  for (const CatalogueEntry& entry : catalogueEntries()) {
    if (entry.group != groupId) continue;
    names.Add(uiText(entry.modelText));
    ids.push_back(entry.model);
  }
  // No entries for the group, e.g. for -1, leaves the model row as it was.
  if (names.IsEmpty()) return;
  models->setOptions(names, ids);
  // The first model is selected and its measurements loaded here directly, with no model-chosen
  // message.
  models->SetValue(COleVariant(names[0]));
  refreshMeasurements();
}

void Grid_grid::refreshMeasurements() {
  CMFCPropertyGridProperty* group = measurementsGroup();
  if (!group) return;
  while (group->GetSubItemsCount() > 0) {
    // Always takes the first sub-row, since each removal shifts the rest down.
    CMFCPropertyGridProperty* row = group->GetSubItem(0);
    group->RemoveSubItem(row, TRUE);
  }
  group->Expand(FALSE);
  // Edits and starting values are cleared before the lookup, so an unknown pair leaves an empty
  // grid with no stale state.
  edits_.clear();
  starting_ = {};
  const CatalogueEntry* entry = findCatalogueEntry(selectedGroupId(), selectedModelId());
  if (!entry) return;
  starting_ = startingMeasurements(entry->className, entry->family);
  // Missing values are spread before the rows are made, so the rows show the completed table.
  spreadMissingValues(entry->className, starting_);
  addMeasurementRows(starting_.table);
}

void Grid_grid::addMeasurementRows(const Measurements& measurements) {
  CMFCPropertyGridProperty* group = measurementsGroup();
  const CatalogueEntry* entry = findCatalogueEntry(selectedGroupId(), selectedModelId());
  for (const auto& [key, value] : measurements.values()) {
    // Hidden values ("_dt1", the section's own name) get no row.
    if (key.IsEmpty() || key[0] == L'_') continue;
    const MeasurementRule* rule = entry ? measurementRule(entry->className, key.view()) : nullptr;
    const double scale = rule ? measurementDisplayScale(rule->kind) : 1.0;
    // A row shows the stored value times its rule's scale, or the value itself with no rule; with
    // precision 0, FormatProperty adds no zeros.
    auto* row = new UI_PropertiesProperty(key, value * scale);
    row->setDisplayScale(scale);
    row->setPrecision(0);
    group->AddSubItem(row);
  }
  group->Expand(TRUE);
  // Collapsing and then expanding everything shows the new rows open.
  ExpandAll(FALSE);
  ExpandAll(TRUE);
}

int Grid_grid::selectedGroupId() const { return groupRow() ? groupRow()->selectedId() : -1; }
int Grid_grid::selectedModelId() const { return modelRow() ? modelRow()->selectedId() : -1; }

Measurements Grid_grid::readMeasurementRows() const {
  Measurements table;
  CMFCPropertyGridProperty* group = measurementsGroup();
  for (int i = 0; group && i < group->GetSubItemsCount(); ++i) {
    const auto* row = static_cast<const UI_PropertiesProperty*>(group->GetSubItem(i));
    // Held values, not displayed ones, since refusal checks a value against these.
    if (row->GetValue().isDouble()) table.setValue(row->GetName(), row->heldValue());
  }
  return table;
}

std::optional<std::wstring> Grid_grid::refusal(const CString& key, double value) const {
  const CatalogueEntry* entry = findCatalogueEntry(selectedGroupId(), selectedModelId());
  // With no garment chosen, nothing is refused.
  if (!entry) return std::nullopt;
  return measurementRefusal(entry->className, key.view(), value, readMeasurementRows());
}

bool Grid_grid::garmentChosen() const { return findCatalogueEntry(selectedGroupId(), selectedModelId()) != nullptr; }

DynamicGridEnt* Grid_grid::makeEntityFromGrid(StartingReading* reading) {
  DynamicGridEnt* grid = gridOfEdits(false);
  // Without a reading the entity is returned as it is; null means no garment or a failed edit.
  if (!grid || !reading) return grid;
  // The entry is found here because gridOfEdits returns an entity only when it found the entry.
  const CatalogueEntry* entry = findCatalogueEntry(selectedGroupId(), selectedModelId());
  *reading = startingReading(entry->family, starting_);
  // What the file gave that the user has since changed is no longer the grid's.
  std::erase_if(reading->faults, [grid](const DefaultsFault& f) {
    // A fault about a value is dropped once the entity's value differs from the one the file gave.
    return f.aboutValue() && grid->getMeasurement(f.key) != f.taken;
  });
  return grid;
}

// ---------------------------------------------------------------- the dialog

SelvarGrids_dlg::SelvarGrids_dlg() : CZdUiDialog(kGridDialogResource) {
  onClicked(IDOK, [this] { onOkClicked(); });
  onClicked(kBibliographyButtonId, [] { showBibliography(); });
}

void SelvarGrids_dlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kGridControlId, grid_);
  CZdUiDialog::DoDataExchange(dx);
}

BOOL SelvarGrids_dlg::OnInitDialog() {
  CZdUiDialog::OnInitDialog();
  SetWindowText(uiText(ui_text::kGridDialogTitle));
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->SetWindowText(uiText(ui_text::kCancelButton));
  if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowText(uiText(ui_text::kOkButton));
  return TRUE;
}

void SelvarGrids_dlg::onOkClicked() {
  // Without a garment, a notice is printed and nothing else happens.
  if (!grid_.garmentChosen()) {
    zcutPrintf(L"%s\n", uiText(ui_text::kNoGarmentChosen).GetString());
    return;
  }
  StartingReading reading;
  DynamicGridJig jig(grid_.makeEntityFromGrid(&reading));
  // With no entity, nothing is placed.
  if (!jig.grid()) return;
  jig.setStartingReading(std::move(reading));
  // The jig already has its reading set; placing runs between BeginEditorCommand and
  // CompleteEditorCommand(true).
  BeginEditorCommand();
  jig.prepare(ZcGePoint3d::kOrigin);
  jig.place();
  CompleteEditorCommand(true);
}

void onGridsCommand() {
  // Declared before the dialog, so the dialog is destroyed before the resource handle is popped.
  const UiResources resources;
  SelvarGrids_dlg dialog;
  dialog.DoModal();
}
