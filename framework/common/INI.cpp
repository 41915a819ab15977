#include "INI.h"

#include <charconv>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Printer.h"
#include "UI_Path.h"
#include "zc/file.h"
#include "zc/modules.h"
#include "zc/win.h"

namespace {
const wchar_t* const kNumberStart = L"0123456789.,+-";
const wchar_t kPlus = L'+';
const wchar_t* const kMissingFileMark = L"! ";
const wchar_t kDecimalComma = L',';
const wchar_t kDecimalPoint = L'.';

// Collation ignoring case never takes texts of two lengths for equal: only
// names of one length are collated.
bool sameSectionName(const CString& sectionName, const CString& name) {
  return sectionName.GetLength() == name.GetLength() && sectionName.CollateNoCase(name) == 0;
}

// A file that is not there or does not read is said each time: without it
// every measurement would be 0 in silence.
void reportUnread(const CString& filePath, Zcad::ErrorStatus status) {
  ZWPrinter().print(filePath + kMissingFileMark);
  printErrorStatus(status);
}
}  // namespace

INI::INI() {
  const CString folder = moduleFolder();
  if (folder.IsEmpty()) return;
  path_ = folder + kConfigFolder + kFileName;
  load(path_);
}

INI::INI(const CString& filePath) : path_(filePath) { load(path_); }

INI INI::fromText(std::wstring_view text) {
  INI reader{Empty{}};
  reader.sections_ = interpret(text);
  reader.fileFound_ = true;
  return reader;
}

namespace {

// A file last written this long before it was read cannot be written again
// with the same modification time: file systems keep that time in steps of
// up to two seconds, and a step may lag behind the clock.
constexpr std::int64_t kSettledNanoseconds = 3'000'000'000;

// The text of the last file read and its sections, and which file it was.
struct LastRead {
  std::mutex lock;
  std::wstring text;
  std::shared_ptr<const void> parsed;
  CString path;
  CFileStatus status;
  // The file had settled when it was read: the same status means the same
  // text, and the file need not be read again.
  bool settled = false;
};

std::int64_t nanosecondsNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

LastRead& lastRead() {
  static LastRead last;
  return last;
}

// White space around a key or a value is not part of it: a line ending
// "\r\r\n" (which an earlier release read) leaves a carriage return, and an
// editor may leave a no-break space.
constexpr const wchar_t* kLineBlanks = L" \t\n\r\v\f\u00A0";

std::wstring_view trimmed(std::wstring_view s) {
  const size_t first = s.find_first_not_of(kLineBlanks);
  if (first == std::wstring_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kLineBlanks) - first + 1);
}

}  // namespace

void INI::load(const CString& filePath) {
  std::optional<CString> normalized;
  try {
    normalized = normalizePath(filePath);
  } catch (const CInvalidArgException&) {
    // A path ending in a ".." that climbs above its first part names no file.
  }
  // A file read whole once is the same text for as long as it is the same
  // file of the same size and modification time.
  const std::int64_t now = nanosecondsNow();
  CFileStatus status;
  const bool hasStatus = normalized && CFile::GetStatus(*normalized, status);
  LastRead& last = lastRead();
  if (hasStatus) {
    const std::lock_guard<std::mutex> guard(last.lock);
    if (last.parsed && last.settled && last.status == status && last.path == *normalized) {
      sections_ = std::static_pointer_cast<const Parsed>(last.parsed);
      fileFound_ = true;
      return;
    }
  }
  CFileFind finder;
  if (!normalized || !finder.FindFile(*normalized)) {
    reportUnread(filePath, Zcad::eFileNotFound);
    return;
  }
  fileFound_ = true;
  CStdioFile file;
  // A folder of that name, or a file this process may not read.
  if (!file.Open(*normalized, CFile::modeRead | CFile::typeText | CFile::typeUnicode)) {
    reportUnread(filePath, Zcad::eFileAccessError);
    return;
  }
  const std::lock_guard<std::mutex> guard(last.lock);
  // What the file was before it was read: a change while reading shows as
  // another status the next time.
  last.path = *normalized;
  last.status = status;
  last.settled = hasStatus && status.m_mtimeNanoseconds < now - kSettledNanoseconds;
  // The lines are matched against the last file's text as they come; the
  // text is gathered only from where they first differ.
  const std::wstring_view lastText = last.parsed ? std::wstring_view(last.text) : std::wstring_view();
  std::size_t matched = 0;
  bool same = last.parsed != nullptr;
  std::wstring text;
  CString line;
  while (file.ReadString(line)) {
    const std::wstring_view read = line.view();
    if (same) {
      const std::size_t end = matched + read.size();
      if (end < lastText.size() && lastText[end] == L'\n' && lastText.substr(matched, read.size()) == read) {
        matched = end + 1;
        continue;
      }
      same = false;
      text.assign(lastText.substr(0, matched));
    }
    text += read;
    text += L'\n';
  }
  file.Close();
  if (same) {
    if (matched == lastText.size()) {
      sections_ = std::static_pointer_cast<const Parsed>(last.parsed);
      return;
    }
    text.assign(lastText.substr(0, matched));  // the file ended early
  }
  sections_ = interpret(text);
  last.text = std::move(text);
  last.parsed = sections_;
}

