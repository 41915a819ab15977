// The bibliography dialog (the drafting methods the grids follow, from
// "Config/Bibliography.txt") and the help command, which opens the user
// guide "Norvalith_Selvar_Grids.pdf" from the module's folder.
#pragma once

#include "zc/dialog.h"
#include "zc/string.h"

inline constexpr UINT kBibliographyResource = 38201;
inline constexpr int kBibliographyTextId = 38202;
inline constexpr const wchar_t* kBibliographyFile = L"Bibliography.txt";
inline constexpr const wchar_t* kConfigFolder = L"Config/";
inline constexpr const wchar_t* kHelpDocument = L"Norvalith_Selvar_Grids.pdf";

class Bibliography_dlg : public CZdUiDialog {
 public:
  Bibliography_dlg() : CZdUiDialog(kBibliographyResource) {}
  const CRichEditCtrl& text() const { return text_; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

 private:
  CRichEditCtrl text_;
};

// Reads a Unicode text file (UTF-16LE with or without byte-order mark, or
// UTF-8 with one) line by line into `lines`; false, `lines` unchanged, when
// it cannot be opened.
bool readTextLines(const CString& path, CStringArray& lines);
CString joinLines(const CStringArray& lines, const CString& separator);

void showBibliography();
void onHelpCommand();
