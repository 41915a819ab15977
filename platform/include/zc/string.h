// Wide strings and string arrays of the application framework.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Raised by the string array for an index out of range or a bad argument.
class CInvalidArgException : public std::invalid_argument {
 public:
  CInvalidArgException() : std::invalid_argument("invalid argument") {}
};

class CString {
 public:
  CString() = default;
  CString(const wchar_t* s) : s_(s ? s : L"") {}
  CString(const wchar_t* s, int length)
      : s_(s && length > 0 ? std::wstring(s, static_cast<size_t>(length)) : L"") {}
  CString(std::wstring s) : s_(std::move(s)) {}
  CString(std::wstring_view s) : s_(s) {}
  CString(wchar_t ch, int repeat = 1) : s_(static_cast<size_t>(repeat > 0 ? repeat : 0), ch) {}
  // Narrow text is taken as UTF-8.
  explicit CString(const char* s);

  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  wchar_t GetAt(int i) const { return s_.at(static_cast<size_t>(i)); }
  void SetAt(int i, wchar_t ch) { s_.at(static_cast<size_t>(i)) = ch; }
  wchar_t operator[](int i) const { return GetAt(i); }
  operator const wchar_t*() const { return s_.c_str(); }
  const wchar_t* GetString() const { return s_.c_str(); }
  const std::wstring& str() const { return s_; }
  std::wstring_view view() const { return s_; }
  std::string toUtf8() const;

  // Ordinal comparison of the code units (case counts).
  int Compare(const wchar_t* other) const;
  // Comparison with letter case folded, Polish letters included; independent
  // of the process locale.
  int CompareNoCase(const wchar_t* other) const;
  // Collation (dictionary order) with case folded: Polish letters sort after
  // their base letter (a < ą < b ...); independent of the process locale.
  int CollateNoCase(const wchar_t* other) const;
  int Collate(const wchar_t* other) const;

  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  int FindOneOf(const wchar_t* chars) const;
  int Replace(const wchar_t* oldText, const wchar_t* newText);
  int Replace(wchar_t oldCh, wchar_t newCh);
  int Remove(wchar_t ch);
  int Insert(int index, const wchar_t* text);
  int Delete(int index, int count = 1);
  CString& Trim();
  CString& Trim(const wchar_t* chars);
  CString& TrimLeft();
  CString& TrimLeft(const wchar_t* chars);
  CString& TrimRight();
  CString& TrimRight(const wchar_t* chars);
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  // Next token at any of the delimiters from `start` on: leading delimiters
  // are skipped, `start` moves past the token's delimiter, and becomes -1
  // (with an empty result) when no token is left. With no delimiters the rest
  // of the text is one token and `start` moves to the end, so a loop ends.
  CString Tokenize(const wchar_t* delimiters, int& start) const;

  // Writable buffer of at least `minLength` characters; ReleaseBuffer takes
  // the text up to the first NUL (or `newLength` characters).
  wchar_t* GetBuffer(int minLength);
  wchar_t* GetBuffer() { return GetBuffer(GetLength()); }
  void ReleaseBuffer(int newLength = -1);

  // The host's wide-printf rules (%s takes a wide string).
  void Format(const wchar_t* format, ...);
  void FormatV(const wchar_t* format, va_list args);
  void AppendFormat(const wchar_t* format, ...);
  // A CString among the arguments is passed as its text (see zcPrintfArg).
  template <typename... A>
    requires(std::is_base_of_v<CString, std::remove_cvref_t<A>> || ...)
  void Format(const wchar_t* format, const A&... args);
  template <typename... A>
    requires(std::is_base_of_v<CString, std::remove_cvref_t<A>> || ...)
  void AppendFormat(const wchar_t* format, const A&... args);

  // String resource of the current resource module (see zc/win.h);
  // false when it has none of that number.
  bool LoadString(unsigned id);

  CString& operator=(const wchar_t* s) { s_ = s ? s : L""; return *this; }
  CString& operator+=(const CString& o) { s_ += o.s_; return *this; }
  CString& operator+=(const wchar_t* o) { s_ += o ? o : L""; return *this; }
  CString& operator+=(wchar_t ch) { s_ += ch; return *this; }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  friend CString operator+(const CString& a, const wchar_t* b) { return CString(a.s_ + (b ? b : L"")); }
  friend CString operator+(const wchar_t* a, const CString& b) { return CString((a ? a : L"") + b.s_); }
  friend CString operator+(const CString& a, wchar_t b) { return CString(a.s_ + b); }
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, const wchar_t* b) { return a.s_ == (b ? b : L""); }
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }
  friend auto operator<=>(const CString& a, const CString& b) { return a.s_ <=> b.s_; }

 private:
  friend class CStdioFile;  // reads a line into the string's own buffer
  std::wstring s_;
};

