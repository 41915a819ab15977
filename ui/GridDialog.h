// The grid dialog: the catalogue of every garment by group and model, the
// chosen garment's measurements in a property grid for editing, and OK to
// place the garment with a drag while the dialog stays open.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DynamicGridEnt.h"
#include "GridPlacement.h"
#include "Measurements.h"
#include "zc/dialog.h"
#include "zc/propgrid.h"

inline constexpr UINT kGridDialogResource = 38101;
inline constexpr int kGridControlId = 38102;
inline constexpr int kBibliographyButtonId = 38203;
inline constexpr UINT kGroupChosenMessage = WM_USER + 201;  // 1225
inline constexpr UINT kModelChosenMessage = WM_USER + 202;  // 1226

// Removes its rows before its window goes.
class UI_PropertiesGrid : public CMFCPropertyGridCtrl {
 protected:
  void OnDestroy() override;
};

// One measurement row.
class UI_PropertiesProperty : public CMFCPropertyGridProperty {
 public:
  UI_PropertiesProperty(const CString& key, double value) : CMFCPropertyGridProperty(key, COleVariant(value)) {}
  // The value in the shortest text that reads back exactly, with at least
  // `precision` decimals.
  CString FormatProperty() override;
  // A number with "," or "." as the decimal point; the text the row shows,
  // given back unchanged, keeps the value as it is, an edit all the same. A
  // value the garment's rules refuse is refused with why, and the row keeps
  // its value.
  BOOL TextToVar(const CString& text) override;
  virtual void setPrecision(int decimals) { precision_ = decimals; }
  // What one unit the grid holds is shown as (100 for a per cent): the row
  // shows and takes the value as the property palette does.
  void setDisplayScale(double scale) { scale_ = scale; }
  double displayScale() const { return scale_; }
  // The value in the units the grid holds.
  double heldValue() const { return GetValue().dblVal() / scale_; }

 private:
  int precision_ = 2;
  double scale_ = 1.0;
};

// A drop-down row whose options carry ids: the choice is read back by id,
// never by its text.
class Combo_Property : public CMFCPropertyGridProperty {
 public:
  Combo_Property(const CString& name, DWORD_PTR rowId) : CMFCPropertyGridProperty(name, COleVariant(L""), nullptr, rowId) {}
  // Replaces the options (equal texts once, the first one's id kept) and
  // forbids free text.
  virtual void setOptions(const CStringArray& texts, const std::vector<int>& ids);
  // The id of the option chosen, or -1.
  int selectedId() const;

 private:
  std::vector<int> ids_;
};

class Grid_grid : public UI_PropertiesGrid {
 public:
  // The share of the control's width that the names take.
  static constexpr double kLeftColumnShare = 0.3;
  // Ids of the top-level rows (kept in each row's data).
  static constexpr DWORD_PTR kGroupRowId = 1;
  static constexpr DWORD_PTR kModelRowId = 2;
  static constexpr DWORD_PTR kMeasurementsRowId = 3;

  Grid_grid();

  // The ids of the group and model chosen; -1 when none is.
  int selectedGroupId() const;
  int selectedModelId() const;
  // Whether a garment of the catalogue is chosen.
  bool garmentChosen() const;
  // A new grid of the chosen garment holding the rows' values, owned by
  // the caller; null without a garment to place. `reading`, when given,
  // tells what of the defaults file its placement says: what the rows
  // still hold as the file left it.
  DynamicGridEnt* makeEntityFromGrid(StartingReading* reading = nullptr);
  // The measurement rows as a table, in the units the grid holds.
  Measurements readMeasurementRows() const;
  // Why the chosen garment cannot take `value` (held units) as `key`, with
  // the other rows as they stand; nothing when it can.
  std::optional<std::wstring> refusal(const CString& key, double value) const;
  // A measurement row typed, its value changed or not: an edit of the grid.
  void measurementTyped(CMFCPropertyGridProperty* row);

  // Builds the rows for a control of that pixel width (the window's own
  // width when bound to a dialog).
  void buildRows(int widthInPixels);

 protected:
  void PreSubclassWindow() override;
  void OnPropertyChanged(CMFCPropertyGridProperty* row) override;

 private:
  Combo_Property* groupRow() const;
  Combo_Property* modelRow() const;
  CMFCPropertyGridProperty* measurementsGroup() const;
  void fillModelCombo(int groupId);
  void refreshMeasurements();
  void addMeasurementRows(const Measurements& measurements);
  // A new grid of the chosen garment, from the measurements its rows
  // started with, with the user's edits made on it in the order made, each
  // as the palette makes it (a method regrades the values it makes of the
  // one given); null, said unless `quiet`, where it cannot be made.
  DynamicGridEnt* gridOfEdits(bool quiet);
  // Each row shows the value the grid of the edits holds.
  void showGridOfEdits();

  // What the rows started with, read from the defaults file as the garment
  // was chosen, and the rows the user changed since, in order.
  StartingMeasurements starting_;
  std::vector<std::pair<CString, double>> edits_;
  int groupIndex_ = -1;
  int modelIndex_ = -1;
  int measurementsIndex_ = -1;
};

class SelvarGrids_dlg : public CZdUiDialog {
 public:
  SelvarGrids_dlg();
  Grid_grid& grid() { return grid_; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

 private:
  void onOkClicked();

  Grid_grid grid_;
};

void onGridsCommand();
