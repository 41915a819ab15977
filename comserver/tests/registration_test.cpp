// The server's registration: the registry tree its exports write, per user
// and for the machine, compared with the tree the wrapper tables call for.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "WrapperData.h"
#include "zc/com.h"
#include "zc/modules.h"

namespace {

// The distribution folder from the build's SELVAR_DIST_DIR, as a wide string; the fixture builds
// the server's path from it.
const std::wstring kDist = CString(SELVAR_DIST_DIR).str();
// The type library id: expectedLines puts it under each class's TypeLib key, and typeLibraryPath
// reads the library's registration below it.
constexpr const wchar_t* kLibId = L"{8063F800-DA99-468D-945E-F6A9D38020DE}";

// Used only for gtest failure messages and for std::filesystem paths, which take the narrow form
// here.
std::string utf8(const std::wstring& text) { return CString(text).toUtf8(); }

// The server loaded from a path, with its exports.
class Server {
 public:
  // module_ stays null when loading fails; tests check loaded() before calling any export.
  explicit Server(const std::wstring& path) : module_(LoadLibraryW(path.c_str())) {}
  ~Server() {
    if (module_) FreeLibrary(module_);
  }
  // Copying is deleted so that the one handle is freed once, by one destructor.
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  bool loaded() const { return module_ != nullptr; }
  HRESULT call(const char* name) const {
    FARPROC entry = GetProcAddress(module_, name);
    // Each export is called as a function with no arguments that returns an HRESULT; a name the
    // module does not export gives E_NOTIMPL instead of a call through a null pointer.
    return entry ? reinterpret_cast<HRESULT (*)()>(entry)() : E_NOTIMPL;
  }

 private:
  HMODULE module_;
};

// The lines of a registry dump (below the classes key), without the type
// library's own keys, which are checked apart.
std::set<std::wstring> classLines(ZcRegRoot root) {
  // Each line of the dump loses the classes-key prefix, so "<classes key>\CLSID\{id}" becomes
  // "CLSID\{id}" and can be compared with expectedLines; lines without the prefix are kept
  // unchanged.
  std::wistringstream dump(zcRegDump(root, kZcClassesKey));
  std::set<std::wstring> lines;
  const std::wstring prefix = std::wstring(kZcClassesKey) + L"\\";
  for (std::wstring line; std::getline(dump, line);) {
    if (line.rfind(prefix, 0) == 0) line = line.substr(prefix.size());
    // Only lines that start with TypeLib or Interface are dropped; the per-class
    // "CLSID\{id}\TypeLib" lines stay, since expectedLines lists them.
    if (line.rfind(L"TypeLib", 0) == 0 || line.rfind(L"Interface", 0) == 0) continue;
    lines.insert(line);
  }
  return lines;
}

// What the tables call for: per wrapper both ProgIDs and the class-id key
// with its parts, and the AppID entries.
std::set<std::wstring> expectedLines(const std::wstring& modulePath) {
  const std::wstring appId = L"{44F18267-A1BC-4AEA-A2ED-93C47518E8DD}";
  // A line is either a key or "key = name: data", where an empty name is the default value. AppID
  // and CLSID are listed on their own because they are still there after an uninstall.
  std::set<std::wstring> lines = {
      L"AppID", L"AppID\\" + appId, L"AppID\\" + appId + L" = : SelvarDBCom", L"AppID\\SelvarDBCom.DLL",
      L"AppID\\SelvarDBCom.DLL = AppID: " + appId, L"CLSID",
  };
  for (const WrapperDef& def : wrapperDefs()) {
    const std::wstring p = def.progIdBase;
    const std::wstring clsid = zcGuidToString(def.clsid);
    const std::wstring key = L"CLSID\\" + clsid;
    // For a progIdBase P: P.Entity.1 names the class id directly, and P.Entity reaches it only
    // through CurVer pointing at P.Entity.1. The class key carries the module path exactly as
    // given, apartment threading, the type library and version 1.0.
    for (const std::wstring& line :
         {p + L".Entity.1", p + L".Entity.1 = : " + p + L" Class", p + L".Entity.1\\CLSID",
          p + L".Entity.1\\CLSID = : " + clsid, p + L".Entity", p + L".Entity = : " + p + L" Class",
          p + L".Entity\\CurVer", p + L".Entity\\CurVer = : " + p + L".Entity.1", key,
          key + L" = : " + def.stem + L"_Entity Class", key + L"\\Programmable", key + L"\\InprocServer32",
          key + L"\\InprocServer32 = : " + modulePath, key + L"\\InprocServer32 = ThreadingModel: Apartment",
          key + L"\\TypeLib", key + L"\\TypeLib = : " + kLibId, key + L"\\Version", key + L"\\Version = : 1.0"})
      lines.insert(line);
  }
  return lines;
}

class RegistrationTest : public ::testing::Test {
 protected:
  // Clearing both roots before and after each test matters because the tests require an empty
  // machine dump. Anything left by an earlier test would make them fail.
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    zcRegDeleteTree(ZcRegRoot::CurrentUser, L"Software");
    zcRegDeleteTree(ZcRegRoot::LocalMachine, L"Software");
  }
  static std::wstring typeLibraryPath(ZcRegRoot root) {
    std::wstring path;
    // Reads the default value of the win64 key for version 1.0, locale 0. The tests expect an
    // empty string once the library has been unregistered.
    zcRegGetValue(root, std::wstring(kZcClassesKey) + L"\\TypeLib\\" + kLibId + L"\\1.0\\0\\win64", L"", path);
    return path;
  }
  const std::wstring path = kDist + L"/SelvarDBCom.dll";
};

