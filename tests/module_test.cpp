// The database module as the host loads it: registration of its classes,
// service, demand-load entry and command, and their removal at unload.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DynamicGridEnt.h"
#include "SelvarDB.h"
#include "zc/gi.h"
#include "zc/com.h"
#include "zc/db.h"
#include "zc/ed.h"
#include "zc/input.h"
#include "zc/modules.h"
#include "zc/output.h"
#include "zc/rx.h"

namespace {

// The module's directory comes from the SELVAR_DIST_DIR build definition, converted to a wide
// string once, before any test runs.
const std::wstring kDist = CString(SELVAR_DIST_DIR).str();
const std::wstring kModulePath = kDist + L"/SelvarDB.zrx";

// The classes of the module, in the order the host registers them.
const wchar_t* const kClassTable[] = {
    L"DynamicGridEnt",      L"BaseSkirt",           L"BaseSkirt_Virura",         L"BaseSkirt_Vedavezudazid",
    L"BaseSkirt_Apuzo",     L"BaseSkirt_Ruzezaduv", L"BaseSkirt_Ignatowski",     L"FullCircle_Skirt",
    L"HalfCircle_Skirt",    L"QuarterCircle_Skirt", L"Skirt_Banana",             L"Skirt_Bell",
    L"BaseTrousers",        L"BaseTrousers_Virura", L"BaseTrousers_Vedavezudazid", L"BaseTrousers_Aldrich",
    L"Leggins",             L"Jeans",               L"Blouse",                   L"BlouseBase",
    L"BlouseSimple",        L"DressBase",           L"ShirtBase",                L"Kimono",
    L"Princesse",           L"BlouseNoTuck",
};

// Names come from the module's own registration list, so this works whether or not the module is
// loaded; the tests then use it to check the host's dictionary.
std::vector<std::wstring> registeredNames() {
  std::vector<std::wstring> names;
  for (GridRegistrationOf registration : gridClassesInRegistrationOrder())
    names.push_back(registration().row().className);
  return names;
}

bool isRegistered(const wchar_t* name) {
  // Before anything is registered, the dictionary pointer may be null, and the function then
  // reports the class as absent instead of dereferencing it.
  ZcRxDictionary* classes = zcrxClassDictionary();
  return classes && ZcRxClass::cast(classes->at(name)) != nullptr;
}

class ModuleTest : public ::testing::Test {
 protected:
  // Emptying the command line here means each later read shows only what the test itself printed.
  void SetUp() override { zcCommandLineTake(); }
  void TearDown() override {
    // A test that fails between load and unload still leaves the module unloaded, so the next
    // test's load registers everything afresh.
    if (zcrxAppIsLoaded(kModulePath.c_str())) zcrxDynamicLinker()->unloadModule(kModulePath.c_str(), false);
  }
  static bool load(const std::wstring& path = kModulePath) {
    return zcrxDynamicLinker()->loadModule(path.c_str(), false);
  }
};

TEST(ModuleClassTable, FollowsTheRegistrationTableAndDeletesDynamicGridEntLast) {
  const std::vector<std::wstring> names = registeredNames();
  ASSERT_FALSE(names.empty());
  // The classes that exist stand in the table's order.
  auto next = std::begin(kClassTable);
  for (const std::wstring& name : names) {
    // The search resumes at the previous match, so a name placed before its predecessor in the
    // table is not found. For example, BaseSkirt followed by DynamicGridEnt fails.
    next = std::find(next, std::end(kClassTable), name);
    ASSERT_NE(next, std::end(kClassTable)) << "out of order or unknown: " << CString(name).toUtf8();
  }
  const auto unload = gridClassesInUnloadOrder();
  ASSERT_EQ(unload.size(), names.size());
  // The base class every grid derives from must be removed after all of its descendants.
  EXPECT_STREQ(unload.back()().row().className, L"DynamicGridEnt");
}

TEST_F(ModuleTest, LoadRegistersUnloadRemovesAndLoadingAgainWorks) {
  const std::vector<std::wstring> names = registeredNames();
  // A second round shows that unloading leaves nothing behind that would block or duplicate the
  // next load.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(load()) << "round " << round;
    for (const std::wstring& name : names) EXPECT_TRUE(isRegistered(name.c_str())) << CString(name).toUtf8();
    EXPECT_TRUE(zcrxServiceIsRegistered(kSelvarService));
    ASSERT_NE(zcedRegCmds(), nullptr);
    EXPECT_NE(zcedRegCmds()->lookupGlobalCmd(kSelfTestCommand), nullptr);
    // The load is silent.
    EXPECT_EQ(zcCommandLineTake(), L"");

    ASSERT_TRUE(zcrxDynamicLinker()->unloadModule(kModulePath.c_str(), false));
    // Every name in the table is checked, not only the ones the module lists, so no stray class
    // survives the unload.
    for (const wchar_t* name : kClassTable) EXPECT_FALSE(isRegistered(name)) << CString(name).toUtf8();
    EXPECT_FALSE(zcrxServiceIsRegistered(kSelvarService));
    EXPECT_EQ(zcedRegCmds()->lookupGlobalCmd(kSelfTestCommand), nullptr);
  }
}

