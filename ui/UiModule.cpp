/*
 * Runs the module's load and unload messages. On init it unlocks the application, registers it as
 * MDI-aware, and has the host load the database module from this module's folder, noting whether
 * it did the loading. It then loads the text library and, under this module's resource handle,
 * registers the five commands and the demand-load registry entry. On unload it unloads the
 * database module only if this module loaded it, frees the text library and removes the command
 * group. All shared state lives in one ModuleState, whose instance handle DllMain must set first,
 * since folder lookup, texts and messages all depend on it.
 */
#include "UiModule.h"

#include <string>
#include <string_view>
#include <vector>

#include "GridDialog.h"
#include "GridPlacement.h"
#include "HelpAndBibliography.h"
#include "UI_Path.h"
#include "zc/doc.h"
#include "zc/ed.h"
#include "zc/output.h"

namespace {

// One command: its global and local names, and the handler it runs.
struct UiCommand {
  const wchar_t* globalName;
  const wchar_t* localName;
  ZcRxFunctionPtr handler;
};

// Registration order.
constexpr UiCommand kCommands[] = {
    {L"SKIRT", L"SKIRT", &onSkirtCommand},
    {L"CircleSkirt", L"SpódniceZKoła", &onCircleSkirtCommand},
    {L"SelvarTrousers", L"SpodniePodstawowe", &onTrousersCommand},
    {L"SelvarGrids", L"Vradomka", &onGridsCommand},
    {L"Norvalith:KT:Help", L"Norvalith:KT:Pomoc", &onHelpCommand},
};
// The command that loads the module on demand.
constexpr const UiCommand& kDemandLoadCommand = kCommands[3];

// The bitwise or of the two reasons yields an int, so it is cast back to the enumeration.
constexpr ZcadApp::LoadReasons kDemandLoadReason =
    static_cast<ZcadApp::LoadReasons>(ZcadApp::kOnCommandInvocation | ZcadApp::kOnLoadRequest);

struct ModuleState {
  HINSTANCE instance = nullptr;
  HMODULE textLibrary = nullptr;
  UiTextExport textExport = nullptr;
  bool textLibraryTried = false;
  // The database module's path when this module had it loaded.
  CString databaseLoadedHere;
};

ModuleState& state() {
  static ModuleState s;
  return s;
}

// Empty when the call fails (0) or fills the whole buffer (4096), which marks a truncated path.
CString modulePath() {
  wchar_t path[4096] = {};
  const DWORD length = GetModuleFileName(state().instance, path, 4096);
  return length > 0 && length < 4096 ? CString(path) : CString();
}

// Loaded once, from this module's folder only; a library without the
// export is let go and not tried again.
void loadUiTextLibrary() {
  ModuleState& s = state();
  if (s.textLibraryTried) return;
  // Marked as tried before any step can fail, so a missing folder or library is not retried until
  // freeUiTextLibrary clears the mark.
  s.textLibraryTried = true;
  const CString folder = uiModuleFolder();
  if (folder.IsEmpty()) return;
  // The folder ends with "/", so this is a full path, and the library is looked for in that folder
  // only.
  s.textLibrary = LoadLibrary(folder + kUiTextLibraryFileName);
  if (!s.textLibrary) return;
  s.textExport = reinterpret_cast<UiTextExport>(GetProcAddress(s.textLibrary, kUiTextExport));
  if (!s.textExport) {
    FreeLibrary(s.textLibrary);
    s.textLibrary = nullptr;
  }
}

void freeUiTextLibrary() {
  ModuleState& s = state();
  if (s.textLibrary) FreeLibrary(s.textLibrary);
  s.textLibrary = nullptr;
  s.textExport = nullptr;
  // Clearing the mark lets a later uiText load the library again.
  s.textLibraryTried = false;
}

void registerUiDemandLoad() {
  ZcadAppInfo info;
  info.setAppName(kUiDemandLoadAppName);
  info.setModuleName(modulePath());
  info.setAppDesc(kUiDemandLoadDescription);
  info.setLoadReason(kDemandLoadReason);
  info.writeToRegistry(false, true);
  info.writeGroupNameToRegistry(kUiCommandGroup);
  // Only the demand-load command, kCommands[3], is written to the registry.
  info.writeCommandNameToRegistry(kDemandLoadCommand.globalName, kDemandLoadCommand.localName);
}

void initUiModule() {
  loadUiTextLibrary();
  // This push is matched by the pop at the end; nothing in between returns early.
  zcDocManager->pushResourceHandle(state().instance);
  for (const UiCommand& command : kCommands) {
    // The command stack is fetched for each command; when it is null, that command is skipped and
    // the loop goes on.
    if (ZcEdCommandStack* commands = zcedRegCmds())
      commands->addCommand(kUiCommandGroup, command.globalName, command.localName, ZCRX_CMD_MODAL, command.handler,
                           nullptr, -1, nullptr, nullptr);
  }
  registerUiDemandLoad();
  zcDocManager->popResourceHandle();
}

}  // namespace

HINSTANCE uiModuleInstance() { return state().instance; }

