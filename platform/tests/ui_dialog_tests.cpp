// Dialogs as models driven through the input queue: the actions of the
// modal loop, who hears of a changed value, binding of controls, the
// editor hand-over; and the shell's opening of documents.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zc/dialog.h"
#include "zc/input.h"
#include "zc/output.h"
#include "zc/propgrid.h"
#include "zc/shell.h"

namespace {

// kGridId ties the grid in the template to the control bound in DoDataExchange.
constexpr int kGridId = 100;
constexpr int kApplyId = 101;
// The OK button's text carries an & accelerator mark, and the action click ok must still find it.
constexpr ZcDialogItemTemplate kItems[] = {
    {IDOK, L"button", L"&OK", 10, 100, 50, 14, 0},
    {IDCANCEL, L"button", L"Cancel", 70, 100, 50, 14, 0},
    {kApplyId, L"button", L"Apply", 130, 100, 50, 14, 0},
    {kGridId, L"MfcPropertyGrid", L"", 8, 8, 160, 80, 0},
};
constexpr ZcDialogTemplate kTemplate{900, L"Test", L"MS Shell Dlg", 8, 0, 200, 120, kItems};

class TestGrid : public CMFCPropertyGridCtrl {
 public:
  std::vector<std::wstring> changed;
  bool subclassed = false;

 protected:
  // The rows are added when the grid is bound, so each dialog starts with the same rows. Kind is
  // row 0, and the Measurements group is row 1 with ot and Name inside it.
  void PreSubclassWindow() override {
    subclassed = true;
    auto* kind = new CMFCPropertyGridProperty(L"Kind", COleVariant(L"Koło"));
    for (const wchar_t* option : {L"Koło", L"Półkoła", L"ĆwierćKoła", L"Koło", L"Ćwiartka"}) kind->AddOption(option);
    // AllowEdit(FALSE) makes Kind a drop-down that takes only its listed options, which is why the
    // free text Oval is refused.
    kind->AllowEdit(FALSE);
    AddProperty(kind);
    auto* group = new CMFCPropertyGridProperty(CString(L"Measurements"));
    group->AddSubItem(new CMFCPropertyGridProperty(L"ot", COleVariant(70.0)));
    group->AddSubItem(new CMFCPropertyGridProperty(L"Name", COleVariant(L"x")));
    AddProperty(group);
  }
  // Records the name of each row changed through the dialog. The last dialog test checks that a
  // value set from code does not come here.
  void OnPropertyChanged(CMFCPropertyGridProperty* row) override { changed.emplace_back(row->GetName()); }
};

class TestDialog : public CZdUiDialog {
 public:
  TestDialog() : CZdUiDialog(kTemplate) {
    // Each Apply click runs an editor command. The dialog is hidden between BeginEditorCommand and
    // CompleteEditorCommand, and isHidden records that.
    onClicked(kApplyId, [this] {
      ++applied;
      BeginEditorCommand();
      hiddenDuringApply = isHidden();
      CompleteEditorCommand();
    });
  }
  TestGrid grid;
  int applied = 0;
  bool hiddenDuringApply = false;

 protected:
  // Binding the grid member to the control runs TestGrid's PreSubclassWindow, which the tests
  // check through subclassed.
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kGridId, grid); }
};

// Records what the dialog reports to its presenter: the number of shows and hides, and the final
// result, which stays -100 until closed.
class Presenter : public ZcDialogPresenter {
 public:
  void show(const CDialog&) override { ++shows; }
  void hidden(const CDialog&) override { ++hides; }
  void closed(const CDialog&, int r) override { result = r; }
  int shows = 0, hides = 0, result = -100;
};

struct ActionCase {
  const char* name;
  std::vector<std::wstring> actions;
  INT_PTR result;
  const wchar_t* kind;   // the value of the row "Kind" afterwards
  double ot;
  std::vector<std::wstring> changed;
  int applied;
};

