// Files of the application framework: a file-path record, a Unicode text
// reader and a file search. Paths are wide strings in either separator ("\"
// is read as "/"); the file system sees them as UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zc/string.h"

// What the file system holds about a file: which file it is (its device
// and its index there), its size and when it was last written, in
// nanoseconds since 1970 (UTC), as fine as the file system keeps it.
struct CFileStatus {
  std::uint64_t m_device = 0;
  std::uint64_t m_fileIndex = 0;
  std::uint64_t m_size = 0;
  std::int64_t m_mtimeNanoseconds = 0;
  friend bool operator==(const CFileStatus&, const CFileStatus&) = default;
};

// A file path record. The name is the part after the last separator; the
// title is the name less its last extension ("a.b.txt" gives "a.b").
class CFile {
 public:
  // The status of the file at `path` (links followed); false when there is
  // none.
  static bool GetStatus(const wchar_t* path, CFileStatus& status);

  static constexpr unsigned modeRead = 0x0000;
  static constexpr unsigned typeText = 0x4000;
  static constexpr unsigned typeUnicode = 0x40000;

  CFile() = default;
  virtual ~CFile() = default;

  void SetFilePath(const wchar_t* path) { path_ = path; }
  CString GetFilePath() const { return path_; }
  CString GetFileName() const;
  CString GetFileTitle() const;

 private:
  CString path_;
};

// Reads a text file line by line, as the runtime's "r, ccs=UNICODE" mode
// does: a byte-order mark selects UTF-16LE or UTF-8; without one the text is
// UTF-16LE, unless its first block (up to 64 KiB, the whole of a settings
// file) holds no NUL byte: then it is UTF-8, as most editors here write it
// (UTF-16 of a text with a line end or a Latin letter always holds a NUL).
// Without `typeUnicode` a text without a mark is UTF-8. CR LF and LF end lines;
// the line is returned without them. A broken sequence or an odd last byte
// reads as U+FFFD. Only regular files open, so a device or a pipe can never
// block a read.
class CStdioFile : public CFile {
 public:
  CStdioFile();
  ~CStdioFile() override;
  CStdioFile(const CStdioFile&) = delete;
  CStdioFile& operator=(const CStdioFile&) = delete;

  // Opens for reading, the one mode there is; an open file is closed first.
  bool Open(const wchar_t* path, unsigned flags);
  // The next line; false (with `line` emptied) at the end of the file.
  bool ReadString(CString& line);
  void Close();

 private:
  struct Reader;
  std::unique_ptr<Reader> reader_;
};

// A file search: FindFile on a path whose last component may hold "*" and
// "?", then FindNextFile for each match, as the framework's loop has it:
//   bool more = find.FindFile(path);
//   while (more) { more = find.FindNextFile(); use(find.GetFilePath()); }
// The last component matches ignoring letter case, as on the host platform
// (an exact name is preferred); "." and ".." are never matches. Found paths
// are absolute, with "/" separators, in name order.
class CFileFind {
 public:
  // True when anything matches; a null path searches "*" in the working folder.
  bool FindFile(const wchar_t* path = nullptr);
  // Moves to the next match; false when that match is the last one.
  bool FindNextFile();
  // The current match (after FindNextFile); empty before.
  CString GetFilePath() const;
  CString GetFileName() const;
  void Close();

 private:
  CString folder_;  // absolute, ends in "/"
  std::vector<CString> names_;
  int current_ = -1;
};
