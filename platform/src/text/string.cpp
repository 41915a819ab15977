/*
 * Implements `CString`'s comparing, searching, editing, trimming, tokenizing, buffer and
 * formatting members on its wide string `s_`, plus checked element access for `CStringArray`. Most
 * indices and counts are clamped into the string rather than rejected, null text pointers count as
 * empty, and searches return -1 when nothing is found. Case-insensitive comparing folds each
 * character with `zcFoldCase`, and the formatting members go through `zcFormatV`.
 */
#include "zc/string.h"

#include <algorithm>
#include <cwchar>

#include "text_internal.h"
#include "zc/format.h"

namespace {

constexpr const wchar_t* kBlanks = L" \t\n\v\f\r";

// Turns any comparison result into -1, 0 or 1.
int sign(int v) { return (v > 0) - (v < 0); }

std::wstring_view orEmpty(const wchar_t* s) { return s ? std::wstring_view(s) : std::wstring_view(); }

// On a string of size 4, -3 gives 0 and 10 gives 4.
int clampIndex(int i, std::size_t size) {
  return std::clamp(i, 0, static_cast<int>(size));
}

}  // namespace

CString::CString(const char* s) : s_(s ? zcUtf8ToWide(s) : std::wstring()) {}

std::string CString::toUtf8() const { return zcWideToUtf8(s_); }

int CString::Compare(const wchar_t* other) const { return sign(view().compare(orEmpty(other))); }

// Compares characters after folding each one. When one string is a prefix of the other, the
// shorter sorts first, so "ab" against "ABC" gives -1.
int CString::CompareNoCase(const wchar_t* other) const {
  const std::wstring_view b = orEmpty(other);
  const std::size_t n = std::min(s_.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const wchar_t x = zcFoldCase(s_[i]), y = zcFoldCase(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return s_.size() == b.size() ? 0 : (s_.size() < b.size() ? -1 : 1);
}

int CString::CollateNoCase(const wchar_t* other) const { return zc_text::collate(s_, orEmpty(other), true); }

int CString::Collate(const wchar_t* other) const { return zc_text::collate(s_, orEmpty(other), false); }

CString CString::Left(int count) const { return CString(s_.substr(0, static_cast<std::size_t>(clampIndex(count, s_.size())))); }

// Right(2) on "hello" gives "lo", and a count past the length gives the whole string.
CString CString::Right(int count) const {
  const auto n = static_cast<std::size_t>(clampIndex(count, s_.size()));
  return CString(s_.substr(s_.size() - n));
}

CString CString::Mid(int first) const { return CString(s_.substr(static_cast<std::size_t>(clampIndex(first, s_.size())))); }

// `first` is clamped, a negative count gives empty text, and `substr` stops at the end.
CString CString::Mid(int first, int count) const {
  return CString(s_.substr(static_cast<std::size_t>(clampIndex(first, s_.size())),
                           static_cast<std::size_t>(std::max(count, 0))));
}

int CString::Find(wchar_t ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const auto at = s_.find(ch, static_cast<std::size_t>(start));
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const wchar_t* sub, int start) const {
  // `start` may equal the length, so an empty `sub` is found at the end.
  if (!sub || start < 0 || start > GetLength()) return -1;
  const auto at = s_.find(sub, static_cast<std::size_t>(start));
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const {
  const auto at = s_.rfind(ch);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const wchar_t* chars) const {
  if (!chars || !*chars) return -1;
  const auto at = s_.find_first_of(chars);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

// Matches do not overlap, because each search resumes after the previous match. "aaa" with "aa"
// replaced by "b" gives "ba" and returns 1. `s_` is rebuilt only when something matched.
int CString::Replace(const wchar_t* oldText, const wchar_t* newText) {
  const std::wstring_view from = orEmpty(oldText), to = orEmpty(newText);
  if (from.empty()) return 0;
  std::wstring out;
  int count = 0;
  std::size_t pos = 0;
  for (auto at = s_.find(from); at != std::wstring::npos; at = s_.find(from, pos)) {
    out.append(s_, pos, at - pos).append(to);
    pos = at + from.size();
    ++count;
  }
  if (count > 0) s_ = out.append(s_, pos, std::wstring::npos);
  return count;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
  int count = 0;
  for (auto& c : s_) {
    if (c == oldCh) {
      c = newCh;
      ++count;
    }
  }
  return count;
}

int CString::Remove(wchar_t ch) {
  const auto before = s_.size();
  std::erase(s_, ch);
  return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, const wchar_t* text) {
  s_.insert(static_cast<std::size_t>(clampIndex(index, s_.size())), orEmpty(text));
  return GetLength();
}

// `erase` stops at the end, so a count that is too large deletes only the tail.
int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) s_.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(const wchar_t* chars) { return TrimRight(chars).TrimLeft(chars); }
CString& CString::TrimLeft() { return TrimLeft(kBlanks); }
CString& CString::TrimRight() { return TrimRight(kBlanks); }

// If every character is in `chars`, `at` is npos and the whole string is erased.
CString& CString::TrimLeft(const wchar_t* chars) {
  const auto at = s_.find_first_not_of(orEmpty(chars));
  s_.erase(0, at);
  return *this;
}

CString& CString::TrimRight(const wchar_t* chars) {
  const auto at = s_.find_last_not_of(orEmpty(chars));
  s_.erase(at == std::wstring::npos ? 0 : at + 1);
  return *this;
}

CString& CString::MakeUpper() {
  for (auto& c : s_) c = zc_text::upperCase(c);
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : s_) c = zcFoldCase(c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(s_.begin(), s_.end());
  return *this;
}

// Skips leading delimiters, returns the next token, and sets `start` just past the delimiter that
// ended it. "a,,b" with "," gives "a" (start 2), then "b" (start 5), then empty text with start
// -1.
CString CString::Tokenize(const wchar_t* delimiters, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CString();
  }
  const std::wstring_view delims = orEmpty(delimiters);
  if (delims.empty()) {
    CString rest = Mid(start);
    start = GetLength();
    return rest;
  }
  const auto from = s_.find_first_not_of(delims, static_cast<std::size_t>(start));
  if (from == std::wstring::npos) {
    start = -1;
    return CString();
  }
  auto until = s_.find_first_of(delims, from);
  if (until == std::wstring::npos) until = s_.size();
  start = static_cast<int>(until) + 1;
  return CString(s_.substr(from, until - from));
}

// Grows with nulls to `minLength` but never shrinks.
wchar_t* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) s_.resize(static_cast<std::size_t>(minLength));
  return s_.data();
}

