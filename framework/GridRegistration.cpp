/*
 * Looks up, registers and unregisters one grid class's runtime descriptor in the host class
 * dictionary, and finds the COM class id of its wrapper. The descriptor is cached in `cached_`:
 * `desc` fills it lazily, `rxInit` creates it, and `unload` deletes it and resets all cached
 * state, so a later `rxInit` and `lookupComClassId` start afresh. The class id lookup runs the COM
 * server's set-up once, only when the ProgID is not yet known.
 */
#include "GridRegistration.h"

#include <cwchar>
#include <vector>

#include "zc/com.h"
#include "zc/modules.h"

ZcRxClass* GridClassRegistration::desc() {
  if (!cached_) {
    ZcRxDictionary* classes = zcrxClassDictionary();
    // A missing dictionary or entry leaves `cached_` null, so the next call looks again.
    cached_ = classes ? ZcRxClass::cast(classes->at(row_.className)) : nullptr;
  }
  return cached_;
}

void GridClassRegistration::rxInit() {
  if (cached_) {
    ZcRxDictionary* classes = zcrxClassDictionary();
    ZcRxObject* registered = classes ? classes->at(row_.className) : nullptr;
    // The cached descriptor is still the registered one, so there is nothing to do; a cached
    // descriptor whose entry has gone falls through and is created anew.
    if (registered == cached_) return;
    if (registered) zcrx_abort(L"");
  }
  cached_ = newZcRxClass(row_.className, row_.parentName, kDwgVersion, kMaintenanceVersion, kProxyFlags,
                         constructor_, row_.dxfName, kAppName);
}

namespace {

bool findClassId(const wchar_t* progId, CLSID& classId) {
  return !FAILED(CLSIDFromProgID(progId, &classId));
}

// Loads the COM server from the database module's folder and lets it
// register itself for the current user.
void registerComServer() {
  // The module's path, however long.
  HMODULE module = GetModuleHandle(GridClassRegistration::kModuleFileName);
  // The buffer doubles while the returned length reaches size - 1, which covers truncation; a path
  // of exactly 259 characters also grows the buffer once, to 520.
  std::vector<wchar_t> path(MAX_PATH);
  DWORD length = 0;
  while ((length = GetModuleFileName(module, path.data(), static_cast<DWORD>(path.size()))) >= path.size() - 1)
    path.resize(path.size() * 2);
  const size_t nameLength = std::wcslen(GridClassRegistration::kModuleFileName);
  // The path must end in the module's name: with a length of 30 and a 12-character name, the first
  // 18 characters, up to the trailing separator, are kept.
  if (length < nameLength) return;
  std::wstring serverPath(path.data(), length - nameLength);
  serverPath += GridClassRegistration::kComServerFileName;
  HMODULE server = LoadLibraryW(serverPath.c_str());
  if (!server) return;
  using SetUpFunction = HRESULT (*)();
  if (FARPROC setUp = GetProcAddress(server, GridClassRegistration::kComServerSetUp))
    reinterpret_cast<SetUpFunction>(setUp)();
  // The library is released right after its set-up call.
  FreeLibrary(server);
}

}  // namespace

void GridClassRegistration::lookupComClassId() {
  if (!row_.progId) return;
  found_ = findClassId(row_.progId, classId_);
  if (found_) return;
  registerComServer();
  found_ = findClassId(row_.progId, classId_);
}

Zcad::ErrorStatus GridClassRegistration::getClassID(CLSID* classId) const {
  if (!found_ || !classId) return Zcad::eNotImplementedYet;
  *classId = classId_;
  return Zcad::eOk;
}

void GridClassRegistration::unload() {
  // `desc` falls back to the dictionary entry, so a descriptor registered but not yet cached is
  // still deleted.
  if (ZcRxClass* descriptor = desc()) deleteZcRxClass(descriptor);
  cached_ = nullptr;
  found_ = false;
  classId_ = CLSID{};
}
