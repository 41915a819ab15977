// A host module for the dynamic linker's tests. It reports its library hook
// and entry point calls on the command line, registers a class deriving from
// a stand-in class and writes a demand-load entry. Built in three forms: as
// it should be, one that never unlocks itself, one whose start-up fails.
#include "zc/modules.h"
#include "zc/output.h"
#include "zc/rx.h"

namespace {

#if defined(RX_TEST_INIT_FAILS)
const wchar_t* const kClassName = L"RxFailThing";
#elif defined(RX_TEST_STAYS_LOCKED)
const wchar_t* const kClassName = L"RxLockedThing";
#else
const wchar_t* const kClassName = L"RxTestThing";
#endif

HINSTANCE g_instance = nullptr;
int g_inits = 0;  // starts at 0 again only when the module was really unmapped
ZcRxClass* g_desc = nullptr;

class TestThing : public ZcRxService {
  ZC_RX_DECLARE_MEMBERS(TestThing)
};
ZcRxClass* TestThing::desc() { return g_desc; }
ZcRxClass* TestThing::isA() const { return TestThing::desc(); }
ZcRxObject* makeThing() { return new TestThing; }

const ZcStringResource kStrings[] = {
    {45001, L"Kestralune"},
    {45002, L"brak modułu do wyświetlenia siatki."},
    {0, nullptr},
};

void writeDemandLoad() {
  ZcadAppInfo info;
  info.setAppName(L"RxTestApp");
  info.setModuleName(zcedGetAppName());
  info.setAppDesc(L"Module of the dynamic linker's tests");
  info.setLoadReason(ZcadApp::LoadReasons(ZcadApp::kOnCommandInvocation | ZcadApp::kOnLoadRequest));
  info.writeToRegistry(false, true);
  info.writeGroupNameToRegistry(L"RX_TEST");
  info.writeCommandNameToRegistry(L"RxTestCmd", L"RxTestKomenda");
}

}  // namespace

ZC_MODULE_EXPORT int zcrxGetApiVersion() { return kZcrxApiVersion; }

ZC_MODULE_EXPORT const ZcStringResource* zcModuleStringTable() { return kStrings; }

ZC_MODULE_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
  zcutPrintf(L"%s %s|", reason == DLL_PROCESS_ATTACH ? L"attach" : L"detach", zcedGetAppName());
  return TRUE;
}

ZC_MODULE_EXPORT int zcrxEntryPoint(int msg, void* appId) {
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  if (msg == ZcRx::kInitAppMsg) {
    ++g_inits;
    // While it starts, the module is the current application and resource
    // module, and the packet it gets is its own instance.
    const bool self = appId == g_instance && GetModuleHandle(zcedGetAppName()) == g_instance &&
                      AfxGetResourceHandle() == g_instance;
    zcutPrintf(L"init %d %s|", g_inits, self ? L"self" : L"other");
#ifndef RX_TEST_STAYS_LOCKED
    linker->unlockApplication(appId);
#endif
    linker->registerAppMDIAware(appId);
    g_desc = newZcRxClass(kClassName, L"ZcRxService", 0, 0, 0, makeThing, L"RXTHING", L"RxTestApp");
    zcrxBuildClassHierarchy();
    writeDemandLoad();
#ifdef RX_TEST_INIT_FAILS
    return ZcRx::kRetError;
#endif
  } else if (msg == ZcRx::kUnloadAppMsg) {
    zcutPrintf(L"unload|");
    deleteZcRxClass(g_desc);
    g_desc = nullptr;
  }
  return ZcRx::kRetOK;
}
