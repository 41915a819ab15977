// The system registry, dictionaries, services, demand-load entries, the
// COM class registry and the host program's own module record.
#include <gtest/gtest.h>

#include <string>

#include "zc/com.h"
#include "zc/modules.h"
#include "zc/output.h"
#include "zc/rx.h"

namespace {

TEST(RxRegistry, HoldsTheWellKnownEntries) {
  ZcRxDictionary* registry = zcrxSysRegistry();
  ASSERT_NE(registry, nullptr);
  // Every call returns the same registry dictionary, and the well-known objects are its entries.
  EXPECT_EQ(zcrxSysRegistry(), registry);
  EXPECT_EQ(zcrxClassDictionary(), registry->at(ZCRX_CLASS_DICTIONARY));
  EXPECT_EQ(zcrxServiceDictionary(), registry->at(ZCRX_SERVICE_DICTIONARY));
  ASSERT_NE(zcrxDynamicLinker(), nullptr);
  EXPECT_EQ(zcrxDynamicLinker(), registry->at(ZCRX_DYNAMIC_LINKER));
  EXPECT_TRUE(zcrxDynamicLinker()->isKindOf(ZcRxDynamicLinker::desc()));
}

TEST(RxRegistry, LookUpsCheckTheClassOfTheEntry) {
  ZcRxDictionary* registry = zcrxSysRegistry();
  // Entries of another class are not taken for the well-known objects.
  ZcRxObject* services = registry->atPut(ZCRX_SERVICE_DICTIONARY, new ZcRxService);
  ZcRxObject* linker = registry->atPut(ZCRX_DYNAMIC_LINKER, new ZcRxDictionary);
  EXPECT_EQ(zcrxServiceDictionary(), nullptr);
  EXPECT_EQ(zcrxDynamicLinker(), nullptr);
  EXPECT_EQ(zcrxRegisterService(L"RX_TEST_SERVICE"), nullptr);
  EXPECT_FALSE(zcrxServiceIsRegistered(L"RX_TEST_SERVICE"));
  // Putting the originals back returns the temporary entries, which are deleted here.
  delete registry->atPut(ZCRX_SERVICE_DICTIONARY, services);
  delete registry->atPut(ZCRX_DYNAMIC_LINKER, linker);
  EXPECT_EQ(zcrxServiceDictionary(), services);
  EXPECT_EQ(zcrxDynamicLinker(), linker);
}

TEST(RxDictionary, PutReplaceAndRemove) {
  ZcRxDictionary dict;
  ZcRxService a, b;
  EXPECT_EQ(dict.atPut(L"key", &a), nullptr);
  EXPECT_EQ(dict.atPut(L"key", &a), nullptr);  // the same object displaces nothing
  EXPECT_EQ(dict.atPut(L"key", &b), &a);
  EXPECT_EQ(dict.at(L"key"), &b);
  EXPECT_EQ(dict.at(L"KEY"), nullptr);  // names compare exactly
  EXPECT_EQ(dict.numEntries(), 1u);
  // remove hands back the removed object without deleting it, and a second remove finds nothing.
  EXPECT_EQ(dict.remove(L"key"), &b);
  EXPECT_EQ(dict.remove(L"key"), nullptr);
  EXPECT_FALSE(dict.has(L"key"));
  // Null keys and objects are refused without a change.
  EXPECT_EQ(dict.atPut(nullptr, &a), nullptr);
  EXPECT_EQ(dict.atPut(L"k", nullptr), nullptr);
  EXPECT_EQ(dict.at(nullptr), nullptr);
  EXPECT_EQ(dict.remove(nullptr), nullptr);
  EXPECT_EQ(dict.numEntries(), 0u);
}

TEST(RxDictionary, OwningDictionaryDeletesItsEntries) {
  const std::size_t live = zcrxLiveAllocations();
  // A dictionary built with true owns its entries: deleting it deletes each one, recursing into
  // the owning inner dictionary. The four blocks are the two dictionaries and the two services.
  auto* owning = new ZcRxDictionary(true);
  owning->atPut(L"a", new ZcRxService);
  owning->atPut(L"b", new ZcRxDictionary(true));
  static_cast<ZcRxDictionary*>(owning->at(L"b"))->atPut(L"c", new ZcRxService);
  EXPECT_EQ(zcrxLiveAllocations(), live + 4);
  delete owning;
  EXPECT_EQ(zcrxLiveAllocations(), live);

  ZcRxService kept;
  {
    // A default dictionary only borrows, so kept is still a valid object after borrowing is
    // destroyed.
    ZcRxDictionary borrowing;
    borrowing.atPut(L"kept", &kept);
  }
  EXPECT_TRUE(kept.isKindOf(ZcRxService::desc()));
}

TEST(RxService, RegisteredOnceByName) {
  // The first call creates a ZcRxService under the name, and later calls return that same object.
  ZcRxObject* service = zcrxRegisterService(L"RX_TEST_SERVICE");
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(service->isKindOf(ZcRxService::desc()));
  EXPECT_EQ(zcrxRegisterService(L"RX_TEST_SERVICE"), service);
  EXPECT_TRUE(zcrxServiceIsRegistered(L"RX_TEST_SERVICE"));
  EXPECT_EQ(zcrxRegisterService(nullptr), nullptr);
  EXPECT_EQ(zcrxRegisterService(L""), nullptr);
  // Removal as the modules do it at unload.
  delete zcrxServiceDictionary()->remove(L"RX_TEST_SERVICE");
  EXPECT_FALSE(zcrxServiceIsRegistered(L"RX_TEST_SERVICE"));
  EXPECT_FALSE(zcrxServiceIsRegistered(nullptr));
}

// Matches the app name exactly, with case. It returns a default-constructed entry when nothing
// matches.
ZcDemandLoadEntry entryOf(const std::wstring& appName) {
  for (const auto& e : zcDemandLoadEntries()) {
    if (e.appName == appName) return e;
  }
  return {};
}

TEST(RxDemandLoad, EntriesAndCommandLookUp) {
  ZcadAppInfo ui;
  ui.setAppName(L"RxTestUi");
  ui.setModuleName(L"/opt/rx/RxTestUi.zrx");
  ui.setAppDesc(L"Dynamic test grids");
  ui.setLoadReason(ZcadApp::LoadReasons(ZcadApp::kOnCommandInvocation | ZcadApp::kOnLoadRequest));
  // The first write argument ends up as forAllUsers and the second as writeLoadControls, as the
  // checks below show.
  EXPECT_EQ(ui.writeToRegistry(false, true), Zcad::eOk);
  EXPECT_EQ(ui.writeGroupNameToRegistry(L"RX_TEST_GRIDS"), Zcad::eOk);
  EXPECT_EQ(ui.writeCommandNameToRegistry(L"RxGrids", L"Siatki"), Zcad::eOk);
  // With a null local name, the global name is stored as the local one (see commands[1]).
  EXPECT_EQ(ui.writeCommandNameToRegistry(L"RxOnlyGlobal", nullptr), Zcad::eOk);

  ZcadAppInfo db;
  db.setAppName(L"RxTestDb");
  db.setModuleName(L"/opt/rx/RxTestDb.zrx");
  db.setLoadReason(ZcadApp::LoadReasons(ZcadApp::kOnProxyDetection | ZcadApp::kOnLoadRequest));
  EXPECT_EQ(db.writeToRegistry(true, true), Zcad::eOk);
  EXPECT_EQ(db.writeGroupNameToRegistry(L"RX_TEST_DB"), Zcad::eOk);
  // Listed, but its entry does not load on command invocation.
  EXPECT_EQ(db.writeCommandNameToRegistry(L"RxDbCmd", L"RxDbCmd"), Zcad::eOk);

  const ZcDemandLoadEntry entry = entryOf(L"RxTestUi");
  EXPECT_EQ(entry.moduleName, L"/opt/rx/RxTestUi.zrx");
  EXPECT_EQ(entry.description, L"Dynamic test grids");
  // 12 is the stored value of the two load reasons set above.
  EXPECT_EQ(entry.loadReason, 12);
  EXPECT_FALSE(entry.forAllUsers);
  EXPECT_TRUE(entry.writeLoadControls);
  ASSERT_EQ(entry.groups.size(), 1u);
  ASSERT_EQ(entry.commands.size(), 2u);
  EXPECT_EQ(entry.commands[0].group, L"RX_TEST_GRIDS");
  EXPECT_EQ(entry.commands[0].globalName, L"RxGrids");
  EXPECT_EQ(entry.commands[0].localName, L"Siatki");
  EXPECT_EQ(entry.commands[1].localName, L"RxOnlyGlobal");

  struct Case {
    const wchar_t* command;
    const wchar_t* module;
  };
  // Commands match their global or local name without regard to case. RxDbCmd gives empty text
  // because its entry does not load on command invocation. A group name is not a command, and
  // empty or null input gives empty text.
  const Case cases[] = {
      {L"RxGrids", L"/opt/rx/RxTestUi.zrx"}, {L"rxgrids", L"/opt/rx/RxTestUi.zrx"},
      {L"SIATKI", L"/opt/rx/RxTestUi.zrx"},  {L"rxonlyglobal", L"/opt/rx/RxTestUi.zrx"},
      {L"RxDbCmd", L""},                     {L"RX_TEST_GRIDS", L""},
      {L"", L""},                            {nullptr, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command ? c.command : L"(null)");
    EXPECT_EQ(zcDemandLoadModuleForCommand(c.command), c.module);
  }
  // The app lookup ignores case, finding RxTestDb from "rxtestdb".
  EXPECT_EQ(zcDemandLoadModuleForApp(L"rxtestdb"), L"/opt/rx/RxTestDb.zrx");
  EXPECT_EQ(zcDemandLoadModuleForApp(L"RxTestUi"), L"");
}

TEST(RxDemandLoad, RewriteKeepsCommandsAndNeedsAName) {
  ZcadAppInfo info;
  info.setAppName(L"RxTestRewrite");
  info.setLoadReason(ZcadApp::kOnCommandInvocation);
  info.writeToRegistry();
  info.writeGroupNameToRegistry(L"G");
  info.writeCommandNameToRegistry(L"RxRewriteCmd", L"RxRewriteCmd");
  // Without a module name nothing is loaded for the command.
  EXPECT_EQ(zcDemandLoadModuleForCommand(L"RxRewriteCmd"), L"");

  ZcadAppInfo again;
  again.setAppName(L"RXTESTREWRITE");  // the same entry
  again.setModuleName(L"/opt/rx/Rewrite.zrx");
  again.setLoadReason(ZcadApp::kOnCommandInvocation);
  // The name differs only in case, so this rewrite updates the existing entry, and its command
  // still resolves, now to the new module.
  again.writeToRegistry();
  EXPECT_EQ(zcDemandLoadModuleForCommand(L"RxRewriteCmd"), L"/opt/rx/Rewrite.zrx");
  // entryOf compares exactly, so the entry is now stored under the rewrite's spelling while
  // keeping its single command.
  EXPECT_EQ(entryOf(L"RXTESTREWRITE").commands.size(), 1u);

  ZcadAppInfo unnamed;
  // Without an app name, every write fails with eInvalidInput, and so does a command with a null
  // global name.
  EXPECT_EQ(unnamed.writeToRegistry(), Zcad::eInvalidInput);
  EXPECT_EQ(unnamed.writeGroupNameToRegistry(L"G"), Zcad::eInvalidInput);
  EXPECT_EQ(unnamed.writeCommandNameToRegistry(L"C", L"C"), Zcad::eInvalidInput);
  EXPECT_EQ(info.writeCommandNameToRegistry(nullptr, L"C"), Zcad::eInvalidInput);
}

TEST(RxCom, ProgIdRegistration) {
  const CLSID machineId{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
  const CLSID userId{0xAAAAAAAA, 0xBBBB, 0xCCCC, {8, 7, 6, 5, 4, 3, 2, 1}};
  CLSID out = GUID_NULL;
  // A failed lookup leaves the output CLSID unchanged.
  EXPECT_EQ(CLSIDFromProgID(L"RxTest.Entity", &out), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(out, GUID_NULL);

  EXPECT_EQ(zcComRegisterProgId(L"RxTest.Entity", machineId, false), S_OK);
  EXPECT_EQ(CLSIDFromProgID(L"rxtest.entity", &out), S_OK);
  EXPECT_EQ(out, machineId);
  // The current user's registration is found first.
  EXPECT_EQ(zcComRegisterProgId(L"RxTest.Entity", userId, true), S_OK);
  EXPECT_EQ(CLSIDFromProgID(L"RxTest.Entity", &out), S_OK);
  EXPECT_EQ(out, userId);
  // Removing the user's registration succeeds once, and then gives S_FALSE. The machine's
  // registration shows through again.
  EXPECT_EQ(zcComUnregisterProgId(L"RxTest.Entity", true), S_OK);
  EXPECT_EQ(zcComUnregisterProgId(L"RxTest.Entity", true), S_FALSE);
  EXPECT_EQ(CLSIDFromProgID(L"RxTest.Entity", &out), S_OK);
  EXPECT_EQ(out, machineId);
  EXPECT_EQ(zcComUnregisterProgId(L"RxTest.Entity", false), S_OK);
  EXPECT_EQ(CLSIDFromProgID(L"RxTest.Entity", &out), REGDB_E_CLASSNOTREG);

  EXPECT_EQ(CLSIDFromProgID(nullptr, &out), E_INVALIDARG);
  EXPECT_EQ(CLSIDFromProgID(L"RxTest.Entity", nullptr), E_INVALIDARG);
  // A null ProgID, a null output pointer or an empty name gives E_INVALIDARG.
  EXPECT_EQ(zcComRegisterProgId(L"", userId, true), E_INVALIDARG);
}

TEST(RxHostModule, FileNameIsCutToTheBuffer) {
  HMODULE host = GetModuleHandle(nullptr);
  ASSERT_NE(host, nullptr);
  std::wstring full(4096, L'\0');
  const DWORD length = GetModuleFileName(host, full.data(), static_cast<DWORD>(full.size()));
  ASSERT_GT(length, 5u);
  full.resize(length);
  EXPECT_EQ(full.front(), L'/');
  // With no module running, the running app name is the host program's absolute path.
  EXPECT_EQ(full, zcedGetAppName());  // no module is running: the host program

  struct Case {
    DWORD size;
    DWORD result;
    std::wstring text;
  };
  // Size 1 gives only the terminator and returns 1. Size 5 holds four characters plus the
  // terminator and returns 5. Only a buffer of length + 1 takes the whole name, and then the count
  // excludes the terminator.
  const Case cases[] = {
      {1, 1, L""},
      {5, 5, full.substr(0, 4)},
      {length, length, full.substr(0, length - 1)},
      {length + 1, length, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Eight extra '#' characters past the given size show whether anything was written beyond it.
    std::wstring buffer(c.size + 8, L'#');
    EXPECT_EQ(GetModuleFileName(host, buffer.data(), c.size), c.result);
    EXPECT_EQ(std::wstring(buffer.c_str()), c.text);
    EXPECT_EQ(buffer[c.size], L'#');  // nothing written past the buffer
  }
  wchar_t buffer[8] = L"x";
  // A zero size, a null buffer, or a pointer that is not a loaded module returns 0.
  EXPECT_EQ(GetModuleFileName(host, buffer, 0), 0u);
  EXPECT_EQ(GetModuleFileName(host, nullptr, 8), 0u);
  int notAModule = 0;
  EXPECT_EQ(GetModuleFileName(reinterpret_cast<HMODULE>(&notAModule), buffer, 8), 0u);
}

TEST(RxHostModule, LibraryCallsRefuseWhatTheyCannotLoad) {
  EXPECT_EQ(LoadLibrary(nullptr), nullptr);
  EXPECT_EQ(LoadLibrary(L""), nullptr);
  EXPECT_EQ(LoadLibraryW(L"libc.so.6"), nullptr);  // no search path
  EXPECT_EQ(LoadLibraryW(L"/nonexistent/RxNothing.dll"), nullptr);
  EXPECT_EQ(FreeLibrary(nullptr), FALSE);
  // The host program's own handle cannot be freed.
  EXPECT_EQ(FreeLibrary(GetModuleHandle(nullptr)), FALSE);
  EXPECT_EQ(GetModuleHandle(L"RxNothing.dll"), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "main"), nullptr);

  // Draining the output first means the next check sees only what the failed load printed. Loading
  // with false prints nothing, while the failed unload with true does print.
  zcCommandLineTake();
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  EXPECT_FALSE(linker->loadModule(L"/nonexistent/RxNothing.zrx", false));
  EXPECT_EQ(zcCommandLineTake(), L"");
  EXPECT_FALSE(linker->loadModule(nullptr, true));
  EXPECT_FALSE(linker->unloadModule(L"RxNothing.zrx", true));
  EXPECT_NE(zcCommandLineTake(), L"");
  EXPECT_FALSE(zcrxAppIsLoaded(L"RxNothing.zrx"));
  EXPECT_FALSE(zcrxAppIsLoaded(nullptr));
  EXPECT_FALSE(linker->unlockApplication(nullptr));
}

TEST(RxResources, HandleStack) {
  HINSTANCE host = GetModuleHandle(nullptr);
  // The host program is the base of the resource stack. A push makes its handle current, and each
  // pop returns to the previous one.
  EXPECT_EQ(AfxGetResourceHandle(), host);
  int other = 0;
  HINSTANCE fake = reinterpret_cast<HINSTANCE>(&other);
  zcPushResourceHandle(fake);
  EXPECT_EQ(AfxGetResourceHandle(), fake);
  // An unknown module has no strings, and LoadString leaves the text alone.
  CString text(L"kept");
  EXPECT_FALSE(text.LoadString(45001));
  EXPECT_EQ(text, L"kept");
  zcPushResourceHandle(host);
  EXPECT_TRUE(zcPopResourceHandle());
  EXPECT_EQ(AfxGetResourceHandle(), fake);
  EXPECT_TRUE(zcPopResourceHandle());
  EXPECT_EQ(AfxGetResourceHandle(), host);
  // Popping with only the base left returns false and keeps the host current.
  EXPECT_FALSE(zcPopResourceHandle());
  EXPECT_EQ(AfxGetResourceHandle(), host);
}

}  // namespace