TEST_F(RegistrationTest, SetUpWritesTheTablesTreeForTheCurrentUserOnly) {
  Server server(path);
  ASSERT_TRUE(server.loaded());
  const std::set<std::wstring> expected = expectedLines(path);
  // The second round checks that calling SetUp again leaves the same tree, not a duplicated one or
  // a failure.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(server.call("SetUp"), S_OK) << round;
    EXPECT_EQ(classLines(ZcRegRoot::CurrentUser), expected) << round;
    EXPECT_EQ(zcRegDump(ZcRegRoot::LocalMachine), L"") << round;
    EXPECT_EQ(typeLibraryPath(ZcRegRoot::CurrentUser), path);
  }
  // Every ProgID leads to its class id; the version-independent one only
  // through its CurVer.
  for (const WrapperDef& def : wrapperDefs())
    for (const std::wstring& progId : {std::wstring(def.progIdBase) + L".Entity", std::wstring(def.progIdBase) + L".Entity.1"}) {
      CLSID found{};
      EXPECT_EQ(CLSIDFromProgID(progId.c_str(), &found), S_OK) << utf8(progId);
      EXPECT_EQ(found, def.clsid) << utf8(progId);
    }
  CLSID none{};
  // A ProgID that none of the tables names must stay unregistered.
  EXPECT_EQ(CLSIDFromProgID(L"NoTuck_Entity", &none), REGDB_E_CLASSNOTREG);

  // Uninstall takes the same way back, per user.
  ASSERT_EQ(server.call("Uninstall"), S_OK);
  // Only the shared AppID and CLSID keys remain, and they are empty.
  EXPECT_EQ(classLines(ZcRegRoot::CurrentUser), (std::set<std::wstring>{L"AppID", L"CLSID"}));
  EXPECT_EQ(typeLibraryPath(ZcRegRoot::CurrentUser), L"");
  EXPECT_EQ(zcRegDump(ZcRegRoot::LocalMachine), L"");
}

TEST_F(RegistrationTest, TheMachineWideExportsWriteTheMachinesClasses) {
  Server server(path);
  ASSERT_EQ(server.call("DllRegisterServer"), S_OK);
  EXPECT_EQ(classLines(ZcRegRoot::LocalMachine), expectedLines(path));
  EXPECT_EQ(typeLibraryPath(ZcRegRoot::LocalMachine), path);
  EXPECT_EQ(zcRegDump(ZcRegRoot::CurrentUser), L"");
  // A per-user SetUp in between leaves the machine's mode as it was.
  ASSERT_EQ(server.call("SetUp"), S_OK);
  // The SetUp before this fills the user tree. Unregistering the machine must empty only the
  // machine's classes and leave the per-user tree complete.
  ASSERT_EQ(server.call("DllUnregisterServer"), S_OK);
  EXPECT_EQ(classLines(ZcRegRoot::LocalMachine), (std::set<std::wstring>{L"AppID", L"CLSID"}));
  EXPECT_EQ(classLines(ZcRegRoot::CurrentUser), expectedLines(path));
}

