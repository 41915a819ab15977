// Shell services: opening a document with whatever the user's desktop opens
// it with, and the user's language.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "zc/win.h"

// Results of ShellExecute below 33 are failures.
inline constexpr int SE_ERR_FNF = 2;           // no such file
inline constexpr int SE_ERR_ACCESSDENIED = 5;  // refused: not a document by absolute path
inline constexpr int SE_ERR_NOASSOC = 31;      // nothing opens documents here
inline constexpr int SE_OPENED = 42;           // any value above 32 is success
inline constexpr int SW_SHOWNORMAL = 1;

// Opens a document: only the verb "open", only a regular file named by an
// absolute path, and no parameters. A program is never started by name
// and nothing is looked up through a search path; what is refused gets
// SE_ERR_ACCESSDENIED. The document goes to the opener the host installed
// (SE_ERR_NOASSOC without one). `window`, `folder` and `show` are accepted
// for the caller's sake and unused.
int ShellExecute(void* window, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                 const wchar_t* folder, int show);

// The host's opener of documents: true when the document was handed on.
using ZcDocumentOpener = std::function<bool(const std::wstring& absolutePath)>;
void zcSetDocumentOpener(ZcDocumentOpener opener);

// The host's language setting: a language code such as "pl" or "en", from
// the environment variable ZCHOST_LANGUAGE unless set here; empty when unset.
std::wstring zcHostLanguage();
void zcSetHostLanguage(const std::wstring& code);
// Whether the language setting is `code` ("pl"), of any region ("pl_PL"),
// in either letter case.
bool zcHostLanguageIs(std::wstring_view code);
// The code page of the user's text that is not UTF-8 (a script saved by an
// editor of the user's system), as DXF names it: the system's ANSI code
// page of the host's language, "ANSI_1250" in Polish, else "ANSI_1252".
std::wstring zcHostCodePage();
