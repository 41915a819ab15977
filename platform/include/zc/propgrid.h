// The property grid control: rows of name and value, group rows holding
// rows, and rows with a list of options. What the code sets (SetValue,
// AddProperty, options) is never announced; what the user changes is:
// the grid's OnPropertyChanged runs for each value the user changed.
#pragma once

#include <utility>
#include <variant>
#include <vector>

#include "zc/dialog.h"
#include "zc/string.h"

// A row's value: nothing, a text or a double.
class COleVariant {
 public:
  COleVariant() = default;
  COleVariant(const wchar_t* text) : value_(CString(text)) {}
  COleVariant(const CString& text) : value_(text) {}
  COleVariant(double value) : value_(value) {}

  bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  bool isText() const { return std::holds_alternative<CString>(value_); }
  bool isDouble() const { return std::holds_alternative<double>(value_); }
  // The text, or an empty one.
  CString text() const { return isText() ? std::get<CString>(value_) : CString(); }
  // The double, or 0.0.
  double dblVal() const { return isDouble() ? std::get<double>(value_) : 0.0; }
  friend bool operator==(const COleVariant&, const COleVariant&) = default;

 private:
  std::variant<std::monostate, CString, double> value_;
};

class CMFCPropertyGridCtrl;

class CMFCPropertyGridProperty {
 public:
  // A group row.
  explicit CMFCPropertyGridProperty(const CString& groupName, DWORD_PTR data = 0, BOOL isValueList = FALSE);
  // A value row.
  CMFCPropertyGridProperty(const CString& name, const COleVariant& value, const wchar_t* description = nullptr,
                           DWORD_PTR data = 0);
  // Deletes its rows.
  virtual ~CMFCPropertyGridProperty();
  CMFCPropertyGridProperty(const CMFCPropertyGridProperty&) = delete;
  CMFCPropertyGridProperty& operator=(const CMFCPropertyGridProperty&) = delete;

  const wchar_t* GetName() const { return name_.GetString(); }
  void SetName(const wchar_t* name) { name_ = name; }
  const wchar_t* GetDescription() const { return description_.GetString(); }
  DWORD_PTR GetData() const { return data_; }
  void SetData(DWORD_PTR data) { data_ = data; }
  BOOL IsGroup() const { return group_; }

  const COleVariant& GetValue() const { return value_; }
  const COleVariant& GetOriginalValue() const { return original_; }
  // Sets the value; nobody is told. An option equal to it becomes the
  // selected one.
  virtual void SetValue(const COleVariant& value);
  void SetOriginalValue(const COleVariant& value) { original_ = value; }

  // Rows of a group.
  BOOL AddSubItem(CMFCPropertyGridProperty* row);
  int GetSubItemsCount() const { return static_cast<int>(rows_.size()); }
  CMFCPropertyGridProperty* GetSubItem(int index) const;
  // Takes the row out (and deletes it, nulling the pointer, with `deleteIt`).
  BOOL RemoveSubItem(CMFCPropertyGridProperty*& row, BOOL deleteIt = TRUE);
  CMFCPropertyGridProperty* GetParent() const { return parent_; }
  void Expand(BOOL expand = TRUE) { expanded_ = expand != FALSE; }
  BOOL IsExpanded() const { return expanded_; }

  // Options (a drop-down list). With `insertUnique` an option equal to one
  // already there is not added again (FALSE is returned).
  BOOL AddOption(const wchar_t* option, BOOL insertUnique = TRUE);
  void RemoveAllOptions();
  int GetOptionCount() const { return static_cast<int>(options_.size()); }
  const wchar_t* GetOption(int index) const;
  // The option the user chose last or that SetValue matched; -1 when none.
  int GetSelectedOption() const;
  // Whether the user may type a value (else only an option can be chosen).
  void AllowEdit(BOOL allow = TRUE) { allowEdit_ = allow != FALSE; }
  BOOL IsAllowEdit() const { return allowEdit_; }
  void Enable(BOOL enable = TRUE) { enabled_ = enable != FALSE; }
  BOOL IsEnabled() const { return enabled_; }

  // The value as the row shows it.
  virtual CString FormatProperty();
  // Reads a text the user typed into the value; FALSE leaves the value and
  // refuses the text. A double row takes a number with "." as the decimal
  // point, a text row any text.
  virtual BOOL TextToVar(const CString& text);

  CMFCPropertyGridCtrl* GetWndList() const { return grid_; }

 private:
  friend class CMFCPropertyGridCtrl;
  void attach(CMFCPropertyGridCtrl* grid);

  CString name_;
  CString description_;
  COleVariant value_;
  COleVariant original_;
  DWORD_PTR data_ = 0;
  bool group_ = false;
  bool expanded_ = true;
  bool allowEdit_ = true;
  bool enabled_ = true;
  std::vector<CString> options_;
  int selected_ = -1;
  std::vector<CMFCPropertyGridProperty*> rows_;
  CMFCPropertyGridProperty* parent_ = nullptr;
  CMFCPropertyGridCtrl* grid_ = nullptr;
};

class CMFCPropertyGridCtrl : public CWnd {
 public:
  CMFCPropertyGridCtrl() = default;
  ~CMFCPropertyGridCtrl() override;

  // Adds a top-level row (the grid owns it); its index.
  int AddProperty(CMFCPropertyGridProperty* row, BOOL redraw = TRUE, BOOL adjustLayout = TRUE);
  int GetPropertyCount() const { return static_cast<int>(rows_.size()); }
  CMFCPropertyGridProperty* GetProperty(int index) const;
  // Takes a top-level row out and deletes it (the pointer is nulled).
  BOOL DeleteProperty(CMFCPropertyGridProperty*& row, BOOL redraw = TRUE, BOOL adjustLayout = TRUE);
  void RemoveAll();
  void ExpandAll(BOOL expand = TRUE);
  void SetLeftColumnWidth(int width) { leftColumn_ = width; }
  int GetLeftColumnWidth() const { return leftColumn_; }
  CMFCPropertyGridCtrl* asPropertyGrid() override { return this; }

  // Every row in the order shown, groups before their rows, with its depth
  // (0 for a top-level row); rows of a collapsed group included.
  std::vector<std::pair<CMFCPropertyGridProperty*, int>> rowsInOrder() const;

  // The user typed `text` into the row (or chose the option of that text):
  // refused (false) for a group, a disabled row, a row that takes only its
  // options and a text it does not read; otherwise the value is read and,
  // when it changed, OnPropertyChanged runs.
  bool userEdit(CMFCPropertyGridProperty* row, const CString& text);
  // The user chose the option at `index` of the row.
  bool userChoose(CMFCPropertyGridProperty* row, int index);

 protected:
  // A value the user changed; the base does nothing.
  virtual void OnPropertyChanged(CMFCPropertyGridProperty* row);
  void OnDestroy() override;

 private:
  std::vector<CMFCPropertyGridProperty*> rows_;
  int leftColumn_ = 0;
};
