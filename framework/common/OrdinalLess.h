// Order of measurement keys, point names and defaults-file keys: ordinal,
// case-sensitive comparison of the UTF-16 code units of the texts, as the
// host platform's strings compare ("B" < "a", "ZWo" < "_dt1").
#pragma once

#include <string_view>

#include "zc/string.h"

struct OrdinalLess {
  bool operator()(const CString& a, const CString& b) const { return compare(a.view(), b.view()) < 0; }
  // Negative, 0 or positive as a sorts before, with or after b.
  static int compare(std::wstring_view a, std::wstring_view b);
};
