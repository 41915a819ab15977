// The dynamic linker: host modules and libraries loaded with dlopen, their
// records, the current application and the Windows-style module calls.
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

#include "module_record.h"
#include "zc/modules.h"
#include "zc/output.h"

namespace zcrx_detail {
// Created for the system registry; zcrxDynamicLinker looks it up there.
ZcRxObject* newDynamicLinker() { return new ZcRxDynamicLinker; }
}  // namespace zcrx_detail

using zcrx_detail::liveModule;

namespace {

// A table without its terminating 0 ends here rather than running on.
constexpr std::size_t kMaxStringResources = 65536;

using DllMainFunc = BOOL (*)(HINSTANCE, DWORD, void*);
using EntryPointFunc = int (*)(int, void*);
using ApiVersionFunc = int (*)();
using StringTableFunc = const ZcStringResource* (*)();
using DialogTableFunc = const ZcDialogTemplate* const* (*)();

// Never destroyed: modules may still be loaded when the process ends.
struct LinkerState {
  // Owns every library's record in load order; erasing an element destroys its record.
  std::vector<std::unique_ptr<HINSTANCE__>> modules;
  // Stack of modules whose code is running, pushed and popped by ModuleCall.
  std::vector<HINSTANCE__*> currentApps;
};

LinkerState& linker() {
  static auto* state = new LinkerState;
  return *state;
}

std::wstring normalisedPath(const wchar_t* path) {
  std::wstring p = path ? path : L"";
  // Backslashes become "/", so "a\b.so" compares like "a/b.so"; a null path gives an empty one.
  std::replace(p.begin(), p.end(), L'\\', L'/');
  return p;
}

std::wstring fileNameOf(const std::wstring& path) {
  const std::size_t slash = path.rfind(L'/');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

HINSTANCE__* findByFileName(const wchar_t* nameOrPath) {
  // Modules are matched by file name alone, ignoring case: "/a/x.so" and "/b/X.SO" give the same
  // record, the first in load order. The host is not listed, so it is never found here.
  const std::wstring name = fileNameOf(normalisedPath(nameOrPath));
  if (name.empty()) return nullptr;
  for (auto& m : linker().modules) {
    if (zcNamesEqualNoCase(m->fileName, name)) return m.get();
  }
  return nullptr;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file to open for a full path: the path itself when it names a file,
// else the one file of its folder whose name matches ignoring case.
bool resolveFile(const std::wstring& path, std::string& resolved, std::wstring& why) {
  const std::string exact = zcWideToUtf8(path);
  if (isRegularFile(exact)) {
    resolved = exact;
    return true;
  }
  const std::size_t slash = path.rfind(L'/');
  // Callers pass a path starting with "/", so slash is always found.
  const std::wstring name = path.substr(slash + 1);
  // For "/x.so" slash is 0, and the folder becomes "/" rather than empty.
  const std::string folder = zcWideToUtf8(path.substr(0, slash == 0 ? 1 : slash));
  std::vector<std::string> matches;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      // Avoids "//" when scanning the root folder.
      std::string candidate = folder + (folder == "/" ? "" : "/") + e->d_name;
      // Folders and other non-files are skipped even when their name matches.
      if (zcNamesEqualNoCase(zcUtf8ToWide(e->d_name), name) && isRegularFile(candidate)) {
        matches.push_back(std::move(candidate));
      }
    }
    ::closedir(dir);
  }
  if (matches.size() == 1) {
    resolved = matches.front();
    return true;
  }
  // Both no match and two or more matches, such as names differing only in case, are refused.
  why = matches.empty() ? L"file not found" : L"several files match its name ignoring case";
  return false;
}

void report(bool printIt, const std::wstring& what, const wchar_t* name, const std::wstring& why) {
  if (printIt) zcutPrintf(L"%s %s: %s\n", what.c_str(), name ? name : L"", why.c_str());
}

// While the module's own code runs it is the current application and the
// current resource module.
class ModuleCall {
 public:
  // Pushes the module as current application, marks it busy and makes it the resource module; the
  // destructor undoes each step, so calls may nest.
  explicit ModuleCall(HINSTANCE__* m) : module_(m), savedResource_(AfxGetResourceHandle()) {
    linker().currentApps.push_back(m);
    ++m->busy;
    AfxSetResourceHandle(m);
  }
  ~ModuleCall() {
    linker().currentApps.pop_back();
    --module_->busy;
    // If the saved resource module was unloaded meanwhile, the host takes its place.
    AfxSetResourceHandle(liveModule(savedResource_) ? savedResource_ : zcrx_detail::hostModule());
  }
  ModuleCall(const ModuleCall&) = delete;
  ModuleCall& operator=(const ModuleCall&) = delete;

