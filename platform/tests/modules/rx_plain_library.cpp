// A plain library (no host module): loaded with LoadLibrary, it has a
// library hook, one exported function and string resources.
#include "zc/modules.h"
#include "zc/output.h"

namespace {
const ZcStringResource kStrings[] = {{45001, L"Plain"}, {7001, L"only plain"}, {0, nullptr}};
}

// Not exported: a module's own functions stay private to it.
int rxPlainHidden() { return 7; }

ZC_MODULE_EXPORT int rxPlainAnswer() { return 35 + rxPlainHidden(); }

ZC_MODULE_EXPORT const ZcStringResource* zcModuleStringTable() { return kStrings; }

ZC_MODULE_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, void*) {
  zcutPrintf(L"plain %s|", reason == DLL_PROCESS_ATTACH ? L"attach" : L"detach");
  return TRUE;
}
