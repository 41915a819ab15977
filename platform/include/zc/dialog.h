// Windows and dialogs of the application framework, as models: a dialog is
// built from its template (a module's resource, zc/modules.h), its controls
// are windows with ids and texts, and its modal loop takes the user's actions
// from the one input queue (zc/input.h). Whoever shows dialogs to a person
// (the host program) installs a presenter; without one nothing is shown and
// the actions are read all the same.
//
// The actions of the modal loop, one per line:
//   show                  the presenter shows the dialog again
//   click BUTTON          a button by its id or its text (letter case ignored)
//   [choose|edit] ROW = VALUE
//                         a property-grid row by its number in the form or
//                         its name; VALUE is the text typed into the row, or
//                         for a row with options an option's text, unique
//                         prefix or number in the list
//   cancel                as the Esc key (so are *Cancel* and the end of input)
// Five wrong actions in a row cancel the dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "zc/modules.h"
#include "zc/string.h"
#include "zc/win.h"

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;

inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT BN_CLICKED = 0;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// WM_COMMAND's first parameter: the control id and the notification code.
constexpr WPARAM MAKEWPARAM(unsigned low, unsigned high) {
  return static_cast<WPARAM>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}

struct CRect {
  LONG left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

class CDialog;
class CMFCPropertyGridCtrl;

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  int GetDlgCtrlID() const { return id_; }
  const CString& windowClass() const { return class_; }
  void SetWindowText(const wchar_t* text) { text_ = text ? text : L""; }
  CString GetWindowText() const { return text_; }
  void GetWindowText(CString& text) const { text = text_; }
  void GetWindowRect(CRect* rect) const;
  CWnd* GetParent() const { return parent_; }
  // Whether the window exists (between its creation and its destruction).
  bool IsWindow() const { return created_; }

  // Runs the handler of the message map, else the window's default (0).
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // The window as a property grid, when it is one.
  virtual CMFCPropertyGridCtrl* asPropertyGrid() { return nullptr; }

 protected:
  using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
  // The message map: one handler per message, entered by the constructor.
  void onMessage(UINT message, MessageHandler handler) { messageMap_[message] = std::move(handler); }
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Called when the window becomes this object's (DDX_Control).
  virtual void PreSubclassWindow() {}
  // Before the window is destroyed.
  virtual void OnDestroy() {}

 private:
  friend class CDialog;
  friend void DDX_Control(class CDataExchange*, int, CWnd&);
  void create(CWnd* parent, const ZcDialogItemTemplate& item, int pixelsX, int pixelsY);
  void destroy();

  int id_ = 0;
  CString class_;
  CString text_;
  CRect rect_;
  CWnd* parent_ = nullptr;
  bool created_ = false;
  std::map<UINT, MessageHandler> messageMap_;
};

class CButton : public CWnd {};

// A rich text box: the text as a whole, the caret at its end.
class CRichEditCtrl : public CWnd {
 public:
  // Replaces the (empty) selection at the caret by the text.
  void ReplaceSel(const wchar_t* text, BOOL canUndo = FALSE);
};

class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CDialog* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
};

// Makes the dialog's control of that id the given object's window (once);
// its PreSubclassWindow runs.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
 public:
  // The dialog of a template found through the resource chain.
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  // The dialog of a template held in memory (not looked up).
  explicit CDialog(const ZcDialogTemplate& dialogTemplate, CWnd* parent = nullptr);
  ~CDialog() override;

  // Builds the windows, exchanges data, initialises, then runs the modal
  // loop until EndDialog; the result given to EndDialog, or -1 when the
  // template is missing.
  virtual INT_PTR DoModal();
  void EndDialog(int result);

  // The control of that id (the object bound to it, else the dialog's own).
  CWnd* GetDlgItem(int id) const;
  // The controls in template order.
  std::vector<CWnd*> controls() const;
  UINT templateId() const { return templateId_; }
  // While the drawing editor has the user (between Begin- and
  // CompleteEditorCommand of a host dialog).
  bool isHidden() const { return hidden_; }

 protected:
  virtual void DoDataExchange(CDataExchange*) {}
  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // The message map's entry for a button: BN_CLICKED of that id.
  void onClicked(int id, std::function<void()> handler) { clickHandlers_[id] = std::move(handler); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void setHidden(bool hidden);

 private:
  friend void DDX_Control(CDataExchange*, int, CWnd&);
  bool createWindows();
  void destroyWindows();
  void runLoop();
  bool perform(const std::wstring& action);

  UINT templateId_;
  const ZcDialogTemplate* indirect_ = nullptr;
  const ZcDialogTemplate* template_ = nullptr;
  std::vector<std::unique_ptr<CWnd>> own_;  // the controls nobody bound
  std::vector<CWnd*> controls_;             // template order
  std::map<int, std::function<void()>> clickHandlers_;
  bool ended_ = false;
  int result_ = 0;
  bool hidden_ = false;
};

// The host's dialog: it can hand the user to the drawing editor (the dialog
// is hidden while a command such as a drag runs) and take them back.
class CZdUiDialog : public CDialog {
 public:
  using CDialog::CDialog;
  void BeginEditorCommand();
  void CompleteEditorCommand(bool restoreCommand = true);
  void CancelEditorCommand();
};

// Shows dialogs to a person.
class ZcDialogPresenter {
 public:
  virtual ~ZcDialogPresenter() = default;
  // The dialog as it is now (after it opens, after each action, on "show",
  // when it comes back from the drawing editor).
  virtual void show(const CDialog& dialog) = 0;
  // The drawing editor has the user.
  virtual void hidden(const CDialog& dialog) = 0;
  // The dialog has closed with that result.
  virtual void closed(const CDialog& dialog, int result) = 0;
};
// Installs the presenter (not owned); null removes it.
void zcSetDialogPresenter(ZcDialogPresenter* presenter);