// In "1 = 3", row 1 is Kind and option 3, counted from 1, is ĆwierćKoła. In "3 = 71.5", row 3 is
// ot, so that second set repeats the value and ot is reported changed once. cw without marks fits
// both ĆwierćKoła and Ćwiartka, so it is refused. In the last case all five actions are wrong,
// including the bare ok, and the dialog ends with IDCANCEL.
const ActionCase kActionCases[] = {
    {"OK by its text without the accelerator mark", {L"click ok"}, IDOK, L"Koło", 70, {}, 0},
    {"a button by id", {L"click 2"}, IDCANCEL, L"Koło", 70, {}, 0},
    {"option by text in any case", {L"kind = PÓŁKOŁA", L"click 1"}, IDOK, L"Półkoła", 70, {L"Kind"}, 0},
    {"option by number, row by number", {L"1 = 3", L"click 1"}, IDOK, L"ĆwierćKoła", 70, {L"Kind"}, 0},
    {"option by unique prefix", {L"choose Kind = ćwie", L"click 1"}, IDOK, L"ĆwierćKoła", 70, {L"Kind"}, 0},
    {"option without marks", {L"kind = cwiercKOLA", L"click 1"}, IDOK, L"ĆwierćKoła", 70, {L"Kind"}, 0},
    {"prefix without marks", {L"kind = pol", L"click 1"}, IDOK, L"Półkoła", 70, {L"Kind"}, 0},
    {"prefix of two options without marks", {L"kind = cw", L"click 1"}, IDOK, L"Koło", 70, {}, 0},
    {"prefix of two options", {L"kind = Ćw", L"click 1"}, IDOK, L"Koło", 70, {}, 0},
    {"the same option again is no change", {L"Kind = Koło", L"click 1"}, IDOK, L"Koło", 70, {}, 0},
    {"free text refused by a drop-down", {L"Kind = Oval", L"click 1"}, IDOK, L"Koło", 70, {}, 0},
    {"a number row", {L"edit ot = 71.5", L"3 = 71.5", L"click 1"}, IDOK, L"Koło", 71.5, {L"ot"}, 0},
    {"not a number", {L"ot = 7l", L"click 1"}, IDOK, L"Koło", 70, {}, 0},
    {"a group takes no value", {L"Measurements = 1", L"click 1"}, IDOK, L"Koło", 70, {}, 0},
    {"a handler keeps the dialog open", {L"click Apply", L"show", L"click Apply", L"cancel"}, IDCANCEL, L"Koło", 70, {}, 2},
    {"Esc", {L"*Cancel*"}, IDCANCEL, L"Koło", 70, {}, 0},
    {"end of input", {L"ot = 80"}, IDCANCEL, L"Koło", 80, {L"ot"}, 0},
    {"five wrong actions", {L"x", L"click Nothing", L"9 = 1", L"Nobody = 1", L"ok"}, IDCANCEL, L"Koło", 70, {}, 0},
};

class DialogActions : public ::testing::TestWithParam<ActionCase> {};

TEST_P(DialogActions, ResultValuesAndNotifications) {
  const ActionCase& c = GetParam();
  zcedInputReset();
  // The actions are queued as input lines, which the modal loop reads one by one.
  zcedInputPushLines(c.actions);
  Presenter presenter;
  zcSetDialogPresenter(&presenter);
  TestDialog dialog;
  // The presenter is removed right after the loop, so later tests run without it.
  EXPECT_EQ(dialog.DoModal(), c.result);
  zcSetDialogPresenter(nullptr);
  EXPECT_TRUE(dialog.grid.subclassed);
  EXPECT_EQ(presenter.result, c.result);
  EXPECT_EQ(dialog.grid.changed, c.changed);
  EXPECT_EQ(dialog.applied, c.applied);
  // Each Apply click hides the dialog once.
  EXPECT_EQ(presenter.hides, c.applied);
  EXPECT_EQ(dialog.hiddenDuringApply, c.applied > 0);
  EXPECT_FALSE(dialog.isHidden());
  // The rows went with the window.
  EXPECT_FALSE(dialog.grid.IsWindow());
  EXPECT_EQ(dialog.grid.GetPropertyCount(), 0);
  zcedInputReset();
  zcCommandLineTake();
}

