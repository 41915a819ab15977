// The property grid: rows, groups, options, and the user's edits.
#include "zc/propgrid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// A whole number text with "." as the decimal point, nothing else around it
// but blanks.
bool readDouble(const CString& text, double& value) {
  // " 2.5 " gives 2.5 and "1e3" gives 1000; "2,5", any non-ASCII character, and "inf" or "nan",
  // which from_chars reads but isfinite refuses, give false and leave value as it was.
  CString trimmed = text;
  trimmed.Trim();
  std::string ascii;
  for (wchar_t c : trimmed.str()) {
    if (c <= 0 || c > 0x7e) return false;
    ascii += static_cast<char>(c);
  }
  if (ascii.empty()) return false;
  // from_chars takes no leading plus, so one is skipped here: "+4" reads 4.
  const char* first = ascii.data() + (ascii[0] == '+' ? 1 : 0);
  const char* last = ascii.data() + ascii.size();
  double v = 0.0;
  auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

CMFCPropertyGridProperty::CMFCPropertyGridProperty(const CString& groupName, DWORD_PTR data, BOOL)
    : name_(groupName), data_(data), group_(true) {}

// original_ keeps the value given at construction.
CMFCPropertyGridProperty::CMFCPropertyGridProperty(const CString& name, const COleVariant& value,
                                                   const wchar_t* description, DWORD_PTR data)
    : name_(name), description_(description), value_(value), original_(value), data_(data) {}

// A row owns its sub-rows, so deleting a group deletes every row below it.
CMFCPropertyGridProperty::~CMFCPropertyGridProperty() {
  for (CMFCPropertyGridProperty* row : rows_) delete row;
}

// Called again whenever a row is added or removed, so each sub-row points at the grid of its top
// row, or at none.
void CMFCPropertyGridProperty::attach(CMFCPropertyGridCtrl* grid) {
  grid_ = grid;
  for (CMFCPropertyGridProperty* row : rows_) row->attach(grid);
}

// The selection follows the value: the first option of exactly equal text, or -1 for a non-text
// value or no match.
void CMFCPropertyGridProperty::SetValue(const COleVariant& value) {
  value_ = value;
  selected_ = -1;
  if (!value.isText()) return;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    if (options_[i] == value.text()) {
      selected_ = static_cast<int>(i);
      break;
    }
  }
}

BOOL CMFCPropertyGridProperty::AddSubItem(CMFCPropertyGridProperty* row) {
  // Only groups take sub-rows, and a row already under a parent is refused.
  if (!row || !group_ || row->parent_) return FALSE;
  row->parent_ = this;
  // The grid comes from this group; a group not yet in a grid passes it down when AddProperty
  // attaches the whole tree.
  row->attach(grid_);
  rows_.push_back(row);
  return TRUE;
}

CMFCPropertyGridProperty* CMFCPropertyGridProperty::GetSubItem(int index) const {
  return index >= 0 && index < GetSubItemsCount() ? rows_[static_cast<std::size_t>(index)] : nullptr;
}

BOOL CMFCPropertyGridProperty::RemoveSubItem(CMFCPropertyGridProperty*& row, BOOL deleteIt) {
  auto it = std::find(rows_.begin(), rows_.end(), row);
  if (!row || it == rows_.end()) return FALSE;
  rows_.erase(it);
  row->parent_ = nullptr;
  row->attach(nullptr);
  // Without deleteIt the caller owns the detached row; with it the caller's pointer is also set to
  // null.
  if (deleteIt) {
    delete row;
    row = nullptr;
  }
  return TRUE;
}

BOOL CMFCPropertyGridProperty::AddOption(const wchar_t* option, BOOL insertUnique) {
  const CString text(option);
  // With insertUnique FALSE duplicate options are kept.
  if (insertUnique && std::find(options_.begin(), options_.end(), text) != options_.end()) return FALSE;
  options_.push_back(text);
  return TRUE;
}

void CMFCPropertyGridProperty::RemoveAllOptions() {
  options_.clear();
  // Only the selection is cleared; the value stays.
  selected_ = -1;
}

int CMFCPropertyGridProperty::GetSelectedOption() const {
  if (selected_ >= 0 || !value_.isText()) return selected_;
  // A value given before its options: the first option of that text.
  for (std::size_t i = 0; i < options_.size(); ++i)
    if (options_[i] == value_.text()) return static_cast<int>(i);
  return -1;
}

const wchar_t* CMFCPropertyGridProperty::GetOption(int index) const {
  return index >= 0 && index < GetOptionCount() ? options_[static_cast<std::size_t>(index)].GetString() : nullptr;
}

CString CMFCPropertyGridProperty::FormatProperty() {
  if (value_.isText()) return value_.text();
  if (value_.isDouble()) {
    CString text;
    // %g keeps six significant digits: 0.1 shows "0.1" and 1234567 shows "1.23457e+06".
    text.Format(L"%g", value_.dblVal());
    return text;
  }
  return CString();
}

