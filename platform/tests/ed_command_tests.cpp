// The command stack: registration, look-up and invocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "zc/ed.h"
#include "zc/modules.h"
#include "zc/output.h"

namespace {

// Handlers append their own name here, so a test can see which handler ran and in what order.
// SetUp clears it, and some tests clear it again between invocations.
std::vector<std::wstring> gCalls;

void hello() { gCalls.push_back(L"hello"); }
void other() { gCalls.push_back(L"other"); }
// Throws a Zcad::ErrorStatus value rather than an exception object. The report is expected to name
// the status, "eKeyNotFound".
void throwsStatus() { throw Zcad::eKeyNotFound; }
void throwsStd() { throw std::runtime_error("disk on fire"); }
// Throws an int, which has no message of its own. The report must fall back to "unknown
// exception".
void throwsInt() { throw 42; }
// The message is formatted like printf, so the report is expected to read "bad state".
void throwsAbort() { zcrx_abort(L"bad %s", L"state"); }

// Every command a test registers goes into one of these two groups. TearDown removes both, so no
// command outlives its test.
const wchar_t* const kGroup = L"ED_TEST_GROUP";
const wchar_t* const kOlderGroup = L"ED_TEST_OLDER";

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The command-line output is emptied here, so each test's expectations see only the text its
    // own steps printed.
    stack = zcedRegCmds();
    ASSERT_NE(stack, nullptr);
    gCalls.clear();
    zcCommandLineTake();
  }
  void TearDown() override {
    // If a test never used a group, removeGroup returns eKeyNotFound, and that result is ignored
    // here. zcedInputReset then drops any input settings or ended state a handler left behind.
    stack->removeGroup(kGroup);
    stack->removeGroup(kOlderGroup);
    zcedInputReset();
  }
  ZcEdCommandStack* stack = nullptr;
};

// zcedRegCmds returns the registry entry only while it is a ZcEdCommandStack. Putting a plain
// dictionary in its place makes it return null and makes invocation return RTREJ.
TEST_F(CommandTest, StackIsTheRegistryEntry) {
  EXPECT_EQ(zcrxSysRegistry()->at(ZCRX_COMMAND_STACK), stack);
  EXPECT_TRUE(stack->isKindOf(ZcEdCommandStack::desc()));
  EXPECT_EQ(zcedRegCmds(), stack);
  // Something else under that name is not taken for the stack.
  ZcRxObject* mine = zcrxSysRegistry()->atPut(ZCRX_COMMAND_STACK, new ZcRxDictionary);
  EXPECT_EQ(zcedRegCmds(), nullptr);
  EXPECT_EQ(zcedInvokeCommand(L"anything"), RTREJ);
  delete zcrxSysRegistry()->atPut(ZCRX_COMMAND_STACK, mine);
  EXPECT_EQ(zcedRegCmds(), stack);
}

TEST_F(CommandTest, AddAndLookUp) {
  ZcEdCommand* added = nullptr;
  // functionCode returns the seventh argument, 7. The eighth is the resource handle, tried in
  // CommandResourcesAreCurrentWhileItRuns. &added receives the new command.
  ASSERT_EQ(stack->addCommand(kGroup, L"Hello", L"Witaj", ZCRX_CMD_MODAL, hello, nullptr, 7,
                              nullptr, &added),
            Zcad::eOk);
  ASSERT_NE(added, nullptr);
  // Each name is found only through its own look-up, global or local, and letter case is ignored
  // in both.
  EXPECT_EQ(stack->lookupGlobalCmd(L"HELLO"), added);
  EXPECT_EQ(stack->lookupLocalCmd(L"witaj"), added);
  EXPECT_EQ(stack->lookupGlobalCmd(L"Witaj"), nullptr);
  EXPECT_EQ(stack->lookupLocalCmd(L"Hello"), nullptr);
  EXPECT_EQ(std::wstring(added->groupName()), kGroup);
  EXPECT_EQ(added->functionCode(), 7);
  EXPECT_EQ(added->functionAddr(), &hello);
  const auto all = stack->commands();
  EXPECT_NE(std::find(all.begin(), all.end(), added), all.end());
}

