// What the fuzz targets share: the database module loaded once (its grid
// classes are what the readers make), and the round trip every input that
// opens must survive: saved in both formats, each file opens again and
// saves as the same file. A finding is reported and aborts the run, so that
// libFuzzer keeps the input.
#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "Drawing.h"
#include "DrawingFiles.h"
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

// Opens the bytes as a drawing file; when they open, the round trip.
inline void openSaveAndReopen(const std::uint8_t* data, std::size_t size, host::DrawingFormat format) {
  loadModuleOnce();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  host::OpenSummary summary;
  std::wstring error;
  const host::DatabasePtr db = host::decodeDrawing(bytes, format, summary, error, false);
  if (db) saveAndReopen(*db);
  zcCommandLineTake();
}

}  // namespace zcfuzz
