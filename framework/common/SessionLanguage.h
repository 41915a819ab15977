// The language of the modules' own texts: the host's language setting,
// "pl..." Polish, anything else (or nothing) English.
#pragma once

#include <string>
#include <string_view>

#include "zc/shell.h"
#include "zc/string.h"

inline bool polishSession() {
  const std::wstring language = zcHostLanguage();
  return language.size() >= 2 && zcNamesEqualNoCase(std::wstring_view(language).substr(0, 2), L"pl");
}