namespace {

// The lines of a text one by one, each without its comment, empty ones
// left out; `each` gets the line, where it starts and the whole line as
// written.
template <typename Each>
void forEachLine(std::wstring_view text, Each each) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring_view::npos) end = text.size();
    const std::wstring_view written = text.substr(start, end - start);
    const size_t at = start;
    start = end + 1;
    const std::wstring_view line = written.substr(0, written.find(INI::kComment));
    if (!line.empty()) each(line, at, written);
  }
}

// A line's key and value: the text before its first "=" and after it, each
// trimmed (a value may hold another "=", which no number does); false for a
// line without "=".
bool keyLine(std::wstring_view line, std::wstring_view& key, std::wstring_view& value) {
  const size_t separator = line.find(INI::kKeySeparator);
  if (separator == std::wstring_view::npos) return false;
  key = trimmed(line.substr(0, separator));
  value = trimmed(line.substr(separator + 1));
  return true;
}

}  // namespace

std::shared_ptr<const INI::Parsed> INI::interpret(std::wstring_view read) {
  auto parsed = std::make_shared<Parsed>();
  parsed->text = std::make_shared<const std::wstring>(read);
  const std::wstring_view text = *parsed->text;
  std::optional<Placed> open;
  forEachLine(text, [&](std::wstring_view line, size_t at, std::wstring_view written) {
    const size_t headerOpen = line.find(kHeaderOpen);
    const size_t headerClose = line.find(kHeaderClose);
    if (headerOpen != std::wstring_view::npos && headerClose != std::wstring_view::npos && headerClose > headerOpen) {
      if (open) {
        open->body.second = at;
        parsed->sections.push_back(std::move(*open));
      }
      const size_t bodyStart = std::min(text.size(), at + line.size());
      open = Placed{CString(line.substr(headerOpen + 1, headerClose - headerOpen - 1)), {at, written.size()},
                    {bodyStart, bodyStart}};
      return;
    }
    // A line keyed as the section's own name gives it another.
    std::wstring_view key, value;
    if (open && line.find(kNameKey) != std::wstring_view::npos && keyLine(line, key, value) && key == kNameKey)
      open->name = CString(value);
  });
  if (open) {
    open->body.second = text.size();
    parsed->sections.push_back(std::move(*open));
  }
  return parsed;
}

INISection INI::entries(const Placed& placed) const {
  INISection section;
  section[kNameKey] = placed.name;
  const auto [start, end] = placed.body;
  forEachLine(std::wstring_view(*sections_->text).substr(start, end - start),
              [&section](std::wstring_view line, size_t, std::wstring_view) {
                std::wstring_view key, value;
                if (keyLine(line, key, value) && !key.empty()) section[CString(key)] = CString(value);
              });
  return section;
}

