// Opening documents and the user's language.
#include "zc/shell.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "zc/string.h"

namespace {

struct ShellState {
  ZcDocumentOpener opener;
  std::optional<std::wstring> language;
};

ShellState& shell() {
  // Allocated once and never freed, so it outlives other static objects.
  static auto* state = new ShellState;
  return *state;
}

}  // namespace

int ShellExecute(void*, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters, const wchar_t*, int) {
  // Only "open" of a path starting with "/" and no parameters goes further; anything else is
  // access denied.
  if (!verb || !zcNamesEqualNoCase(verb, L"open") || !file || file[0] != L'/' ||
      (parameters && parameters[0] != L'\0'))
    return SE_ERR_ACCESSDENIED;
  struct stat st {};
  if (::stat(zcWideToUtf8(file).c_str(), &st) != 0) return SE_ERR_FNF;
  // A program is never started, whatever its name.
  if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) return SE_ERR_ACCESSDENIED;
  const ZcDocumentOpener& opener = shell().opener;
  if (!opener) return SE_ERR_NOASSOC;
  try {
    // An exception from the opener becomes SE_ERR_NOASSOC, as do a false answer and having no
    // opener.
    return opener(file) ? SE_OPENED : SE_ERR_NOASSOC;
  } catch (...) {
    return SE_ERR_NOASSOC;
  }
}

void zcSetDocumentOpener(ZcDocumentOpener opener) { shell().opener = std::move(opener); }

std::wstring zcHostLanguage() {
  // A language set by zcSetHostLanguage wins over ZCHOST_LANGUAGE; with neither the result is
  // empty.
  if (shell().language) return *shell().language;
  const char* env = std::getenv("ZCHOST_LANGUAGE");
  return env ? zcUtf8ToWide(env) : std::wstring();
}

void zcSetHostLanguage(const std::wstring& code) { shell().language = code; }

bool zcHostLanguageIs(std::wstring_view code) {
  const std::wstring language = zcHostLanguage();
  // A prefix test: "pl" matches "pl_PL".
  return language.size() >= code.size() && zcNamesEqualNoCase(std::wstring_view(language).substr(0, code.size()), code);
}

// Any language not starting with "pl", the empty one included, gets ANSI_1252.
std::wstring zcHostCodePage() { return zcHostLanguageIs(L"pl") ? L"ANSI_1250" : L"ANSI_1252"; }