// -1 measures up to the first null. The string is never grown here.
void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(std::wcslen(s_.c_str()));
  s_.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}

void CString::Format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  s_ = zcFormatV(format, args);
  va_end(args);
}

void CString::FormatV(const wchar_t* format, va_list args) { s_ = zcFormatV(format, args); }

void CString::AppendFormat(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  s_ += zcFormatV(format, args);
  va_end(args);
}

const CString& CStringArray::GetAt(int i) const {
  if (i < 0 || i >= GetSize()) throw CInvalidArgException();
  return items_[static_cast<std::size_t>(i)];
}

CString& CStringArray::ElementAt(int i) {
  if (i < 0 || i >= GetSize()) throw CInvalidArgException();
  return items_[static_cast<std::size_t>(i)];
}

// The whole range from `i` to `i`+`count` must lie inside the array, or `CInvalidArgException` is
// thrown.
void CStringArray::RemoveAt(int i, int count) {
  if (i < 0 || count < 0 || i > GetSize() || count > GetSize() - i) throw CInvalidArgException();
  items_.erase(items_.begin() + i, items_.begin() + i + count);
}

void CStringArray::InsertAt(int i, const CString& s) {
  if (i < 0) throw CInvalidArgException();
  // Past the end the array grows with empty strings, as the framework's does.
  if (i > GetSize()) items_.resize(static_cast<std::size_t>(i));
  items_.insert(items_.begin() + i, s);
}
