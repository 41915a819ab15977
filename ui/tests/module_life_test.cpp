// The interface module's life in the host: it loads the database module
// beside it, registers its commands and demand-load entry, loads the text
// library once, and undoes what it did at unload.
#include <algorithm>

#include "UiModuleFixture.h"

namespace {

// Each command's global and local name, in the order the module must register them in its group;
// the tests check both names and that order.
const wchar_t* const kCommands[][2] = {
    {L"SKIRT", L"SKIRT"},
    {L"CircleSkirt", L"SpódniceZKoła"},
    {L"SelvarTrousers", L"SpodniePodstawowe"},
    {L"SelvarGrids", L"Vradomka"},
    {L"Norvalith:KT:Help", L"Norvalith:KT:Pomoc"},
};

// Global names of the registered commands in the SELVAR_GRIDS group, in the order the host lists
// them; an empty result after unload shows that every one was removed.
std::vector<std::wstring> groupCommands() {
  std::vector<std::wstring> names;
  for (const ZcEdCommand* c : zcedRegCmds()->commands())
    if (std::wstring(c->groupName()) == L"SELVAR_GRIDS") names.push_back(c->globalName());
  return names;
}

// Compares only the file name, ignoring letter case, so a library loaded from any folder counts.
bool libraryLoaded(const wchar_t* fileName) {
  for (const ZcLoadedModule& m : zcrxDynamicLinker()->loadedModules())
    if (zcNamesEqualNoCase(fs::path(m.path).filename().wstring(), fileName)) return true;
  return false;
}

using UiModuleLife = UiModuleFixture;

// A second round shows that unloading leaves nothing behind that would stop a clean reload.
TEST_F(UiModuleLife, LoadsTheDatabaseModuleBesideItAndUnloadsItAgainTwice) {
  install();
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(loadUi()) << "round " << round;
    EXPECT_TRUE(zcrxAppIsLoaded(path("SelvarDB.zrx").c_str()));
    // From this folder, not from another one by name.
    const auto modules = zcrxDynamicLinker()->loadedModules();
    EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [&](const ZcLoadedModule& m) {
      return fs::path(m.path) == folder / "SelvarDB.zrx";
    }));
    // The five commands by global and local name, in table order.
    for (const auto& names : kCommands) {
      const ZcEdCommand* byGlobal = zcedRegCmds()->lookupGlobalCmd(names[0]);
      ASSERT_NE(byGlobal, nullptr) << CString(names[0]).toUtf8();
      EXPECT_STREQ(byGlobal->localName(), names[1]);
      // Every command is registered as modal.
      EXPECT_EQ(byGlobal->commandFlags(), ZCRX_CMD_MODAL);
    }
    const auto order = groupCommands();
    ASSERT_EQ(order.size(), std::size(kCommands));
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], kCommands[i][0]);
    EXPECT_TRUE(libraryLoaded(L"Selvar_LP.dll"));

    ASSERT_TRUE(unloadUi());
    // Asked by bare name, so the module must be gone whatever path it was loaded from.
    EXPECT_FALSE(zcrxAppIsLoaded(L"SelvarDB.zrx")) << "it loaded the database module, so it unloads it";
    EXPECT_FALSE(libraryLoaded(L"Selvar_LP.dll"));
    EXPECT_TRUE(groupCommands().empty());
  }
  // The demand-load entry names this module and the grid-dialog command.
  const auto entries = zcDemandLoadEntries();
  auto entry = std::find_if(entries.begin(), entries.end(),
                            [](const ZcDemandLoadEntry& e) { return e.appName == L"SelvarGridsUI"; });
  ASSERT_NE(entry, entries.end());
  // The module loads both when its command is typed and when it is requested by name.
  EXPECT_EQ(entry->loadReason, ZcadApp::kOnCommandInvocation | ZcadApp::kOnLoadRequest);
  EXPECT_EQ(fs::path(entry->moduleName).filename(), "Selvar_Ui.zrx");
  ASSERT_EQ(entry->commands.size(), 1u);
  EXPECT_EQ(entry->commands[0].globalName, L"SelvarGrids");
  EXPECT_EQ(entry->commands[0].localName, L"Vradomka");
  EXPECT_EQ(entry->commands[0].group, L"SELVAR_GRIDS");
}

// The test loads the database module itself first, so the interface module did not load it and
// must leave it loaded at unload.
TEST_F(UiModuleLife, LeavesADatabaseModuleItDidNotLoad) {
  install();
  ASSERT_TRUE(zcrxDynamicLinker()->loadModule(path("SelvarDB.zrx").c_str(), false));
  ASSERT_TRUE(loadUi());
  ASSERT_TRUE(unloadUi());
  EXPECT_TRUE(zcrxAppIsLoaded(L"SelvarDB.zrx"));
}

