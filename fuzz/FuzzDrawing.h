// What the fuzz targets share: the database module loaded once (its grid
// classes are what the readers make), and the round trip every input that
// opens must survive: saved in both formats, each file opens again and
// saves as the same file; every DXF saved, directly or through the binary
// format, has the structure another program's reader needs (an owner's
// attributes or vertices up to its SEQEND, each value of its group code's
// type, no handle named that the file lacks nor one of two records, where
// the input had neither), and keeps what a DXF input had unless OPEN named
// what it left: its records of every type (up to its EOF, a type in any
// letter case), its 102 groups, its extended data's applications, its
// header variables and its current layer, its text read as OPEN reads it
// (in its code page, escapes decoded). A
// finding is reported and aborts the run, so that libFuzzer keeps the
// input.
#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Drawing.h"
#include "DrawingFiles.h"
#include "DxfFormat.h"
#include "DxfText.h"
#include "Text.h"
#include "zc/modules.h"
#include "zc/output.h"

namespace zcfuzz {

[[noreturn]] inline void finding(const char* what, const std::wstring& detail) {
  std::fprintf(stderr, "FINDING: %s: %s\n", what, host::utf8(detail).c_str());
  std::abort();
}

// Maps every module in the folder of the database module for the whole
// run, before the host loads any. The host unmaps a module that nothing
// holds (the COM server, loaded for a moment while a grid class is set
// up), and libFuzzer clears the coverage counters of every module it saw
// after each input: in unmapped memory, a crash on the first input.
inline void keepModulesMapped() {
  const std::filesystem::path folder = std::filesystem::path(ZCFUZZ_MODULE).parent_path();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".zrx" && extension != ".dll") continue;
    // One that does not map, the host cannot load either.
    (void)::dlopen(entry.path().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  }
}

// Loads the database module beside the program once; its grid classes are
// then registered for the readers.
inline void loadModuleOnce() {
  static const bool loaded = [] {
    keepModulesMapped();
    ZcRxDynamicLinker* linker = zcrxDynamicLinker();
    if (!linker || !linker->loadModule(host::wide(ZCFUZZ_MODULE).c_str(), false))
      finding("setup", L"the database module " + host::wide(ZCFUZZ_MODULE) + L" does not load");
    return true;
  }();
  (void)loaded;
}

// The grid classes the module registers.
inline const std::vector<ZcRxClass*>& gridClasses() {
  static const std::vector<ZcRxClass*> classes = [] {
    std::vector<ZcRxClass*> out;
    const ZcRxClass* root = host::registeredClass(L"DynamicGridEnt");
    for (const auto& [name, object] : zcrxClassDictionary()->entries())
      if (ZcRxClass* cls = ZcRxClass::cast(object); cls && root && cls->isDerivedFrom(root)) out.push_back(cls);
    return out;
  }();
  return classes;
}

// Saves the drawing in both formats, opens each file again and saves that
// in its format: the same file.
inline void saveAndReopen(const ZcDbDatabase& db) {
  for (host::DrawingFormat format : {host::DrawingFormat::kBinary, host::DrawingFormat::kDxf}) {
    const wchar_t* name = format == host::DrawingFormat::kDxf ? L"DXF" : L"binary";
    std::string saved, savedAgain;
    host::SaveSummary summary;
    std::wstring error;
    if (!host::encodeDrawing(&db, format, saved, summary, error))
      finding("a drawing that opened does not save", std::wstring(name) + L": " + error);
    host::OpenSummary again;
    const host::DatabasePtr reopened = host::decodeDrawing(saved, format, again, error, false);
    if (!reopened) finding("a saved drawing does not open again", std::wstring(name) + L": " + error);
    if (!host::encodeDrawing(reopened.get(), format, savedAgain, summary, error))
      finding("a reopened drawing does not save", std::wstring(name) + L": " + error);
    if (savedAgain != saved) {
      const auto differ = std::mismatch(saved.begin(), saved.end(), savedAgain.begin(), savedAgain.end());
      finding("the second save differs from the first",
              std::wstring(name) + L": from byte " + std::to_wstring(differ.first - saved.begin()));
    }
  }
  zcCommandLineTake();  // what the module printed; the capture must not grow
}

// What a DXF file holds, counted.
struct DxfCensus {
  // Outside the header and before EOF (readers stop there), by type
  // (their 0 group) in one letter case, as names of types are; sections and
  // tables by their names, once each (a file's two of one name are one),
  // their ends not.
  std::map<std::string, std::size_t> records;
  std::size_t applicationGroups = 0;                // 102
  std::map<std::string, std::size_t> applications;  // of extended data (1001)
  std::set<std::string> variables;                  // of the header
  std::set<std::uint64_t> dangling;  // handles named that no record has
  std::set<std::uint64_t> twice;     // handles of more than one record
  std::wstring valueFault;           // a value that its group code's type does not read
  std::string currentLayer;          // $CLAYER
  std::wstring runFault;             // an entity where a reader takes none
  std::size_t runFaultLine = 0;      // its line
};