TEST_F(RegistrationTest, ALongPathWithAnApostropheIsRegisteredAsItIs) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "selvar com it's";
  // Twelve segments of 27 characters, each with a separator, add 336 characters, which pushes the
  // path past MAX_PATH. The assert below checks this.
  for (int i = 0; i < 12; ++i) folder /= "a-folder-name-of-some-length";
  std::filesystem::create_directories(folder);
  const std::filesystem::path copy = folder / "SelvarDBCom.dll";
  std::filesystem::copy_file(std::filesystem::path(utf8(path)), copy,
                             std::filesystem::copy_options::overwrite_existing);
  // The wide form of this path is what expectedLines compares against, so the registered path must
  // match it character for character.
  const std::wstring copyPath = CString(copy.string().c_str()).str();
  ASSERT_GT(copyPath.size(), static_cast<std::size_t>(MAX_PATH));
  {
    // The server is scoped so the DLL is freed before remove_all runs; Windows will not delete a
    // loaded module's file.
    Server server(copyPath);
    ASSERT_TRUE(server.loaded());
    ASSERT_EQ(server.call("SetUp"), S_OK);
    EXPECT_EQ(classLines(ZcRegRoot::CurrentUser), expectedLines(copyPath));
  }
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "selvar com it's");
}

TEST_F(RegistrationTest, AFailingWrapperIsReportedAndTheOthersAreRegistered) {
  Server server(path);
  // Takes the third table entry, so the tables need at least three wrappers.
  const WrapperDef& broken = wrapperDefs()[2];
  // Denies the registry key named by this class id. The knobs are reset right after SetUp so later
  // tests run without the fault.
  zcFaultKnobs().deniedRegistryKey = zcGuidToString(broken.clsid);
  const HRESULT hr = server.call("SetUp");
  zcFaultKnobs() = ZcFaultKnobs();
  // SetUp reports the denial but goes on with the other wrappers.
  EXPECT_EQ(hr, E_ACCESSDENIED);
  for (const WrapperDef& def : wrapperDefs()) {
    CLSID found{};
    const std::wstring progId = std::wstring(def.progIdBase) + L".Entity";
    EXPECT_EQ(CLSIDFromProgID(progId.c_str(), &found), S_OK) << utf8(progId);
    const bool classKey = zcRegKeyExists(ZcRegRoot::CurrentUser, std::wstring(kZcClassesKey) + L"\\CLSID\\" +
                                                                     zcGuidToString(def.clsid) + L"\\InprocServer32");
    // The broken entry is found by its address, not its contents. Its ProgID still resolves, but
    // only its class key lacks InprocServer32.
    EXPECT_EQ(classKey, &def != &broken) << utf8(progId);
  }
  // The type library is still registered despite the failed wrapper.
  EXPECT_EQ(typeLibraryPath(ZcRegRoot::CurrentUser), path);
}

TEST(Registrar, ScriptsNameOnlyReplacementsThatExistAndKeepSystemKeys) {
  const ZcRegistrarReplacement replacements[] = {{L"X", L"first"}, {L"X", L"second"}};
  // HKCR in a script lands under the user's Software\Classes, as the read below shows.
  EXPECT_EQ(zcRegistrarRun(L"HKCR { K = s '%X%' }", true, replacements, true), S_OK);
  std::wstring value;
  EXPECT_TRUE(zcRegGetValue(ZcRegRoot::CurrentUser, L"Software\\Classes\\K", L"", value));
  EXPECT_EQ(value, L"first");
  // An unknown replacement and an unterminated string both fail with DISP_E_EXCEPTION.
  EXPECT_EQ(zcRegistrarRun(L"HKCR { K = s '%Y%' }", true, replacements, true), DISP_E_EXCEPTION);
  EXPECT_EQ(zcRegistrarRun(L"HKCR { K = s 'open }", true, replacements, true), DISP_E_EXCEPTION);
  EXPECT_EQ(zcRegistrarRun(L"HKCR { CLSID { K } }", true, replacements, true), S_OK);
  // With false, K is removed both under CLSID and at the top level. The CLSID key itself is kept,
  // as the next three checks show.
  EXPECT_EQ(zcRegistrarRun(L"HKCR { CLSID { K } K }", false, replacements, true), S_OK);
  EXPECT_FALSE(zcRegKeyExists(ZcRegRoot::CurrentUser, L"Software\\Classes\\CLSID\\K"));
  EXPECT_TRUE(zcRegKeyExists(ZcRegRoot::CurrentUser, L"Software\\Classes\\CLSID"));
  EXPECT_FALSE(zcRegKeyExists(ZcRegRoot::CurrentUser, L"Software\\Classes\\K"));
  // A plain TEST has no fixture TearDown, so the tree is removed here.
  zcRegDeleteTree(ZcRegRoot::CurrentUser, L"Software");
}

}  // namespace
