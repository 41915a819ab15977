/*
 * Loads the bibliography text into its dialog and opens the help document with the shell.
 * readTextLines and joinLines turn the file into one text, which OnInitDialog puts into the rich
 * edit control and also prints on the command line. onHelpCommand checks that the module folder is
 * known and the document exists before asking the shell to open it, so each failure gets its own
 * message.
 */
#include "HelpAndBibliography.h"

#include <string>

#include "UI_Path.h"
#include "UiModule.h"
#include "UiTexts.h"
#include "zc/file.h"
#include "zc/output.h"
#include "zc/shell.h"

bool readTextLines(const CString& path, CStringArray& lines) {
  CStdioFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeText | CFile::typeUnicode)) return false;
  CString line;
  while (file.ReadString(line)) lines.Add(line);
  file.Close();
  return true;
}

CString joinLines(const CStringArray& lines, const CString& separator) {
  CString text;
  for (int i = 0; i < lines.GetSize(); ++i) {
    if (i > 0) text += separator;
    text += lines[i];
  }
  return text;
}

void Bibliography_dlg::DoDataExchange(CDataExchange* dx) {
  CZdUiDialog::DoDataExchange(dx);
  DDX_Control(dx, kBibliographyTextId, text_);
}

BOOL Bibliography_dlg::OnInitDialog() {
  CZdUiDialog::OnInitDialog();
  SetWindowText(uiText(ui_text::kBibliographyTitle));
  const CString folder = uiModuleFolder();
  // Without a module folder the dialog opens empty and nothing is printed.
  if (folder.IsEmpty()) return TRUE;
  const CString path = folder + kConfigFolder + kBibliographyFile;
  CStringArray lines;
  readTextLines(path, lines);
  // A file that cannot be opened and an empty file both leave no lines, so both print this one
  // message.
  if (lines.IsEmpty()) zcutPrintf(L"Failed to load: %s", path.GetString());
  const CString text = joinLines(lines, L"\n");
  if (!text.IsEmpty()) {
    // With the control still empty, replacing its selection inserts the whole text; FALSE means
    // the insertion cannot be undone.
    text_.ReplaceSel(text, FALSE);
    zcutPrintf(L"%s", text.GetString());
  }
  return TRUE;
}

void showBibliography() {
  Bibliography_dlg dialog;
  dialog.DoModal();
}

void onHelpCommand() {
  const CString folder = uiModuleFolder();
  if (folder.IsEmpty()) {
    printUiMessage(ui_text::kHelpFolderUnknown, {kHelpDocument});
    return;
  }
  const CString path = folder + kHelpDocument;
  if (!UI_File(path).exists()) {
    zcutPrintf(L"%s missing !", path.GetString());
    return;
  }
  const int result = ShellExecute(nullptr, L"open", path, nullptr, folder, SW_SHOWNORMAL);
  // ShellExecute returns a value above 32 on success; anything from 0 to 32 is an error code,
  // printed with the path.
  if (result <= 32) printUiMessage(ui_text::kHelpNotOpened, {path.GetString(), std::to_wstring(result).c_str()});
}