inline DxfCensus censusOf(const std::string& text) {
  DxfCensus census;
  std::vector<host::DxfGroup> groups;
  std::wstring error;
  if (!host::readDxfGroups(text, groups, error)) {
    census.runFault = L"its groups do not read: " + error;
    return census;
  }
  // As OPEN reads them: a record type of the file's code page is the same
  // type in the UTF-8 the host saves.
  std::deque<std::string> decoded;
  (void)host::decodeDxfFileText(groups, decoded);
  const auto typeKey = [](std::string_view prefix, std::string_view type) {
    return std::string(prefix) + host::utf8(host::foldedCase(host::wide(type)));
  };
  std::set<std::uint64_t> defined, named;
  std::vector<host::DxfItem> typed(1);
  std::string_view section;
  host::DxfEntityRun run;
  for (std::size_t i = 0; i < groups.size();) {
    // One record: its 0 group and the groups up to the next.
    const host::DxfGroup& start = groups[i];
    std::size_t end = i + 1;
    while (end < groups.size() && groups[end].code != 0) ++end;
    const std::string_view name = i + 1 < end && groups[i + 1].code == 2 ? groups[i + 1].value : std::string_view();
    if (start.code == 0 && start.value == "EOF") break;
    if (start.code == 0 && start.value == "SECTION") {
      section = name;
      run = {};
      census.records[typeKey("SECTION ", name)] = 1;
    } else if (start.code == 0 && start.value == "TABLE" && section != "HEADER") {
      census.records[typeKey("TABLE ", name)] = 1;
    } else if (start.code == 0 && section != "HEADER" && start.value != "ENDSEC" && start.value != "ENDTAB") {
      ++census.records[typeKey("", start.value)];
    }
    std::string_view attributesFollow;
    host::RecordHandleRule handleRule;
    for (std::size_t k = i; k < end; ++k) {
      const host::DxfGroup& g = groups[k];
      if (g.code == host::kApplicationGroup) ++census.applicationGroups;
      if (g.code == 1001) ++census.applications[std::string(g.value)];
      typed[0] = {g.code, std::string(g.value)};
      if (std::wstring why; census.valueFault.empty() && !host::checkDxfValues(typed, why))
        census.valueFault = L"line " + std::to_wstring(g.line) + L": " + why;
      if (section == "HEADER") {
        if (g.code == 9) census.variables.insert(std::string(g.value));
        if (g.code == 8 && k > i && groups[k - 1].code == 9 && groups[k - 1].value == "$CLAYER")
          census.currentLayer = g.value;
        continue;
      }
      if (g.code == host::kAttributesFollow) attributesFollow = g.value;
      // A record's handle as the readers take it.
      if (const auto own = handleRule.next(g.code, g.value)) {
        if (!defined.insert(*own).second) census.twice.insert(*own);
      } else if (const auto handle = host::parseHex(host::trimmed(g.value));
                 host::isHandleReference(g.code) && handle && *handle != 0) {
        named.insert(*handle);
      }
    }
    if (start.code == 0 && (section == "ENTITIES" || section == "BLOCKS")) {
      if (start.value == "BLOCK" || start.value == "ENDBLK") {
        run = {};
      } else if (start.value != "SECTION" && start.value != "ENDSEC" && census.runFault.empty() &&
                 !run.next(start.value, attributesFollow)) {
        census.runFault = L"line " + std::to_wstring(start.line) + L": " + host::wide(start.value) + L" where " +
                          run.expected() + L" must stand";
        census.runFaultLine = start.line;
      }
    }
    i = end;
  }
  for (std::uint64_t handle : named)
    if (!defined.count(handle)) census.dangling.insert(handle);
  return census;
}

// Whether the line lies in a section the host keeps unread (up to its
// ENDSEC, the sections it took in with it), or among the records a header
// without its end took in, which it keeps as they were too.
inline bool inSectionKeptUnread(const std::string& text, std::size_t line) {
  std::vector<host::DxfGroup> groups;
  std::wstring error;
  if (!host::readDxfGroups(text, groups, error)) return false;
  bool unread = false, inSection = false, header = false;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const host::DxfGroup& g = groups[i];
    if (g.line > line) break;
    if (g.code != 0) continue;
    if (g.value == "ENDSEC") {
      inSection = unread = header = false;
    } else if (g.value == "SECTION" && !inSection) {
      inSection = true;
      const bool named = i + 1 < groups.size() && groups[i + 1].code == 2;
      const std::string_view name = named ? groups[i + 1].value : std::string_view();
      unread = named && !host::isReadDxfSection(name);
      header = name == "HEADER";
    } else if (header) {
      unread = true;
    }
  }
  return unread;
}