TEST_F(CommandTest, RefusedRegistrations) {
  ASSERT_EQ(stack->addCommand(kGroup, L"Hello", L"Witaj", ZCRX_CMD_MODAL, hello), Zcad::eOk);
  struct Case {
    const wchar_t* group;
    const wchar_t* global;
    const wchar_t* local;
    ZcRxFunctionPtr function;
    Zcad::ErrorStatus status;
  };
  // Duplicates are checked within the group and ignore case, separately for global and local
  // names. A null group, a null local name, a null function, or a global name that is empty or
  // holds a blank is refused as invalid input.
  const Case cases[] = {
      {kGroup, L"HELLO", L"Other", other, Zcad::eDuplicateKey},  // global name, case ignored
      {kGroup, L"Other", L"WITAJ", other, Zcad::eDuplicateKey},  // local name
      {nullptr, L"Other", L"Other", other, Zcad::eInvalidInput},
      {kGroup, L"", L"Other", other, Zcad::eInvalidInput},
      {kGroup, L"Two words", L"Other", other, Zcad::eInvalidInput},
      {kGroup, L"Other", nullptr, other, Zcad::eInvalidInput},
      {kGroup, L"Other", L"Other", nullptr, Zcad::eInvalidInput},
  };
  for (const Case& c : cases) {
    // out starts non-null, so the check below proves that a refused registration writes null into
    // it rather than leaving it alone.
    ZcEdCommand* out = stack->lookupGlobalCmd(L"Hello");  // anything but null
    EXPECT_EQ(stack->addCommand(c.group, c.global, c.local, 0, c.function, nullptr, -1, nullptr, &out),
              c.status);
    EXPECT_EQ(out, nullptr);
  }
  // After seven refusals the first registration is untouched and still calls hello.
  EXPECT_EQ(stack->lookupLocalCmd(L"Witaj")->functionAddr(), &hello);
}

TEST_F(CommandTest, NewestGroupHidesOlderOneUntilRemoved) {
  // Both groups register "Hello". The group added last answers the look-up, and removing it brings
  // the older command back.
  ASSERT_EQ(stack->addCommand(kOlderGroup, L"Hello", L"Hello", 0, other), Zcad::eOk);
  ASSERT_EQ(stack->addCommand(kGroup, L"Hello", L"Hello", 0, hello), Zcad::eOk);
  EXPECT_EQ(stack->lookupGlobalCmd(L"hello")->functionAddr(), &hello);
  // Group names ignore case, so the lower-case name removes kGroup. A second removal, or a null
  // name, reports eKeyNotFound.
  EXPECT_EQ(stack->removeGroup(L"ed_test_group"), Zcad::eOk);
  EXPECT_EQ(stack->lookupGlobalCmd(L"hello")->functionAddr(), &other);
  EXPECT_EQ(stack->removeGroup(kGroup), Zcad::eKeyNotFound);
  EXPECT_EQ(stack->removeGroup(nullptr), Zcad::eKeyNotFound);
  EXPECT_EQ(stack->removeGroup(kOlderGroup), Zcad::eOk);
  EXPECT_EQ(stack->lookupGlobalCmd(L"hello"), nullptr);
}

TEST_F(CommandTest, InvokeByGlobalOrLocalName) {
  // Typed names ignore case and surrounding blanks, and a prefix is never enough. A leading "_"
  // limits the search to global names, which is why "_SpódniceZKoła" is rejected. Local names also
  // match when typed without their Polish marks.
  ASSERT_EQ(stack->addCommand(kGroup, L"CircleSkirt", L"SpódniceZKoła", 0, hello), Zcad::eOk);
  struct Case {
    const wchar_t* typed;
    int result;
  };
  const Case cases[] = {
      {L"CircleSkirt", RTNORM},    {L"CIRCLESKIRT", RTNORM},   {L"_circleskirt", RTNORM},
      {L"spódnicezkoŁa", RTNORM}, {L"  CircleSkirt ", RTNORM}, {L"_SpódniceZKoła", RTREJ},
      {L"Circle", RTREJ},          {L"", RTREJ},               {nullptr, RTREJ},
      // Typed without Polish letters; "_" still asks for the global name.
      {L"SpodniceZKola", RTNORM},  {L"spodnicezkoLa", RTNORM}, {L"_SpodniceZKola", RTREJ},
      {L"SpodniceZKol", RTREJ},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE needs narrow text, so a null case is traced as "(null)".
    SCOPED_TRACE(c.typed ? zcWideToUtf8(c.typed) : "(null)");
    gCalls.clear();
    EXPECT_EQ(zcedInvokeCommand(c.typed), c.result);
    // RTNORM must mean the handler ran exactly once; any other result means it never ran.
    EXPECT_EQ(gCalls.size(), c.result == RTNORM ? 1u : 0u);
  }
}