BOOL CMFCPropertyGridProperty::TextToVar(const CString& text) {
  // A number row stays a number and keeps its value on unreadable text; a row of any other kind
  // becomes text.
  if (value_.isDouble()) {
    double v = 0.0;
    if (!readDouble(text, v)) return FALSE;
    value_ = COleVariant(v);
    return TRUE;
  }
  value_ = COleVariant(text);
  return TRUE;
}

// ---------------------------------------------------------------- the grid

CMFCPropertyGridCtrl::~CMFCPropertyGridCtrl() { RemoveAll(); }

int CMFCPropertyGridCtrl::AddProperty(CMFCPropertyGridProperty* row, BOOL, BOOL) {
  // Refused with -1: null, a sub-row, or a row already present; otherwise the new row's index.
  if (!row || row->parent_ || std::find(rows_.begin(), rows_.end(), row) != rows_.end()) return -1;
  row->attach(this);
  rows_.push_back(row);
  return static_cast<int>(rows_.size()) - 1;
}

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::GetProperty(int index) const {
  return index >= 0 && index < GetPropertyCount() ? rows_[static_cast<std::size_t>(index)] : nullptr;
}

// Only top-level rows are found; the row is deleted and the caller's pointer set to null.
BOOL CMFCPropertyGridCtrl::DeleteProperty(CMFCPropertyGridProperty*& row, BOOL, BOOL) {
  auto it = std::find(rows_.begin(), rows_.end(), row);
  if (!row || it == rows_.end()) return FALSE;
  rows_.erase(it);
  delete row;
  row = nullptr;
  return TRUE;
}

void CMFCPropertyGridCtrl::RemoveAll() {
  for (CMFCPropertyGridProperty* row : rows_) delete row;
  rows_.clear();
}

void CMFCPropertyGridCtrl::ExpandAll(BOOL expand) {
  auto walk = [expand](auto& self, CMFCPropertyGridProperty* row) -> void {
    if (row->IsGroup()) row->Expand(expand);
    for (int i = 0; i < row->GetSubItemsCount(); ++i) self(self, row->GetSubItem(i));
  };
  for (CMFCPropertyGridProperty* row : rows_) walk(walk, row);
}

// Depth first, each parent before its children: group G holding A and B, then C, gives (G,0),
// (A,1), (B,1), (C,0).
std::vector<std::pair<CMFCPropertyGridProperty*, int>> CMFCPropertyGridCtrl::rowsInOrder() const {
  std::vector<std::pair<CMFCPropertyGridProperty*, int>> out;
  auto walk = [&out](auto& self, CMFCPropertyGridProperty* row, int depth) -> void {
    out.emplace_back(row, depth);
    for (int i = 0; i < row->GetSubItemsCount(); ++i) self(self, row->GetSubItem(i), depth + 1);
  };
  for (CMFCPropertyGridProperty* row : rows_) walk(walk, row, 0);
  return out;
}

bool CMFCPropertyGridCtrl::userEdit(CMFCPropertyGridProperty* row, const CString& text) {
  // Only an enabled, non-group row of this grid can be changed.
  if (!row || row->GetWndList() != this || row->IsGroup() || !row->IsEnabled()) return false;
  // A fixed list accepts only text equal to one of its options, handed on as a choice.
  if (row->GetOptionCount() > 0 && !row->IsAllowEdit()) {
    for (int i = 0; i < row->GetOptionCount(); ++i)
      if (text == row->GetOption(i)) return userChoose(row, i);
    return false;
  }
  const COleVariant before = row->GetValue();
  if (!row->TextToVar(text)) return false;
  // OnPropertyChanged runs only on a real change, but an unchanged value still counts as taken.
  if (!(row->GetValue() == before)) OnPropertyChanged(row);
  return true;
}

bool CMFCPropertyGridCtrl::userChoose(CMFCPropertyGridProperty* row, int index) {
  if (!row || row->GetWndList() != this || row->IsGroup() || !row->IsEnabled()) return false;
  if (index < 0 || index >= row->GetOptionCount()) return false;
  const COleVariant before = row->GetValue();
  const int selectedBefore = row->GetSelectedOption();
  row->value_ = COleVariant(CString(row->GetOption(index)));
  row->selected_ = index;
  // The selection counts too: choosing a second option of the same text reports a change.
  if (!(row->value_ == before) || selectedBefore != index) OnPropertyChanged(row);
  return true;
}

void CMFCPropertyGridCtrl::OnPropertyChanged(CMFCPropertyGridProperty*) {}

// Destroying the control deletes every row, sub-rows included through their groups.
void CMFCPropertyGridCtrl::OnDestroy() { RemoveAll(); }