// A saved DXF: its structure, and what it keeps of the input's (`input`
// null where the input was no DXF, `counted` where OPEN named nothing).
inline void checkSavedDxf(const std::string& saved, const wchar_t* how, const DxfCensus* input, bool counted) {
  const DxfCensus out = censusOf(saved);
  const std::wstring where = std::wstring(how) + L": ";
  // Both readers put every run right, whatever the input held; what stands
  // in a section kept unread goes back as it was, and no reader takes it
  // for entities.
  if (!out.runFault.empty() && !inSectionKeptUnread(saved, out.runFaultLine))
    finding("a saved DXF that another program's reader refuses", where + out.runFault);
  // Other readers refuse a value that its group code's type does not read.
  if (!out.valueFault.empty()) finding("a saved DXF holds a value that is not of its type", where + out.valueFault);
  if (!input) return;
  for (std::uint64_t handle : out.dangling)
    if (!input->dangling.count(handle))
      finding("a saved DXF names a handle that it lacks", where + host::hexTextW(handle));
  for (std::uint64_t handle : out.twice)
    if (!input->twice.count(handle))
      finding("a saved DXF gives a handle to two records", where + host::hexTextW(handle));
  if (!counted) return;
  if (!input->currentLayer.empty() &&
      host::foldedCase(host::wide(input->currentLayer)) != host::foldedCase(host::wide(out.currentLayer)))
    finding("OPEN changed the current layer without a word", where + host::wide(input->currentLayer) + L" became " +
                                                              host::wide(out.currentLayer));
  for (const auto& [type, n] : input->records)
    if (out.records.count(type) == 0 || out.records.at(type) < n)
      finding("OPEN dropped records without a word", where + host::wide(type));
  if (out.applicationGroups < input->applicationGroups)
    finding("OPEN dropped 102 groups without a word", where + std::to_wstring(input->applicationGroups) + L" became " +
                                                          std::to_wstring(out.applicationGroups));
  for (const auto& [app, n] : input->applications)
    if (out.applications.count(app) == 0 || out.applications.at(app) < n)
      finding("OPEN dropped extended data without a word", where + host::wide(app));
  for (const std::string& variable : input->variables)
    if (!out.variables.count(variable))
      finding("OPEN dropped a header variable without a word", where + host::wide(variable));
}

// The drawing saved as DXF, directly and through the binary format.
inline void checkDxfSaves(const ZcDbDatabase& db, const DxfCensus* input, bool counted) {
  std::string saved, binary;
  host::SaveSummary summary;
  std::wstring error;
  if (!host::encodeDrawing(&db, host::DrawingFormat::kDxf, saved, summary, error))
    finding("a drawing that opened does not save", L"DXF: " + error);
  checkSavedDxf(saved, L"DXF", input, counted);
  if (!host::encodeDrawing(&db, host::DrawingFormat::kBinary, binary, summary, error))
    finding("a drawing that opened does not save", L"binary: " + error);
  host::OpenSummary again;
  const host::DatabasePtr crossed = host::decodeDrawing(binary, host::DrawingFormat::kBinary, again, error, false);
  if (!crossed) finding("a saved drawing does not open again", L"binary: " + error);
  saved.clear();
  if (!host::encodeDrawing(crossed.get(), host::DrawingFormat::kDxf, saved, summary, error))
    finding("a reopened drawing does not save", L"binary to DXF: " + error);
  checkSavedDxf(saved, L"through the binary format", input, counted);
}

// Opens the bytes as a drawing file; when they open, the round trip and
// the checks of what it saves as DXF.
inline void openSaveAndReopen(const std::uint8_t* data, std::size_t size, host::DrawingFormat format) {
  loadModuleOnce();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  host::OpenSummary summary;
  std::wstring error;
  const host::DatabasePtr db = host::decodeDrawing(bytes, format, summary, error, false);
  if (db) {
    saveAndReopen(*db);
    if (format == host::DrawingFormat::kDxf) {
      const DxfCensus input = censusOf(bytes);
      checkDxfSaves(*db, &input, summary.notes.empty());
    } else {
      checkDxfSaves(*db, nullptr, false);
    }
  }
  zcCommandLineTake();
}

}  // namespace zcfuzz