// A name that matches by letter case alone wins; one that matches only
// without marks must match one command, else it is refused and both named.
TEST_F(CommandTest, ANameWithoutMarksMustNameOneCommand) {
  // The two local names differ only by a mark. "półKOLE" equals the first one when case is
  // ignored, so it runs hello. "polkole" equals both only once marks are dropped, so it is refused
  // and the message lists both global names.
  ASSERT_EQ(stack->addCommand(kGroup, L"HalfSkirt", L"Półkole", 0, hello), Zcad::eOk);
  ASSERT_EQ(stack->addCommand(kGroup, L"PolkoleOther", L"Pólkole", 0, other), Zcad::eOk);
  EXPECT_EQ(zcedInvokeCommand(L"półKOLE"), RTNORM);
  EXPECT_EQ(gCalls, std::vector<std::wstring>{L"hello"});
  gCalls.clear();
  // The output is emptied here so the comparison below sees only the ambiguity message.
  zcCommandLineTake();
  EXPECT_EQ(zcedInvokeCommand(L"polkole"), RTREJ);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(zcCommandLineTake(), L"Command \"polkole\" is ambiguous: HalfSkirt, PolkoleOther.\n");
}

TEST_F(CommandTest, UnknownCommandIsReported) {
  EXPECT_EQ(zcedInvokeCommand(L"NoSuchThing"), RTREJ);
  EXPECT_NE(zcCommandLineTake().find(L"Unknown command \"NoSuchThing\""), std::wstring::npos);
}

