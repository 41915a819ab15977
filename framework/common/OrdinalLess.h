// Order of measurement keys, point names and defaults-file keys: ordinal,
// case-sensitive comparison of the UTF-16 code units of the texts, as the
// host platform's strings compare ("B" < "a", "ZWo" < "_dt1").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zc/string.h"

// A key or a point name as the look-ups take it: a view of the caller's
// text, so that looking a literal name up makes no string. A C string is
// measured only when needed, and by the hash on its way.
class KeyView {
 public:
  KeyView(const wchar_t* text) : data_(text ? text : L""), size_(kUnmeasured) {}
  KeyView(const CString& text) : KeyView(text.view()) {}
  KeyView(const std::wstring& text) : KeyView(std::wstring_view(text)) {}
  KeyView(std::wstring_view text) : data_(text.data()), size_(text.size()) {}

  std::wstring_view view() const {
    if (size_ == kUnmeasured) size_ = std::char_traits<wchar_t>::length(data_);
    return {data_, size_};
  }
  CString str() const { return CString(view()); }

  // FNV-1a over the code units: the key tables' hash.
  static std::uint32_t hashOf(std::wstring_view text) {
    std::uint32_t h = kHashBasis;
    for (const wchar_t c : text) h = (h ^ static_cast<std::uint32_t>(c)) * kHashPrime;
    return h;
  }
  std::uint32_t hash() const {
    if (size_ != kUnmeasured) return hashOf({data_, size_});
    std::uint32_t h = kHashBasis;
    std::size_t n = 0;
    for (; data_[n] != L'\0'; ++n) h = (h ^ static_cast<std::uint32_t>(data_[n])) * kHashPrime;
    size_ = n;
    return h;
  }

 private:
  static constexpr std::size_t kUnmeasured = static_cast<std::size_t>(-1);
  static constexpr std::uint32_t kHashBasis = 2166136261u, kHashPrime = 16777619u;
  const wchar_t* data_;
  mutable std::size_t size_;
};

struct OrdinalLess {
  // Tables keyed by CString are searched by any view of a text.
  using is_transparent = void;
  bool operator()(KeyView a, KeyView b) const { return compare(a.view(), b.view()) < 0; }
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
