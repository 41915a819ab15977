// Order of measurement keys, point names and defaults-file keys: ordinal,
// case-sensitive comparison of the UTF-16 code units of the texts, as the
// host platform's strings compare ("B" < "a", "ZWo" < "_dt1").
#pragma once

#include <cstdint>
#include <string_view>

#include "zc/string.h"

struct OrdinalLess {
  bool operator()(const CString& a, const CString& b) const { return compare(a.view(), b.view()) < 0; }
  // Negative, 0 or positive as a sorts before, with or after b. Inline: the
  // tables of a grid compare keys on every look-up of every redraw.
  static int compare(std::wstring_view a, std::wstring_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
      const auto x = static_cast<std::uint32_t>(a[i]), y = static_cast<std::uint32_t>(b[i]);
      if (x == y) continue;
      // Below the supplementary planes a character is its own code unit.
      if (x < 0x10000u && y < 0x10000u) return x < y ? -1 : 1;
      return compareUnits(a.substr(i), b.substr(i));
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  }

 private:
  // The full walk by UTF-16 code units (surrogate pairs included).
  static int compareUnits(std::wstring_view a, std::wstring_view b);
};
