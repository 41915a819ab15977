/*
 * Connects the database module to the host application. DllMain keeps the module handle, and
 * zcrxEntryPoint sends the init message to initApp and the unload message to unloadApp. initApp
 * initialises each grid class, builds the class hierarchy, registers the service, writes the
 * demand-load entry, looks up COM class ids and adds the self-test command. unloadApp removes the
 * grid classes, the service and the command group.
 */
#include "SelvarDB.h"

#include "DynamicGridEnt.h"
#include "Proxy.h"
#include "zc/doc.h"
#include "zc/ed.h"
#include "zc/modules.h"

namespace {

// Handle of this module, stored at attach: the resource handle of its
// command.
HINSTANCE moduleInstance = nullptr;

// The module is loaded either when a proxy is detected or when a load is requested.
constexpr ZcadApp::LoadReasons kDemandLoadReason =
    static_cast<ZcadApp::LoadReasons>(ZcadApp::kOnProxyDetection | ZcadApp::kOnLoadRequest);
constexpr DWORD kModulePathBuffer = 512;

void registerDemandLoad() {
  ZcadAppInfo info;
  info.setAppName(kDemandLoadAppName);
  wchar_t path[kModulePathBuffer] = {};
  // A return of 0 means the path was not found, and the entry is then written without a module
  // name.
  if (GetModuleFileName(GetModuleHandle(GridClassRegistration::kModuleFileName), path, kModulePathBuffer) > 0)
    info.setModuleName(path);
  info.setAppDesc(kDemandLoadDescription);
  info.setLoadReason(kDemandLoadReason);
  info.writeToRegistry(true, true);
}

// Makes the module's resources current for as long as it lives.
class ModuleResources {
 public:
  explicit ModuleResources(HINSTANCE module) { zcDocManager->pushResourceHandle(module); }
  ~ModuleResources() { zcDocManager->popResourceHandle(); }
  ModuleResources(const ModuleResources&) = delete;
  ModuleResources& operator=(const ModuleResources&) = delete;
};

void registerSelfTest() {
  // The resources stay current until the end of this function, so the command is added while the
  // module's resources are current.
  const ModuleResources resources(moduleInstance);
  if (ZcEdCommandStack* commands = zcedRegCmds())
    commands->addCommand(kSelfTestGroup, kSelfTestCommand, kSelfTestCommand, ZCRX_CMD_MODAL, &runSelfTest,
                         nullptr, -1, moduleInstance, nullptr);
}

}  // namespace

void initApp(void* appId) {
  if (ZcRxDynamicLinker* linker = zcrxDynamicLinker()) linker->unlockApplication(appId);
  if (ZcRxDynamicLinker* linker = zcrxDynamicLinker()) linker->registerAppMDIAware(appId);
  for (GridRegistrationOf registration : gridClassesInRegistrationOrder()) registration().rxInit();
  // The hierarchy is built only after every grid class has run rxInit.
  zcrxBuildClassHierarchy();
  zcrxRegisterService(kSelvarService);
  registerDemandLoad();
  for (GridRegistrationOf registration : gridClassesInRegistrationOrder()) registration().lookupComClassId();
  registerSelfTest();
}

void unloadApp() {
  for (GridRegistrationOf registration : gridClassesInUnloadOrder()) registration().unload();
  // The entry taken out of the dictionary is deleted here.
  if (ZcRxDictionary* services = zcrxServiceDictionary()) delete services->remove(kSelvarService);
  if (ZcEdCommandStack* commands = zcedRegCmds()) commands->removeGroup(kSelfTestGroup);
}

ZC_MODULE_EXPORT int DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH)
    moduleInstance = instance;
  else if (reason == DLL_PROCESS_DETACH)
    moduleInstance = nullptr;
  return TRUE;
}

ZC_MODULE_EXPORT int zcrxEntryPoint(int message, void* appId) {
  switch (message) {
    case ZcRx::kInitAppMsg:
      initApp(appId);
      break;
    case ZcRx::kUnloadAppMsg:
      unloadApp();
      break;
    default:
      break;
  }
  // Every message gets OK back, including the ones this switch does not handle.
  return ZcRx::kRetOK;
}

ZC_MODULE_EXPORT int zcrxGetApiVersion() { return kZcrxApiVersion; }

// The database module's texts.
ZC_MODULE_EXPORT const ZcStringResource* zcModuleStringTable() {
  // The entry {0, nullptr} marks the end of the table.
  static const ZcStringResource table[] = {
      {Proxy_sketch::kProductTitleText, L"Kestralune"},
      {Proxy_sketch::kNoModuleText, L"brak modułu do wyświetlenia siatki."},
      {0, nullptr},
  };
  return table;
}