// Calls the module's entry point directly with message 7 and no data: it must return 0, and the
// commands and the database module must stay as they were.
TEST_F(UiModuleLife, OtherMessagesChangeNothing) {
  install();
  ASSERT_TRUE(loadUi());
  using EntryPoint = int (*)(int, void*);
  auto entry = reinterpret_cast<EntryPoint>(GetProcAddress(GetModuleHandle(L"Selvar_Ui.zrx"), "zcrxEntryPoint"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(7, nullptr), 0);
  EXPECT_EQ(groupCommands().size(), std::size(kCommands));
  EXPECT_TRUE(zcrxAppIsLoaded(L"SelvarDB.zrx"));
}

// What the skirt prompt shows with each text library.
struct LibraryCase {
  TextLibrary library;
  const wchar_t* prompt;
  // False for a library that is absent or lacks its set-up export, which must be unloaded again
  // rather than kept.
  bool stays;  // the library is kept loaded
};

// Without a usable library, the prompt starts with "#" and the text's number; with the test texts
// it starts with "T" and the number; the shipped library gives the English words.
TEST_F(UiModuleLife, TextLibraryAbsentWithoutExportOrPresent) {
  const LibraryCase cases[] = {
      {TextLibrary::kAbsent, L"\n#38103[wgVedavezudazida/wgViruraa/wgApuzzo/wgRuzezaduva]:", false},
      {TextLibrary::kWithoutSetUp, L"\n#38103[wgVedavezudazida/wgViruraa/wgApuzzo/wgRuzezaduva]:", false},
      {TextLibrary::kTestTexts, L"\nT38103[wgVedavezudazida/wgViruraa/wgApuzzo/wgRuzezaduva]:", true},
      {TextLibrary::kShipped, L"\nDrafting method[wgVedavezudazida/wgViruraa/wgApuzzo/wgRuzezaduva]:", true},
  };
  for (const LibraryCase& c : cases) {
    // Each case gets a fresh fixture, so no library from the previous case is still loaded.
    TearDown();
    SetUp();
    install(c.library);
    ASSERT_TRUE(loadUi());
    EXPECT_EQ(groupCommands().size(), std::size(kCommands));
    EXPECT_EQ(libraryLoaded(L"Selvar_LP.dll"), c.stays);
    // Clears the transcript, so that front() is the first prompt of SKIRT.
    zcedInputTakeTranscript();
    // Cancels at the first prompt; only the prompt's text is checked.
    run(L"SKIRT", {L"*Cancel*"});
    const auto asked = zcedInputTakeTranscript();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front().prompt, c.prompt);
    // Asked once only: a library that failed is not tried at each text.
    EXPECT_EQ(libraryLoaded(L"Selvar_LP.dll"), c.stays);
  }
}

TEST_F(UiModuleLife, TheShippedTextsFollowTheHostLanguage) {
  install(TextLibrary::kShipped);
  zcSetHostLanguage(L"pl_PL");
  ASSERT_TRUE(loadUi());
  zcedInputTakeTranscript();
  run(L"CircleSkirt", {L"*Cancel*"});
  const auto asked = zcedInputTakeTranscript();
  ASSERT_FALSE(asked.empty());
  // With the host language set to Polish, the shipped library gives the Polish prompt and
  // keywords.
  EXPECT_EQ(asked.front().prompt, L"\nSpódnica z koła[Koło/Półkoła/ĆwierćKoła]:");
}

// In the session's language, from the text library; without the library
// its number and the module's name still say which.
TEST_F(UiModuleLife, WithoutTheDatabaseModuleACommandSaysSoInOneLine) {
  struct Case {
    TextLibrary library;
    const wchar_t* language;
    const wchar_t* line;
  };
  // The empty language takes the shipped library's English line; without the library only the
  // number and the module's file name are printed.
  const Case cases[] = {
      {TextLibrary::kShipped, L"", L"\nThe grid database module SelvarDB.zrx is not loaded: no grid is placed.\n"},
      {TextLibrary::kShipped, L"pl", L"\nModuł bazy siatek SelvarDB.zrx nie jest wczytany: nie wstawiono siatki.\n"},
      {TextLibrary::kAbsent, L"", L"\n#47110: SelvarDB.zrx\n"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    install(c.library);
    zcSetHostLanguage(c.language);
    // Removing the file beside the interface module leaves it no database module to load; loading
    // must still succeed and register every command.
    fs::remove(folder / "SelvarDB.zrx");
    ASSERT_TRUE(loadUi());
    EXPECT_EQ(groupCommands().size(), std::size(kCommands));
    // Taken after loading, so the command must free everything it allocates, even when it fails.
    const std::size_t live = zcrxLiveAllocations();
    // A keyword and a point, so the command goes as far as placing before it reports that the
    // module is missing.
    const std::wstring printed = run(L"SKIRT", {L"wgViruraa", L"10,10"});
    EXPECT_NE(printed.find(c.line), std::wstring::npos) << CString(printed).toUtf8();
    EXPECT_TRUE(entities().empty());
    EXPECT_EQ(zcrxLiveAllocations(), live);
  }
}

}  // namespace
