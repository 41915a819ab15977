#include "zc/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "text_internal.h"

namespace {

constexpr unsigned char kUtf8Bom[] = {0xEF, 0xBB, 0xBF};
constexpr unsigned char kUtf16LeBom[] = {0xFF, 0xFE};

std::wstring withSlashes(std::wstring path) {
  std::replace(path.begin(), path.end(), L'\\', L'/');
  return path;
}

std::string nativePath(const wchar_t* path) { return zcWideToUtf8(withSlashes(path)); }

std::wstring_view nameOf(std::wstring_view path) {
  const auto slash = path.find_last_of(L"/\\");
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

bool hasWildcard(std::wstring_view pattern) { return pattern.find_first_of(L"*?") != std::wstring_view::npos; }

// "*" and "?" against a name, letter case ignored. Greedy with one
// backtrack point, so the time is at most the product of the lengths.
bool matches(std::wstring_view pattern, std::wstring_view name) {
  std::size_t p = 0, n = 0, star = std::wstring_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == L'?' || zcFoldCase(pattern[p]) == zcFoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::wstring_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

}  // namespace

// ---------------------------------------------------------------- CFile

bool CFile::GetStatus(const wchar_t* path, CFileStatus& status) {
  struct stat info {};
  if (!path || ::stat(nativePath(path).c_str(), &info) != 0) return false;
  constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
  status.m_device = static_cast<std::uint64_t>(info.st_dev);
  status.m_fileIndex = static_cast<std::uint64_t>(info.st_ino);
  status.m_size = static_cast<std::uint64_t>(info.st_size);
  status.m_mtimeNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNanosecondsPerSecond +
                              static_cast<std::int64_t>(info.st_mtim.tv_nsec);
  return true;
}

CString CFile::GetFileName() const { return CString(nameOf(path_.view())); }

CString CFile::GetFileTitle() const {
  const std::wstring_view name = nameOf(path_.view());
  return CString(name.substr(0, name.rfind(L'.')));
}

// ---------------------------------------------------------------- CStdioFile

struct CStdioFile::Reader {
  std::FILE* file = nullptr;
  bool utf8 = false;
  // As large as the file (a whole settings file in one read), within bounds.
  std::vector<unsigned char> buffer;
  unsigned char* bytes = nullptr;
  std::size_t pos = 0, end = 0;
  bool exhausted = false;
  bool hasPushedBack = false;
  char32_t pushedBack = 0;

  ~Reader() {
    if (file) std::fclose(file);
  }

  // Makes up to `n` bytes available; returns how many are (fewer only at the
  // end of the file; a read error counts as the end).
  std::size_t ensure(std::size_t n) {
    if (end - pos < n && !exhausted) {
      std::memmove(bytes, bytes + pos, end - pos);
      end -= pos;
      pos = 0;
      while (end < n && !exhausted) {
        const std::size_t got = std::fread(bytes + end, 1, buffer.size() - end, file);
        if (got == 0) exhausted = true;
        end += got;
      }
    }
    return std::min(n, end - pos);
  }

  // Whether the first bytes the buffer holds (the whole of a settings file)
  // are free of NUL bytes. UTF-16 of text with a line end or a Latin letter
  // always holds one, so such bytes are UTF-8.
  bool startsWithoutNul() {
    const std::size_t n = ensure(buffer.size());
    return std::memchr(bytes + pos, 0, n) == nullptr;
  }

  bool skip(const unsigned char* mark, std::size_t size) {
    if (ensure(size) < size || std::memcmp(bytes + pos, mark, size) != 0) return false;
    pos += size;
    return true;
  }

  unsigned unit16() {
    const unsigned u = bytes[pos] | (unsigned{bytes[pos + 1]} << 8);
    pos += 2;
    return u;
  }

  // Appends the buffered characters up to the first that needs decoding or
  // may end a line; how many. Reading a text file is mostly this.
  std::size_t plainRun(std::wstring& out) {
    if (hasPushedBack) return 0;
    const unsigned char* const from = bytes + pos;
    const unsigned char* p = from;
    if (utf8) {
      for (const unsigned char* e = bytes + end; p < e && *p < 0x80 && *p != '\n' && *p != '\r';) ++p;
      out.append(from, p);
    } else {
      for (const unsigned char* e = bytes + end; e - p >= 2; p += 2) {
        const unsigned u = p[0] | (unsigned{p[1]} << 8);
        if (u == '\n' || u == '\r' || (u >= 0xD800 && u <= 0xDFFF)) break;
      }
      const std::size_t first = out.size();
      out.resize(first + static_cast<std::size_t>(p - from) / 2);
      wchar_t* w = out.data() + first;
      for (const unsigned char* q = from; q < p; q += 2) *w++ = static_cast<wchar_t>(q[0] | (unsigned{q[1]} << 8));
    }
    pos += static_cast<std::size_t>(p - from);
    return utf8 ? static_cast<std::size_t>(p - from) : static_cast<std::size_t>(p - from) / 2;
  }

  // The next character; false at the end of the file.
  bool next(char32_t& c) {
    if (hasPushedBack) {
      hasPushedBack = false;
      c = pushedBack;
      return true;
    }
    if (utf8) {
      const std::size_t available = ensure(4);
      if (available == 0) return false;
      pos += zc_text::decodeUtf8(bytes + pos, available, c);
      return true;
    }
    const std::size_t available = ensure(2);
    if (available == 0) return false;
    if (available == 1) {  // odd last byte
      ++pos;
      c = zc_text::kReplacementChar;
      return true;
    }
    const unsigned u = unit16();
    if (u >= 0xD800 && u <= 0xDBFF) {
      // A pair makes one character; a lone half is broken, and what follows
      // it is read on its own.
      if (ensure(2) == 2) {
        const unsigned low = bytes[pos] | (unsigned{bytes[pos + 1]} << 8);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          pos += 2;
          c = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
          return true;
        }
      }
      c = zc_text::kReplacementChar;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      c = zc_text::kReplacementChar;
    } else {
      c = u;
    }
    return true;
  }
};

CStdioFile::CStdioFile() = default;
CStdioFile::~CStdioFile() = default;

bool CStdioFile::Open(const wchar_t* path, unsigned flags) {
  Close();
  SetFilePath(path);
  if (!path) return false;
  // Only a regular file: opening never waits (O_NONBLOCK) and a device or a
  // pipe, which could block a read, is refused.
  const int fd = ::open(nativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    ::close(fd);
    return false;
  }
  std::setvbuf(file, nullptr, _IONBF, 0);  // the reader buffers
  auto reader = std::make_unique<Reader>();
  reader->file = file;
  // One byte more than the file reads it and meets its end in one go.
  constexpr std::size_t kMinBuffer = 4096, kMaxBuffer = 64 * 1024;
  reader->buffer.resize(std::clamp(static_cast<std::size_t>(info.st_size) + 1, kMinBuffer, kMaxBuffer));
  reader->bytes = reader->buffer.data();
  if (reader->skip(kUtf8Bom, sizeof kUtf8Bom)) reader->utf8 = true;
  else if (reader->skip(kUtf16LeBom, sizeof kUtf16LeBom)) reader->utf8 = false;
  else reader->utf8 = (flags & typeUnicode) == 0 || reader->startsWithoutNul();
  reader_ = std::move(reader);
  return true;
}

bool CStdioFile::ReadString(CString& line) {
  // The line's own buffer is reused: a loop over a file allocates only when a
  // line is longer than every line before it.
  std::wstring& text = line.s_;
  text.clear();
  if (!reader_) return false;
  bool any = false;
  char32_t c = 0;
  for (;;) {
    if (reader_->plainRun(text) > 0) {
      any = true;
      continue;
    }
    if (!reader_->next(c)) break;
    any = true;
    if (c == U'\n') break;
    if (c == U'\r') {
      char32_t after = 0;
      if (reader_->next(after)) {
        if (after == U'\n') break;
        reader_->hasPushedBack = true;
        reader_->pushedBack = after;
      }
    }
    text += static_cast<wchar_t>(c);
  }
  return any;
}

void CStdioFile::Close() { reader_.reset(); }

// ---------------------------------------------------------------- CFileFind

bool CFileFind::FindFile(const wchar_t* path) {
  Close();
  const std::wstring text = withSlashes(path ? path : L"*");
  const auto slash = text.rfind(L'/');
  const std::wstring pattern = slash == std::wstring::npos ? text : text.substr(slash + 1);
  if (pattern.empty() || pattern == L"." || pattern == L"..") return false;

  namespace fs = std::filesystem;
  std::error_code error;
  fs::path folder = slash == std::wstring::npos ? fs::current_path(error)
                                                 : fs::absolute(zcWideToUtf8(text.substr(0, slash + 1)), error);
  if (error) return false;
  std::string folderText = folder.lexically_normal().string();
  if (folderText.empty() || folderText.back() != '/') folderText += '/';
  folder_ = CString(zcUtf8ToWide(folderText));

  if (!hasWildcard(pattern) && fs::exists(fs::path(folderText) / zcWideToUtf8(pattern), error)) {
    names_.push_back(CString(pattern));
    return true;
  }
  for (fs::directory_iterator it(folderText, error), end; !error && it != end; it.increment(error)) {
    std::wstring name = zcUtf8ToWide(it->path().filename().string());
    if (matches(pattern, name)) names_.push_back(CString(std::move(name)));
  }
  std::sort(names_.begin(), names_.end());
  // A name without wildcards stands for one file, as on the host platform.
  if (!hasWildcard(pattern) && names_.size() > 1) names_.resize(1);
  return !names_.empty();
}

bool CFileFind::FindNextFile() {
  const int count = static_cast<int>(names_.size());
  if (current_ + 1 < count) ++current_;
  return current_ + 1 < count;
}

CString CFileFind::GetFilePath() const {
  if (current_ < 0 || current_ >= static_cast<int>(names_.size())) return CString();
  return folder_ + names_[static_cast<std::size_t>(current_)];
}

CString CFileFind::GetFileName() const {
  if (current_ < 0 || current_ >= static_cast<int>(names_.size())) return CString();
  return names_[static_cast<std::size_t>(current_)];
}

void CFileFind::Close() {
  folder_.Empty();
  names_.clear();
  current_ = -1;
}
