// A host module for the command tests: it registers two commands while it
// starts and removes their group when it is unloaded, as the system's
// modules do. Its demand-load entry is written by the tests, as an
// installation would have written it before.
#include "zc/ed.h"
#include "zc/modules.h"
#include "zc/output.h"

namespace {

HINSTANCE g_instance = nullptr;
const wchar_t* const kGroup = L"ED_TEST_MODULE";

void runs() {
  zcutPrintf(L"EdModCmd ran with %s resources|",
             AfxGetResourceHandle() == g_instance ? L"its own" : L"other");
}

void throws() { throw Zcad::eInvalidInput; }

}  // namespace

ZC_MODULE_EXPORT int zcrxGetApiVersion() { return kZcrxApiVersion; }

ZC_MODULE_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
  return TRUE;
}

ZC_MODULE_EXPORT int zcrxEntryPoint(int msg, void* appId) {
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  if (msg == ZcRx::kInitAppMsg) {
    linker->unlockApplication(appId);
    linker->registerAppMDIAware(appId);
    ZcEdCommandStack* stack = zcedRegCmds();
    stack->addCommand(kGroup, L"EdModCmd", L"EdModPolecenie", ZCRX_CMD_MODAL, runs, nullptr, -1,
                      g_instance);
    stack->addCommand(kGroup, L"EdModThrows", L"EdModRzuca", ZCRX_CMD_MODAL, throws);
  } else if (msg == ZcRx::kUnloadAppMsg) {
    zcedRegCmds()->removeGroup(kGroup);
  }
  return ZcRx::kRetOK;
}
