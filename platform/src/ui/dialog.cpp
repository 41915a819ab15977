// Windows, dialogs and the modal loop fed by the input queue.
#include "zc/dialog.h"

#include <algorithm>
#include <cwctype>

#include "zc/input.h"
#include "zc/output.h"
#include "zc/propgrid.h"
#include "zc/shell.h"

namespace {

// Null until zcSetDialogPresenter is called; each use checks it first, so dialogs also run with no
// presenter at all.
ZcDialogPresenter* presenter = nullptr;

// Dialog units of the dialogs' font in pixels: 4 units across are 6
// pixels, 8 units down are 13.
constexpr int kPixelsPer4UnitsX = 6;
constexpr int kPixelsPer8UnitsY = 13;

// Printed by zcedGetLine before every line the modal loop reads; perform parses what is typed
// after it.
constexpr const wchar_t* kActionPrompt = L"Dialog action: ";

// The dialog's own answers, in the session's language (the host's setting):
// English, and Polish for a session in Polish. The actions' words stay.
struct HostText {
  const wchar_t* english;
  const wchar_t* polish;
};
constexpr HostText kActionHelp{L"Actions: show, click BUTTON, ROW = VALUE, cancel.",
                               L"Czynności: show, click PRZYCISK, WIERSZ = WARTOŚĆ, cancel."};
constexpr HostText kNoButton{L"No button %s.\n", L"Nie ma przycisku %s.\n"};
constexpr HostText kNoRow{L"No row %s.\n", L"Nie ma wiersza %s.\n"};
constexpr HostText kNotTaken{L"The row %s does not take %s.\n", L"Wiersz %s nie przyjmuje %s.\n"};
constexpr HostText kAmbiguous{L"The row %s has more than one option beginning %s.\n",
                              L"Wiersz %s ma więcej niż jedną opcję zaczynającą się od %s.\n"};
constexpr HostText kTooMany{L"Too many invalid answers; cancelled.\n", L"Zbyt wiele błędnych odpowiedzi; anulowano.\n"};

// Reads the language on every call, so a later zcSetHostLanguage applies to the next message; only
// the first two letters count, so "pl" or "PL_pl" picks Polish and an empty, one-letter or other
// setting picks English.
const wchar_t* text(const HostText& t) {
  const std::wstring language = zcHostLanguage();
  const bool polish = language.size() >= 2 && zcNamesEqualNoCase(std::wstring_view(language).substr(0, 2), L"pl");
  return polish ? t.polish : t.english;
}

// A string of blanks only comes back empty, which perform rejects as no action.
std::wstring trimmed(std::wstring_view s) {
  while (!s.empty() && std::iswspace(s.front())) s.remove_prefix(1);
  while (!s.empty() && std::iswspace(s.back())) s.remove_suffix(1);
  return std::wstring(s);
}

// One to eight digits and nothing else: "-1", "+2" or " 3" fail, and the largest accepted value,
// 99999999, stays within a 32-bit int for std::stoi.
bool isNumber(const std::wstring& s) {
  return !s.empty() && s.size() < 9 && std::all_of(s.begin(), s.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// A button's text as read: the accelerator marks left out.
std::wstring plainText(const CString& text) {
  // "&Cancel" reads "Cancel", so a button is clicked by the text the user sees on it.
  std::wstring out = text.str();
  out.erase(std::remove(out.begin(), out.end(), L'&'), out.end());
  return out;
}

bool startsWithNoCase(const std::wstring& text, const std::wstring& prefix) {
  return text.size() >= prefix.size() && zcNamesEqualNoCase(std::wstring_view(text).substr(0, prefix.size()), prefix);
}

// The first word taken off the action when it is `word` (any case).
bool takeWord(std::wstring& action, const wchar_t* word) {
  // The word must end at a blank or at the end: "click OK" leaves "OK", "click   Apply " leaves
  // "Apply", while "clicked OK" is left untouched and false is returned.
  const std::wstring w = word;
  if (!startsWithNoCase(action, w)) return false;
  if (action.size() > w.size() && !std::iswspace(action[w.size()])) return false;
  action = trimmed(std::wstring_view(action).substr(w.size()));
  return true;
}

// Both are negative, so callers test option >= 0 for a real index and can still tell no match from
// several.
constexpr int kNoOption = -1;
constexpr int kAmbiguousOption = -2;

// The option a typed value names by `equal` (letter case, or case and
// marks, folded): the option of that text, else the one it begins;
// kNoOption or kAmbiguousOption.
int matchOption(const CMFCPropertyGridProperty& row, const std::wstring& value,
                bool (*equal)(std::wstring_view, std::wstring_view)) {
  // Whole texts are tried over all options before any prefix, so with "Red" and "Redwood" the
  // value "red" picks "Red" instead of being ambiguous.
  const int count = row.GetOptionCount();
  for (int i = 0; i < count; ++i)
    if (equal(row.GetOption(i), value)) return i;
  int found = kNoOption;
  for (int i = 0; i < count; ++i) {
    const std::wstring_view option = row.GetOption(i);
    // An empty value is kept from matching every option; a second option with the same beginning
    // ends the search at once.
    if (!value.empty() && option.size() >= value.size() && equal(option.substr(0, value.size()), value)) {
      if (found >= 0) return kAmbiguousOption;
      found = i;
    }
  }
  return found;
}

// The option for a typed value: its text (any case), its number in the
// list, or a prefix that begins exactly one option; only when none
// matches so, the same without the letters' marks ("spodnica z cwierci
// kola"). kNoOption, or kAmbiguousOption for a prefix of several.
int findOption(const CMFCPropertyGridProperty& row, const std::wstring& value) {
  const int count = row.GetOptionCount();
  for (int i = 0; i < count; ++i)
    if (zcNamesEqualNoCase(row.GetOption(i), value)) return i;
  if (isNumber(value)) {
    const int n = std::stoi(value);
    return n >= 1 && n <= count ? n - 1 : kNoOption;
  }
  const int byCase = matchOption(row, value, zcNamesEqualNoCase);
  // The pass without marks runs only when the first finds nothing; an ambiguous first result is
  // returned as it is.
  return byCase != kNoOption ? byCase : matchOption(row, value, zcNamesEqualNoMarks);
}

}  // namespace

void zcSetDialogPresenter(ZcDialogPresenter* p) { presenter = p; }

// ---------------------------------------------------------------- windows

void CWnd::GetWindowRect(CRect* rect) const {
  if (rect) *rect = rect_;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = messageMap_.find(message);
  return it == messageMap_.end() ? 0 : it->second(wParam, lParam);
}

void CWnd::create(CWnd* parent, const ZcDialogItemTemplate& item, int pixelsX, int pixelsY) {
  id_ = item.id;
  class_ = item.windowClass;
  text_ = item.text ? item.text : L"";
  // Integer division truncates: an item at x 10 with width 50 spans pixels 15 to 90, and y 7 gives
  // 91/8, so 11.
  rect_ = CRect{item.x * pixelsX / 4, item.y * pixelsY / 8, (item.x + item.cx) * pixelsX / 4,
                (item.y + item.cy) * pixelsY / 8};
  parent_ = parent;
  created_ = true;
}

void CWnd::destroy() {
  // OnDestroy runs at most once for each create, however often destroy is called.
  if (!created_) return;
  OnDestroy();
  created_ = false;
}

void CRichEditCtrl::ReplaceSel(const wchar_t* text, BOOL) {
  SetWindowText((GetWindowText() + CString(text)).GetString());
}

// ---------------------------------------------------------------- dialogs

CDialog::CDialog(UINT templateId, CWnd*) : templateId_(templateId) {}

// Only a pointer is kept and every DoModal reads it again, so the template must outlive each run.
CDialog::CDialog(const ZcDialogTemplate& dialogTemplate, CWnd*)
    : templateId_(dialogTemplate.id), indirect_(&dialogTemplate) {}

// DoModal destroyed the windows; the bound controls, members of a derived
// dialog, are gone by now and must not be called.
CDialog::~CDialog() = default;

bool CDialog::createWindows() {
  // For an id with no template DoModal returns -1 before any window exists.
  template_ = indirect_ ? indirect_ : zcFindDialogTemplate(templateId_);
  if (!template_) return false;
  SetWindowText(template_->caption);
  // The dialog itself counts as created, so the destroy in DoModal's cleanup runs its OnDestroy.
  created_ = true;
  for (const ZcDialogItemTemplate& item : template_->items) {
    auto control = std::make_unique<CWnd>();
    control->create(this, item, kPixelsPer4UnitsX, kPixelsPer8UnitsY);
    // controls_ lists every control for lookup while own_ owns them; DDX_Control may later point a
    // slot at a derived dialog's member and free the placeholder.
    controls_.push_back(control.get());
    own_.push_back(std::move(control));
  }
  return true;
}

void CDialog::destroyWindows() {
  // Bound controls in controls_ are destroyed too, before own_ frees the placeholders it still
  // holds.
  for (CWnd* control : controls_) control->destroy();
  controls_.clear();
  own_.clear();
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  CDialog* dialog = dx ? dx->m_pDlgWnd : nullptr;
  // A control already created is skipped, so a second exchange never binds it twice.
  if (!dialog || control.IsWindow()) return;
  for (CWnd*& slot : dialog->controls_) {
    if (slot->GetDlgCtrlID() != id) continue;
    control.id_ = slot->id_;
    control.class_ = slot->class_;
    control.text_ = slot->text_;
    control.rect_ = slot->rect_;
    control.parent_ = dialog;
    control.created_ = true;
    // The fields are copied first because erasing frees the placeholder that slot still points at;
    // slot then points at the bound control.
    std::erase_if(dialog->own_, [&](const std::unique_ptr<CWnd>& w) { return w.get() == slot; });
    slot = &control;
    control.PreSubclassWindow();
    return;
  }
}

CWnd* CDialog::GetDlgItem(int id) const {
  for (CWnd* control : controls_)
    if (control->GetDlgCtrlID() == id) return control;
  return nullptr;
}

std::vector<CWnd*> CDialog::controls() const { return controls_; }

void CDialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
}

void CDialog::setHidden(bool hidden) {
  hidden_ = hidden;
  if (hidden && presenter) presenter->hidden(*this);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The low word holds the control id; a registered handler takes precedence over OnOK and
  // OnCancel, and any other id is ignored.
  if (message == WM_COMMAND && (wParam >> 16) == BN_CLICKED) {
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (auto it = clickHandlers_.find(id); it != clickHandlers_.end()) {
      // Copied out so the call does not rely on the map entry staying in place while the handler
      // runs.
      auto handler = it->second;
      handler();
    } else if (id == IDOK) {
      OnOK();
    } else if (id == IDCANCEL) {
      OnCancel();
    }
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

INT_PTR CDialog::DoModal() {
  // Resetting lets one dialog object run DoModal again.
  ended_ = false;
  result_ = 0;
  hidden_ = false;
  if (!createWindows()) return -1;
  // Runs on every way out, exceptions included, and after the presenter has been told the dialog
  // closed.
  struct Cleanup {
    CDialog* dialog;
    ~Cleanup() {
      dialog->destroy();
      dialog->destroyWindows();
    }
  } cleanup{this};
  // Controls are bound before OnInitDialog, so it can already use the bound members.
  CDataExchange exchange(this, FALSE);
  DoDataExchange(&exchange);
  OnInitDialog();
  runLoop();
  if (presenter) presenter->closed(*this, result_);
  return result_;
}

void CDialog::runLoop() {
  // wrong counts failed lines in a row; show redraws at the start, after an accepted action and
  // after Esc.
  int wrong = 0;
  bool show = true;
  while (!ended_) {
    if (show && presenter) presenter->show(*this);
    show = false;
    std::wstring line;
    const int got = zcedGetLine(kActionPrompt, line);
    // A rejected line counts as wrong without being parsed; any other result goes through the
    // cancel button like a click, so an IDCANCEL handler sees it.
    if (got != RTNORM && got != RTREJ) {
      // The Esc key; once input has ended nothing could close the dialog.
      SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
      if (zcedInputEnded() && !ended_) EndDialog(IDCANCEL);
      show = true;
      continue;
    }
    if (got == RTNORM && perform(trimmed(line))) {
      wrong = 0;
      show = true;
    } else if (++wrong >= ZCED_MAX_ATTEMPTS) {
      zcutPrintf(text(kTooMany));
      EndDialog(IDCANCEL);
    }
  }
}

bool CDialog::perform(const std::wstring& action) {
  std::wstring rest = action;
  if (rest.empty()) return false;
  // Tried in order: show, cancel, click, then ROW = VALUE; show changes nothing but counts as
  // accepted, so the dialog is shown again.
  if (zcNamesEqualNoCase(rest, L"show")) return true;
  if (zcNamesEqualNoCase(rest, L"cancel")) {
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    return true;
  }
  if (takeWord(rest, L"click")) {
    for (CWnd* control : controls_) {
      if (!zcNamesEqualNoCase(control->windowClass().view(), L"button")) continue;
      // "click 2" also reaches a button whose id is 2; the first button in control order that
      // matches by id or by its text without ampersands is clicked.
      const bool byId = isNumber(rest) && std::stoi(rest) == control->GetDlgCtrlID();
      if (byId || zcNamesEqualNoCase(plainText(control->GetWindowText()), rest)) {
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(control->GetDlgCtrlID()), BN_CLICKED));
        return true;
      }
    }
    zcutPrintf(text(kNoButton), rest.c_str());
    return false;
  }
  const std::size_t equals = rest.find(L'=');
  if (equals == std::wstring::npos) {
    zcutPrintf(L"%s\n", text(kActionHelp));
    return false;
  }
  // "edit Width = 5" becomes "Width = 5"; the "=" is still there because takeWord needs a blank
  // after its word.
  if (!takeWord(rest, L"choose")) takeWord(rest, L"edit");
  const std::size_t at = rest.find(L'=');
  const std::wstring rowName = trimmed(std::wstring_view(rest).substr(0, at));
  const std::wstring value = trimmed(std::wstring_view(rest).substr(at + 1));
  // Grids are searched in control order, and the first grid holding the row settles the action.
  for (CWnd* control : controls_) {
    auto* grid = control->asPropertyGrid();
    if (!grid) continue;
    const auto rows = grid->rowsInOrder();
    CMFCPropertyGridProperty* row = nullptr;
    // A 1-based position in rowsInOrder with groups counted: for group G holding A and B, then C,
    // "3" is B. A row whose name is digits is reachable only by position.
    if (isNumber(rowName)) {
      const std::size_t n = std::stoul(rowName);
      if (n >= 1 && n <= rows.size()) row = rows[n - 1].first;
    } else {
      for (const auto& [candidate, depth] : rows) {
        if (zcNamesEqualNoCase(candidate->GetName(), rowName)) {
          row = candidate;
          break;
        }
      }
    }
    if (!row) continue;
    bool taken = false;
    // A row that says why it refuses a value has given the refusal: one
    // refusal, one line.
    const std::uint64_t printedBefore = zcCommandLinePrintedCount();
    // No match or an ambiguous prefix still goes in as text on a row allowing edits; on any other
    // row an ambiguous prefix is reported here and no match ends as not taken.
    if (row->GetOptionCount() > 0) {
      const int option = findOption(*row, value);
      if (option >= 0) {
        taken = grid->userChoose(row, option);
      } else if (row->IsAllowEdit()) {
        taken = grid->userEdit(row, value);
      } else if (option == kAmbiguousOption) {
        zcutPrintf(text(kAmbiguous), row->GetName(), value.c_str());
        return false;
      }
    } else {
      taken = grid->userEdit(row, value);
    }
    if (!taken && zcCommandLinePrintedCount() == printedBefore)
      zcutPrintf(text(kNotTaken), row->GetName(), value.c_str());
    return taken;
  }
  // No grid holds a row of that name or position.
  zcutPrintf(text(kNoRow), rowName.c_str());
  return false;
}

// Hidden while an editor command runs, unhidden whether it completes or is cancelled.
void CZdUiDialog::BeginEditorCommand() { setHidden(true); }
void CZdUiDialog::CompleteEditorCommand(bool) { setHidden(false); }
void CZdUiDialog::CancelEditorCommand() { setHidden(false); }
