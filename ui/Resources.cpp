// The module's dialog resources.
#include "GridDialog.h"
#include "HelpAndBibliography.h"
#include "zc/modules.h"

namespace {

// Win32 window, button and edit style bits, with the values the Win32 headers give them; the items
// below combine them into each control's style.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD ES_MULTILINE = 0x4;
constexpr DWORD ES_AUTOVSCROLL = 0x40;
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD kGridControlStyle = 0x100;
constexpr DWORD kGridDialogStyle = 0x80C800C8;
// Style of each push button: a visible child control that Tab reaches. The bibliography's rich
// edit control also starts from it and adds its scrolling and multiline bits.
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Name and value texts handed to the property grid control; the grid item below takes them as its
// last field.
constexpr ZcDialogSetting kGridSettings[] = {
    {L"MFCPropertyGrid_HeaderCtrl", L"FALSE"},       {L"MFCPropertyGrid_DescriptionArea", L"TRUE"},
    {L"MFCPropertyGrid_AlphabeticMode", L"FALSE"},   {L"MFCPropertyGrid_ModifiedProperties", L"TRUE"},
    {L"MFCPropertyGrid_VSDotNetLook", L"TRUE"},      {L"MFCPropertyGrid_DescriptionRows", L"3"},
};

// Each item gives its id, window class, caption, x, y, width, height and style, in dialog units.
// The grid spans y 7 to 217, so the buttons at y 222 sit 5 units below it and end at 236, inside
// the dialog's height of 244.
constexpr ZcDialogItemTemplate kGridDialogItems[] = {
    {IDOK, L"button", L"OK", 37, 222, 50, 14, kButton | BS_DEFPUSHBUTTON},
    {IDCANCEL, L"button", L"Cancel", 149, 222, 50, 14, kButton},
    {kGridControlId, L"MfcPropertyGrid", L"", 7, 7, 192, 210, WS_CHILD | WS_VISIBLE | kGridControlStyle, kGridSettings},
    {kBibliographyButtonId, L"button", L"?", 7, 222, 18, 14, kButton},
};

constexpr ZcDialogItemTemplate kBibliographyItems[] = {
    {IDOK, L"button", L"OK", 259, 161, 50, 14, kButton | BS_DEFPUSHBUTTON},
    {kBibliographyTextId, L"RichEdit20W", L"", 7, 7, 302, 150,
     kButton | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL},
};

// Template fields: resource id, kind, font and point size, style, width, height and items. The
// width of 206 is the grid's 192 plus a margin of 7 on each side; the bibliography's 316 is
// likewise 7 + 302 + 7.
constexpr ZcDialogTemplate kGridDialog{
    kGridDialogResource, L"Dialog", L"MS Shell Dlg", 8, kGridDialogStyle, 206, 244, kGridDialogItems};
constexpr ZcDialogTemplate kBibliographyDialog{
    kBibliographyResource, L"Dialog", L"MS Shell Dlg", 8, kGridDialogStyle, 316, 182, kBibliographyItems};

// The null entry marks the end of the table.
constexpr const ZcDialogTemplate* kDialogs[] = {&kGridDialog, &kBibliographyDialog, nullptr};

}  // namespace

// The table is a namespace-scope constant, so the returned pointer stays valid while the module is
// loaded.
ZC_MODULE_EXPORT const ZcDialogTemplate* const* zcModuleDialogTable() { return kDialogs; }
