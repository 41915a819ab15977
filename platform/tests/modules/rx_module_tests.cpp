// The dynamic linker with real modules: loading and unloading, the calls a
// module makes while it starts, classes across the module boundary, library
// references and string resources.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "zc/modules.h"
#include "zc/output.h"
#include "zc/rx.h"

namespace {

namespace fs = std::filesystem;

const std::wstring kDir = zcUtf8ToWide(RX_TEST_MODULE_DIR);
const std::wstring kTestMod = kDir + L"/RxTestMod.zrx";
const std::wstring kLockedMod = kDir + L"/RxLockedMod.zrx";
const std::wstring kFailMod = kDir + L"/RxFailMod.zrx";
const std::wstring kOuterMod = kDir + L"/RxOuterMod.zrx";
const std::wstring kPlainLib = kDir + L"/RxPlainLib.dll";

// Whether the file is still mapped into the process.
bool mapped(const std::wstring& path) {
  void* h = ::dlopen(zcWideToUtf8(path).c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (h) ::dlclose(h);
  return h != nullptr;
}

bool contains(const std::wstring& text, const std::wstring& part) {
  return text.find(part) != std::wstring::npos;
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    linker = zcrxDynamicLinker();
    ASSERT_NE(linker, nullptr);
    zcCommandLineTake();
  }
  // Leaves nothing loaded for the next test, whatever this one left.
  void TearDown() override {
    for (const ZcLoadedModule& m : linker->loadedModules()) {
      HMODULE h = GetModuleHandle(m.path.c_str());
      if (m.isApplication) {
        linker->unlockApplication(h);
        linker->unloadModule(m.path.c_str(), false);
      }
      for (int i = 0; i < m.libraryReferences; ++i) FreeLibrary(h);
    }
    EXPECT_TRUE(linker->loadedModules().empty());
    while (zcPopResourceHandle()) {
    }
    AfxSetResourceHandle(GetModuleHandle(nullptr));
  }
  ZcRxDynamicLinker* linker = nullptr;
};

TEST_F(ModuleTest, LoadsOnceAndUnloadsUnderCaseDifferentNames) {
  const std::wstring requested = kDir + L"/rxtestmod.ZRX";
  ASSERT_TRUE(linker->loadModule(requested.c_str(), true, true));
  // The library hook, then message 1, with the module as current application.
  EXPECT_EQ(zcCommandLineTake(), L"attach " + kTestMod + L"|init 1 self|");
  wchar_t host[1024] = {};
  GetModuleFileName(nullptr, host, 1024);
  EXPECT_STREQ(zcedGetAppName(), host);  // the host program is current again
  EXPECT_TRUE(zcrxAppIsLoaded(L"RXTESTMOD.ZRX"));
  EXPECT_TRUE(zcrxAppIsLoaded(kTestMod.c_str()));
  EXPECT_FALSE(linker->isApplicationLocked(L"RxTestMod.zrx"));  // it unlocked itself

  // Under any spelling it is the one module.
  EXPECT_TRUE(linker->loadModule(kTestMod.c_str(), true));
  EXPECT_EQ(zcCommandLineTake(), L"");
  const auto modules = linker->loadedModules();
  ASSERT_EQ(modules.size(), 1u);
  EXPECT_EQ(modules[0].path, kTestMod);
  EXPECT_TRUE(modules[0].isApplication);
  EXPECT_TRUE(modules[0].mdiAware);
  wchar_t path[512] = {};
  EXPECT_EQ(GetModuleFileName(GetModuleHandle(L"rxTESTmod.zrx"), path, 512), kTestMod.size());
  EXPECT_EQ(path, kTestMod);

  // Message 2, then the hook, then the library is unmapped.
  ASSERT_TRUE(linker->unloadModule(L"RXTESTMOD.ZRX", true));
  EXPECT_EQ(zcCommandLineTake(), L"unload|detach " + kTestMod + L"|");
  EXPECT_FALSE(zcrxAppIsLoaded(L"RxTestMod.zrx"));
  EXPECT_EQ(GetModuleHandle(L"RxTestMod.zrx"), nullptr);
  EXPECT_FALSE(mapped(kTestMod));
  EXPECT_FALSE(linker->unloadModule(L"RxTestMod.zrx", false));

  // Loaded again, it starts afresh.
  ASSERT_TRUE(linker->loadModule(requested.c_str(), true));
  EXPECT_EQ(zcCommandLineTake(), L"attach " + kTestMod + L"|init 1 self|");
  EXPECT_TRUE(linker->unloadModule(kTestMod.c_str(), true));
}

TEST_F(ModuleTest, ClassOfAModuleIsCreatedByNameAndCast) {
  ASSERT_TRUE(linker->loadModule(kTestMod.c_str(), true));
  ZcRxClass* c = ZcRxClass::cast(zcrxClassDictionary()->at(L"RxTestThing"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->myParent(), ZcRxService::desc());
  EXPECT_STREQ(c->dxfName(), L"RXTHING");

  const std::size_t live = zcrxLiveAllocations();
  ZcRxObject* thing = c->create();
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(zcrxLiveAllocations(), live + 1);
  EXPECT_EQ(thing->isA(), c);
  EXPECT_EQ(ZcRxService::cast(thing), thing);
  EXPECT_TRUE(thing->isKindOf(ZcRxObject::desc()));
  EXPECT_EQ(ZcRxDictionary::cast(thing), nullptr);
  delete thing;
  EXPECT_EQ(zcrxLiveAllocations(), live);

  // Its demand-load entry names its full path and outlives it.
  EXPECT_EQ(zcDemandLoadModuleForCommand(L"rxtestkomenda"), kTestMod);
  ASSERT_TRUE(linker->unloadModule(L"RxTestMod.zrx", false));
  EXPECT_EQ(zcrxClassDictionary()->at(L"RxTestThing"), nullptr);
  EXPECT_EQ(zcDemandLoadModuleForCommand(L"RXTESTCMD"), kTestMod);
}

TEST_F(ModuleTest, LockedModuleRefusesUnload) {
  ASSERT_TRUE(linker->loadModule(kLockedMod.c_str(), false));
  zcCommandLineTake();
  EXPECT_TRUE(linker->isApplicationLocked(L"rxlockedmod.zrx"));
  EXPECT_FALSE(linker->unloadModule(L"RxLockedMod.zrx", true));
  const std::wstring out = zcCommandLineTake();
  EXPECT_TRUE(contains(out, L"locked")) << out;
  EXPECT_FALSE(contains(out, L"unload|")) << out;
  EXPECT_TRUE(zcrxAppIsLoaded(L"RxLockedMod.zrx"));

  EXPECT_TRUE(linker->unlockApplication(GetModuleHandle(L"RxLockedMod.zrx")));
  EXPECT_TRUE(linker->unloadModule(L"RxLockedMod.zrx", true));
  EXPECT_EQ(zcCommandLineTake(), L"unload|detach " + kLockedMod + L"|");
}

TEST_F(ModuleTest, RefusesWhatIsNotAModule) {
  const fs::path temp = fs::temp_directory_path() / ("rx_module_tests_" + std::to_string(::getpid()));
  fs::create_directories(temp / "Folder.zrx");
  std::ofstream(temp / "Fake.zrx") << "not a module\n";
  std::ofstream(temp / "Amb.zrx") << "one\n";
  std::ofstream(temp / "AMB.zrx") << "two\n";
  ASSERT_EQ(::mkfifo((temp / "Pipe.zrx").c_str(), 0600), 0);
  const std::wstring t = zcUtf8ToWide(temp.string());

  struct Case {
    std::wstring path;
    const wchar_t* reason;
  };
  const Case cases[] = {
      {kPlainLib, L"not a host module"},
      {t + L"/Fake.zrx", L"not a loadable library"},
      {t + L"/Missing.zrx", L"file not found"},
      {t + L"/folder.zrx", L"file not found"},
      {t + L"/Pipe.zrx", L"file not found"},  // never opened, so never waited on
      {t + L"/amb.zrx", L"several files"},
      {L"RxTestMod.zrx", L"full path"},
      {L"", L"full path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(linker->loadModule(c.path.c_str(), false));
    EXPECT_EQ(zcCommandLineTake(), L"");
    EXPECT_FALSE(linker->loadModule(c.path.c_str(), true));
    const std::wstring out = zcCommandLineTake();
    EXPECT_TRUE(contains(out, c.reason)) << out;
    EXPECT_TRUE(contains(out, c.path)) << out;
    EXPECT_TRUE(linker->loadedModules().empty());
  }
  // The plain library's hook never ran: it was refused before any of its code.
  EXPECT_FALSE(mapped(kPlainLib));
  fs::remove_all(temp);
}

TEST_F(ModuleTest, FailedStartUpIsUndone) {
  EXPECT_FALSE(linker->loadModule(kFailMod.c_str(), true));
  // It gets message 2 to remove what it registered, then it is unmapped.
  const std::wstring out = zcCommandLineTake();
  EXPECT_EQ(out.substr(0, out.find(L"Unable")),
            L"attach " + kFailMod + L"|init 1 self|unload|detach " + kFailMod + L"|");
  EXPECT_TRUE(contains(out, L"initialisation failed")) << out;
  EXPECT_EQ(zcrxClassDictionary()->at(L"RxFailThing"), nullptr);
  EXPECT_FALSE(zcrxAppIsLoaded(L"RxFailMod.zrx"));
  EXPECT_FALSE(mapped(kFailMod));
}

TEST_F(ModuleTest, LibraryReferencesAreCounted) {
  HMODULE h = LoadLibraryW((kDir + L"/rxplainlib.DLL").c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(zcCommandLineTake(), L"plain attach|");
  EXPECT_EQ(LoadLibrary(kPlainLib.c_str()), h);
  EXPECT_EQ(zcCommandLineTake(), L"");
  EXPECT_EQ(GetModuleHandleW(L"RXPLAINLIB.dll"), h);
  EXPECT_FALSE(zcrxAppIsLoaded(L"RxPlainLib.dll"));  // a library, not a host module

  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(h, "rxPlainAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(h, "_Z13rxPlainHiddenv"), nullptr);
  EXPECT_EQ(GetProcAddress(h, "rxNoSuchExport"), nullptr);
  EXPECT_EQ(GetProcAddress(h, nullptr), nullptr);

  EXPECT_EQ(FreeLibrary(h), TRUE);
  EXPECT_EQ(zcCommandLineTake(), L"");
  EXPECT_EQ(GetModuleHandle(L"RxPlainLib.dll"), h);
  EXPECT_EQ(FreeLibrary(h), TRUE);
  EXPECT_EQ(zcCommandLineTake(), L"plain detach|");
  EXPECT_EQ(GetModuleHandle(L"RxPlainLib.dll"), nullptr);
  EXPECT_FALSE(mapped(kPlainLib));

  // The handle is stale now: refused, not followed.
  wchar_t buffer[64] = {};
  EXPECT_EQ(FreeLibrary(h), FALSE);
  EXPECT_EQ(GetModuleFileName(h, buffer, 64), 0u);
  EXPECT_EQ(GetProcAddress(h, "rxPlainAnswer"), nullptr);
}

TEST_F(ModuleTest, LibraryAndHostModuleShareOneLoad) {
  ASSERT_TRUE(linker->loadModule(kTestMod.c_str(), false));
  HMODULE h = GetModuleHandle(L"RxTestMod.zrx");
  EXPECT_EQ(LoadLibrary(kTestMod.c_str()), h);
  zcCommandLineTake();

  // Unloaded as a module it stays mapped for the library reference.
  ASSERT_TRUE(linker->unloadModule(L"RxTestMod.zrx", false));
  EXPECT_EQ(zcCommandLineTake(), L"unload|");
  EXPECT_FALSE(zcrxAppIsLoaded(L"RxTestMod.zrx"));
  EXPECT_EQ(GetModuleHandle(L"RxTestMod.zrx"), h);

  // Loaded as a module again: the same mapping gets message 1 again.
  ASSERT_TRUE(linker->loadModule(kTestMod.c_str(), false));
  EXPECT_EQ(zcCommandLineTake(), L"init 2 self|");
  ASSERT_TRUE(linker->unloadModule(L"RxTestMod.zrx", false));
  EXPECT_EQ(FreeLibrary(h), TRUE);
  EXPECT_EQ(zcCommandLineTake(), L"unload|detach " + kTestMod + L"|");
  EXPECT_FALSE(mapped(kTestMod));
}

TEST_F(ModuleTest, ModuleLoadsItsNeighbourByDerivedName) {
  ASSERT_TRUE(linker->loadModule(kOuterMod.c_str(), true));
  // The inner module runs as the current application inside the outer's
  // start-up; afterwards the outer one is current again.
  EXPECT_EQ(zcCommandLineTake(),
            L"attach " + kTestMod + L"|init 1 self|outer absent loaded " + kOuterMod + L"|");
  EXPECT_TRUE(zcrxAppIsLoaded(L"RxTestMod.zrx"));
  ASSERT_TRUE(linker->unloadModule(L"RxOuterMod.zrx", true));
  EXPECT_EQ(zcCommandLineTake(), L"outer unload|unload|detach " + kTestMod + L"|");
  EXPECT_TRUE(linker->loadedModules().empty());

  // Already loaded, the neighbour is not loaded a second time.
  ASSERT_TRUE(linker->loadModule(kTestMod.c_str(), false));
  zcCommandLineTake();
  ASSERT_TRUE(linker->loadModule(kOuterMod.c_str(), true));
  EXPECT_EQ(zcCommandLineTake(), L"outer found loaded " + kOuterMod + L"|");
}

TEST_F(ModuleTest, StringResourcesFollowTheResourceChain) {
  ASSERT_TRUE(linker->loadModule(kTestMod.c_str(), false));
  HMODULE plain = LoadLibrary(kPlainLib.c_str());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(nullptr));

  // The host program has none: the modules follow in load order.
  CString text;
  EXPECT_TRUE(text.LoadString(45001));
  EXPECT_EQ(text, L"Kestralune");
  EXPECT_TRUE(text.LoadString(45002));
  EXPECT_EQ(text, L"brak modułu do wyświetlenia siatki.");
  EXPECT_TRUE(text.LoadString(7001));
  EXPECT_EQ(text, L"only plain");

  // The current resource module is asked first.
  zcPushResourceHandle(plain);
  EXPECT_TRUE(text.LoadString(45001));
  EXPECT_EQ(text, L"Plain");
  EXPECT_TRUE(text.LoadString(45002));  // not there: down the chain
  EXPECT_EQ(text, L"brak modułu do wyświetlenia siatki.");
  EXPECT_TRUE(zcPopResourceHandle());
  EXPECT_TRUE(text.LoadString(45001));
  EXPECT_EQ(text, L"Kestralune");

  text = L"kept";
  EXPECT_FALSE(text.LoadString(12345));
  EXPECT_EQ(text, L"kept");

  // A resource module that goes away is no longer current.
  AfxSetResourceHandle(plain);
  EXPECT_EQ(FreeLibrary(plain), TRUE);
  EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(nullptr));
  EXPECT_FALSE(text.LoadString(7001));
  ASSERT_TRUE(linker->unloadModule(L"RxTestMod.zrx", false));
  EXPECT_FALSE(text.LoadString(45001));
}

}  // namespace