TEST_F(ModuleTest, FoundUnderAnyLetterCaseAndWritesItsDemandLoadEntry) {
  // The file is asked for as SelvarDb.zrx; on the host's file system this still finds
  // SelvarDB.zrx.
  ASSERT_TRUE(load(kDist + L"/SelvarDb.zrx"));
  // The loaded-module query is given yet another letter case and must still match.
  EXPECT_TRUE(zcrxAppIsLoaded(L"SELVARDB.ZRX"));
  // One entry means the differently cased paths named a single module rather than loading it
  // twice.
  EXPECT_EQ(zcrxDynamicLinker()->loadedModules().size(), 1u);
  const std::wstring module = zcDemandLoadModuleForApp(kDemandLoadAppName);
  EXPECT_EQ(std::filesystem::path(module).filename(), "SelvarDB.zrx");
  for (const ZcDemandLoadEntry& entry : zcDemandLoadEntries())
    if (entry.appName == kDemandLoadAppName) {
      EXPECT_EQ(entry.description, kDemandLoadDescription);
      EXPECT_EQ(entry.loadReason, 9);
    }
}

TEST_F(ModuleTest, EveryGridWithAWrapperFindsItsClassIdThroughTheServerBesideIt) {
  ASSERT_TRUE(load());
  ZcRxDictionary* classes = zcrxClassDictionary();
  for (GridRegistrationOf registration : gridClassesInRegistrationOrder()) {
    const GridClassRow& row = registration().row();
    ZcRxClass* descriptor = ZcRxClass::cast(classes->at(row.className));
    ASSERT_NE(descriptor, nullptr);
    // The instance is built through the descriptor just as the host would build it, never through
    // the C++ constructor.
    ZcRxObject* object = descriptor->create();
    ASSERT_NE(object, nullptr) << CString(row.className).toUtf8();
    CLSID id{};
    // The cast relies on every registered class deriving from ZcDbObject.
    const Zcad::ErrorStatus es = static_cast<ZcDbObject*>(object)->getClassID(&id);
    // A null progId marks a row with no wrapper.
    if (row.progId) {
      CLSID expected{};
      EXPECT_EQ(CLSIDFromProgID(row.progId, &expected), S_OK) << CString(row.progId).toUtf8();
      EXPECT_EQ(es, Zcad::eOk) << CString(row.className).toUtf8();
      EXPECT_EQ(id, expected) << CString(row.className).toUtf8();
    } else {
      // The abstract classes have no wrapper and are not looked up.
      EXPECT_EQ(es, Zcad::eNotImplementedYet) << CString(row.className).toUtf8();
    }
    // The object was never added to a database, so the test owns it and deletes it directly.
    delete object;
  }
  // The server beside the module registered itself for the current user.
  EXPECT_TRUE(zcRegKeyExists(ZcRegRoot::CurrentUser, L"Software\\Classes\\Jeans.Entity"));
  // Registration must land under the current user only, never machine-wide.
  EXPECT_FALSE(zcRegKeyExists(ZcRegRoot::LocalMachine, L"Software\\Classes\\Jeans.Entity"));
}

}  // namespace

namespace {

// What "TKos" prints when every case passes: each suite's dots between its
// opening line feed and its closing line, each suite's pass a dot of the
// top suite.
std::wstring allPassTranscript(std::initializer_list<std::pair<const wchar_t*, int>> suites) {
  // Each suite ends with this line. For example, closing(L"T_Skirts") gives "\n_______ T_Skirts
  // complete _____________ \n".
  const auto closing = [](const std::wstring& name) {
    return L"\n_______ " + name + L" complete _____________ \n";
  };
  std::wstring text = L"\n";
  // For {T_Skirts, 15}, the text gains "\n", fifteen dots, T_Skirts' closing line, and then one
  // dot that counts toward the top suite.
  for (const auto& [name, cases] : suites) text += L"\n" + std::wstring(static_cast<size_t>(cases), L'.') + closing(name) + L".";
  return text + closing(L"T_Selvar");
}

TEST_F(ModuleTest, SelfTestPassesAndLeavesTheDrawingEmpty) {
  ASSERT_TRUE(load());
  // Anything printed while loading is discarded so the first run's transcript stands alone.
  zcCommandLineTake();
  // A second run must print exactly the same transcript, which shows the self-test carries no
  // state from one run to the next.
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(zcedInvokeCommand(L"TKos"), RTNORM);
    const std::wstring output = zcCommandLineTake();
    EXPECT_EQ(output, allPassTranscript({{L"T_Skirts", 15}, {L"T_Trousers", 9}, {L"T_LightClothing", 14}}))
        << CString(output).toUtf8();
  }
  ZcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(zcdbHostApplicationServices()->workingDatabase()->getBlockTable(blocks, ZcDb::kForRead), Zcad::eOk);
  ZcDbBlockTableRecord* modelSpace = nullptr;
  ASSERT_EQ(blocks->getAt(L"*Model_Space", modelSpace, ZcDb::kForRead), Zcad::eOk);
  blocks->close();
  ZcDbBlockTableRecordIterator* it = nullptr;
  modelSpace->newIterator(it);
  // An iterator that is done at once means model space holds no entity, so the self-test removed
  // whatever it added.
  EXPECT_TRUE(it->done());
  delete it;
  modelSpace->close();
}

