// Modules of the host: the dynamic linker that loads add-on modules, the
// Windows-style module calls over the same records, demand-load entries and
// per-module string resources.
//
// Modules are shared objects loaded by full path (never through a search
// path). A path whose file does not exist as written is resolved by file name
// ignoring letter case within its folder, and a loaded module is found by its
// file name ignoring case: "SelvarDb.zrx" and "SelvarDB.zrx" are one module.
// "\" is read as "/" in every path.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "zc/errors.h"
#include "zc/rx.h"
#include "zc/win.h"

// ---------------------------------------------------------------- module exports

// Marks a module's exported entry points (modules build with hidden symbols).
#define ZC_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// Messages to a module's entry point
//   ZC_MODULE_EXPORT int zcrxEntryPoint(int msg, void* appId);
// `appId` identifies the module to the dynamic linker's application calls.
namespace ZcRx {
enum AppMsgCode : int {
  kInitAppMsg = 1,    // loaded: register what the module brings
  kUnloadAppMsg = 2,  // about to be unloaded: remove it again
};
// Entry point results; an error refuses the load (or the unload).
enum AppRetCode : int {
  kRetOK = 0,
  kRetError = 3,
};
}  // namespace ZcRx

// The API version this host accepts from a module's optional export
//   ZC_MODULE_EXPORT int zcrxGetApiVersion();
inline constexpr int kZcrxApiVersion = 0x07E2001E;

// Optional library hook, called as DllMain is on Windows: reason
// DLL_PROCESS_ATTACH after the library is mapped, DLL_PROCESS_DETACH before
// it is unmapped; FALSE from the attach refuses the load.
//   ZC_MODULE_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, void*);
inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;

// One string resource; a module's table ends with id 0. Read once at load:
//   ZC_MODULE_EXPORT const ZcStringResource* zcModuleStringTable();
struct ZcStringResource {
  unsigned id;
  const wchar_t* text;
};

// A dialog resource, kept as C++ data in the module: the dialog's caption,
// font and size in dialog units, and its controls in tab order. A module's
// table is a null-terminated array of pointers, read once at load:
//   ZC_MODULE_EXPORT const ZcDialogTemplate* const* zcModuleDialogTable();
struct ZcDialogSetting {  // a control's initialisation data
  const wchar_t* name;
  const wchar_t* value;
};
struct ZcDialogItemTemplate {
  int id;
  const wchar_t* windowClass;  // "button", "RichEdit20W", "MfcPropertyGrid", ...
  const wchar_t* text;
  short x, y, cx, cy;
  DWORD style;
  std::span<const ZcDialogSetting> settings = {};
};
struct ZcDialogTemplate {
  unsigned id;
  const wchar_t* caption;
  const wchar_t* fontName;
  int fontSize;
  DWORD style;
  short cx, cy;
  std::span<const ZcDialogItemTemplate> items;
};

// ---------------------------------------------------------------- dynamic linker

// What the host program lists of a loaded module.
struct ZcLoadedModule {
  std::wstring path;      // full path of the file loaded
  bool isApplication;     // loaded as a host module (loadModule)
  bool locked;            // refuses unload until it unlocks itself
  bool mdiAware;
  int libraryReferences;  // LoadLibrary references
};

class ZcRxDynamicLinker : public ZcRxObject {
  ZC_RX_DECLARE_MEMBERS(ZcRxDynamicLinker)
 public:
  // Loads a host module by full path and sends it kInitAppMsg. True when it
  // is loaded afterwards, also when it already was. With `printIt` a failure
  // is reported on the command line.
  bool loadModule(const wchar_t* fileName, bool printIt, bool asCmd = false);
  // Sends kUnloadAppMsg and unloads; `fileName` is a path or a bare file
  // name. False when not loaded, locked, or the module refuses.
  bool unloadModule(const wchar_t* fileName, bool printIt, bool asCmd = false);

  // Calls with the `appId` a module was given; false for an unknown one.
  bool unlockApplication(void* appId) const;
  bool lockApplication(void* appId) const;
  bool registerAppMDIAware(void* appId) const;
  bool registerAppNotMDIAware(void* appId) const;
  bool isApplicationLocked(const wchar_t* fileName) const;

  // The loaded modules and libraries in load order.
  std::vector<ZcLoadedModule> loadedModules() const;
};

// The dynamic linker of the system registry (checked to be one), or null.
ZcRxDynamicLinker* zcrxDynamicLinker();

// Whether a host module of that file name (or path) is loaded.
bool zcrxAppIsLoaded(const wchar_t* fileName);
// Full path of the current application: the module whose entry point or
// library hook is running, else the host program.
const wchar_t* zcedGetAppName();

// ---------------------------------------------------------------- Windows module calls

