#include "INI.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "Printer.h"
#include "UI_Path.h"
#include "zc/file.h"
#include "zc/modules.h"
#include "zc/win.h"

namespace {
const wchar_t* const kNumberStart = L"0123456789.,-";
const wchar_t* const kMissingFileMark = L"! ";
const wchar_t kDecimalComma = L',';
const wchar_t kDecimalPoint = L'.';

bool sameSectionName(const INISection& section, const CString& name) {
  return INI::valueOf(section, INI::kNameKey).CollateNoCase(name) == 0;
}
}  // namespace

INI::INI() {
  const CString folder = moduleFolder();
  if (folder.IsEmpty()) return;
  path_ = folder + kConfigFolder + kFileName;
  load(path_);
}

INI::INI(const CString& filePath) : path_(filePath) { load(path_); }

void INI::load(const CString& filePath) {
  std::optional<CString> normalized;
  try {
    normalized = normalizePath(filePath);
  } catch (const CInvalidArgException&) {
    // A path ending in a ".." that climbs above its first part names no file.
  }
  CFileFind finder;
  if (!normalized || !finder.FindFile(*normalized)) {
    ZWPrinter().print(filePath + kMissingFileMark);
    printErrorStatus(Zcad::eFileNotFound);
    return;
  }
  CStdioFile file;
  if (!file.Open(*normalized, CFile::modeRead | CFile::typeText | CFile::typeUnicode)) return;
  CStringArray lines;
  CString line;
  while (file.ReadString(line)) lines.Add(line);
  file.Close();
  interpret(lines);
}

void INI::interpret(const CStringArray& lines) {
  std::optional<INISection> open;
  for (CString line : lines) {
    const int comment = line.Find(kComment);
    if (comment >= 0) line = line.Left(comment);
    if (line.IsEmpty()) continue;

    const int headerOpen = line.Find(kHeaderOpen);
    const int headerClose = line.Find(kHeaderClose);
    if (headerOpen >= 0 && headerClose > headerOpen) {
      if (open) sectionList_.push_back(*open);
      open = INISection{};
      (*open)[kNameKey] = line.Mid(headerOpen + 1, headerClose - headerOpen - 1);
      continue;
    }
    if (line.Find(kKeySeparator) > 0 && open) {
      CStringArray tokens;
      tokenize(line, kKeySeparator, tokens, true);
      if (tokens.GetSize() >= 2) (*open)[tokens[0]] = tokens[1];
    }
  }
  if (open) sectionList_.push_back(*open);
}

INI INI::sections(const CString& name) const {
  INI found{Empty{}};
  found.path_ = path_;
  for (const INISection& s : sectionList_)
    if (sameSectionName(s, name)) found.sectionList_.push_back(s);
  return found;
}

INISection INI::section(int index) const {
  if (index < 0 || index >= sectionCount()) return {};
  return sectionList_[static_cast<size_t>(index)];
}

Measurements INI::readSection(const CString& name) const {
  Measurements table;
  for (const INISection& s : sectionList_) {
    if (!sameSectionName(s, name)) continue;
    for (const auto& [key, value] : s) table.setValue(key, toDouble(value));
    break;
  }
  return table;
}

double INI::toDouble(const CString& value) {
  if (value.IsEmpty() || CString(kNumberStart).Find(value[0]) < 0) return 0.0;
  // The runtime's conversion takes the longest decimal number at the start;
  // only ASCII can belong to it.
  std::string narrow;
  for (wchar_t ch : value.view()) {
    if (ch > 0x7F) break;
    narrow += static_cast<char>(ch == kDecimalComma ? kDecimalPoint : ch);
  }
  double result = 0.0;
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), result);
  (void)end;
  if (error != std::errc() || !std::isfinite(result)) return 0.0;
  return result;
}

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
