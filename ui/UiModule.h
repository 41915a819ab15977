// The interface module's entry: it has the host load the database module,
// loads the text library, registers its commands and its demand-load entry.
#pragma once

#include <initializer_list>
#include <string>

#include "zc/modules.h"
#include "zc/string.h"

inline constexpr const wchar_t* kUiModuleFileName = L"Selvar_Ui.zrx";
inline constexpr const wchar_t* kDatabaseModuleFileName = L"SelvarDB.zrx";
inline constexpr const wchar_t* kUiTextLibraryFileName = L"Selvar_LP.dll";
inline constexpr const char* kUiTextExport = "SetUp";
inline constexpr const wchar_t* kUiCommandGroup = L"SELVAR_GRIDS";
inline constexpr const wchar_t* kUiDemandLoadAppName = L"SelvarGridsUI";
inline constexpr const wchar_t* kUiDemandLoadDescription = L"Dynamic Grids: Selvar";

// The text library's export: fills the text of that number; its result is
// not used.
using UiTextExport = int (*)(int number, CString* text);

// The folder of this module, found through its own instance handle, with
// "/" separators and a trailing "/"; empty when unknown.
CString uiModuleFolder();
// The text of that number from the text library; without the library (or
// without its export) "#" and the number, so that every text stays distinct.
CString uiText(int number);
// A message of the module: the text of that number with "%1", "%2", ...
// replaced by the arguments (a text is never a format); a text without
// those places (no library) is followed by the arguments, so that nothing
// of the message is lost.
std::wstring uiMessage(int number, std::initializer_list<const wchar_t*> arguments);
// Prints `uiMessage` on a line of its own.
void printUiMessage(int number, std::initializer_list<const wchar_t*> arguments);
// This module's instance handle (its resources).
HINSTANCE uiModuleInstance();

// Has the host load the database module at that path unless it is loaded;
// 0, or 3 when it could not be loaded. `loadedHere` tells whether this call
// loaded it.
int ensureDatabaseLoaded(const CString& path, ZcRxDynamicLinker* linker, bool& loadedHere);

// Message handlers of the entry, exposed for tests.
void initUiApp(void* appId);
void unloadUiApp();