// Full-path loading, counted per module; no search path. A module already
// loaded is found by file name, as GetModuleHandle finds it. Null on failure.
HMODULE LoadLibrary(const wchar_t* path);
HMODULE LoadLibraryW(const wchar_t* path);
// Drops one LoadLibrary reference; the library is unloaded when neither a
// reference nor its load as a host module is left.
BOOL FreeLibrary(HMODULE module);
// A loaded module by file name or path ignoring case; null gives the host
// program.
HMODULE GetModuleHandle(const wchar_t* name);
HMODULE GetModuleHandleW(const wchar_t* name);
// Copies the module's full path. A path that does not fit is cut to
// size - 1 characters and terminated, and `size` is returned; otherwise the
// path's length. 0 for an unknown module or no buffer.
DWORD GetModuleFileName(HMODULE module, wchar_t* buffer, DWORD size);
DWORD GetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD size);
// An exported function, to be cast to its real type. It has no result so
// that the cast compiles without a function-type warning.
using FARPROC = void (*)();
FARPROC GetProcAddress(HMODULE module, const char* name);

// ---------------------------------------------------------------- resources

// The module whose string resources are looked up first (the host program
// until set). Other modules follow in load order (the resource chain).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
// Makes `module` current and keeps the previous one for the pop; the
// document manager's push and pop forward here.
void zcPushResourceHandle(HINSTANCE module);
// Restores the module current before the last push; false when there was
// no push.
bool zcPopResourceHandle();
// One string resource of the given module only (no chain); false when the
// module is not loaded or lacks the text.
bool zcLoadModuleString(HINSTANCE module, unsigned id, std::wstring& text);

// The dialog template of that id: the current resource module's first,
// then the other modules' in load order (the resource chain); null when
// none has it.
const ZcDialogTemplate* zcFindDialogTemplate(unsigned id);

// ---------------------------------------------------------------- demand loading

// Demand-load entries that modules write so that the host loads them when
// needed. The stand-in keeps them for the life of the process (there is no
// registry on disk): an entry stays after its module is unloaded.
namespace ZcadApp {
enum LoadReasons : int {
  kOnProxyDetection = 0x01,     // a drawing holds objects of its classes
  kOnCommandInvocation = 0x04,  // one of its listed commands is invoked
  kOnLoadRequest = 0x08,
};
}  // namespace ZcadApp

struct ZcDemandLoadCommand {
  std::wstring group;  // the group written last before the command
  std::wstring globalName;
  std::wstring localName;
};

struct ZcDemandLoadEntry {
  std::wstring appName;
  std::wstring moduleName;  // full path; empty when none was set
  std::wstring description;
  int loadReason = 0;
  bool forAllUsers = false;
  bool writeLoadControls = false;
  std::vector<std::wstring> groups;
  std::vector<ZcDemandLoadCommand> commands;
};

class ZcadAppInfo {
 public:
  ZcadAppInfo() = default;

  const wchar_t* appName() const { return entry_.appName.c_str(); }
  void setAppName(const wchar_t* name) { entry_.appName = name ? name : L""; }
  const wchar_t* moduleName() const { return entry_.moduleName.c_str(); }
  void setModuleName(const wchar_t* path) { entry_.moduleName = path ? path : L""; }
  const wchar_t* appDesc() const { return entry_.description.c_str(); }
  void setAppDesc(const wchar_t* text) { entry_.description = text ? text : L""; }
  ZcadApp::LoadReasons loadReason() const { return static_cast<ZcadApp::LoadReasons>(entry_.loadReason); }
  void setLoadReason(ZcadApp::LoadReasons reason) { entry_.loadReason = reason; }

  // Writes (replaces) the entry of the application name, keeping the groups
  // and commands written for it before. eInvalidInput without a name.
  Zcad::ErrorStatus writeToRegistry(bool forAllUsers = true, bool writeLoadControls = true);
  // Add a group, and a command under the last group written, to the entry
  // of the application name (created when missing).
  Zcad::ErrorStatus writeGroupNameToRegistry(const wchar_t* group);
  Zcad::ErrorStatus writeCommandNameToRegistry(const wchar_t* globalName, const wchar_t* localName);

 private:
  ZcDemandLoadEntry entry_;
};

// The entries written so far, in the order of their first write.
std::vector<ZcDemandLoadEntry> zcDemandLoadEntries();
// Module to load for a command (global or local name, ignoring case) from
// the entries that load on command invocation; empty when none.
std::wstring zcDemandLoadModuleForCommand(const wchar_t* commandName);
// Module to load for objects of an application's classes (the application
// name, ignoring case) from the entries that load on proxy detection.
std::wstring zcDemandLoadModuleForApp(const wchar_t* appName);
