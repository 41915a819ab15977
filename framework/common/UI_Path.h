// Paths and string lists shared by the defaults reader, the block loader and
// the interface module.
#pragma once

#include <string>

#include "zc/file.h"
#include "zc/string.h"

namespace UIPathSeparators {
inline constexpr const wchar_t* kSlash = L"/";
inline constexpr const wchar_t* kBackslash = L"\\";
inline constexpr const wchar_t* kDoubleBackslash = L"\\\\";
}  // namespace UIPathSeparators

class UI_StringArray : public CStringArray {};

// Without a trailing "..": the path less all trailing backslashes. With one:
// the backslash-separated parts less the last two, joined by single
// backslashes. A path ending in ".." with fewer than two parts throws
// CInvalidArgException.
CString normalizePath(const CString& path);
// Splits `text` at any of `delimiters` (runs count as one, empty tokens are
// dropped) into `out`, emptied first; `trim` strips tab, newline and space
// from each token. Without delimiters the whole text is appended as it is.
// What a trimmed token loses at either end.
inline constexpr const wchar_t* kTokenBlanks = L"\t\n ";
void tokenize(const CString& text, const CString& delimiters, CStringArray& out, bool trim);
// The last element, or an empty text.
CString lastItem(const CStringArray& list);
// Narrow text (UTF-8) as a wide text; null gives an empty text.
CString toCString(const char* text);
CString toCString(const std::string& text);

// A path turned into "/" separators, split into its last component and the
// folder before it.
class UI_Path {
 public:
  explicit UI_Path(const CString& path) : path_(path) {}
  UI_Path(const UI_Path&) = default;
  UI_Path& operator=(const UI_Path&) = default;
  virtual ~UI_Path() = default;

  // Pairs of backslashes first, then single ones, become "/".
  UI_Path& normalizeSeparators();
  // The last non-empty "/"-part; empty when there is none.
  CString lastComponent() const;
  // The path less as many characters at its end as lastComponent has.
  CString folder() const;
  const CString& path() const { return path_; }

 private:
  CString path_;
};

// A file path record with the name queries of the block loader.
class UI_File : public CFile {
 public:
  explicit UI_File(const CString& path);

  // Whether a file search for the normalised path finds anything.
  bool exists() const;
  // After the last "." of the file name; empty when the name has none.
  CString extension() const;
  bool hasExtension() const { return !extension().IsEmpty(); }
  CString nameWithoutExtension() const;
  // With an extension: the absolute path a file search for the normalised
  // path finds (the normalised path when it finds nothing); without one: the
  // normalised path.
  CString fullPath() const;
  const CString& normalizedPath() const { return normalized_; }

 private:
  CString normalized_;
};