INSTANTIATE_TEST_SUITE_P(Dialog, DialogActions, ::testing::ValuesIn(kActionCases),
                         [](const ::testing::TestParamInfo<ActionCase>& row) {
                           std::string n = row.param.name;
                           for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// What each case leaves in the rows, read while the dialog runs.
TEST(Dialog, RowsSeenDuringTheLoopAndCodeSetsAreSilent) {
  for (const ActionCase& c : kActionCases) {
    zcedInputReset();
    zcedInputPushLines(c.actions);
    class Peek : public ZcDialogPresenter {
     public:
      // Runs when the dialog shows. For a case that shows it more than once, the values of the
      // last show remain.
      void show(const CDialog& d) override {
        // Reads the rows through the dialog's control: row 0 is Kind, and row 1 is the group whose
        // first child is ot.
        CMFCPropertyGridCtrl* grid = d.GetDlgItem(kGridId)->asPropertyGrid();
        kind = grid->GetProperty(0)->GetValue().text().str();
        ot = grid->GetProperty(1)->GetSubItem(0)->GetValue().dblVal();
      }
      void hidden(const CDialog&) override {}
      void closed(const CDialog&, int) override {}
      std::wstring kind;
      double ot = 0;
    } peek;
    zcSetDialogPresenter(&peek);
    TestDialog dialog;
    dialog.DoModal();
    zcSetDialogPresenter(nullptr);
    EXPECT_EQ(peek.kind, c.kind) << c.name;
    EXPECT_EQ(peek.ot, c.ot) << c.name;
  }
  zcedInputReset();
  zcCommandLineTake();
  TestGrid grid;
  auto* row = new CMFCPropertyGridProperty(L"ot", COleVariant(1.0));
  grid.AddProperty(row);
  // A value set from code on a grid outside any dialog must not call OnPropertyChanged.
  row->SetValue(COleVariant(2.0));
  EXPECT_TRUE(grid.changed.empty());
}

TEST(Dialog, MissingTemplateGivesMinusOne) {
  CDialog dialog(12345);
  EXPECT_EQ(dialog.DoModal(), -1);
}

// ---------------------------------------------------------------- documents

struct OpenCase {
  const char* name;
  std::wstring verb;
  std::wstring file;  // "$" stands for the test folder
  const wchar_t* parameters;
  int result;
};

TEST(Shell, OpensOnlyDocumentsByFullPath) {
  // A fixed folder under the temp path, removed at the end of the test.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zc_shell_test";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "guide.pdf") << "%PDF-1.4\n";
  std::ofstream(folder / "tool.sh") << "#!/bin/sh\n";
  ::chmod((folder / "tool.sh").c_str(), 0755);
  const std::wstring base = folder.wstring();
  // In these cases a request reaches the opener only with the open verb in any case, a full path
  // to an existing file that is not executable, and no or empty parameters. Other requests get
  // SE_ERR_ACCESSDENIED, and a missing file gets SE_ERR_FNF.
  const OpenCase cases[] = {
      {"a document", L"open", base + L"/guide.pdf", nullptr, SE_OPENED},
      {"verb in any case", L"OPEN", base + L"/guide.pdf", L"", SE_OPENED},
      {"a bare name", L"open", L"guide.pdf", nullptr, SE_ERR_ACCESSDENIED},
      {"a program by name", L"open", L"explorer.exe", L"guide.pdf", SE_ERR_ACCESSDENIED},
      {"parameters", L"open", base + L"/guide.pdf", L"--evil", SE_ERR_ACCESSDENIED},
      {"another verb", L"runas", base + L"/guide.pdf", nullptr, SE_ERR_ACCESSDENIED},
      {"an executable", L"open", base + L"/tool.sh", nullptr, SE_ERR_ACCESSDENIED},
      {"a folder", L"open", base, nullptr, SE_ERR_ACCESSDENIED},
      {"missing", L"open", base + L"/none.pdf", nullptr, SE_ERR_FNF},
  };
  std::vector<std::wstring> opened;
  // The opener records each path and reports success, and the number of calls must equal the cases
  // expected to open.
  zcSetDocumentOpener([&](const std::wstring& path) {
    opened.push_back(path);
    return true;
  });
  int expectedOpens = 0;
  for (const OpenCase& c : cases) {
    EXPECT_EQ(ShellExecute(nullptr, c.verb.c_str(), c.file.c_str(), c.parameters, nullptr, SW_SHOWNORMAL), c.result)
        << c.name;
    expectedOpens += c.result == SE_OPENED;
  }
  EXPECT_EQ(static_cast<int>(opened.size()), expectedOpens);
  zcSetDocumentOpener(nullptr);
  // With no opener set, even a valid document gets SE_ERR_NOASSOC.
  EXPECT_EQ(ShellExecute(nullptr, L"open", (base + L"/guide.pdf").c_str(), nullptr, nullptr, 1), SE_ERR_NOASSOC);
  std::filesystem::remove_all(folder);
}

TEST(Shell, LanguageFromTheSettingOrTheEnvironment) {
  zcSetHostLanguage(L"pl");
  EXPECT_EQ(zcHostLanguage(), L"pl");
  zcSetHostLanguage(L"");
  EXPECT_EQ(zcHostLanguage(), L"");
}

}  // namespace
