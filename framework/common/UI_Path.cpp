/*
 * Path and string-list helpers: normalizePath cleans a backslash path, tokenize splits text into a
 * CStringArray, and UI_Path and UI_File build on both. UI_Path rewrites separators to "/" and
 * takes its last component and folder through tokenize. UI_File normalises its path once, at
 * construction, and runs its file searches on that copy.
 */
#include "UI_Path.h"

using namespace UIPathSeparators;

namespace {
const wchar_t* const kParentFolder = L"..";
const wchar_t kExtensionMark = L'.';
}  // namespace

CString normalizePath(const CString& path) {
  const CString parent(kParentFolder);
  if (path.GetLength() < parent.GetLength() || path.Right(parent.GetLength()).CompareNoCase(parent) != 0) {
    CString trimmed(path);
    trimmed.TrimRight(kBackslash);
    return trimmed;
  }
  CStringArray parts;
  tokenize(path, kBackslash, parts, false);
  if (parts.GetSize() < 2) throw CInvalidArgException();
  // Drops the ".." and the folder before it, e.g. "C:\a\b\.." gives parts C:, a, b, .. and joins
  // back as "C:\a".
  parts.RemoveAt(parts.GetSize() - 2, 2);
  CString joined;
  for (int i = 0; i < parts.GetSize(); ++i) {
    if (i > 0) joined += kBackslash;
    joined += parts[i];
  }
  return joined;
}

void tokenize(const CString& text, const CString& delimiters, CStringArray& out, bool trim) {
  if (delimiters.IsEmpty()) {
    out.Add(text);
    return;
  }
  out.RemoveAll();
  const std::wstring_view s = text.view();
  const std::wstring_view delims = delimiters.view();
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t first = s.find_first_not_of(delims, pos);
    if (first == std::wstring_view::npos) break;
    size_t last = s.find_first_of(delims, first);
    if (last == std::wstring_view::npos) last = s.size();
    CString token(s.substr(first, last - first));
    if (trim) token.Trim(kTokenBlanks);
    out.Add(token);
    // The next find_first_not_of skips the whole delimiter run, so adjacent delimiters never yield
    // an empty token.
    pos = last;
  }
}

CString lastItem(const CStringArray& list) { return list.IsEmpty() ? CString() : list[list.GetUpperBound()]; }

CString toCString(const char* text) { return text ? CString(text) : CString(); }

CString toCString(const std::string& text) { return CString(text.c_str()); }

UI_Path& UI_Path::normalizeSeparators() {
  // Pairs go first so "\\\\" becomes one "/" rather than "//".
  path_.Replace(kDoubleBackslash, kSlash);
  path_.Replace(kBackslash, kSlash);
  return *this;
}

CString UI_Path::lastComponent() const {
  CStringArray parts;
  tokenize(path_, kSlash, parts, false);
  return lastItem(parts);
}

// E.g. "a/b/c.txt": lastComponent "c.txt" has 5 characters, leaving "a/b/" with its trailing
// slash.
CString UI_Path::folder() const { return path_.Left(path_.GetLength() - lastComponent().GetLength()); }

UI_File::UI_File(const CString& path) : normalized_(normalizePath(path)) { SetFilePath(path); }

bool UI_File::exists() const {
  CFileFind finder;
  return finder.FindFile(normalized_);
}

CString UI_File::extension() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind(kExtensionMark);
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString UI_File::nameWithoutExtension() const {
  const CString name = GetFileName();
  const CString ext = extension();
  // The extra 1 drops the dot itself: "a.tar.gz" has extension "gz" and gives "a.tar".
  return ext.IsEmpty() ? name : name.Left(name.GetLength() - ext.GetLength() - 1);
}

CString UI_File::fullPath() const {
  if (!hasExtension()) return normalized_;
  CFileFind finder;
  if (!finder.FindFile(normalized_)) return normalized_;
  // CFileFind needs FindNextFile before GetFilePath can read the first match.
  finder.FindNextFile();
  return finder.GetFilePath();
}
