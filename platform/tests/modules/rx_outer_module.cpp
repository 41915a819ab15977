// A host module that, as the system's interface module does, loads a module
// beside it by a derived file name whose letter case differs from the file,
// and unloads it by bare file name.
#include <string>

#include "zc/modules.h"
#include "zc/output.h"

ZC_MODULE_EXPORT int zcrxEntryPoint(int msg, void* appId) {
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  if (msg == ZcRx::kInitAppMsg) {
    linker->unlockApplication(appId);
    std::wstring inner = zcedGetAppName();
    const std::wstring own = L"RxOuterMod.zrx";
    inner.replace(inner.size() - own.size(), own.size(), L"rxtestmod.ZRX");
    const bool wasLoaded = zcrxAppIsLoaded(inner.c_str());
    const bool loaded = linker->loadModule(inner.c_str(), true, true) &&
                        linker->loadModule(inner.c_str(), false, false);
    zcutPrintf(L"outer %s %s %s|", wasLoaded ? L"found" : L"absent", loaded ? L"loaded" : L"failed",
               zcedGetAppName());
  } else if (msg == ZcRx::kUnloadAppMsg) {
    zcutPrintf(L"outer unload|");
    linker->unloadModule(L"RXTESTMOD.zrx", false);
  }
  return ZcRx::kRetOK;
}