CString uiModuleFolder() {
  const CString path = modulePath();
  if (path.IsEmpty()) return CString();
  UI_Path p(path);
  p.normalizeSeparators();
  return p.folder();
}

CString uiText(int number) {
  loadUiTextLibrary();
  CString text;
  if (UiTextExport setUp = state().textExport) {
    // If the export throws, the fallback below replaces whatever it left in text.
    try {
      setUp(number, &text);
      return text;
    } catch (...) {
    }
  }
  // For example, 47110 without the library gives "#47110".
  text.Format(L"#%d", number);
  return text;
}

std::wstring uiMessage(int number, std::initializer_list<const wchar_t*> arguments) {
  const CString textOfNumber = uiText(number);
  const std::wstring_view text = textOfNumber.GetString();
  const std::vector<const wchar_t*> args(arguments);
  std::vector<bool> placed(args.size(), false);
  // One pass, so that an argument's own "%2" stays as it is.
  std::wstring message;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The place is the next character minus '1', so "%1" gives 0 and "%2" gives 1. A "%0" or a
    // non-digit wraps or exceeds args.size() and is copied as written. On the last character,
    // place is args.size(), so a final "%" is kept.
    const std::size_t place = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - L'1') : args.size();
    if (text[i] == L'%' && place < args.size()) {
      message += args[place];
      placed[place] = true;
      // Skips the digit, so only "%1" to "%9" are places. For example, "Missing %1" with
      // "SelvarDB.zrx" gives "Missing SelvarDB.zrx".
      ++i;
    } else {
      message += text[i];
    }
  }
  // Arguments with no place are appended: the fallback "#47110" with "SelvarDB.zrx" gives "#47110:
  // SelvarDB.zrx", and any further ones follow after ", ".
  const wchar_t* separator = L": ";
  for (std::size_t a = 0; a < args.size(); ++a) {
    if (placed[a]) continue;
    message += std::wstring(separator) + args[a];
    separator = L", ";
  }
  return message;
}

void printUiMessage(int number, std::initializer_list<const wchar_t*> arguments) {
  zcutPrintf(L"\n%s\n", uiMessage(number, arguments).c_str());
}

int ensureDatabaseLoaded(const CString& path, ZcRxDynamicLinker* linker, bool& loadedHere) {
  loadedHere = false;
  if (!linker || path.IsEmpty()) return ZcRx::kRetError;
  const bool wasLoaded = zcrxAppIsLoaded(path);
  if (!wasLoaded && !linker->loadModule(path, true, true)) return ZcRx::kRetError;
  // The second call runs even for a module that was already loaded. loadedHere becomes true only
  // after both calls succeed, so a failure leaves nothing marked for unloading.
  if (!linker->loadModule(path, false, false)) return ZcRx::kRetError;
  loadedHere = !wasLoaded;
  return ZcRx::kRetOK;
}

void initUiApp(void* appId) {
  if (ZcRxDynamicLinker* linker = zcrxDynamicLinker()) linker->unlockApplication(appId);
  if (ZcRxDynamicLinker* linker = zcrxDynamicLinker()) linker->registerAppMDIAware(appId);
  const CString folder = uiModuleFolder();
  bool loadedHere = false;
  if (!folder.IsEmpty()) {
    const CString databasePath = folder + kDatabaseModuleFileName;
    // The result is ignored: a failure leaves loadedHere false, and initialisation goes on without
    // the database module.
    ensureDatabaseLoaded(databasePath, zcrxDynamicLinker(), loadedHere);
    if (loadedHere) state().databaseLoadedHere = databasePath;
  }
  initUiModule();
}

void unloadUiApp() {
  ModuleState& s = state();
  // Unloads only a module this module loaded, and only if it is still loaded.
  if (!s.databaseLoadedHere.IsEmpty()) {
    if (ZcRxDynamicLinker* linker = zcrxDynamicLinker())
      if (zcrxAppIsLoaded(s.databaseLoadedHere)) linker->unloadModule(s.databaseLoadedHere, false);
    // Cleared so that a repeated unload message leaves the module alone.
    s.databaseLoadedHere.Empty();
  }
  freeUiTextLibrary();
  if (ZcEdCommandStack* commands = zcedRegCmds()) commands->removeGroup(kUiCommandGroup);
}

ZC_MODULE_EXPORT int DllMain(HINSTANCE instance, DWORD reason, void*) {
  // Every path lookup reads this handle, so it must be set before the init message.
  if (reason == DLL_PROCESS_ATTACH) state().instance = instance;
  else if (reason == DLL_PROCESS_DETACH) state().instance = nullptr;
  return TRUE;
}

ZC_MODULE_EXPORT int zcrxEntryPoint(int message, void* appId) {
  switch (message) {
    case ZcRx::kInitAppMsg:
      initUiApp(appId);
      break;
    case ZcRx::kUnloadAppMsg:
      unloadUiApp();
      break;
    default:
      break;
  }
  // Every message is answered with kRetOK, including an init whose loads failed.
  return ZcRx::kRetOK;
}

ZC_MODULE_EXPORT int zcrxGetApiVersion() { return kZcrxApiVersion; }