// Every kind of throw becomes RTERROR. The report holds both the command's name and what was
// thrown.
TEST_F(CommandTest, WhatAHandlerThrowsIsReportedAndContained) {
  struct Case {
    const wchar_t* name;
    ZcRxFunctionPtr handler;
    const wchar_t* reported;
  };
  const Case cases[] = {
      {L"ThrowsStatus", throwsStatus, L"eKeyNotFound"},
      {L"ThrowsStd", throwsStd, L"disk on fire"},
      {L"ThrowsAbort", throwsAbort, L"bad state"},
      {L"ThrowsInt", throwsInt, L"unknown exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(zcWideToUtf8(c.name));
    ASSERT_EQ(stack->addCommand(kGroup, c.name, c.name, 0, c.handler), Zcad::eOk);
    EXPECT_EQ(zcedInvokeCommand(c.name), RTERROR);
    const std::wstring out = zcCommandLineTake();
    EXPECT_NE(out.find(c.name), std::wstring::npos) << zcWideToUtf8(out);
    EXPECT_NE(out.find(c.reported), std::wstring::npos) << zcWideToUtf8(out);
    // No command may stay active after its handler throws. The final "Hello" invocation also shows
    // commands still run after four throwing handlers.
    EXPECT_FALSE(zcedCommandActive());
  }
  // The next command runs as usual.
  ASSERT_EQ(stack->addCommand(kGroup, L"Hello", L"Hello", 0, hello), Zcad::eOk);
  EXPECT_EQ(zcedInvokeCommand(L"Hello"), RTNORM);
  EXPECT_EQ(gCalls.size(), 1u);
}

int gInnerModal = 0;
int gInnerTransparent = 0;
bool gActiveInside = false;
// Records whether a command counts as active during its own handler, and what two nested
// invocations return.
void outer() {
  gActiveInside = zcedCommandActive();
  gInnerModal = zcedInvokeCommand(L"InnerModal");
  gInnerTransparent = zcedInvokeCommand(L"InnerTransparent");
}

TEST_F(CommandTest, OnlyTransparentCommandsRunInsideAnother) {
  ASSERT_EQ(stack->addCommand(kGroup, L"Outer", L"Outer", ZCRX_CMD_MODAL, outer), Zcad::eOk);
  ASSERT_EQ(stack->addCommand(kGroup, L"InnerModal", L"InnerModal", ZCRX_CMD_MODAL, other), Zcad::eOk);
  ASSERT_EQ(stack->addCommand(kGroup, L"InnerTransparent", L"InnerTransparent",
                              ZCRX_CMD_TRANSPARENT, hello),
            Zcad::eOk);
  EXPECT_EQ(zcedInvokeCommand(L"Outer"), RTNORM);
  EXPECT_TRUE(gActiveInside);
  // The nested modal command is rejected without its handler (other) running. The transparent one
  // runs, so only "hello" is recorded.
  EXPECT_EQ(gInnerModal, RTREJ);
  EXPECT_EQ(gInnerTransparent, RTNORM);
  EXPECT_EQ(gCalls, std::vector<std::wstring>{L"hello"});
  EXPECT_FALSE(zcedCommandActive());
}

void removesItsOwnGroup() {
  // While it runs, the handler removes the group that holds its own command. The report must still
  // name "Unload", and the command is gone afterwards.
  zcedRegCmds()->removeGroup(kGroup);
  throw Zcad::eNotApplicable;
}

TEST_F(CommandTest, HandlerMayRemoveItsOwnGroup) {
  ASSERT_EQ(stack->addCommand(kGroup, L"Unload", L"Unload", 0, removesItsOwnGroup), Zcad::eOk);
  EXPECT_EQ(zcedInvokeCommand(L"Unload"), RTERROR);
  EXPECT_NE(zcCommandLineTake().find(L"Unload"), std::wstring::npos);
  EXPECT_EQ(stack->lookupGlobalCmd(L"Unload"), nullptr);
}

// Holds the resource handle that was current while a handler ran.
HINSTANCE gSeenResources = nullptr;
void recordsResources() { gSeenResources = AfxGetResourceHandle(); }
void recordsResourcesAndThrows() {
  recordsResources();
  throw std::logic_error("after the look");
}

TEST_F(CommandTest, CommandResourcesAreCurrentWhileItRuns) {
  // The address of a local int gives a non-null HINSTANCE that differs from the current handle. It
  // is only compared, never used as a module.
  int module = 0;  // stands for a module's handle: only compared here
  const HINSTANCE own = reinterpret_cast<HINSTANCE>(&module);
  const HINSTANCE before = AfxGetResourceHandle();
  ASSERT_NE(before, own);
  struct Case {
    const wchar_t* name;
    ZcRxFunctionPtr handler;
    HINSTANCE resources;
    HINSTANCE seen;
  };
  // A command's resource handle is current while it runs, even when its handler throws, and the
  // previous handle is restored afterwards. A command registered with null resources leaves the
  // current handle as it is.
  const Case cases[] = {
      {L"WithResources", recordsResources, own, own},
      {L"ThrowsWithResources", recordsResourcesAndThrows, own, own},
      {L"WithoutResources", recordsResources, nullptr, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(zcWideToUtf8(c.name));
    ASSERT_EQ(stack->addCommand(kGroup, c.name, c.name, 0, c.handler, nullptr, -1, c.resources),
              Zcad::eOk);
    // Cleared first, so a handler that did not run would show null rather than the previous case's
    // handle.
    gSeenResources = nullptr;
    // The result is not checked, because ThrowsWithResources returns RTERROR while the others
    // return RTNORM.
    zcedInvokeCommand(c.name);
    EXPECT_EQ(gSeenResources, c.seen);
    EXPECT_EQ(AfxGetResourceHandle(), before);
  }
}

// The module a demand-load entry names cannot be loaded: the command stays
// unknown, and is not tried again and again.
TEST_F(CommandTest, DemandLoadOfAMissingModuleEndsInUnknownCommand) {
  // Registers a load-on-invocation entry whose module path does not exist, with group "ED_GHOST",
  // global name "EdGhostCmd" and local name "EdDuch".
  ZcadAppInfo info;
  info.setAppName(L"EdGhostApp");
  info.setModuleName(L"/nonexistent/EdGhost.zrx");
  info.setLoadReason(ZcadApp::kOnCommandInvocation);
  ASSERT_EQ(info.writeToRegistry(false, true), Zcad::eOk);
  ASSERT_EQ(info.writeGroupNameToRegistry(L"ED_GHOST"), Zcad::eOk);
  ASSERT_EQ(info.writeCommandNameToRegistry(L"EdGhostCmd", L"EdDuch"), Zcad::eOk);
  // The global name in lower case, the global name with "_", and the local name in upper case must
  // each give RTREJ and "Unknown command".
  for (const wchar_t* typed : {L"edghostcmd", L"_EdGhostCmd", L"EDDUCH"}) {
    SCOPED_TRACE(zcWideToUtf8(typed));
    EXPECT_EQ(zcedInvokeCommand(typed), RTREJ);
    const std::wstring out = zcCommandLineTake();
    EXPECT_NE(out.find(L"Unknown command"), std::wstring::npos) << zcWideToUtf8(out);
  }
}

// zcedInitGet sets up a call that never comes. Unless the invoker clears these settings, the next
// zcedGetKword would still see the keyword "Left".
void leavesSettingsBehind() { zcedInitGet(RSG_NONULL, L"Left"); }

TEST_F(CommandTest, InputSettingsDoNotOutliveTheCommand) {
  ASSERT_EQ(stack->addCommand(kGroup, L"Sloppy", L"Sloppy", 0, leavesSettingsBehind), Zcad::eOk);
  ASSERT_EQ(zcedInvokeCommand(L"Sloppy"), RTNORM);
  zcedInputPushLine(L"Left");
  wchar_t answer[10];
  // With the settings gone, zcedGetKword has no keywords, which is an error, so "Left" is not
  // taken as an answer.
  EXPECT_EQ(zcedGetKword(L"?", answer, 10), RTERROR);
}

}  // namespace
