// Order of measurement keys, point names and defaults-file keys: ordinal,
// case-sensitive comparison of the UTF-16 code units of the texts, as the
// host platform's strings compare ("B" < "a", "ZWo" < "_dt1").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "zc/string.h"

// A key or a point name as the look-ups take it: a view of the caller's
// text, so that looking a literal name up makes no string. A constant array
// (a string literal, a key constant) is measured and marked as a literal by
// the compiler: its text lies at its address for the life of the program,
// so a table may know it by that address. Only a constant may take that
// form (an array whose text is not known to the compiler is a build error
// there: pass it as a pointer). A C string is measured only when needed,
// and by the hash on its way.
class KeyView {
 public:
  template <std::size_t N>
  consteval KeyView(const wchar_t (&text)[N])
      : data_(text),
        size_(static_cast<std::uint32_t>(lengthOf(text, N)) | kLiteral),
        hash_(hashOf({text, lengthOf(text, N)})) {}
  template <std::size_t N>
  KeyView(wchar_t (&text)[N]) : KeyView(static_cast<const wchar_t*>(text), 0) {}
  // A pointer is a template too, so that a literal takes the form above.
  template <class Text>
    requires std::is_same_v<Text, const wchar_t*> || std::is_same_v<Text, wchar_t*>
  KeyView(Text text) : KeyView(static_cast<const wchar_t*>(text), 0) {}
  KeyView(std::nullptr_t) : KeyView(static_cast<const wchar_t*>(nullptr), 0) {}
  KeyView(const CString& text) : KeyView(text.view()) {}
  KeyView(const std::wstring& text) : KeyView(std::wstring_view(text)) {}
  KeyView(std::wstring_view text) : data_(text.data()), size_(static_cast<std::uint32_t>(text.size())) {}
  // A key constant reached through a pointer (a family's table of its
  // keys), marked as a literal: its text lies at its address for as long as
  // its module is loaded, which a table checks by its length and hash.
  static KeyView ofConstant(const wchar_t* text) {
    KeyView key(text, 0);
    key.hash_ = key.hash();
    key.size_ |= kLiteral;
    return key;
  }

  std::wstring_view view() const {
    if (size_ == kUnmeasured) size_ = static_cast<std::uint32_t>(std::char_traits<wchar_t>::length(data_));
    return {data_, size_ & ~kLiteral};
  }
  CString str() const { return CString(view()); }
  // Where the text starts: the same for every look-up of one literal name.
  const wchar_t* data() const { return data_; }
  // A string literal: the text at data() never changes.
  bool isLiteral() const { return (size_ & kLiteral) != 0; }
  // A literal's length and hash (the compiler's, when it was made): a
  // table checks a literal's address by them.
  std::uint32_t literalLength() const { return size_ & ~kLiteral; }
  std::uint32_t literalHash() const { return hash_; }

  // Whether the text is `text`, code unit by code unit. A C string is read
  // no further than `text` and its end, and is measured when it matches.
  bool equals(std::wstring_view text) const {
    const std::size_t n = text.size();
    if (size_ != kUnmeasured) {
      if ((size_ & ~kLiteral) != n) return false;
      // Names are a few code units: a loop, not a library call.
      for (std::size_t i = 0; i < n; ++i)
        if (data_[i] != text[i]) return false;
      return true;
    }
    for (std::size_t i = 0; i < n; ++i)
      if (data_[i] != text[i] || data_[i] == L'\0') return false;
    if (data_[n] != L'\0') return false;
    size_ = static_cast<std::uint32_t>(n);
    return true;
  }

  // FNV-1a over the code units: the key tables' hash.
  static constexpr std::uint32_t hashOf(std::wstring_view text) {
    std::uint32_t h = kHashBasis;
    for (const wchar_t c : text) h = (h ^ static_cast<std::uint32_t>(c)) * kHashPrime;
    return h;
  }
  std::uint32_t hash() const {
    if (isLiteral()) return hash_;
    if (size_ != kUnmeasured) return hashOf({data_, size_ & ~kLiteral});
    std::uint32_t h = kHashBasis;
    std::uint32_t n = 0;
    for (; data_[n] != L'\0'; ++n) h = (h ^ static_cast<std::uint32_t>(data_[n])) * kHashPrime;
    size_ = n;
    return h;
  }

 private:
  // Sixteen bytes, passed in registers: the length (a name is far shorter
  // than 2^31 code units) with the literal mark in its top bit, and a
  // literal's hash.
  static constexpr std::uint32_t kLiteral = 0x80000000u;
  static constexpr std::uint32_t kUnmeasured = 0x7FFFFFFFu;
  static constexpr std::uint32_t kHashBasis = 2166136261u, kHashPrime = 16777619u;
  KeyView(const wchar_t* text, int) : data_(text ? text : L""), size_(kUnmeasured) {}
  // Up to the first NUL, as a C string reads.
  static constexpr std::size_t lengthOf(const wchar_t* text, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && text[n] != L'\0') ++n;
    return n;
  }

  const wchar_t* data_;
  mutable std::uint32_t size_;
  std::uint32_t hash_ = 0;  // a literal's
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