TEST_F(ModuleTest, OtherMessagesChangeNothing) {
  ASSERT_TRUE(load());
  using EntryPoint = int (*)(int, void*);
  // The entry point is looked up in the already loaded module by name, so the messages reach the
  // same instance the host loaded.
  auto entry = reinterpret_cast<EntryPoint>(GetProcAddress(GetModuleHandle(L"SelvarDB.zrx"), "zcrxEntryPoint"));
  ASSERT_NE(entry, nullptr);
  // Each of these messages must return 0; the checks that follow show the class and command are
  // still in place afterwards.
  for (int message : {0, 3, 7, 99}) EXPECT_EQ(entry(message, nullptr), 0);
  EXPECT_TRUE(isRegistered(L"DynamicGridEnt"));
  EXPECT_NE(zcedRegCmds()->lookupGlobalCmd(kSelfTestCommand), nullptr);
  auto version = reinterpret_cast<int (*)()>(GetProcAddress(GetModuleHandle(L"SelvarDB.zrx"), "zcrxGetApiVersion"));
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version(), 0x07E2001E);
}

}  // namespace

namespace {

// Saved proxy graphics show the placeholder labelled with the module's texts.
TEST_F(ModuleTest, ProxyPlaceholderCarriesTheModulesTexts) {
  ASSERT_TRUE(load());
  ZcRxClass* skirt = ZcRxClass::cast(zcrxClassDictionary()->at(L"BaseSkirt_Virura"));
  ASSERT_NE(skirt, nullptr);
  ZcRxObject* object = skirt->create();
  // The created object is viewed as a DynamicGridEnt; a null here would mean BaseSkirt_Virura does
  // not derive from it.
  DynamicGridEnt* grid = asDynamicGridEnt(object);
  ASSERT_NE(grid, nullptr);
  Measurements m;
  m.setValue(L"ot", 780);
  grid->setMeasurements(m);
  grid->setBasePoint(ZcGePoint3d(1000, 2000, 0));
  // The recorder is in proxy-saving mode, which is what makes the grid draw the placeholder.
  ZcGiRecordingWorldDraw draw(kZcGiSaveWorldDrawForProxy);
  grid->worldDraw(&draw);
  // The label is expected to be the fifth and last primitive recorded.
  ASSERT_EQ(draw.primitives().size(), 5u);
  const ZcGiPrimitive& label = draw.primitives().back();
  EXPECT_EQ(label.kind, ZcGiPrimitive::kText);
  EXPECT_EQ(label.text, L"NorvalithKestralune: brak modułu do wyświetlenia siatki.");
  // The label sits at the base point moved by (10, -350): 1000 + 10 = 1010.
  EXPECT_NEAR(label.position.x, 1010, 1e-9);
  // And 2000 - 350 = 1650.
  EXPECT_NEAR(label.position.y, 1650, 1e-9);
  EXPECT_EQ(zcCommandLineTake(), L"");
  delete object;
}

}  // namespace

