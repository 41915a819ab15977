// Commands of a real module: demand loading on invocation, the module's
// resources while its command runs, and a throwing handler in a module.
#include <gtest/gtest.h>

#include <string>

#include "zc/ed.h"
#include "zc/modules.h"
#include "zc/output.h"

namespace {

const std::wstring kModule = zcUtf8ToWide(ED_TEST_MODULE_DIR) + L"/EdCmdMod.zrx";

class ModuleCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // What an earlier installation of the module left in the registry; it
    // also lists a command the module does not have.
    ZcadAppInfo info;
    info.setAppName(L"EdTestApp");
    info.setModuleName(kModule.c_str());
    info.setLoadReason(ZcadApp::LoadReasons(ZcadApp::kOnCommandInvocation | ZcadApp::kOnLoadRequest));
    info.writeToRegistry(false, true);
    info.writeGroupNameToRegistry(L"ED_TEST_MODULE");
    info.writeCommandNameToRegistry(L"EdModCmd", L"EdModPolecenie");
    info.writeCommandNameToRegistry(L"EdModThrows", L"EdModRzuca");
    info.writeCommandNameToRegistry(L"EdModMissing", L"EdModBrak");
  }
  void SetUp() override { zcCommandLineTake(); }
  void TearDown() override {
    ZcRxDynamicLinker* linker = zcrxDynamicLinker();
    if (zcrxAppIsLoaded(kModule.c_str())) linker->unloadModule(kModule.c_str(), false);
  }
};

TEST_F(ModuleCommandTest, UnknownCommandLoadsItsModuleOnce) {
  struct Case {
    const wchar_t* typed;
    int result;
    const wchar_t* output;  // part of what the command line shows
  };
  const Case cases[] = {
      {L"edmodpolecenie", RTNORM, L"EdModCmd ran with its own resources|"},
      {L"_EDMODCMD", RTNORM, L"EdModCmd ran with its own resources|"},
      {L"EdModRzuca", RTERROR, L"eInvalidInput"},
      {L"EdModBrak", RTREJ, L"Unknown command \"EdModBrak\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(zcWideToUtf8(c.typed));
    ASSERT_FALSE(zcrxAppIsLoaded(kModule.c_str()));
    EXPECT_EQ(zcedInvokeCommand(c.typed), c.result);
    const std::wstring out = zcCommandLineTake();
    EXPECT_NE(out.find(c.output), std::wstring::npos) << zcWideToUtf8(out);
    EXPECT_TRUE(zcrxAppIsLoaded(kModule.c_str()));
    // Loaded now: the command runs without another load.
    if (c.result == RTNORM) {
      EXPECT_EQ(zcedInvokeCommand(c.typed), RTNORM);
    }
    ASSERT_TRUE(zcrxDynamicLinker()->unloadModule(kModule.c_str(), false));
    EXPECT_EQ(zcedRegCmds()->lookupGlobalCmd(L"EdModCmd"), nullptr);
  }
}

}  // namespace
