// Wide strings and string arrays of the application framework.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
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
  CString(const wchar_t* s, int length) : s_(s ? std::wstring(s, static_cast<size_t>(length)) : L"") {}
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
  // Next token at any of the delimiters from `start` on; `start` is advanced,
  // and -1 when there are no more tokens.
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
  std::wstring s_;
};

// Case-insensitive equality as the host compares names (class names, module
// file names, commands).
bool zcNamesEqualNoCase(std::wstring_view a, std::wstring_view b);
// Letter-case folding used by CompareNoCase: ASCII and Latin-1/Latin
// Extended-A letters (the Polish ones among them) to lower case.
wchar_t zcFoldCase(wchar_t ch);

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