namespace {

// A grid without measurements (made by its class alone): every upper-body
// garment skips its parts and runs its further steps, each printing what
// its sketch gives for a first point that is missing, at every redraw; the
// kimono has no further step and stays silent. The blouse base's sleeve
// computes from zeros and finds its points.
TEST_F(ModuleTest, UpperBodyGridsWithoutMeasurementsPrintWhatTheirFurtherStepsMiss) {
  struct Case {
    const wchar_t* className;
    const wchar_t* printed;
  };
  // An empty printed string means the class must stay silent on every redraw.
  const Case cases[] = {
      {L"BlouseBase", L""},
      {L"BlouseNoTuck", L"12R\nfalied to BlouseNoTuck_sketch::Sleeve\n"},
      {L"BlouseSimple", L"RL\n"},
      {L"Princesse", L"R16\nfalied to Princesse_sketch::Sleeve1\nS9\nfalied to Princesse_sketch::Sleeve\n"},
      {L"DressBase", L"R3pp\nFailed to draw Sleeve DressBase\n"},
      {L"ShirtBase",
       L"R12\nFailed to draw Sleeve ShirtBase\nK\nFailed to draw collar ShirtBase\nM3\nFailed to draw wristband "
       L"ShirtBase\n"},
      {L"Kimono", L""},
  };
  ASSERT_TRUE(load());
  for (const Case& c : cases) {
    ZcRxClass* cls = ZcRxClass::cast(zcrxClassDictionary()->at(c.className));
    ASSERT_NE(cls, nullptr);
    // The unique_ptr deletes the grid when the case ends, even if an assertion returns early.
    std::unique_ptr<ZcRxObject> object(cls->create());
    DynamicGridEnt* grid = asDynamicGridEnt(object.get());
    ASSERT_NE(grid, nullptr);
    // The grid is placed with no measurements set, so every construction step works from an empty
    // table.
    grid->setBasePoint(ZcGePoint3d(500, 300, 0));
    // Output from placing the grid is discarded, so only what the redraws print is compared.
    zcCommandLineTake();
    // Both redraws must print the same text, so a message is never shown just once and then
    // suppressed.
    for (int redraw = 0; redraw < 2; ++redraw) {
      ZcGiRecordingWorldDraw draw;
      // Drawing must still report success even when a step fails and prints.
      EXPECT_TRUE(grid->worldDraw(&draw));
      EXPECT_EQ(zcCommandLineTake(), c.printed) << CString(c.className).toUtf8() << " redraw " << redraw;
    }
  }
}

// The modules beside this one link against these descriptors by the
// classes' own names; no other class's is exported.
TEST_F(ModuleTest, ExportsTheDescriptorsOfItsDocumentedClassesOnly) {
  ASSERT_TRUE(load());
  HMODULE module = GetModuleHandle(L"SelvarDB.zrx");
  ASSERT_NE(module, nullptr);
  const auto exported = [&](const std::string& name) {
    // This builds the Itanium-mangled name of the static member Name::desc(). For example,
    // DynamicGridEnt, which has 14 characters, gives "_ZN14DynamicGridEnt4descEv".
    const std::string symbol = "_ZN" + std::to_string(name.size()) + name + "4descEv";
    return reinterpret_cast<ZcRxClass* (*)()>(GetProcAddress(module, symbol.c_str()));
  };
  for (const std::string name :
       {"DynamicGridEnt", "BaseSkirt", "BaseSkirt_Apuzo", "BaseSkirt_Ignatowski", "BaseSkirt_Ruzezaduv",
        "BaseSkirt_Virura", "BaseSkirt_Vedavezudazid", "BaseTrousers", "BaseTrousers_Aldrich",
        "BaseTrousers_Virura", "BaseTrousers_Vedavezudazid"}) {
    const auto desc = exported(name);
    ASSERT_NE(desc, nullptr) << name;
    // The dictionary takes wide names; these names are plain ASCII, so widening each char is
    // enough.
    ZcRxClass* registered = ZcRxClass::cast(zcrxClassDictionary()->at(std::wstring(name.begin(), name.end()).c_str()));
    ASSERT_NE(registered, nullptr) << name;
    // The exported function must return the very descriptor the host registered, not a copy of it.
    EXPECT_EQ(desc(), registered) << name;
  }
  // These classes are registered but must not be reachable through an exported descriptor.
  for (const std::string name : {"Skirt_Bell", "Leggins", "Jeans", "Blouse"}) EXPECT_EQ(exported(name), nullptr) << name;
}

// Unloading forgets every cached descriptor: asked afterwards, a class
// that is gone has none (a kept pointer would name a deleted class).
TEST(ModuleUnload, ForgetsEveryDescriptor) {
  // The module's init is called directly, with no loader and no package pointer, so its cached
  // descriptors are tested in isolation.
  initApp(nullptr);
  for (GridRegistrationOf registration : gridClassesInRegistrationOrder())
    ASSERT_NE(registration().desc(), nullptr) << CString(registration().row().className).toUtf8();
  unloadApp();
  for (GridRegistrationOf registration : gridClassesInRegistrationOrder()) {
    EXPECT_FALSE(isRegistered(registration().row().className)) << CString(registration().row().className).toUtf8();
    // After unloading, each cache must be cleared to null rather than still pointing at the
    // removed class.
    EXPECT_EQ(registration().desc(), nullptr) << CString(registration().row().className).toUtf8();
  }
  // Output from init and unload is discarded so later tests read a clean command line.
  zcCommandLineTake();
}

}  // namespace