// An argument for a printf-style "...": a CString goes as its text, as the
// framework's callers pass it ("%s" with a CString); the compiler would
// otherwise hand the object itself to the formatter. Anything else is
// passed as it is.
template <typename T>
decltype(auto) zcPrintfArg(const T& value) {
  if constexpr (std::is_base_of_v<CString, T>) return value.GetString();
  else return (value);
}

template <typename... A>
  requires(std::is_base_of_v<CString, std::remove_cvref_t<A>> || ...)
void CString::Format(const wchar_t* format, const A&... args) {
  Format(format, zcPrintfArg(args)...);
}

template <typename... A>
  requires(std::is_base_of_v<CString, std::remove_cvref_t<A>> || ...)
void CString::AppendFormat(const wchar_t* format, const A&... args) {
  AppendFormat(format, zcPrintfArg(args)...);
}

// What a UTF-8 lead byte begins: the sequence's length (0: no sequence) and
// the range of its second byte, which rules out overlong forms, surrogates
// and code points above U+10FFFF.
struct ZcUtf8Lead {
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
};
constexpr ZcUtf8Lead zcUtf8Lead(unsigned char lead) {
  ZcUtf8Lead r;
  if (lead >= 0xC2 && lead <= 0xDF) {
    r.length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    r.length = 3;
    if (lead == 0xE0) r.low = 0xA0;
    if (lead == 0xED) r.high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    r.length = 4;
    if (lead == 0xF0) r.low = 0x90;
    if (lead == 0xF4) r.high = 0x8F;
  }
  return r;
}

// UTF-8 and wide text; an invalid sequence or code point becomes U+FFFD.
std::wstring zcUtf8ToWide(std::string_view utf8);
std::string zcWideToUtf8(std::wstring_view wide);

// The runtime's number parsing, independent of the process locale. _wtof
// takes the leading decimal number (blanks skipped, optional sign, digits,
// optional "." and digits, optional exponent) and ignores the rest; no number
// gives 0.0, a magnitude out of range +-HUGE_VAL or 0. _wtoi likewise takes
// the leading integer, clamped to the range of int. Null gives 0.
double _wtof(const wchar_t* text);
int _wtoi(const wchar_t* text);

// Case-insensitive equality as the host compares names (class names, module
// file names, commands).
bool zcNamesEqualNoCase(std::wstring_view a, std::wstring_view b);
// Letter-case folding used by CompareNoCase: ASCII and Latin-1/Latin
// Extended-A letters (the Polish ones among them) to lower case.
wchar_t zcFoldCase(wchar_t ch);
// Letter case folded, then a Latin letter's diacritical marks taken off
// ("Ć" and "ć" give "c", "Ł" gives "l"): a keyword's letters as a keyboard
// without them types them.
wchar_t zcFoldCaseAndMarks(wchar_t ch);
// Equality with letter case and Latin letters' marks folded
// (zcFoldCaseAndMarks): "SpodniceZKola" names "SpódniceZKoła". Names that
// match no other way are matched so.
bool zcNamesEqualNoMarks(std::wstring_view a, std::wstring_view b);

class CStringArray {
 public:
  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return items_.empty(); }
  int Add(const CString& s) { items_.push_back(s); return GetSize() - 1; }
  // Out-of-range indices raise CInvalidArgException.
  const CString& GetAt(int i) const;
  CString& ElementAt(int i);
  void SetAt(int i, const CString& s) { ElementAt(i) = s; }
  void RemoveAt(int i, int count = 1);
  // Past the end the array grows with empty strings; below 0 raises.
  void InsertAt(int i, const CString& s);
  void RemoveAll() { items_.clear(); }
  void SetSize(int n) { items_.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
  const CString& operator[](int i) const { return GetAt(i); }
  CString& operator[](int i) { return ElementAt(i); }
  void Append(const CStringArray& other) { items_.insert(items_.end(), other.items_.begin(), other.items_.end()); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<CString> items_;
};