 private:
  HINSTANCE__* module_;
  HINSTANCE savedResource_;
};

// POSIX gives data and function pointers one representation.
template <typename F>
F symbol(void* handle, const char* name) {
  // bit_cast turns dlsym's void* into the function type; a missing symbol gives null.
  return std::bit_cast<F>(::dlsym(handle, name));
}

// Calls the library hook; true when there is none. A throwing hook fails.
bool callDllMain(HINSTANCE__* m, DWORD reason) {
  auto dllMain = symbol<DllMainFunc>(m->handle, "DllMain");
  if (!dllMain) return true;
  ModuleCall call(m);
  try {
    // Any nonzero BOOL counts as success.
    return dllMain(m, reason, nullptr) != FALSE;
  } catch (...) {
    return false;
  }
}

bool sendMessage(HINSTANCE__* m, ZcRx::AppMsgCode msg) {
  ModuleCall call(m);
  try {
    // entryPoint is non-null here, because the module passed isHostModule, which checks the same
    // export that was read at open.
    return m->entryPoint(msg, m) == ZcRx::kRetOK;
  } catch (...) {
    return false;
  }
}

void readStringTable(HINSTANCE__* m) {
  auto table = symbol<StringTableFunc>(m->handle, "zcModuleStringTable");
  const ZcStringResource* entries = nullptr;
  try {
    entries = table ? table() : nullptr;
  } catch (...) {
    entries = nullptr;
  }
  if (!entries) return;
  // Stops at the first id 0 or after kMaxStringResources entries; a null text is stored as empty,
  // and a repeated id keeps its first text.
  for (std::size_t i = 0; i < kMaxStringResources && entries[i].id != 0; ++i) {
    m->strings.emplace(entries[i].id, entries[i].text ? entries[i].text : L"");
  }
}

void readDialogTable(HINSTANCE__* m) {
  auto table = symbol<DialogTableFunc>(m->handle, "zcModuleDialogTable");
  const ZcDialogTemplate* const* entries = nullptr;
  try {
    entries = table ? table() : nullptr;
  } catch (...) {
    entries = nullptr;
  }
  if (!entries) return;
  // A null pointer ends the table; dialogs are keyed by their own id, and the first of a repeated
  // id is kept.
  for (std::size_t i = 0; i < kMaxStringResources && entries[i]; ++i) m->dialogs.emplace(entries[i]->id, entries[i]);
}

void removeRecord(HINSTANCE__* m) {
  // Resource handles are redirected before the record is destroyed, so none is left pointing at
  // freed memory.
  zcrx_detail::forgetResourceHandle(m);
  auto& modules = linker().modules;
  modules.erase(std::remove_if(modules.begin(), modules.end(),
                               [m](const auto& p) { return p.get() == m; }),
                modules.end());
}

bool isHostModule(void* handle, std::wstring& why) {
  if (!symbol<EntryPointFunc>(handle, "zcrxEntryPoint")) {
    why = L"not a host module";
    return false;
  }
  auto apiVersion = symbol<ApiVersionFunc>(handle, "zcrxGetApiVersion");
  // The version export is optional, but when present it must equal kZcrxApiVersion.
  if (apiVersion && apiVersion() != kZcrxApiVersion) {
    why = L"built for another host version";
    return false;
  }
  return true;
}

// Unmaps a module that nothing holds any more.
void releaseIfUnused(HINSTANCE__* m) {
  // A module still held as an application, by LoadLibrary references, or by running code stays
  // mapped.
  if (m->isApplication || m->libraryReferences > 0 || m->busy > 0) return;
  callDllMain(m, DLL_PROCESS_DETACH);
  // The handle is saved because removeRecord destroys m.
  void* handle = m->handle;
  removeRecord(m);
  ::dlclose(handle);
}

// Maps the library and runs its attach hook; null (and the reason) on
// failure. A host module must export the entry point.
HINSTANCE__* openLibrary(const std::wstring& path, bool needEntryPoint, std::wstring& why) {
  // Relative names are refused; only an absolute path is opened.
  if (path.empty() || path.front() != L'/') {
    why = L"a full path is needed";
    return nullptr;
  }
  std::string file;
  if (!resolveFile(path, file, why)) return nullptr;
  // RTLD_NOW resolves every symbol now, so missing symbols fail here; RTLD_LOCAL keeps its symbols
  // out of the lookups of later libraries.
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = ::dlerror();
    why = L"not a loadable library";
    if (error) why += L" (" + zcUtf8ToWide(error) + L")";
    return nullptr;
  }
  // A file that is no host module is refused before any of its code runs.
  if (needEntryPoint && !isHostModule(handle, why)) {
    ::dlclose(handle);
    // The handle is closed before returning, so a refused file stays unmapped.
    return nullptr;
  }
  // The recorded path is the file actually found, and its case may differ from the request.
  auto record = std::make_unique<HINSTANCE__>();
  record->path = zcUtf8ToWide(file);
  record->fileName = fileNameOf(record->path);
  record->handle = handle;
  record->entryPoint = symbol<EntryPointFunc>(handle, "zcrxEntryPoint");
  HINSTANCE__* m = record.get();
  // Listed before DllMain runs, so liveModule knows the module while its hook executes.
  linker().modules.push_back(std::move(record));
  readStringTable(m);
  readDialogTable(m);
  if (!callDllMain(m, DLL_PROCESS_ATTACH)) {
    // Unlisted before unmapping; this call also destroys the record.
    removeRecord(m);
    ::dlclose(handle);
    why = L"its library initialisation failed";
    return nullptr;
  }
  return m;
}

