/*
 * Prints each dialog the platform shows as a text form on the command line, and answers each
 * request to open a document by printing it. FormPresenter walks the dialog's controls in order. A
 * property grid becomes numbered rows indented by depth, buttons are gathered into one closing
 * line, and any other control with text prints that text. installDialogForms registers one static
 * presenter and the opener.
 */
#include "DialogForm.h"

#include <string>

#include "zc/dialog.h"
#include "zc/output.h"
#include "zc/propgrid.h"
#include "zc/shell.h"

namespace host {
namespace {

// Width of the names column of a property grid.
constexpr int kNameWidth = 24;

// Pads with spaces to at least `width`; longer text is kept whole, never cut.
std::wstring padded(std::wstring text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), L' ');
  return text;
}

// Rows are numbered across every row of rowsInOrder, groups included. Example: a row at depth 2
// gets its number in 4 columns, 4 spaces of indent and its name padded to 20, so its colon sits at
// column 28 as at depth 0. Once depth*2 reaches 24, the pad width falls to 1.
void printGrid(CMFCPropertyGridCtrl& grid) {
  int number = 0;
  for (const auto& [row, depth] : grid.rowsInOrder()) {
    std::wstring line = std::to_wstring(++number);
    line = padded(line, 4) + std::wstring(static_cast<std::size_t>(depth) * 2, L' ');
    if (row->IsGroup()) {
      line += (row->IsExpanded() ? L"- " : L"+ ") + std::wstring(row->GetName());
    } else {
      line += padded(row->GetName(), kNameWidth > depth * 2 ? static_cast<std::size_t>(kNameWidth - depth * 2) : 1) +
              L": " + row->FormatProperty().str();
      // Options are numbered from 1, e.g. "(1 Yes | 2 No)".
      if (row->GetOptionCount() > 0) {
        line += L"   (";
        for (int i = 0; i < row->GetOptionCount(); ++i)
          line += (i ? L" | " : L"") + std::to_wstring(i + 1) + L" " + row->GetOption(i);
        line += L")";
      }
    }
    zcutPrintf(L"%s\n", line.c_str());
  }
}

class FormPresenter : public ZcDialogPresenter {
 public:
  void show(const CDialog& dialog) override {
    zcutPrintf(L"\n[%s]\n", dialog.GetWindowText().GetString());
    std::wstring buttons;
    for (CWnd* control : dialog.controls()) {
      if (CMFCPropertyGridCtrl* grid = control->asPropertyGrid()) {
        printGrid(*grid);
      } else if (zcNamesEqualNoCase(control->windowClass().view(), L"button")) {
        buttons += L" [" + control->GetWindowText().str() + L"]";
      } else if (!control->GetWindowText().IsEmpty()) {
        zcutPrintf(L"%s\n", control->GetWindowText().GetString());
      }
    }
    if (!buttons.empty()) zcutPrintf(L"Buttons:%s\n", buttons.c_str());
  }
  void hidden(const CDialog&) override { zcutPrintf(L"[dialog hidden]\n"); }
  void closed(const CDialog& dialog, int) override {
    zcutPrintf(L"[%s closed]\n", dialog.GetWindowText().GetString());
  }
};

}  // namespace

void installDialogForms() {
  static FormPresenter presenter;
  zcSetDialogPresenter(&presenter);
  // No desktop here to hand a document to: the host says what it would open.
  zcSetDocumentOpener([](const std::wstring& document) {
    zcutPrintf(L"[open document] %s\n", document.c_str());
    return true;
  });
}

}  // namespace host