template <typename Each>
void INI::forEachNamed(const CString& name, Each each) const {
  for (const Placed& placed : sections_->sections)
    if (sameSectionName(placed.name, name) && !each(placed)) return;
}

INI INI::sections(const CString& name) const {
  INI found{Empty{}};
  found.path_ = path_;
  found.fileFound_ = fileFound_;
  auto subset = std::make_shared<Parsed>();
  subset->text = sections_->text;
  forEachNamed(name, [&subset](const Placed& placed) {
    subset->sections.push_back(placed);
    return true;
  });
  found.sections_ = std::move(subset);
  return found;
}

INISection INI::section(int index) const {
  if (index < 0 || index >= sectionCount()) return {};
  return entries(sections_->sections[static_cast<size_t>(index)]);
}

Measurements INI::readSection(const CString& name) const {
  Measurements table;
  forEachNamed(name, [&](const Placed& placed) {
    for (const auto& [key, value] : entries(placed)) table.setValue(key, toDouble(value));
    return false;
  });
  return table;
}

std::optional<std::vector<INIKeyLine>> INI::keyLines(const CString& name) const {
  std::optional<std::vector<INIKeyLine>> found;
  forEachNamed(name, [&](const Placed& placed) {
    std::vector<INIKeyLine>& lines = found.emplace();
    const auto [start, end] = placed.body;
    const std::wstring_view body = std::wstring_view(*sections_->text).substr(start, end - start);
    forEachLine(body, [&lines](std::wstring_view line, size_t, std::wstring_view written) {
      if (trimmed(line).empty()) return;
      std::wstring_view key, value;
      const bool separated = keyLine(line, key, value);
      lines.push_back({CString(key), CString(value), CString(trimmed(written)), separated});
    });
    return false;
  });
  return found;
}

std::optional<CString> INI::writtenName(const CString& name) const {
  std::optional<CString> found;
  forEachNamed(name, [&found](const Placed& placed) {
    found = placed.name;
    return false;
  });
  return found;
}

std::vector<CString> INI::headerLines(const CString& name) const {
  std::vector<CString> lines;
  forEachNamed(name, [&](const Placed& placed) {
    const auto [start, size] = placed.header;
    lines.emplace_back(trimmed(std::wstring_view(*sections_->text).substr(start, size)));
    return true;
  });
  return lines;
}

std::vector<CString> INI::sectionNames() const {
  std::vector<CString> names;
  for (const Placed& placed : sections_->sections) names.push_back(placed.name);
  return names;
}

namespace {

// The leading decimal number of the text.
std::optional<double> leadingNumber(const CString& value) {
  if (value.IsEmpty() || CString(kNumberStart).Find(value[0]) < 0) return std::nullopt;
  // The runtime's conversion takes the longest decimal number at the start;
  // only ASCII can belong to it, and its sign only when it is a minus.
  std::wstring_view text = value.view();
  if (text.front() == kPlus) text.remove_prefix(1);
  std::string narrow;
  for (wchar_t ch : text) {
    if (ch > 0x7F) break;
    narrow += static_cast<char>(ch == kDecimalComma ? kDecimalPoint : ch);
  }
  double result = 0.0;
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), result);
  if (error != std::errc() || !std::isfinite(result)) return std::nullopt;
  return result;
}

}  // namespace

double INI::toDouble(const CString& value) { return leadingNumber(value).value_or(0.0); }

CString INI::moduleFolder() {
  const HMODULE module = GetModuleHandle(kModuleName);
  if (!module) return {};
  wchar_t buffer[MAX_PATH] = {};
  if (GetModuleFileName(module, buffer, MAX_PATH) == 0) return {};
  UI_Path path{CString(buffer)};
  path.normalizeSeparators();
  return path.folder();
}

CString INI::valueOf(const INISection& section, const CString& key) {
  const auto it = section.find(key);
  return it == section.end() ? CString() : it->second;
}