// Makes a mapped library a host module: kInitAppMsg, undone when refused.
bool startApplication(HINSTANCE__* m, std::wstring& why) {
  if (!isHostModule(m->handle, why)) return false;
  m->isApplication = true;
  // Every application starts locked and not MDI aware, so it must unlock itself before
  // unloadModule accepts it.
  m->locked = true;
  m->mdiAware = false;
  // The entry point must return kRetOK for kInitAppMsg.
  if (sendMessage(m, ZcRx::kInitAppMsg)) return true;
  // Let it remove what it registered before it fails, so no class or
  // command is left pointing into unmapped code.
  sendMessage(m, ZcRx::kUnloadAppMsg);
  // Whether the mapping goes is left to the caller, through releaseIfUnused.
  m->isApplication = false;
  why = L"its initialisation failed";
  return false;
}

HINSTANCE__* appRecord(void* appId) {
  // An application id is its module handle, and it counts only while that module is loaded as an
  // application.
  HINSTANCE__* m = liveModule(static_cast<HINSTANCE>(appId));
  return m && m->isApplication ? m : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- records

namespace zcrx_detail {

HINSTANCE__* hostModule() {
  // Created on first use, never freed, and kept out of the loaded-module list.
  static HINSTANCE__* host = [] {
    auto* m = new HINSTANCE__;
    m->isHost = true;
    // dlopen(nullptr) gives the main program, so GetProcAddress on the host finds the program's
    // own symbols.
    m->handle = ::dlopen(nullptr, RTLD_NOW);
    std::string exe(4096, '\0');
    // readlink writes no terminating 0; n is the length, and a failure (-1) leaves the path empty.
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    exe.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    m->path = zcUtf8ToWide(exe);
    m->fileName = fileNameOf(m->path);
    return m;
  }();
  return host;
}

HINSTANCE__* liveModule(HINSTANCE handle) {
  if (!handle) return nullptr;
  // Handles are checked by identity against the records, so a handle of an unloaded module is
  // never dereferenced.
  if (handle == hostModule()) return hostModule();
  for (auto& m : linker().modules) {
    if (m.get() == handle) return m.get();
  }
  return nullptr;
}

std::vector<HINSTANCE__*> moduleRecords() {
  std::vector<HINSTANCE__*> result;
  for (auto& m : linker().modules) result.push_back(m.get());
  return result;
}

}  // namespace zcrx_detail

// ---------------------------------------------------------------- dynamic linker

ZC_RX_DEFINE_MEMBERS(ZcRxDynamicLinker, L"ZcRxDynamicLinker", L"ZcRxObject")

bool ZcRxDynamicLinker::loadModule(const wchar_t* fileName, bool printIt, bool /*asCmd*/) {
  const std::wstring path = normalisedPath(fileName);
  std::wstring why;
  HINSTANCE__* m = findByFileName(path.c_str());
  // Already an application, so nothing runs a second time.
  if (m && m->isApplication) return true;
  if (!m) {
    // Not mapped yet; a module first mapped by LoadLibrary is reused and only started.
    m = openLibrary(path, true, why);
    if (!m) {
      report(printIt, L"Unable to load", fileName, why);
      return false;
    }
  }
  if (!startApplication(m, why)) {
    // Unmapped only when no LoadLibrary reference still holds it.
    releaseIfUnused(m);
    report(printIt, L"Unable to load", fileName, why);
    return false;
  }
  return true;
}

bool ZcRxDynamicLinker::unloadModule(const wchar_t* fileName, bool printIt, bool /*asCmd*/) {
  HINSTANCE__* m = findByFileName(fileName);
  std::wstring why;
  // Checked in this order: not loaded, locked, running its own code, then the module's own refusal
  // of kUnloadAppMsg.
  if (!m || !m->isApplication) why = L"not loaded";
  else if (m->locked) why = L"the module is locked";
  else if (m->busy > 0) why = L"the module is running";
  if (why.empty() && !sendMessage(m, ZcRx::kUnloadAppMsg)) why = L"the module refused";
  if (!why.empty()) {
    report(printIt, L"Unable to unload", fileName, why);
    return false;
  }
  // The module stays mapped afterwards while LoadLibrary references remain.
  m->isApplication = false;
  releaseIfUnused(m);
  return true;
}

bool ZcRxDynamicLinker::unlockApplication(void* appId) const {
  HINSTANCE__* m = appRecord(appId);
  // Only applications can be locked or unlocked; any other id returns false.
  if (m) m->locked = false;
  return m != nullptr;
}

bool ZcRxDynamicLinker::lockApplication(void* appId) const {
  HINSTANCE__* m = appRecord(appId);
  if (m) m->locked = true;
  return m != nullptr;
}

bool ZcRxDynamicLinker::registerAppMDIAware(void* appId) const {
  HINSTANCE__* m = appRecord(appId);
  if (m) m->mdiAware = true;
  return m != nullptr;
}

bool ZcRxDynamicLinker::registerAppNotMDIAware(void* appId) const {
  HINSTANCE__* m = appRecord(appId);
  if (m) m->mdiAware = false;
  return m != nullptr;
}

bool ZcRxDynamicLinker::isApplicationLocked(const wchar_t* fileName) const {
  HINSTANCE__* m = findByFileName(fileName);
  return m && m->isApplication && m->locked;
}

std::vector<ZcLoadedModule> ZcRxDynamicLinker::loadedModules() const {
  std::vector<ZcLoadedModule> result;
  for (auto& m : linker().modules) {
    // Locked is reported only for applications, because every record starts with locked set.
    result.push_back({m->path, m->isApplication, m->isApplication && m->locked, m->mdiAware,
                      m->libraryReferences});
  }
  return result;
}

ZcRxDynamicLinker* zcrxDynamicLinker() {
  return ZcRxDynamicLinker::cast(zcrxSysRegistry()->at(ZCRX_DYNAMIC_LINKER));
}

bool zcrxAppIsLoaded(const wchar_t* fileName) {
  HINSTANCE__* m = findByFileName(fileName);
  return m && m->isApplication;
}

const wchar_t* zcedGetAppName() {
  const auto& current = linker().currentApps;
  // The innermost running module's path, or else the host's; the pointer stays valid as long as
  // that record lives.
  return (current.empty() ? zcrx_detail::hostModule() : current.back())->path.c_str();
}

// ---------------------------------------------------------------- Windows module calls

HMODULE LoadLibrary(const wchar_t* path) {
  const std::wstring p = normalisedPath(path);
  HINSTANCE__* m = findByFileName(p.c_str());
  std::wstring why;
  // A library found by file name is reused even if its folder differs; only full paths are opened,
  // and without the host entry point check or kInitAppMsg.
  if (!m && !p.empty() && p.front() == L'/') m = openLibrary(p, false, why);
  // Each successful call adds one reference, which FreeLibrary drops.
  if (m) ++m->libraryReferences;
  return m;
}

HMODULE LoadLibraryW(const wchar_t* path) { return LoadLibrary(path); }

BOOL FreeLibrary(HMODULE module) {
  HINSTANCE__* m = liveModule(module);
  // The host, and modules without LoadLibrary references, return FALSE.
  if (!m || m->isHost || m->libraryReferences <= 0) return FALSE;
  --m->libraryReferences;
  releaseIfUnused(m);
  return TRUE;
}

HMODULE GetModuleHandle(const wchar_t* name) {
  // A null name means the host program, as in the Windows call.
  return name ? findByFileName(name) : zcrx_detail::hostModule();
}

HMODULE GetModuleHandleW(const wchar_t* name) { return GetModuleHandle(name); }

DWORD GetModuleFileName(HMODULE module, wchar_t* buffer, DWORD size) {
  HINSTANCE__* m = liveModule(module ? module : zcrx_detail::hostModule());
  if (!m || !buffer || size == 0) return 0;
  const std::size_t length = m->path.size();
  // The path fits: it is copied with its terminator, and its length is returned.
  if (length < size) {
    std::copy(m->path.begin(), m->path.end(), buffer);
    buffer[length] = L'\0';
    return static_cast<DWORD>(length);
  }
  // Truncated: size 5 with path "/a/b.so" copies "/a/b" plus a 0 and returns 5, the full buffer
  // size.
  std::copy_n(m->path.begin(), size - 1, buffer);
  buffer[size - 1] = L'\0';
  return size;
}

DWORD GetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD size) {
  return GetModuleFileName(module, buffer, size);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  HINSTANCE__* m = liveModule(module);
  // A handle of no loaded module, or a null name, gives null.
  if (!m || !m->handle || !name) return nullptr;
  return symbol<FARPROC>(m->handle, name);
}
