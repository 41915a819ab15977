// The real zchost driven by scripts, end to end: loading and dispatch,
// demand loading, unloading with the drawing kept, file round trips through
// the program (every file it saves is the file it read, byte for byte),
// damaged and truncated files, the view, cancel and the end of input.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HostProcess.h"
#include "zc/modules.h"
#include "zc/rx.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

struct HostRun {
  int status = -1;
  std::string output;
};

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zchost-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    const std::string samples = std::string(ZCHOST_SAMPLE_PROGRAM) + " " + dir_.string();
    ASSERT_EQ(std::system(samples.c_str()), 0);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // How a session runs: its modules, its language, the address space it
  // may take (in KiB, as ulimit -v counts; 0: no limit), whether the script
  // comes as standard input instead of a script file, and what runs first in
  // the same shell (a ulimit, a umask, a program zchost runs under).
  struct Session {
    bool withModules = true;
    std::string language;
    std::size_t memoryKiB = 0;
    bool standardInput = false;
    std::string shell;
  };

  // Runs zchost in the test's folder with the script (one line each).
  HostRun host(const std::string& script, bool withModules = true, const std::string& language = "",
               const std::string& shell = "", bool standardInput = false) {
    return host(script, Session{withModules, language, 0, standardInput, shell});
  }
  HostRun host(const std::string& script, const Session& session) {
    writeFile(dir_ / "script.txt", script);
    const std::string limit = session.memoryKiB ? "ulimit -v " + std::to_string(session.memoryKiB) + " && " : "";
    const std::string command = "cd '" + dir_.string() + "' && " + limit + session.shell + " ZCHOST_LANGUAGE='" +
                                session.language + "' '" + ZCHOST_PROGRAM + "' " +
                                (session.withModules ? "" : "--no-modules ") +
                                (session.standardInput ? "- < script.txt" : "script.txt") + " 2>&1";
    return runShell(command);
  }
  // Runs a shell command: its status and what it writes to its standard
  // output.
  static HostRun runShell(const std::string& command) {
    HostRun run;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[4096];
      std::size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
      const int status = ::pclose(pipe);
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
  }

  std::string file(const char* name) const { return readFile(dir_ / name); }
  fs::path path(const char* name) const { return dir_ / name; }

  fs::path dir_;
};

#define EXPECT_OUTPUT(run, text) EXPECT_NE((run).output.find(text), std::string::npos) << (run).output
#define EXPECT_NO_OUTPUT(run, text) EXPECT_EQ((run).output.find(text), std::string::npos) << (run).output

const std::string kDist = ZCHOST_DIST;

// The sample tool's skirt drawing in `folder`, of the database module in
// `modules`: a module that does not load, or lacks the class, fails the
// test that needs it, with the tool's reason.
void makeSkirtSample(const std::string& folder, const std::string& modules) {
  const std::string sample =
      std::string(ZCHOST_SAMPLE_PROGRAM) + " '" + folder + "' --skirt '" + modules + "' 2> '" + folder + "/sample.err'";
  const int status = std::system(sample.c_str());
  ASSERT_EQ(status, 0) << readFile(fs::path(folder) / "sample.err");
}

// How often `text` is in `output`.
int occurrences(const std::string& output, const std::string& text) {
  int n = 0;
  for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size())) ++n;
  return n;
}

// The handles of the sample drawing's entities as ENTITIES lists them.
std::vector<std::string> listedHandles(const std::string& output) {
  std::vector<std::string> handles;
  const std::regex line("\n  ([0-9A-F]+) +");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
    handles.push_back((*it)[1]);
  return handles;
}

TEST_F(ScriptTest, StartsWithTheModulesBesideIt) {
  const HostRun run = host("HELP\nMODULES\nQUIT\nHELP\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.rfind("Loaded SelvarDB.zrx.\n", 0), 0u) << run.output;
  EXPECT_OUTPUT(run, "Module commands:\n  SKIRT");  // the interface module's group is searched first
  EXPECT_OUTPUT(run, "\n  TKos ");
  EXPECT_OUTPUT(run, kDist + "/SelvarDB.zrx\n");
  EXPECT_EQ(run.output.find("Command: HELP"), run.output.rfind("Command: HELP"));  // nothing after QUIT
}

TEST_F(ScriptTest, DispatchesGlobalAndLocalNamesOfModuleAndHostCommands) {
  const std::string loadDemo = "LOAD\n" + std::string(ZCHOST_DEMAND_MODULE) + "\n";
  const HostRun run = host("LOAD\n" + kDist + "/SelvarDB.zrx\ntkos\n_TKos\n" + loadDemo +
                               "HOSTDEMO\nhostdemolokal\n_HOSTDEMO\nentities\n",
                           false);
  EXPECT_EQ(run.status, 0);
  EXPECT_OUTPUT(run, "Loaded " + kDist + "/SelvarDB.zrx.");
  const std::size_t first = run.output.find("_______ T_Selvar complete");
  ASSERT_NE(first, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("_______ T_Selvar complete", first + 1), std::string::npos);  // tkos and _TKos
  EXPECT_OUTPUT(run, "Command: HOSTDEMO\nHostDemo ran.\nCommand: hostdemolokal\nHostDemo ran.\nCommand: _HOSTDEMO\nHostDemo ran.\n");
  EXPECT_OUTPUT(run, "Command: entities\nModel space: 0 entities.");
  // A name no command has runs nothing (and stops the script).
  const struct {
    std::string script;
    std::string said;
  } unknown[] = {
      {"TKos\n", "Command: TKos\nUnknown command \"TKos\".\n"},  // its module is not loaded
      {"NoSuchCommand\n", "Unknown command \"NoSuchCommand\"."},
      {loadDemo + "_HOSTDEMOLOKAL\n", "Unknown command \"_HOSTDEMOLOKAL\"."},  // "_" takes the global name
  };
  for (const auto& u : unknown) {
    const HostRun refused = host(u.script, false);
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_OUTPUT(refused, u.said);
  }
}

TEST_F(ScriptTest, LoadsTheModuleOfACommandOnDemand) {
  const HostRun run = host(std::string("LOAD\n") + ZCHOST_DEMAND_MODULE +
                           "\nUNLOAD\nHostDemandMod.zrx\nMODULES\nHOSTDEMOLOKAL\nMODULES\n",
                       false);
  EXPECT_OUTPUT(run, "Unloaded HostDemandMod.zrx.\nCommand: MODULES\n0 modules loaded.\n");
  EXPECT_OUTPUT(run, "Command: HOSTDEMOLOKAL\nHostDemo ran.\nCommand: MODULES\n1 module loaded.\n");
}

// A drawing holding entities of a module that is not loaded loads it
// through the module's demand-load entry.
TEST_F(ScriptTest, OpeningADrawingLoadsTheModuleOfItsClasses) {
  for (const char* file : {"demand.dxf", "demand.sdwg"}) {
    const HostRun run = host(std::string("LOAD\n") + ZCHOST_DEMAND_MODULE + "\nHOSTDEMOENTITY\nSAVE\n" + file +
                                 "\nUNLOAD\nHostDemandMod.zrx\nENTITIES\nOPEN\n" + file + "\nENTITIES\nLIST\nlast\n",
                             false);
    EXPECT_EQ(run.status, 0);
    EXPECT_OUTPUT(run, "HostDemandEntity (proxy)");  // kept while its module is away
    EXPECT_OUTPUT(run, "Loaded HostDemandMod.zrx for the drawing's classes.\nOpened " + std::string(file) + ": 1 entity.");
    EXPECT_OUTPUT(run, "HOSTDEMANDENTITY");
    EXPECT_OUTPUT(run, "at 1, 2, 3\n");
  }
}

// What a module's class does not keep of a proxy it reads again is said as
// OPEN says it, once.
TEST_F(ScriptTest, AProxyReadAgainByItsClassSaysWhatTheClassDoesNotKeep) {
  fs::copy_file(fs::path(HOST_TEST_DATA) / "grid-with-extension-dictionary.dxf", path("xdict.dxf"));
  const std::string note = "Note: entity 40 (BASESKIRTVIRURA): its application groups (102) are not kept.\n";
  const HostRun opened = host("OPEN\nxdict.dxf\n");
  EXPECT_OUTPUT(opened, note);
  const HostRun revived = host("OPEN\nxdict.dxf\nLOAD\n" + kDist + "/SelvarDB.zrx\nSAVE\nsaved.dxf\n", false);
  EXPECT_EQ(revived.status, 0);
  EXPECT_OUTPUT(revived, "Proxies whose class is registered again are its entities again.\n" + note);
  EXPECT_EQ(occurrences(revived.output, "its application groups (102) are not kept"), 1) << revived.output;
}

TEST_F(ScriptTest, UnloadingAModuleKeepsItsEntitiesAsProxiesUntilItIsBack) {
  // The self-test leaves erased entities of the module behind; then the
  // sample's bare grid is one of the module's entities.
  const std::string load = "LOAD\n" + kDist + "/SelvarDB.zrx\n";
  const HostRun run = host("TKos\nUNLOAD\nSelvarDB.zrx\n" + load + "OPEN\nsample.dxf\nENTITIES\nUNLOAD\nSelvarDB.zrx\nENTITIES\n" +
                       load + "ENTITIES\nLIST\nlast\nSAVE\nback.dxf\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_OUTPUT(run, "T_Selvar complete");
  EXPECT_OUTPUT(run, "Command: UNLOAD\nModule to unload (file name or path): SelvarDB.zrx\nUnloaded SelvarDB.zrx.");
  EXPECT_OUTPUT(run, "DynamicGridEnt (proxy)");
  EXPECT_OUTPUT(run, "Proxies whose class is registered again are its entities again.");
  const std::size_t reloaded = run.output.rfind("Model space: 3 entities.");
  ASSERT_NE(reloaded, std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("DynamicGridEnt (proxy)", reloaded), std::string::npos) << run.output;
  EXPECT_TRUE(std::regex_search(run.output, std::regex("base , X= *10  Y= *20  Z= *0\n"))) << run.output;
  EXPECT_EQ(file("back.dxf"), file("sample.dxf"));
}

// Every drawing zchost saves of the sample is the sample, byte for byte,
// whichever format it went through and whether the classes are there.
TEST_F(ScriptTest, RoundTripsThroughTheProgramAreExact) {
  for (bool withModules : {true, false}) {
    // Written afresh: SAVE would ask before replacing the last pass's files.
    for (const char* name : {"a.dxf", "a.sdwg", "b.dxf", "c.sdwg", "d.sdwg", "d.dxf", "e.sdwg", "f.dxf"})
      fs::remove(path(name));
    const HostRun run = host(
        "OPEN\nsample.dxf\nSAVE\na.dxf\nSAVE\na.sdwg\nOPEN\na.sdwg\nSAVE\nb.dxf\n"
        "OPEN\nsample.sdwg\nSAVE\nc.sdwg\nOPEN\nc.sdwg\nSAVE\nd.sdwg\nSAVE\nd.dxf\nOPEN\nd.dxf\nSAVE\ne.sdwg\n"
        "OPEN\ne.sdwg\nSAVE\nf.dxf\n",
        withModules);
    EXPECT_EQ(run.status, 0);
    EXPECT_OUTPUT(run, "Opened sample.dxf: 3 entities.");
    EXPECT_OUTPUT(run, withModules ? "2 entities are kept as proxies (no loaded module provides HostTestGrid)"
                                   : "3 entities are kept as proxies");
    const std::string dxf = file("sample.dxf"), binary = file("sample.sdwg");
    ASSERT_FALSE(dxf.empty());
    EXPECT_EQ(file("a.dxf"), dxf) << "with modules: " << withModules;
    EXPECT_EQ(file("b.dxf"), dxf) << "with modules: " << withModules;
    EXPECT_EQ(file("c.sdwg"), binary) << "with modules: " << withModules;
    EXPECT_EQ(file("d.sdwg"), binary) << "with modules: " << withModules;
    // The binary data of the kept grids crosses DXF and back unchanged (a
    // DXF class record has no parent and versions: those the class table
    // cannot get back).
    ASSERT_FALSE(file("d.dxf").empty());
    EXPECT_EQ(file("f.dxf"), file("d.dxf")) << "with modules: " << withModules;
  }
}

struct Damage {
  const char* name;
  const char* file;
  std::function<void(std::string&)> apply;
};
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedFileScriptTest : public ScriptTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileScriptTest, IsRefusedAndTheDrawingStaysAsItWas) {
  std::string bytes = file(GetParam().file);
  GetParam().apply(bytes);
  const std::string damaged = std::string("damaged") + fs::path(GetParam().file).extension().string();
  writeFile(path(damaged.c_str()), bytes);
  const HostRun run = host("OPEN\nsample.sdwg\nENTITIES\nOPEN\n" + damaged + "\nENTITIES\nLIST\nlast\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_OUTPUT(run, "Cannot open " + damaged + ": ");
  EXPECT_OUTPUT(run, ". The drawing is unchanged.\n");
  const std::size_t refused = run.output.find("Cannot open");
  ASSERT_NE(refused, std::string::npos);
  const std::vector<std::string> before = listedHandles(run.output.substr(0, refused));
  const std::vector<std::string> after = listedHandles(run.output.substr(refused));
  EXPECT_EQ(before.size(), 3u);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(std::regex_search(run.output.substr(refused), std::regex("base , X= *10  Y= *20  Z= *0\n")))
      << run.output;
}

const Damage kScriptDamages[] = {
    {"BinaryTruncated", "sample.sdwg", [](std::string& b) { b.resize(b.size() - 7); }},
    {"BinaryByteChanged", "sample.sdwg", [](std::string& b) { b[b.size() / 3] ^= 0x01; }},
    {"DxfTruncated", "sample.dxf", [](std::string& b) { b.resize(b.size() * 2 / 3); }},
    {"DxfRealDamaged", "sample.dxf",
     [](std::string& b) { b.replace(b.find("-7.25"), 5, "-7,25"); }},
};
INSTANTIATE_TEST_SUITE_P(Damages, DamagedFileScriptTest, ::testing::ValuesIn(kScriptDamages),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ScriptTest, ShowsTheDrawingAsSvgAndPng) {
  const HostRun run = host("OPEN\nsample.dxf\nVIEW\nview.svg\nVIEW\nview.png\n", false);
  EXPECT_OUTPUT(run, "Wrote the view view.svg: 3 entities");
  const std::string svg = file("view.svg");
  // The two test grids are proxies here: their kept proxy graphics, the
  // labelled placeholder rectangle, are what is shown.
  std::size_t proxies = 0;
  for (std::size_t at = svg.find("data-class=\"ZcHostProxyEntity\""); at != std::string::npos;
       at = svg.find("data-class=\"ZcHostProxyEntity\"", at + 1))
    ++proxies;
  EXPECT_EQ(proxies, 3u);
  EXPECT_NE(svg.find("<polyline data-color="), std::string::npos);
  EXPECT_NE(svg.find("<text data-color="), std::string::npos);
  if (::access(ZCHOST_PNG_CONVERTER, X_OK) == 0) {
    EXPECT_OUTPUT(run, "Wrote the view view.png");
    EXPECT_EQ(file("view.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  } else {
    EXPECT_OUTPUT(run, "is not installed");
  }
}

// VIEW asks before it replaces a file this session did not write, as SAVE
// does, with SAVE's rules for scripts; a view it wrote itself it replaces
// unasked while no other program changed it. The SVG a PNG is made from
// replaces no file either.
TEST_F(ScriptTest, ViewAsksBeforeReplacingAFileItDidNotWrite) {
  const bool converter = ::access(ZCHOST_PNG_CONVERTER, X_OK) == 0;
  const std::string question = "mine.svg exists. Replace it? [Yes/No] <No>: ";
  const struct {
    const char* answer;
    bool replaced;
  } cases[] = {{"Yes\n", true}, {"No\n", false}, {"\n", false}, {"", false} /* the end of input */};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    writeFile(path("mine.svg"), "precious\n");
    const HostRun run = host(std::string("OPEN\nsample.dxf\nVIEW\nmine.svg\n") + c.answer, false);
    EXPECT_EQ(run.status, c.replaced ? 0 : 4) << run.output;
    EXPECT_OUTPUT(run, question);
    EXPECT_OUTPUT(run, c.replaced ? "Wrote the view mine.svg" : "The view is not written; mine.svg is kept.");
    EXPECT_EQ(file("mine.svg") != "precious\n", c.replaced);
    if (!c.replaced) {
      EXPECT_TRUE(run.output.ends_with("\nThe view was not written to mine.svg.\n")) << run.output;
    }
  }
  // Its own view, by any spelling, is replaced unasked, and a view written
  // later under another spelling answers for the one kept.
  for (const char* taken : {"mine.png.zchost.svg", "mine.png.zchost-1.svg"}) writeFile(path(taken), "precious\n");
  const HostRun own = host(std::string("OPEN\nsample.dxf\nVIEW\nyours.svg\nVIEW\n./yours.svg\nVIEW\nmine.svg\nNo\n") +
                               "VIEW\nPaper\n./mine.svg\nYes\nVIEW\nmine.png\nVIEW\nmine.png\n",
                           false);
  EXPECT_EQ(occurrences(own.output, "Replace it?"), 2) << own.output;
  EXPECT_EQ(occurrences(own.output, "Wrote the view"), converter ? 5 : 3) << own.output;
  EXPECT_EQ(own.status, 0) << own.output;
  for (const char* taken : {"mine.png.zchost.svg", "mine.png.zchost-1.svg"}) EXPECT_EQ(file(taken), "precious\n");
  EXPECT_FALSE(fs::exists(path("mine.png.zchost-2.svg")));

  writeFile(path("other.dxf"), "another drawing");
  writeFile(path("mine.svg"), "precious\n");
  const HostRun both = host("OPEN\nsample.dxf\nVIEW\nmine.svg\n\nSAVE\nother.dxf\n\n", false);
  EXPECT_EQ(both.status, 4) << both.output;
  EXPECT_TRUE(both.output.ends_with(
      "\nThe drawing was not saved to other.dxf; the view was not written to mine.svg.\n")) << both.output;
}

TEST_F(ScriptTest, ProxiesKeepToWhatTheHostDoesToEveryEntity) {
  const HostRun run = host("OPEN\nsample.dxf\nENTITIES\n", false);
  const std::vector<std::string> handles = listedHandles(run.output);
  ASSERT_EQ(handles.size(), 3u);
  const HostRun edit = host("OPEN\nsample.dxf\nLIST\n" + handles[0] + "\nMOVE\n" + handles[0] + "\n0,0\n5,5\nERASE\n" +
                            handles[0] + "\nENTITIES\n",
                        false);
  EXPECT_OUTPUT(edit, "Proxy of class HostTestGrid (HOSTTESTGRID)");
  EXPECT_OUTPUT(edit, "Entity " + handles[0] + " cannot be moved: eNotApplicable.");
  EXPECT_OUTPUT(edit, "Erased entity " + handles[0] + ".");
  EXPECT_OUTPUT(edit, "Model space: 2 entities.");
}

TEST_F(ScriptTest, CancelAndTheEndOfInputEndWhatWaits) {
  const HostRun run = host("MOVE\n*Cancel*\nENTITIES\nSAVE\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_OUTPUT(run, "Select entity (handle or Last): *Cancel*\nCommand: ENTITIES\nModel space: 0 entities.\n");
  EXPECT_OUTPUT(run, "Command: SAVE\nSave the drawing as (.sdwg or .dxf): \n");
  EXPECT_NO_OUTPUT(run, "Saved");

  const std::string noScript = std::string("'") + ZCHOST_PROGRAM + "' '" + (dir_ / "none.txt").string() + "' 2>/dev/null";
  EXPECT_NE(std::system(noScript.c_str()), 0);
}

// A NUL byte in a line would cut what follows it off, or join what it
// separates: the line is refused, at a prompt and at the command prompt.
TEST_F(ScriptTest, ALineHoldingANulIsRefused) {
  const HostRun run = host(std::string("SAVE\na\0b.dxf\nsaved.dxf\nENTI\0TIES\n", 33), false);
  EXPECT_EQ(run.status, 1);  // at its last line, refused
  EXPECT_OUTPUT(run, "Save the drawing as (.sdwg or .dxf): The line holds a NUL character; it is refused.\n"
                     "Save the drawing as (.sdwg or .dxf): saved.dxf\nSaved saved.dxf");
  EXPECT_OUTPUT(run, "Command: The line holds a NUL character; it is refused.\nScript stopped at line 4: the line is refused.\n");
  EXPECT_NO_OUTPUT(run, "Model space:");
  EXPECT_FALSE(fs::exists(path("ab.dxf")));
  EXPECT_FALSE(fs::exists(path("a")));
  EXPECT_TRUE(fs::exists(path("saved.dxf")));
}

// A line longer than the input takes is refused, as a mistyped answer is,
// from a script file and from standard input alike, without the line ever
// standing whole in memory: a session that may take 400 MB goes on past a
// 16 MiB line (which reading, echoing and recording it whole took many
// times over) with its drawing. A line as long as the input takes, in
// characters of two bytes, is taken.
TEST_F(ScriptTest, ALineTooLongIsRefusedAndTheSessionGoesOn) {
  constexpr std::size_t kLongest = 65536;
  std::string longest;
  for (std::size_t i = 0; i < kLongest; ++i) longest += "\xC4\x85";  // U+0105
  const std::string script = "OPEN\nsample.dxf\nSAVE\n" + std::string(16 << 20, 'a') + "\nsaved.dxf\n" + longest + "\n";
  for (const bool standardInput : {false, true}) {
    SCOPED_TRACE(standardInput ? "standard input" : "script file");
    std::error_code ignored;
    fs::remove(path("saved.dxf"), ignored);
    Session session;
    session.withModules = false;
    session.memoryKiB = 400000;
    session.standardInput = standardInput;
    const HostRun run = host(script, session);
    EXPECT_EQ(run.status, 1);  // its last line names no command
    EXPECT_OUTPUT(run, "The line is longer than 65536 characters; it is refused.\nSave the drawing as (.sdwg or .dxf): "
                       "saved.dxf\nSaved saved.dxf: ");
    EXPECT_OUTPUT(run, "Unknown command \"" + longest + "\".\nScript stopped at line 6: ");
    // Echoed, named unknown and named where the script stopped; no 16 MiB echo.
    EXPECT_LT(run.output.size(), 3 * longest.size() + 4096);
    EXPECT_EQ(file("saved.dxf"), file("sample.dxf"));
  }
}

// A script line that is not UTF-8 is read in the code page of the session's
// language, as an editor of that language saved it ("\xB3" is "ł" in
// ANSI_1250, "³" in ANSI_1252), from a script file and from standard input
// alike; a line that neither reads ("\x81" is no character of either) is
// refused, said, and never runs: no name takes a character that was not
// read.
TEST_F(ScriptTest, AScriptLineIsReadInTheSessionsCodePageOrRefused) {
  const std::string script = "SAVE\nsp\xF3" "dnica_\xB3.dxf\nSAVE\nz\x81.dxf\nthen.dxf\nENTI\x81TIES\n";
  const std::string refused =
      "The line cannot be read: it is neither UTF-8 nor text of the session's code page; it is refused.\n";
  const struct {
    const char* language;
    std::string saved;
  } cases[] = {{"pl", "sp\u00F3dnica_\u0142.dxf"}, {"en", "sp\u00F3dnica_\u00B3.dxf"}};
  for (const auto& c : cases) {
    for (const bool standardInput : {false, true}) {
      SCOPED_TRACE(std::string(c.language) + (standardInput ? ", standard input" : ", script file"));
      Session session;
      session.withModules = false;
      session.language = c.language;
      session.standardInput = standardInput;
      const HostRun run = host(script, session);
      EXPECT_EQ(run.status, 1);  // at its last line, refused
      EXPECT_TRUE(run.output.ends_with(refused + "Script stopped at line 6: the line is refused.\n")) << run.output;
      EXPECT_OUTPUT(run, "Saved " + c.saved + ":");
      EXPECT_TRUE(fs::exists(path(c.saved.c_str())));
      EXPECT_OUTPUT(run, refused + "Save the drawing as (.sdwg or .dxf): then.dxf\nSaved then.dxf:");
      EXPECT_EQ(occurrences(run.output, refused), 2) << run.output;
      EXPECT_NO_OUTPUT(run, "Model space:");
      EXPECT_NO_OUTPUT(run, "\uFFFD");
      for (const auto& entry : fs::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == c.saved || name == "then.dxf" || name == "script.txt" || name.starts_with("sample"))
            << name;
      }
      fs::remove(path(c.saved.c_str()));
      fs::remove(path("then.dxf"));
    }
  }
}

// A real grid of the database module, once its skirt families are built:
// placed through its class descriptor by the sample tool, it goes through
// both formats in the program unchanged, answers the entity commands and is
// drawn in the view.
TEST_F(ScriptTest, SkirtGridGoesThroughTheProgram) {
  makeSkirtSample(dir_.string(), kDist);
  if (HasFatalFailure()) return;

  const HostRun run = host(
      "OPEN\nskirt.dxf\nSAVE\na.dxf\nSAVE\na.sdwg\nOPEN\na.sdwg\nSAVE\nc.dxf\n"
      "OPEN\nskirt.sdwg\nSAVE\nb.sdwg\nSAVE\nb.dxf\n"
      "ENTITIES\nLIST\nlast\nGRIPS\nlast\nVIEW\nskirt.svg\nMOVE\nlast\n0,0\n10,0\nSAVE\nmoved.dxf\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_OUTPUT(run, "Opened skirt.dxf: 1 entity.");
  EXPECT_NO_OUTPUT(run, "proxies");
  EXPECT_OUTPUT(run, "BaseSkirt_Virura");
  EXPECT_OUTPUT(run, "BASESKIRTVIRURA");
  EXPECT_TRUE(std::regex_search(run.output, std::regex("has [1-9][0-9]* grips"))) << run.output;
  const std::string dxf = file("skirt.dxf"), binary = file("skirt.sdwg");
  EXPECT_NE(dxf.find("\nBASESKIRTVIRURA\n"), std::string::npos);
  EXPECT_NE(dxf.find("\n 10\n0.3333333333333333\n 20\n250.0\n 30\n0.0\n"), std::string::npos);
  EXPECT_EQ(file("a.dxf"), dxf);
  EXPECT_EQ(file("b.dxf"), dxf);
  EXPECT_EQ(file("c.dxf"), dxf);  // through the binary format and back
  EXPECT_EQ(file("b.sdwg"), binary);
  // Moved by 10 along x: the base point and nothing else.
  EXPECT_NE(file("moved.dxf").find("\n 10\n10.333333333333334\n 20\n250.0\n 30\n0.0\n"), std::string::npos);

  const std::string svg = file("skirt.svg");
  EXPECT_NE(svg.find("data-class=\"BaseSkirt_Virura\""), std::string::npos);
  for (const char* part : {"data-color=\"0\"", "data-color=\"41\"", "data-color=\"142\""})
    EXPECT_NE(svg.find(part), std::string::npos) << part;
}

// A test that needs the database module's skirt fails, with the tool's
// reason, when the module does not load: never a skip that hides a broken
// module.
std::string noModules;
TEST(SkirtSample, AModuleThatDoesNotLoadFailsTheTestThatNeedsIt) {
  std::string pattern = (fs::temp_directory_path() / "zchost-no-module-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  noModules = pattern;
  EXPECT_FATAL_FAILURE(makeSkirtSample(noModules, noModules), "SelvarDB.zrx does not load");
  std::error_code ignored;
  fs::remove_all(noModules, ignored);
}

// A drawing of the database module's grids loads the module when it is not
// loaded: its demand-load entry, found by the module file the classes'
// application names.
TEST_F(ScriptTest, OpeningGridsLoadsTheirModule) {
  makeSkirtSample(dir_.string(), kDist);
  if (HasFatalFailure()) return;

  const HostRun run = host("UNLOAD\nSelvarDB.zrx\nOPEN\nskirt.dxf\nENTITIES\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_OUTPUT(run, "Loaded SelvarDB.zrx for the drawing's classes.");
  EXPECT_OUTPUT(run, "Opened skirt.dxf: 1 entity.");
  EXPECT_NO_OUTPUT(run, "proxies");
}

}  // namespace

namespace {

// A skirt grid of the database module beside the sample.
#define NEEDS_THE_SKIRT_SAMPLE()              \
  do {                                        \
    makeSkirtSample(dir_.string(), kDist);    \
    if (HasFatalFailure()) return;            \
  } while (false)

TEST_F(ScriptTest, MessagesSayWhatHappened) {
  NEEDS_THE_SKIRT_SAMPLE();
  writeFile(path("notes.txt"), "not a drawing\n");
  fs::create_directory(path("views.svg"));
  const HostRun run = host(
      "UNLOAD\nSelvar_Ui.zrx\nMODULES\nOPEN\nnotes.txt\nOPEN\nskirt.dxf\nGRIPS\nzz\nlast\nLIST\nlast\n"
      "ROTATE\nlast\n0,0\n90\nSCALE\nlast\n0,0\n-2\n2\nMIRROR\nlast\n0,0\n1,0\nMOVE\nlast\n0,0\n1,1\n"
      "GRIPMOVE\nlast\n0\n1e308,0\nGRIPMOVE\nlast\n0\n1e308,0\nVIEW\nviews.svg\nVIEW\nnowhere/view.svg\n");
  // The two views it could not write.
  EXPECT_EQ(run.status, 4);
  EXPECT_TRUE(run.output.ends_with("\nThe view was not written to views.svg and nowhere/view.svg.\n")) << run.output;
  // The database module alone: the count in the singular.
  EXPECT_OUTPUT(run, "Command: MODULES\n1 module loaded.\n");
  EXPECT_OUTPUT(run, "Cannot open notes.txt: not a drawing file. The drawing is unchanged.\n");
  // A mistyped handle is asked again; coordinates at 4 decimals.
  EXPECT_OUTPUT(run, "\"zz\" is neither a handle (hex) nor Last.\nSelect entity (handle or Last): last\n");
  EXPECT_TRUE(std::regex_search(run.output, std::regex("\n  [0-9]+: -?[0-9]+(\\.[0-9]{1,4})?, -?[0-9]+(\\.[0-9]{1,4})?, 0\n")))
      << run.output;
  EXPECT_FALSE(std::regex_search(run.output, std::regex("\n  [0-9]+: [^\n]*[0-9]\\.[0-9]{5}"))) << run.output;
  // The listing keeps the grid's own format.
  EXPECT_OUTPUT(run, "base , X=0.3333333333333333  Y=      250  Z=        0\n");
  // What the grid does with a transformation, said as it is.
  EXPECT_OUTPUT(run, "Entity 7: base point moved to -250, 0.3333, 0; the grid keeps its orientation and size.\n");
  EXPECT_OUTPUT(run, "The scale factor must be above 0.\nScale factor: 2\n"
                     "Entity 7: base point moved to -500, 0.6667, 0; the grid keeps its orientation and size.\n");
  EXPECT_OUTPUT(run, "Entity 7: base point moved to -500, -0.6667, 0; the grid keeps its orientation and size.\n");
  EXPECT_OUTPUT(run, "Entity 7 moved.\n");
  EXPECT_NO_OUTPUT(run, "rotated");
  // A grip move the grid refuses is no success.
  EXPECT_OUTPUT(run, "Moved grip 0 of entity 7 by 1e+308, 0, 0.\n");
  EXPECT_OUTPUT(run, "Grip 0 of entity 7 does not move: eInvalidInput.\n");
  EXPECT_OUTPUT(run, "Cannot write the view views.svg: it is a folder.\n");
  EXPECT_OUTPUT(run, "Cannot write the view nowhere/view.svg: there is no folder nowhere.\n");
  // Whatever a module printed last, the prompt starts a line.
  EXPECT_FALSE(std::regex_search(run.output, std::regex("[^\n]Command: "))) << run.output;
}

// The modules change under a drawing with the skirt grid: once its module
// is unloaded the grid is a proxy, and a failed OPEN that loads the module
// again leaves the drawing as it was. A proxy the module now reads comes
// back as its grid; one it refuses (its class record names another
// application, so nothing loads for it, and its data is not the class's)
// stays the proxy it was. Nothing is rescued: nothing is lost.
TEST_F(ScriptTest, AFailedOpenAfterTheModulesChangedKeepsTheDrawing) {
  NEEDS_THE_SKIRT_SAMPLE();
  const std::string skirt = file("skirt.dxf");
  auto damaged = [&skirt](const std::string& marker, const std::string& app) {
    std::string bytes = std::regex_replace(skirt, std::regex("\nBaseSkirtVirura\n"), "\n" + marker + "\n");
    return std::regex_replace(bytes, std::regex("\nSelvarDB\\|"), "\n" + app + "|");
  };
  writeFile(path("damaged.dxf"), damaged("BaseSkirtViruraX", "SelvarDB"));
  writeFile(path("kept.dxf"), damaged("BaseSkirtViruraX", "OtherApp"));
  const std::string unloadBoth = "UNLOAD\nSelvar_Ui.zrx\nUNLOAD\nSelvarDB.zrx\n";
  const struct {
    const char* name;
    std::string before;  // leaves the skirt grid as a proxy
    const char* after;   // what becomes of it
    const std::string* saved;
  } cases[] = {
      {"carried over by UNLOAD", "OPEN\nskirt.dxf\n" + unloadBoth,
       "Proxies whose class is registered again are its entities again.", &skirt},
      {"kept from its file", unloadBoth + "OPEN\nkept.dxf\n", "Proxies whose class is registered again stay proxies",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove(path("after.dxf"), ignored);
    const HostRun run = host(c.before + "OPEN\ndamaged.dxf\nENTITIES\nSAVE\nafter.dxf\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_OUTPUT(run, "Loaded SelvarDB.zrx for the drawing's classes.");
    EXPECT_OUTPUT(run, "Cannot open damaged.dxf: it is damaged (entity 7 (BaseSkirt_Virura) does not read its data: "
                       "eWrongSubclassMarker). The drawing is unchanged.\n");
    EXPECT_OUTPUT(run, c.after);
    EXPECT_OUTPUT(run, "Saved after.dxf: 1 entity");
    EXPECT_NO_OUTPUT(run, "rescued");
    EXPECT_FALSE(fs::exists(path("zchost-rescued.sdwg")));
    if (c.saved) {
      EXPECT_EQ(file("after.dxf"), *c.saved);
    }
  }
}

// The address space a process has mapped, in KiB (0 when unknown).
std::size_t mappedKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmSize:")) return std::stoul(line.substr(7));
  return 0;
}

using hosttest::HostProcess;

// zchost reading typed input from a pipe the test writes, as from a fifo,
// in the test's folder, its output and its standard error on pipes of their
// own, until the test ends it: with a signal, by closing its input, or by
// no longer reading. `ignored`: signals it finds ignored, as under nohup.
HostProcess::Options typedInput(const fs::path& folder, const std::vector<int>& ignored = {}) {
  HostProcess::Options options;
  options.folder = folder.string();
  options.ignoredSignals = ignored;
  return options;
}

// Memory runs out at every step of OPEN and UNLOAD of a drawing of 2,000
// grids: once a session has opened a drawing and moved a grid of it (an
// unsaved change), its address space is held to what it has mapped then and
// a little more, from nothing more up to what the step takes (found by a
// search). The limits count from what the session holds, so that where its
// address space lies and what else the machine runs change nothing. Whatever
// fails (the step, SAVE after it, the command line), the drawing with its
// unsaved change is still there for SAVE, byte for byte as it stands
// without a limit, or the failure is said; nothing is called damaged and
// nothing ends the session.
TEST_F(ScriptTest, RunningOutOfMemoryLosesNoDrawing) {
  NEEDS_THE_SKIRT_SAMPLE();
  const std::string sample = std::string(ZCHOST_SAMPLE_PROGRAM) + " '" + dir_.string() + "' --skirt " + kDist + " 2000";
  ASSERT_EQ(std::system(sample.c_str()), 0);
  const std::string move = "MOVE\nlast\n0,0\n1,1\n";
  const struct {
    const char* name;
    const char* opened;     // the drawing the change is made to
    std::string step;       // what runs short of memory
    const char* done;       // said when the step went through
    const char* failed;     // said when it did not
  } steps[] = {
      {"OPEN", "skirt.sdwg", "OPEN\nskirts.sdwg\n", "Opened skirts.sdwg: 2000 entities.",
       "Cannot open skirts.sdwg: out of memory. The drawing is unchanged."},
      {"UNLOAD", "skirts.sdwg", "UNLOAD\nSelvarDB.zrx\n", "Unloaded SelvarDB.zrx.",
       "Cannot unload SelvarDB.zrx: the drawing cannot be carried over without it (out of memory). It stays loaded; "
       "the drawing is unchanged."},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    for (const char* saved : {"kept.sdwg", "after.sdwg"}) {
      std::error_code ignored;
      fs::remove(path(saved), ignored);
    }
    const std::string changed = "OPEN\n" + std::string(step.opened) + "\n" + move;
    ASSERT_EQ(host(changed + "SAVE\nkept.sdwg\n").status, 0);
    ASSERT_EQ(host(changed + step.step + "SAVE\nafter.sdwg\n").status, 0);
    // A drawing carried over without its module is written as it was read.
    const std::string done = file("after.sdwg"), kept = file("kept.sdwg");
    ASSERT_NE(kept, file(step.opened));
    // The step and SAVE, with the address space held to `kiB` more than
    // the session has mapped once the change is made.
    auto run = [&](std::size_t kiB) {
      std::error_code ignored;
      fs::remove(path("after.sdwg"), ignored);
      HostRun r;
      HostProcess session(ZCHOST_PROGRAM, typedInput(dir_));
      if (!session.started() || !session.send(changed) || !session.await(" moved.") || !session.await("Command: ")) {
        r.output = session.output;
        return r;
      }
      const rlim_t bytes = static_cast<rlim_t>(mappedKiB(session.pid()) + kiB) * 1024;
      const rlimit limit{bytes, bytes};
      EXPECT_EQ(::prlimit(session.pid(), RLIMIT_AS, &limit, nullptr), 0);
      session.send(step.step + "SAVE\nafter.sdwg\nQUIT\n");
      session.closeInput();
      const int status = session.wait();
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      r.output = session.output + session.errors;
      return r;
    };
    // The least memory the step takes, to half a MiB.
    std::size_t low = 0, high = std::size_t{1} << 18;
    ASSERT_NE(run(high).output.find(step.done), std::string::npos);
    while (high - low > 512) {
      const std::size_t middle = (low + high) / 2;
      (run(middle).output.find(step.done) != std::string::npos ? high : low) = middle;
    }
    // The limit half way leaves the command line room to grow its heap by
    // a huge page (2 MiB, as the heap grows) and is short of the step by as
    // much again: there at least, the step is what runs out.
    ASSERT_GE(high, 3u * 2048);
    constexpr int kLimits = 6;
    int failuresSaid = 0;
    for (int i = 0; i <= kLimits; ++i) {
      const std::size_t kiB = high * i / kLimits;
      SCOPED_TRACE("limit " + std::to_string(kiB) + " KiB more");
      const HostRun r = run(kiB);
      // A SAVE that did not write its file says so in the status.
      EXPECT_EQ(r.status, r.output.find("Cannot save after.sdwg") == std::string::npos ? 0 : 4) << r.output;
      EXPECT_NO_OUTPUT(r, "damaged");
      EXPECT_FALSE(std::regex_search(r.output, std::regex("Command [A-Z]+ failed"))) << r.output;
      const std::string after = file("after.sdwg");
      if (r.output.find(step.done) != std::string::npos) {
        EXPECT_EQ(after, done);
        continue;
      }
      // The step, or what came before it, ran out: the drawing is as it was.
      EXPECT_OUTPUT(r, "out of memory");
      if (r.output.find(step.failed) != std::string::npos) ++failuresSaid;
      if (after.empty()) {
        EXPECT_OUTPUT(r, "Cannot save after.sdwg: out of memory.");
      } else {
        EXPECT_EQ(after, kept);
      }
    }
    EXPECT_GT(failuresSaid, 0);
  }
}

// A keyword's Polish letters may be typed without their marks, in any
// case, as a keyboard without them types them.
TEST_F(ScriptTest, KeywordsAreTypedWithoutTheirPolishLetters) {
  const HostRun run = host("CircleSkirt\ncw\n0,0\nCircleSkirt\nPolkola\n1500,0\nCircleSkirt\nKOLO\n3000,0\n"
                           "CircleSkirt\nĆwierćKoła\n4500,0\nENTITIES\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NO_OUTPUT(run, "Invalid option keyword");
  const std::size_t listed = run.output.find("Command: ENTITIES");
  ASSERT_NE(listed, std::string::npos) << run.output;
  const std::string entities = run.output.substr(listed);
  std::size_t at = 0;
  for (const char* className : {"QuarterCircle_Skirt", "HalfCircle_Skirt", "FullCircle_Skirt", "QuarterCircle_Skirt"}) {
    at = entities.find(className, at);
    ASSERT_NE(at, std::string::npos) << className << "\n" << entities;
    ++at;
  }
}

// Place before a garment is chosen says what is missing and places nothing.
TEST_F(ScriptTest, TheGridDialogSaysWhatIsMissingBeforeItPlaces) {
  const HostRun run = host("SelvarGrids\nclick Place\ncancel\nENTITIES\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_OUTPUT(run, "Dialog action: click Place\nChoose a garment group and a garment first.\n");
  EXPECT_OUTPUT(run, "Model space: 0 entities.");
}

// Counts agree with their nouns: one entity, one primitive, one grip.
TEST_F(ScriptTest, CountsAgreeInNumber) {
  const HostRun run = host("LOAD\n" + std::string(ZCHOST_DEMAND_MODULE) +
                               "\nHOSTDEMOENTITY\nENTITIES\nREGEN\nGRIPS\nlast\nSAVE\none.dxf\nVIEW\none.svg\n"
                               "UNLOAD\nHostDemandMod.zrx\nSAVE\nagain.dxf\n",
                           false);
  EXPECT_EQ(run.status, 0);
  EXPECT_OUTPUT(run, "Model space: 1 entity.\n");
  EXPECT_TRUE(std::regex_search(run.output, std::regex("\nRegenerated 1 entity: [0-9]+ primitives?\\.\n"))) << run.output;
  EXPECT_TRUE(std::regex_search(run.output, std::regex("\nSaved one.dxf: 1 entity\\.\n"))) << run.output;
  EXPECT_TRUE(std::regex_search(run.output, std::regex("\nWrote the view one.svg: 1 entity, [0-9]+ primitives?\\.\n")))
      << run.output;
  EXPECT_OUTPUT(run, "1 entity is kept as a proxy now (");
  EXPECT_OUTPUT(run, "Saved again.dxf: 1 entity (1 kept as a proxy).\n");
  EXPECT_FALSE(std::regex_search(run.output, std::regex("[^0-9]1 (entities|primitives|grips|modules)"))) << run.output;
  EXPECT_NO_OUTPUT(run, " 1 polylines");
}

// HELP says what every command does, the modules' commands in the
// session's language, and that VIEW writes PDF too.
TEST_F(ScriptTest, HelpSaysWhatEveryCommandDoesInTheSessionsLanguage) {
  const HostRun english = host("HELP\n");
  EXPECT_OUTPUT(english, "  VIEW       writes a view of the drawing as .svg, .png or .pdf\n");
  EXPECT_OUTPUT(english, "Module commands:\n  SKIRT (group SELVAR_GRIDS)\n      places a base skirt grid");
  EXPECT_OUTPUT(english, "  CircleSkirt / SpódniceZKoła (group SELVAR_GRIDS)\n      places a full, half or quarter circle");
  EXPECT_OUTPUT(english, "  Norvalith:KT:Help / Norvalith:KT:Pomoc (group SELVAR_GRIDS)\n      opens the user guide");
  EXPECT_OUTPUT(english, "  TKos (group SELVAR)\n      runs the self-test");
  const HostRun polish = host("HELP\n", true, "pl");
  EXPECT_OUTPUT(polish, "Polecenia modułów:\n  SKIRT (grupa SELVAR_GRIDS)\n      wstawia siatkę spódnicy podstawowej");
  EXPECT_OUTPUT(polish, "  SelvarGrids / Vradomka (grupa SELVAR_GRIDS)\n      okno siatek");
  // A module command the host knows nothing of is listed all the same.
  const HostRun other = host("LOAD\n" + std::string(ZCHOST_DEMAND_MODULE) + "\nHELP\n", false);
  EXPECT_TRUE(std::regex_search(other.output, std::regex("\n  HOSTDEMO / HOSTDEMOLOKAL \\(group [A-Z_]+\\)\n"))) << other.output;
}

// The interface module's own messages are in the session's language.
TEST_F(ScriptTest, TheInterfaceModulesMessagesAreInTheSessionsLanguage) {
  const std::string script = "UNLOAD\nSelvarDB.zrx\nSKIRT\nwgViruraa\n";
  EXPECT_OUTPUT(host(script), "wgViruraa\n\nThe grid database module SelvarDB.zrx is not loaded: no grid is placed.\n"
                              "Command: ");
  EXPECT_OUTPUT(host(script, true, "pl"),
                "wgViruraa\n\nModuł bazy siatek SelvarDB.zrx nie jest wczytany: nie wstawiono siatki.\nCommand: ");
}

// A command that gives up on its answers stops the script there: what was
// meant as its answers never runs as commands. A cancel the script gives
// itself is its own doing, and the script goes on.
TEST_F(ScriptTest, ACommandThatGivesUpStopsTheScript) {
  const struct {
    const char* name;
    std::string script;
    const char* stopped;
  } cases[] = {
      {"MistypedHandles", "OPEN\nsample.dxf\nLIST\nzz\nyy\nxx\nww\nvv\nENTITIES\n",
       "Script stopped at line 8: LIST was cancelled.\n"},
      {"NoGripsToMove", "OPEN\nsample.dxf\nGRIPMOVE\nC\n0\n1,1\nENTITIES\n",
       "Entity C offers no grips.\nScript stopped at line 4: GRIPMOVE was cancelled.\n"},
  };
  for (const auto& c : cases) {
    const HostRun run = host(c.script, false);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_OUTPUT(run, c.stopped) << c.name;
    EXPECT_NO_OUTPUT(run, "Command: ENTITIES") << c.name;
    EXPECT_NO_OUTPUT(run, "Unknown command") << c.name;
  }
  const HostRun cancelled = host("OPEN\nsample.dxf\nMOVE\n*Cancel*\nENTITIES\n", false);
  EXPECT_EQ(cancelled.status, 0);
  EXPECT_OUTPUT(cancelled, "*Cancel*\nCommand: ENTITIES\n");
}

// A line at the command prompt that runs no command (a name no command has,
// two words on one line, a line refused) stops a script there, as a command
// that gives up does: its status is a stopped script's, its line is named,
// and neither the lines after it nor a QUIT of the script run. Typed input
// from standard input stops so too, its changes kept as at its end.
TEST_F(ScriptTest, ALineThatRunsNoCommandStopsTheScript) {
  const std::string placed = "SKIRT\nwgViruraa\n0,0\n";
  const std::string recovered = path("drawing.recovered-1.sdwg").string();
  const std::string cp1250 = "Sp\xF3" "dniceZKo\xB3" "a\nko\xB3o\n0,0\nSAVE\nsp\xF3" "dnica.dxf\nQUIT\n";
  const struct {
    const char* name;
    std::string script;
    const char* language;
    bool standardInput;
    int status;
    std::string end;      // the output's last lines
    const char* unsaved;  // a file the script meant to save
  } cases[] = {
      {"a command and its answer on one line", placed + "SAVE out-one-line.dxf\nQUIT\n", "", false, 1,
       "One command per line: type SAVE alone, then answer what it asks.\n"
       "Script stopped at line 4: \"SAVE out-one-line.dxf\" runs no command.\n"
       "The script stopped at line 4 with the drawing's changes unsaved; they are not kept.\n",
       "out-one-line.dxf"},
      {"a mistyped command", "SKRIT\nwgViruraa\n0,0\nSAVE\nout-typo.dxf\nQUIT\n", "", false, 1,
       "Unknown command \"SKRIT\".\nScript stopped at line 1: \"SKRIT\" runs no command.\n", "out-typo.dxf"},
      {"a Polish script in ANSI_1250 in an English session", cp1250, "", false, 1,
       "Unknown command \"Sp\u00F3dniceZKo\u00B3a\".\n"
       "Script stopped at line 1: \"Sp\u00F3dniceZKo\u00B3a\" runs no command.\n",
       "sp\u00F3dnica.dxf"},
      {"a line that does not read", "\x81\nSAVE\nout-refused.dxf\n", "", false, 1,
       "it is refused.\nScript stopped at line 1: the line is refused.\n", "out-refused.dxf"},
      {"standard input", placed + "SKRIT\nSAVE\nout-input.dxf\n", "", true, 1,
       "Script stopped at line 4: \"SKRIT\" runs no command.\n"
       "The input ended with unsaved changes: the drawing is saved as drawing.recovered-1.sdwg.\n",
       "out-input.dxf"},
      // The same script where its code page is the session's runs whole.
      {"a Polish script in ANSI_1250 in a Polish session", cp1250, "pl", false, 0,
       "Command: QUIT\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    session.language = c.language;
    session.standardInput = c.standardInput;
    const HostRun run = host(c.script, session);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_TRUE(run.output.ends_with(c.end)) << run.output;
    if (c.unsaved) {
      EXPECT_FALSE(fs::exists(path(c.unsaved)));
      EXPECT_NO_OUTPUT(run, "Command: QUIT");
    }
  }
  EXPECT_TRUE(fs::exists(path("sp\u00F3dnica.dxf")));
  fs::remove(recovered);
}

// No control character of a file or of the user's input reaches the output
// raw, whichever message quotes it, on standard output and standard error,
// in either language: each shows as its code. The drawing keeps the text as
// the file holds it.
TEST_F(ScriptTest, AControlCharacterOfAFileOrOfTheUserShowsAsItsCode) {
  const std::string title = "\x1B]0;TITLE\x07";  // sets a terminal's title
  const std::string shown = "<U+001B>]0;TITLE<U+0007>";
  // A layer named twice, each name holding it; and, the other layer
  // renamed, a file that opens, with a section the host keeps unread under
  // a name holding it.
  std::string refused = readFile(fs::path(HOST_TEST_DATA) / "layer-named-twice-in-two-encodings.dxf");
  std::string opened = refused;
  for (std::size_t at = refused.find("\nLag"); at != std::string::npos; at = refused.find("\nLag", at + 1))
    refused.insert(at + 4, title);
  const std::string section = "  0\nSECTION\n  2\nKEPT" + title + "\n  0\nENDSEC\n";
  opened.replace(opened.find("\nLage\xE9\n"), 7, "\nOther\n");
  opened.insert(opened.rfind("  0\nEOF"), section);
  writeFile(path("refused.dxf"), refused);
  writeFile(path("opened.dxf"), opened);
  const std::string program = "cd '" + dir_.string() + "' && ZCHOST_LANGUAGE=";
  const std::string zchost = "'" + std::string(ZCHOST_PROGRAM) + "' ";
  writeFile(path("refused.scr"), "OPEN\nrefused.dxf\n");
  writeFile(path("opened.scr"), "OPEN\nopened.dxf\nSAVE\nsaved.dxf\n");
  writeFile(path("mistyped.scr"), "A" + title + "\n");
  writeFile(path("dialog.scr"), "SelvarGrids\nclick A" + title + "\ncancel\n");
  writeFile(path("unsaved.scr"), "SAVE\nno/a" + title + ".dxf\n");
  const struct {
    const char* name;
    std::string run;  // after the language
    const char* language;
    std::string said;
  } cases[] = {
      {"a layer's name in OPEN's refusal", zchost + "refused.scr 2>&1", "en", "layer \"Lag" + shown + "e\xC3\xA9\" is twice"},
      {"a layer's name in OPEN's refusal, in Polish", zchost + "refused.scr 2>&1", "pl",
       "layer \"Lag" + shown + "e\xC3\xA9\" is twice"},
      {"a section's name in OPEN's note", zchost + "opened.scr 2>&1", "en", "Note: section KEPT" + shown + " is"},
      {"a mistyped command", zchost + "mistyped.scr 2>&1", "en",
       "Unknown command \"A" + shown + "\".\nScript stopped at line 1: \"A" + shown + "\" runs no command.\n"},
      {"a dialog's answer, in Polish", zchost + "dialog.scr 2>&1", "pl", "Nie ma przycisku A" + shown + ".\n"},
      {"a script's name, on standard error", zchost + "'no" + title + ".scr' 2>&1 > /dev/null", "pl",
       "zchost: cannot read the script no" + shown + ".scr: No such file or directory\n"},
      {"the last line, on standard error", zchost + "unsaved.scr 2>&1 > /dev/full", "en",
       "The drawing was not saved to no/a" + shown + ".dxf.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HostRun run = runShell(program + c.language + " " + c.run);
    EXPECT_OUTPUT(run, c.said);
    EXPECT_EQ(run.output.find_first_of("\x1B\x07"), std::string::npos) << run.output;
  }
  EXPECT_NE(file("saved.dxf").find(section), std::string::npos);
}

double pdfPageSide(const std::string& pdf, int side) {
  std::smatch box;
  if (!std::regex_search(pdf, box, std::regex("/MediaBox *\\[ *0 +0 +([0-9.]+) +([0-9.]+) *\\]"))) return -1;
  return std::stod(box[side + 1]);
}

// Views print at 1:1: the PDF's page in millimetres is the drawn extent in
// drawing units, as the SVG states it.
TEST_F(ScriptTest, ViewsPrintAtOneToOne) {
  NEEDS_THE_SKIRT_SAMPLE();
  if (::access(ZCHOST_PNG_CONVERTER, X_OK) != 0) GTEST_SKIP() << "rsvg-convert is not installed";
  const HostRun run = host("OPEN\nskirt.dxf\nVIEW\nskirt.svg\nVIEW\nskirt.pdf\nVIEW\nPaper\nskirt.png\n");
  EXPECT_OUTPUT(run, "Wrote the view skirt.pdf: 1 entity");
  EXPECT_OUTPUT(run, "Wrote the view skirt.png: 1 entity");
  std::smatch size;
  const std::string svg = file("skirt.svg");
  ASSERT_TRUE(std::regex_search(svg, size, std::regex("width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\" viewBox=\"[-0-9.]+ [-0-9.]+ ([0-9.]+) ([0-9.]+)\"")))
      << svg.substr(0, 300);
  EXPECT_EQ(size[1], size[3]);
  EXPECT_EQ(size[2], size[4]);
  // A margin round what is drawn: every line's points 10 mm inside the page.
  std::smatch box;
  ASSERT_TRUE(std::regex_search(svg, box, std::regex("viewBox=\"([-0-9.e]+) ([-0-9.e]+) ([0-9.e]+) ([0-9.e]+)\"")));
  const double left = std::stod(box[1]), top = std::stod(box[2]);
  const double right = left + std::stod(box[3]), bottom = top + std::stod(box[4]);
  const std::regex point("([-0-9.e]+),([-0-9.e]+)");
  const std::regex pointsList("points=\"([^\"]*)\"");
  std::size_t points = 0;
  for (auto line = std::sregex_iterator(svg.begin(), svg.end(), pointsList);
       line != std::sregex_iterator(); ++line) {
    const std::string list = (*line)[1];
    for (auto p = std::sregex_iterator(list.begin(), list.end(), point); p != std::sregex_iterator(); ++p, ++points) {
      const double x = std::stod((*p)[1]), y = std::stod((*p)[2]);
      EXPECT_GE(x - left, 10.0 - 1e-9);
      EXPECT_GE(right - x, 10.0 - 1e-9);
      EXPECT_GE(y - top, 10.0 - 1e-9);
      EXPECT_GE(bottom - y, 10.0 - 1e-9);
    }
  }
  EXPECT_GT(points, 0u);
  const std::string pdf = file("skirt.pdf");
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  constexpr double kPointsPerMillimetre = 72.0 / 25.4;
  EXPECT_NEAR(pdfPageSide(pdf, 0) / kPointsPerMillimetre, std::stod(size[1]), 0.5);
  EXPECT_NEAR(pdfPageSide(pdf, 1) / kPointsPerMillimetre, std::stod(size[2]), 0.5);
  EXPECT_EQ(file("skirt.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

std::string outputOf(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// Grids in a row metres long, as a plotter's roll takes them: the PDF is
// at 1:1 past 200 inches (its page that many times smaller, the user unit
// making it whole, and a reader taking the edited file without a word),
// and a PNG on paper shows its lines, none thinner than a pixel.
TEST_F(ScriptTest, ViewsOfARowOfGridsMetresLong) {
  if (::access(ZCHOST_PNG_CONVERTER, X_OK) != 0) GTEST_SKIP() << "rsvg-convert is not installed";
  const struct {
    int grids;
    int userUnit;
  } rows[] = {{6, 2}, {12, 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.grids) + " grids");
    // Each row's views are new files: VIEW asks before it replaces another
    // session's.
    for (const char* view : {"row.svg", "row.pdf", "row.png"}) fs::remove(path(view));
    std::string script;
    for (int i = 0; i < row.grids; ++i) script += "SKIRT\nwgViruraa\n" + std::to_string(i * 1000) + ",0\n";
    const HostRun run = host(script + "VIEW\nPaper\nrow.svg\nVIEW\nrow.pdf\nVIEW\nPaper\nrow.png\n");
    EXPECT_OUTPUT(run, "Wrote the view row.pdf: " + std::to_string(row.grids) + " entities");
    EXPECT_OUTPUT(run, "Wrote the view row.png: " + std::to_string(row.grids) + " entities");
    std::smatch size;
    const std::string svg = file("row.svg");
    ASSERT_TRUE(std::regex_search(svg, size, std::regex("width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\"")));
    const double width = std::stod(size[1]), height = std::stod(size[2]);
    EXPECT_GT(width, 5080.0 * (row.userUnit - 1));
    EXPECT_LE(width, 5080.0 * row.userUnit);

    const std::string pdf = file("row.pdf");
    std::smatch unit;
    ASSERT_TRUE(std::regex_search(pdf, unit, std::regex("/UserUnit ([0-9]+)")));
    EXPECT_EQ(std::stoi(unit[1]), row.userUnit);
    constexpr double kPointsPerMillimetre = 72.0 / 25.4;
    EXPECT_NEAR(pdfPageSide(pdf, 0) * row.userUnit / kPointsPerMillimetre, width, 0.5);
    EXPECT_NEAR(pdfPageSide(pdf, 1) * row.userUnit / kPointsPerMillimetre, height, 0.5);
    const std::string info = outputOf("'" ZCHOST_PDFINFO "' '" + path("row.pdf").string() + "'");
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;

    // Dark pixels: width, height and how many are darker than 0.6 of white.
    std::istringstream ink(outputOf("'" ZCHOST_PYTHON "' '" ZCHOST_PNG_INK "' '" + path("row.png").string() + "' 0.6"));
    int pixelsAcross = 0, pixelsDown = 0, dark = 0;
    ASSERT_TRUE(ink >> pixelsAcross >> pixelsDown >> dark) << ink.str();
    EXPECT_EQ(pixelsAcross, 1600);
    // Every grid's frame at least: its two sides and its top and bottom.
    EXPECT_GT(dark, row.grids * 2 * pixelsDown / 2);
  }
}

}  // namespace

// ---------------------------------------------------------------- saving

std::vector<std::string> folderListing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ScriptTest, ASaveThatFailsKeepsTheSessionTheFileAndTheFolder) {
  const std::string dxf = file("sample.dxf");
  writeFile(path("script.txt"), "");
  fs::create_directory(path("folder.dxf"));
  const std::vector<std::string> before = folderListing(dir_);
  // Past the file-size limit (one block): over the drawing's own file and
  // as a new one; and over what is no file.
  const HostRun run = host("OPEN\nsample.dxf\nSAVE\nsample.dxf\nSAVE\nnew.sdwg\nSAVE\nfolder.dxf\nENTITIES\n", true,
                           "", "ulimit -f 1;");
  EXPECT_EQ(run.status, 4) << run.output;
  EXPECT_OUTPUT(run, "Cannot save sample.dxf: File too large.");
  EXPECT_OUTPUT(run, "Cannot save new.sdwg: File too large.");
  EXPECT_OUTPUT(run, "Cannot save folder.dxf: it is not a file.");
  EXPECT_TRUE(fs::is_directory(path("folder.dxf")));
  EXPECT_OUTPUT(run, "Command: ENTITIES\nModel space: 3 entities.");
  EXPECT_EQ(file("sample.dxf"), dxf);
  EXPECT_EQ(folderListing(dir_), before);
}

// A VIEW that cannot write its file counts as a SAVE that cannot: the
// script's status says so and its last line names the file, whatever kept
// it from being written; a later VIEW that writes it answers for it.
TEST_F(ScriptTest, AViewThatIsNotWrittenEndsTheScriptSayingSo) {
  const bool converter = ::access(ZCHOST_PNG_CONVERTER, X_OK) == 0;
  fs::create_directory(path("folder.svg"));
  fs::create_symlink("/dev/null", path("null.svg"));
  const struct {
    const char* name;
    std::string view;
    const char* shell;
    const char* why;
  } cases[] = {
      {"a missing folder", "nodir/v.svg", "", "there is no folder nodir"},
      {"a folder in its place", "folder.svg", "", "it is a folder"},
      {"a link to /dev/null", "null.svg", "", "it is not a file"},
      {"a full disk", "v.svg", "ulimit -f 1;", "File too large"},
      {"a full disk, PNG", "v.png", "ulimit -f 1;", converter ? "File too large" : "is not installed"},
      {"a name without a view's extension", "v.txt", "", "name the file with .svg, .png or .pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HostRun run = host("OPEN\nsample.sdwg\nVIEW\n" + c.view + "\n", true, "", c.shell);
    EXPECT_EQ(run.status, 4) << run.output;
    EXPECT_OUTPUT(run, "Cannot write the view " + c.view + ": ");
    EXPECT_OUTPUT(run, c.why);
    EXPECT_TRUE(run.output.ends_with("\nThe view was not written to " + c.view + ".\n")) << run.output;
  }
  EXPECT_FALSE(fs::exists(path("v.svg")));
  EXPECT_TRUE(fs::is_symlink(path("null.svg")));
  const HostRun later = host("OPEN\nsample.sdwg\nVIEW\nnodir/v.svg\nVIEW\n./v.svg\nVIEW\nv.svg\n");
  EXPECT_EQ(later.status, 4) << later.output;
  EXPECT_TRUE(later.output.ends_with("\nThe view was not written to nodir/v.svg.\n")) << later.output;
}

// What the converter writes is a view only where it is a whole PNG or PDF:
// a converter that ends well with part of one written (a stand-in, over
// rsvg-convert in a mount namespace of the test's own, writing the first
// half of what the real one wrote) leaves no file, and the host says what
// came.
TEST_F(ScriptTest, AViewTheConverterWroteOnlyPartOfIsNotWritten) {
  if (::access(ZCHOST_PNG_CONVERTER, X_OK) != 0) GTEST_SKIP() << "rsvg-convert is not installed";
  if (std::system("unshare -r -m true > /dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace can be made";
  fs::create_directory(path("whole"));
  const HostRun whole = host("OPEN\nsample.sdwg\nVIEW\nwhole/v.png\nVIEW\nwhole/v.pdf\n");
  ASSERT_EQ(whole.status, 0) << whole.output;
  const std::size_t png = file("whole/v.png").size() / 2, pdf = file("whole/v.pdf").size() / 2;
  // Its second option is the kind asked for ("-f png").
  writeFile(path("converter"), "#!/bin/sh\ncat > /dev/null\ncase \"$2\" in\n  png) head -c " + std::to_string(png) +
                                   " '" + path("whole/v.png").string() + "' ;;\n  *) head -c " + std::to_string(pdf) +
                                   " '" + path("whole/v.pdf").string() + "' ;;\nesac\n");
  fs::permissions(path("converter"), fs::perms::owner_all);
  const std::string standIn = "unshare -r -m sh -c 'mount --bind converter " + std::string(ZCHOST_PNG_CONVERTER) +
                              " && exec env \"$@\"' sh";
  writeFile(path("script.txt"), "");
  const std::vector<std::string> before = folderListing(dir_);
  const struct {
    const char* view;
    std::size_t written;
    const char* kind;
  } cases[] = {{"v.png", png, "PNG"}, {"v.pdf", pdf, "PDF"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    const HostRun run = host("OPEN\nsample.sdwg\nVIEW\n" + std::string(c.view) + "\n", true, "", standIn);
    EXPECT_EQ(run.status, 4) << run.output;
    EXPECT_OUTPUT(run, "Cannot write the view " + std::string(c.view) + ": rsvg-convert wrote " +
                           std::to_string(c.written) + " bytes that are not a whole " + c.kind + ".\n");
    EXPECT_EQ(folderListing(dir_), before);
  }
}

// The SVG a PNG is made from goes, as it is made, to a file without a name
// in the view's folder, where the system may keep it on disk; where that
// folder takes no more of it (a full disk), what it took moves to memory
// with the rest, and the view is written all the same. The full folder is
// a file system of 200 kB (the SVG is 350 kB), in a namespace of the
// test's own, holding a link to where the view goes.
TEST_F(ScriptTest, TheSvgOfAPngGoesToItsFolderElseToMemory) {
  if (std::system("command -v strace > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  if (::access(ZCHOST_PNG_CONVERTER, X_OK) != 0) GTEST_SKIP() << "rsvg-convert is not installed";
  const std::string skirts =
      std::string(ZCHOST_SAMPLE_PROGRAM) + " '" + dir_.string() + "' --skirt '" + kDist + "' 100 > /dev/null";
  ASSERT_EQ(std::system(skirts.c_str()), 0);
  fs::create_directory(path("small"));
  fs::create_directory(path("views"));
  const std::string trace = "strace -f -qq -o trace.txt -e trace=openat,memfd_create,sendfile ";
  const std::string program = "'" + std::string(ZCHOST_PROGRAM) + "' script.txt";
  const auto calls = [this](const std::string& call) {
    std::istringstream traced(file("trace.txt"));
    std::vector<std::string> found;
    for (std::string line; std::getline(traced, line);)
      if (line.find(call) != std::string::npos) found.push_back(line.substr(line.find(call)));
    return found;
  };
  writeFile(path("script.txt"), "OPEN\nskirts.sdwg\nVIEW\nviews/v.png\n");
  const HostRun onDisk = runShell("cd '" + dir_.string() + "' && " + trace + program + " 2>&1");
  EXPECT_EQ(onDisk.status, 0) << onDisk.output;
  EXPECT_OUTPUT(onDisk, "Wrote the view views/v.png");
  EXPECT_EQ(calls("openat(AT_FDCWD, \"views\", O_RDWR|O_CLOEXEC|O_TMPFILE, 0600) = ").size(), 1u);
  EXPECT_EQ(calls("memfd_create(\"zchost-view.svg\"").size(), 0u);

  if (std::system("unshare -r -m true > /dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace can be made";
  writeFile(path("script.txt"), "OPEN\nskirts.sdwg\nVIEW\nsmall/w.png\n");
  const HostRun full = runShell("cd '" + dir_.string() +
                                "' && unshare -r -m sh -c \"mount -t tmpfs -o size=200k tmpfs small && "
                                "ln -s ../views/w.png small/w.png && " + trace + program + "\" 2>&1");
  EXPECT_EQ(full.status, 0) << full.output;
  EXPECT_OUTPUT(full, "Wrote the view small/w.png");
  EXPECT_EQ(calls("openat(AT_FDCWD, \"small\", O_RDWR|O_CLOEXEC|O_TMPFILE, 0600) = ").size(), 1u);
  EXPECT_EQ(calls("memfd_create(\"zchost-view.svg\"").size(), 1u);
  const std::vector<std::string> moved = calls("sendfile(");
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.front().find(") = -1"), std::string::npos) << moved.front();
  EXPECT_EQ(file("views/w.png"), file("views/v.png"));
}

// Killed as the whole file is written, before it is put in place: nothing
// beside the file, which is as it was.
TEST_F(ScriptTest, AHostKilledWhileSavingLeavesNoFileBehind) {
  if (std::system("command -v strace > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  const std::string dxf = file("sample.dxf");
  writeFile(path("script.txt"), "");
  const std::vector<std::string> before = folderListing(dir_);
  const HostRun run = host("OPEN\nsample.dxf\nSAVE\nsample.dxf\n", true, "",
                           "strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:signal=KILL env");
  EXPECT_EQ(run.status, 128 + SIGKILL) << run.output;  // as strace ends when its program is killed
  EXPECT_NO_OUTPUT(run, "Saved");
  EXPECT_EQ(file("sample.dxf"), dxf);
  EXPECT_EQ(folderListing(dir_), before);
}

// A folder whose sync fails once SAVE has put its file there (the second
// sync: the file's comes first) holds the drawing: SAVE says so, and a
// script's last line names the file and ends with status 4, unless a later
// SAVE of that file synced its folder.
TEST_F(ScriptTest, AFolderThatFailsItsSyncIsNamedOnTheLastLineWithStatus4) {
  if (std::system("command -v strace > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  const std::string unsynced = "The drawing was saved to out.sdwg, whose folder could not be synced.\n";
  const struct {
    const char* script;
    int status;
  } cases[] = {{"SAVE\nout.sdwg\nQUIT\n", 4}, {"SAVE\nout.sdwg\nSAVE\nout.sdwg\nQUIT\n", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    fs::remove(path("out.sdwg"));
    const HostRun run =
        host(c.script, true, "", "strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:error=EIO:when=2 env");
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_OUTPUT(run, "Saved out.sdwg: 0 entities.\nThe folder of out.sdwg could not be synced (Input/output error): "
                       "the file is in place, but a crash of the system may yet lose it.\n");
    EXPECT_EQ(run.output.ends_with(unsynced), c.status == 4) << run.output;
    EXPECT_TRUE(file("out.sdwg").starts_with("SDWG\r\n"));  // the drawing, in place
  }
}

// Killed between the exchange that puts its file in place and the unlink of
// the file it took out, a host leaves that file beside the target under its
// temporary name. A later OPEN or SAVE of that target says where it is and
// leaves it; a name of that kind whose process runs (this test's: a save
// under way) is not said, nor is any other name.
TEST_F(ScriptTest, WhatAKilledSaveLeftBesideItsFileIsSaidAndKept) {
  if (std::system("command -v strace > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  const std::string sample = file("sample.sdwg");
  const HostRun killed =
      host("OPEN\nsample.sdwg\nERASE\nLast\nSAVE\nsample.sdwg\n", true, "",
           "strace -f -qq -o /dev/null -e trace=unlink,unlinkat -e inject=unlink,unlinkat:signal=KILL env");
  EXPECT_EQ(killed.status, 128 + SIGKILL) << killed.output;
  std::vector<std::string> left;
  for (const std::string& name : folderListing(dir_))
    if (name.starts_with("sample.sdwg.")) left.push_back(name);
  ASSERT_EQ(left.size(), 1u) << killed.output;
  EXPECT_EQ(file(left[0].c_str()), sample);
  EXPECT_NE(file("sample.sdwg"), sample);

  // A process that surely runs no more: a child of the test's, reaped.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string ended = std::to_string(child), running = std::to_string(::getpid());
  const struct {
    std::string name;
    const char* target;
    int said;  // by the OPEN and the SAVE of sample.sdwg, and the OPEN of other.sdwg
  } cases[] = {
      {left[0], "sample.sdwg", 2},
      {"sample.sdwg.zchost-" + ended + "-12", "sample.sdwg", 2},
      {"other.sdwg.zchost-" + ended + "-0", "other.sdwg", 1},
      {"sample.sdwg.zchost-" + running + "-0", "sample.sdwg", 0},
      {"sample.sdwg.zchost-" + ended, "sample.sdwg", 0},
      {"sample.sdwg.zchost-" + ended + "-0.bak", "sample.sdwg", 0},
      {"sample.sdwg.zchost-0" + ended + "-0", "sample.sdwg", 0},
      {"sample.sdwgzchost-" + ended + "-0", "sample.sdwg", 0},
      {"ample.sdwg.zchost-" + ended + "-0", "ample.sdwg", 0},
  };
  for (const auto& c : cases)
    if (c.name != left[0]) writeFile(path(c.name.c_str()), "left\n");
  writeFile(path("script.txt"), "");
  const std::vector<std::string> before = folderListing(dir_);
  const HostRun later = host("OPEN\nsample.sdwg\nSAVE\nsample.sdwg\nOPEN\nother.sdwg\n");
  EXPECT_EQ(later.status, 0) << later.output;
  EXPECT_OUTPUT(later, "their data is saved back unchanged.\n" + left[0] +
                           " was left by a session that ended while it saved sample.sdwg; it may hold a drawing kept "
                           "nowhere else.\n");
  EXPECT_OUTPUT(later,
                "Cannot open other.sdwg: No such file or directory. The drawing is unchanged.\nother.sdwg.zchost-");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(occurrences(later.output, c.name + " was left by a session that ended while it saved " + c.target + ";"),
              c.said)
        << later.output;
    EXPECT_EQ(file(c.name.c_str()), c.name == left[0] ? sample : "left\n");
  }
  EXPECT_EQ(folderListing(dir_), before);
}

TEST_F(ScriptTest, SaveWritesALinksTargetAndKeepsTheModeOfWhatItReplaces) {
  fs::create_directory(path("sub"));
  fs::copy_file(path("sample.dxf"), path("sub/target.dxf"));
  fs::permissions(path("sub/target.dxf"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("sub/target.dxf", path("link.dxf"));
  const HostRun run = host("OPEN\nsample.sdwg\nSAVE\nlink.dxf\nYes\nSAVE\nnew.dxf\n", true, "", "umask 027;");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_OUTPUT(run, "Saved link.dxf: 3 entities");
  ASSERT_TRUE(fs::is_symlink(path("link.dxf")));
  EXPECT_EQ(fs::read_symlink(path("link.dxf")), "sub/target.dxf");
  EXPECT_EQ(file("sub/target.dxf"), file("new.dxf"));
  EXPECT_EQ(fs::status(path("sub/target.dxf")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // A new file: read and write for all, less the umask.
  EXPECT_EQ(fs::status(path("new.dxf")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ScriptTest, SaveAsksBeforeReplacingAFileThatIsNotTheDrawingsOwn) {
  const std::string question = "other.dxf exists. Replace it? [Yes/No] <No>: ";
  const struct {
    const char* answer;
    bool replaced;
  } cases[] = {{"Yes\n", true}, {"yes\n", true}, {"No\n", false}, {"\n", false}, {"", false} /* the end of input */};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    writeFile(path("other.dxf"), "another drawing");
    const HostRun run = host(std::string("OPEN\nsample.sdwg\nSAVE\nother.dxf\n") + c.answer);
    EXPECT_EQ(run.status, c.replaced ? 0 : 4);
    EXPECT_OUTPUT(run, question);
    EXPECT_OUTPUT(run, c.replaced ? "Saved other.dxf" : "The drawing is not saved; other.dxf is kept.");
    EXPECT_EQ(file("other.dxf") != "another drawing", c.replaced);
  }
  // The drawing's own file, by any path, is saved over without a question;
  // once it is saved elsewhere, the file it was opened from is another's.
  fs::create_symlink("sample.dxf", path("link.dxf"));
  const HostRun own = host("OPEN\nsample.dxf\nSAVE\n./sample.dxf\nSAVE\n" + path("sample.dxf").string() +
                           "\nSAVE\nlink.dxf\nSAVE\nnew.dxf\nSAVE\nnew.dxf\nSAVE\nsample.dxf\nNo\n");
  EXPECT_EQ(occurrences(own.output, "Saved "), 5) << own.output;
  EXPECT_EQ(occurrences(own.output, "Replace it?"), 1) << own.output;
  EXPECT_OUTPUT(own, "sample.dxf exists. Replace it? [Yes/No] <No>: No\nThe drawing is not saved; sample.dxf is kept.");
}

// A script learns that a SAVE did not write its file: the run's status
// says so and its last line names the files no later SAVE wrote.
TEST_F(ScriptTest, AScriptWhoseSaveDidNotWriteItsFileEndsSayingSo) {
  // Run twice, a script without an answer line keeps the first run's file.
  const std::string placed = "SKIRT\nwgApuzzo\n500,0\n";
  const HostRun first = host(placed + "SAVE\nout.sdwg\nQUIT\n");
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_OUTPUT(first, "Saved out.sdwg");
  const std::string saved = file("out.sdwg");
  const HostRun second = host(placed + "SAVE\nout.sdwg\nQUIT\n");
  EXPECT_EQ(second.status, 4) << second.output;
  EXPECT_TRUE(second.output.ends_with("\nThe drawing was not saved to out.sdwg.\n")) << second.output;
  EXPECT_EQ(file("out.sdwg"), saved);

  writeFile(path("other.dxf"), "another drawing");
  const struct {
    const char* name;
    std::string script;
    bool standardInput;
    int status;
    const char* lastLine;  // null: none of these
  } cases[] = {
      {"saved over on Yes", "OPEN\nsample.sdwg\nSAVE\nout.sdwg\nYes\nQUIT\n", false, 0, nullptr},
      {"written by a later SAVE", "OPEN\nsample.sdwg\nSAVE\nout.sdwg\nNo\nSAVE\nout.sdwg\nYes\n", false, 0, nullptr},
      {"written by a later SAVE under another spelling",
       "OPEN\nsample.sdwg\nSAVE\nout.sdwg\n\nSAVE\n./out.sdwg\nYes\nQUIT\n", false, 0, nullptr},
      {"a failure and two kept", "OPEN\nsample.sdwg\nSAVE\nout.sdwg\n\nSAVE\nx.txt\nSAVE\nother.dxf\nNo\nQUIT\n",
       false, 4, "The drawing was not saved to out.sdwg, x.txt and other.dxf."},
      {"standard input", "OPEN\nsample.sdwg\nSAVE\nother.dxf\nNo\n", true, 4,
       "The drawing was not saved to other.dxf."},
      // The end of input asked: No. The changes' recovery file is said
      // before it, and its status stands.
      {"changes kept at the end of typed input", "OPEN\nsample.sdwg\nERASE\nLast\nSAVE\nother.dxf\n",
       true, 3, "The drawing was not saved to other.dxf."},
      {"a script that stopped", "SAVE\nother.dxf\nNo\nLIST\nx\nx\nx\nx\nx\n", false, 1,
       "The drawing was not saved to other.dxf."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HostRun run = host(c.script, true, "", "", c.standardInput);
    EXPECT_EQ(run.status, c.status) << run.output;
    if (c.lastLine) EXPECT_TRUE(run.output.ends_with("\n" + std::string(c.lastLine) + "\n")) << run.output;
    else EXPECT_NO_OUTPUT(run, "The drawing was not saved");
  }
  EXPECT_EQ(file("other.dxf"), "another drawing");
}

TEST_F(ScriptTest, TypedInputThatEndsWithUnsavedChangesLeavesARecoveryFile) {
  const std::string changes = "OPEN\nsample.sdwg\nERASE\nLast\n";
  writeFile(path("sample.recovered-1.sdwg"), "taken");
  const HostRun ended = host(changes, true, "", "", true);
  EXPECT_EQ(ended.status, 3) << ended.output;
  const std::string recovered = path("sample.recovered-2.sdwg").string();
  EXPECT_OUTPUT(ended, "The input ended with unsaved changes: the drawing is saved as " + recovered + ".\n");
  EXPECT_EQ(file("sample.recovered-1.sdwg"), "taken");
  const HostRun reopened = host("OPEN\n" + recovered + "\n");
  EXPECT_OUTPUT(reopened, "Opened " + recovered + ": 2 entities.");

  // A drawing that never had a file: in the working folder.
  const HostRun placed = host("SKIRT\nwgVedavezudazida\n0,0\n", true, "", "", true);
  EXPECT_EQ(placed.status, 3) << placed.output;
  EXPECT_OUTPUT(placed, "the drawing is saved as drawing.recovered-1.sdwg.\n");
  EXPECT_TRUE(fs::exists(path("drawing.recovered-1.sdwg")));

  // Typed input that stops at a command that gave up keeps them too; the
  // status says it stopped.
  const HostRun stopped = host("SKIRT\nwgVedavezudazida\n0,0\nLIST\nx\nx\nx\nx\nx\n", true, "", "", true);
  EXPECT_EQ(stopped.status, 1) << stopped.output;
  EXPECT_OUTPUT(stopped, "LIST was cancelled.\nThe input ended with unsaved changes: the drawing is saved as "
                         "drawing.recovered-2.sdwg.\n");

  // A script file ends as its author wrote it, as QUIT does (in a script or
  // typed), and says that its changes are not kept; nothing to keep ends
  // with nothing written or said either.
  const std::vector<std::string> before = folderListing(dir_);
  const std::string notKept = " with the drawing's changes unsaved; they are not kept.\n";
  const struct {
    std::string script;
    bool standardInput;
    const char* said;  // null: nothing
  } ends[] = {{changes, false, "The script ended"},
              {changes + "SAVE\nsample.sdwg\n", false, nullptr},
              {changes + "QUIT\n", true, "QUIT ended the session"},
              {changes + "QUIT\n", false, "QUIT ended the session"},
              {changes + "SAVE\nsample.sdwg\nQUIT\n", false, nullptr},
              {"OPEN\nsample.sdwg\nQUIT\n", true, nullptr},
              {"OPEN\nsample.sdwg\n", true, nullptr}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.script);
    const HostRun run = host(end.script, true, "", "", end.standardInput);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NO_OUTPUT(run, "The input ended");
    if (end.said) EXPECT_TRUE(run.output.ends_with("\n" + std::string(end.said) + notKept)) << run.output;
    else EXPECT_NO_OUTPUT(run, notKept);
  }
  // OPEN does as QUIT does: it lets them go as the script asks, saying so;
  // one that fails keeps them, and the script's end says what became of
  // them.
  const std::string replaced = "OPEN replaced the drawing with its changes unsaved; they are not kept.\n";
  const HostRun openedAnew = host(changes + "OPEN\nsample.sdwg\nQUIT\n", true, "", "", true);
  EXPECT_EQ(openedAnew.status, 0) << openedAnew.output;
  EXPECT_OUTPUT(openedAnew, "its data is saved back unchanged.\n" + replaced + "Command: QUIT");
  const HostRun notOpened = host(changes + "OPEN\nno such drawing.sdwg\n");
  EXPECT_NO_OUTPUT(notOpened, replaced);
  EXPECT_TRUE(notOpened.output.ends_with("\nThe script ended" + notKept)) << notOpened.output;
  EXPECT_EQ(folderListing(dir_), before);
}

// Typed input that ends with changes that no folder takes (every sync of
// the recovery file fails) ends with a status of its own, 5, where one whose
// recovery file is written ends with 3: a script or a supervisor tells
// lost work from kept. Before anything else: also where the input stopped
// at a command that gave up (else 1).
TEST_F(ScriptTest, ChangesThatNoFolderTakesEndWithAStatusOfTheirOwn) {
  if (std::system("command -v strace > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  writeFile(path("script.txt"), "");
  const std::vector<std::string> before = folderListing(dir_);
  const std::string changes = "OPEN\nsample.sdwg\nERASE\nLast\n";
  for (const std::string& script : {changes, changes + "LIST\nx\nx\nx\nx\nx\n"}) {
    SCOPED_TRACE(script);
    Session session;
    session.standardInput = true;
    session.shell = "strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:error=EIO env HOME='" + dir_.string() +
                    "' TMPDIR='" + dir_.string() + "'";
    const HostRun lost = host(script, session);
    EXPECT_EQ(lost.status, 5) << lost.output;
    EXPECT_OUTPUT(lost, "The input ended with unsaved changes, and they are lost: the drawing cannot be saved "
                        "(Input/output error).\n");
  }
  EXPECT_EQ(folderListing(dir_), before);
}

// Started without a standard descriptor (`zchost s.scr >&-`, `zchost - <&-`,
// as some supervisors start programs), the host runs as with it on
// /dev/null: no descriptor of its own (its signal pipe) takes that number,
// so that it neither writes into its own pipe, waiting for ever once the
// pipe is full, nor waits to read from it.
TEST_F(ScriptTest, StartedWithoutAStandardDescriptorItRunsToTheEnd) {
  std::string script = "OPEN\nsample.sdwg\nERASE\nLast\n";
  for (int i = 0; i < 1000; ++i) script += "HELP\n";  // far more than a pipe holds
  writeFile(path("script.txt"), script + "SAVE\nsaved.sdwg\nQUIT\n");
  const struct {
    const char* name;
    const char* argument;
    int closed;
    bool saves;
  } cases[] = {
      {"a script without standard output", "script.txt", STDOUT_FILENO, true},
      {"standard input without it", "-", STDIN_FILENO, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostProcess::Options options;
    options.arguments = {c.argument};
    options.folder = dir_.string();
    options.closed = {c.closed};
    HostProcess run(ZCHOST_PROGRAM, options);
    ASSERT_TRUE(run.started());
    // The limit only keeps a host that waits for ever from holding the run.
    ASSERT_TRUE(run.endsWithin(std::chrono::seconds(60))) << "still running";
    const int status = run.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << run.errors;
    EXPECT_EQ(fs::exists(path("saved.sdwg")), c.saves);
    fs::remove(path("saved.sdwg"));
  }
}

// Output to a file or to /dev/null, which never keeps a writer waiting, is
// written without asking first whether it takes bytes (where an ending
// signal could not stop the wait, a pipe's or a terminal's, it is asked):
// a line costs one call, not two.
TEST_F(ScriptTest, OutputThatNeverWaitsIsWrittenWithoutAsking) {
  if (std::system("command -v strace > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  std::string script;
  for (int i = 0; i < 500; ++i) script += ";x\n";
  writeFile(path("script.txt"), script);
  for (const std::string output : {"out.txt", "/dev/null"}) {
    SCOPED_TRACE(output);
    const std::string command = "cd '" + dir_.string() + "' && strace -f -qq -o trace.txt -e trace=write,poll,ppoll '" +
                                ZCHOST_PROGRAM + "' script.txt > " + output + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::istringstream trace(file("trace.txt"));
    int writes = 0, polls = 0;
    for (std::string line; std::getline(trace, line);) {
      writes += line.find(" write(1,") != std::string::npos;
      polls += line.find("poll(") != std::string::npos;
    }
    EXPECT_GE(writes, 500);
    EXPECT_EQ(polls, 0);
  }
  EXPECT_EQ(occurrences(file("out.txt"), "Command: ;x\n"), 500);
}

// Output that cannot be written (a full disk, /dev/full) is said once on
// standard error, nothing more goes to it (what was written is the
// session's start, whole), the last lines go to standard error, and the
// status says it as it says a file not written: 4, or the status of
// changes kept or lost, which comes first.
TEST_F(ScriptTest, OutputThatCannotBeWrittenIsSaidAndEndsWithAStatus) {
  std::string script;
  for (int i = 0; i < 20; ++i) script += "HELP\n";
  writeFile(path("help.txt"), script);
  writeFile(path("changes.txt"), "OPEN\nsample.sdwg\nERASE\nLast\n");
  const std::string program = "cd '" + dir_.string() + "' && '" + ZCHOST_PROGRAM + "' ";
  ASSERT_EQ(std::system((program + "help.txt > whole.txt 2>&1").c_str()), 0);
  const std::string whole = file("whole.txt");
  ASSERT_GT(whole.size(), 2048u);  // more than the size limit below
  const struct {
    const char* name;
    std::string command;
    int status;
    const char* why;
    std::string last;  // the last line, on standard error
  } cases[] = {
      {"/dev/full", program + "help.txt 2>&1 > /dev/full", 4, "No space left on device", ""},
      {"a file past the size limit", "ulimit -f 1; " + program + "help.txt 2>&1 > out.txt", 4, "File too large", ""},
      {"changes kept", program + "- < changes.txt 2>&1 > /dev/full", 3, "No space left on device",
       "The input ended with unsaved changes: the drawing is saved as " + path("sample.recovered-1.sdwg").string() +
           ".\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HostRun run = runShell(c.command);
    EXPECT_EQ(run.status, c.status) << run.output;
    const std::string said = "zchost: the output cannot be written (" + std::string(c.why) +
                             "); the rest of it is not written.\n";
    EXPECT_EQ(run.output, said + c.last);
  }
  // The file holds what it took, the start of the output as a whole run
  // writes it, and nothing after.
  const std::string start = file("out.txt");
  EXPECT_FALSE(start.empty());
  EXPECT_EQ(start, whole.substr(0, start.size()));
  fs::remove(path("sample.recovered-1.sdwg"));
}

// Standard input that cannot be read (a folder) ends there, saying so, as
// a script that stopped: the lines it held never ran. A script file that
// cannot be read runs nothing.
TEST_F(ScriptTest, StandardInputThatCannotBeReadIsSaid) {
  const std::string program = "cd '" + dir_.string() + "' && '" + ZCHOST_PROGRAM + "' ";
  const HostRun run = runShell(program + "- < . 2>&1");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(occurrences(run.output, "zchost: standard input cannot be read (Is a directory); it ends here.\n"), 1)
      << run.output;
  const HostRun script = runShell(program + ". 2>&1");
  EXPECT_EQ(script.status, 2) << script.output;
  EXPECT_EQ(script.output, "zchost: cannot read the script .: Is a directory\n");
}

bool endedBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

class SignalTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // A write to a host that has ended fails here instead of ending the test.
    previous_ = std::signal(SIGPIPE, SIG_IGN);
  }
  void TearDown() override {
    std::signal(SIGPIPE, previous_);
    ScriptTest::TearDown();
  }

  // A change to the sample drawing, made: the host waits for the next
  // command.
  void change(HostProcess& host) {
    ASSERT_TRUE(host.send("OPEN\nsample.sdwg\nERASE\nLast\n"));
    ASSERT_TRUE(host.await("Erased entity")) << host.output;
    ASSERT_TRUE(host.await("Command: ")) << host.output;
  }

  std::vector<std::string> recoveryFiles(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const std::string& name : folderListing(folder))
      if (name.find(".recovered-") != std::string::npos) names.push_back(name);
    return names;
  }

  // The recovery file holds the changed drawing: the sample less one entity.
  void expectChangedDrawing(const std::string& recovered) {
    const HostRun reopened = host("OPEN\n" + recovered + "\n");
    EXPECT_OUTPUT(reopened, "Opened " + recovered + ": 2 entities.");
  }

 private:
  void (*previous_)(int) = SIG_DFL;
};

// Every signal whose default action ends the program and that a user or a
// supervisor sends, with the name the host gives it.
const std::vector<std::pair<int, std::string>>& endingSignals() {
  static const std::vector<std::pair<int, std::string>> signals = {
      {SIGTERM, "SIGTERM"},     {SIGHUP, "SIGHUP"},       {SIGINT, "SIGINT"},         {SIGQUIT, "SIGQUIT"},
      {SIGPIPE, "SIGPIPE"},     {SIGALRM, "SIGALRM"},     {SIGUSR1, "SIGUSR1"},       {SIGUSR2, "SIGUSR2"},
      {SIGXCPU, "SIGXCPU"},     {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"},       {SIGPOLL, "SIGPOLL"},
      {SIGPWR, "SIGPWR"},       {SIGSTKFLT, "SIGSTKFLT"}, {SIGRTMIN, "SIGRTMIN"},     {SIGRTMIN + 1, "SIGRTMIN+1"},
      {SIGRTMAX - 1, "SIGRTMAX-1"}, {SIGRTMAX, "SIGRTMAX"}};
  return signals;
}

// Any signal that ends the session while the host waits for its next line
// keeps the changes as the end of input would, says where, and ends the
// host by that signal; with nothing to keep it only ends it.
TEST_F(SignalTest, EndingTheSessionKeepsItsUnsavedChanges) {
  for (const auto& [signal, name] : endingSignals()) {
    SCOPED_TRACE(name);
    {
      HostProcess changed(ZCHOST_PROGRAM, typedInput(dir_));
      ASSERT_TRUE(changed.started());
      change(changed);
      ::kill(changed.pid(), signal);
      EXPECT_TRUE(endedBy(changed.wait(), signal)) << changed.output;
      const std::vector<std::string> kept = recoveryFiles(dir_);
      ASSERT_EQ(kept.size(), 1u) << changed.output;
      const std::string recovered = path(kept[0].c_str()).string();
      EXPECT_OUTPUT(changed, "\nThe session ended on " + name +
                                 " with unsaved changes: the drawing is saved as " + recovered + ".\n");
      expectChangedDrawing(recovered);
      fs::remove(recovered);
    }
    HostProcess unchanged(ZCHOST_PROGRAM, typedInput(dir_));
    ASSERT_TRUE(unchanged.started());
    ASSERT_TRUE(unchanged.send("OPEN\nsample.sdwg\n"));
    ASSERT_TRUE(unchanged.await("Opened sample.sdwg")) << unchanged.output;
    ::kill(unchanged.pid(), signal);
    EXPECT_TRUE(endedBy(unchanged.wait(), signal)) << unchanged.output;
    EXPECT_NO_OUTPUT(unchanged, "unsaved");
    EXPECT_TRUE(recoveryFiles(dir_).empty());
  }
}

// A signal that comes ignored (as under nohup) stays ignored: the session
// goes on, and ends as its input does.
TEST_F(SignalTest, ASignalThatComesIgnoredStaysIgnored) {
  const std::vector<int> ignored = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1};
  HostProcess host(ZCHOST_PROGRAM, typedInput(dir_, ignored));
  ASSERT_TRUE(host.started());
  change(host);
  // Each is discarded as it is sent.
  for (const int signal : ignored) ASSERT_EQ(::kill(host.pid(), signal), 0);
  ASSERT_TRUE(host.send("ENTITIES\n"));
  ASSERT_TRUE(host.await("Model space: 2 entities.")) << host.output;
  host.closeInput();
  const int status = host.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << host.output;
  EXPECT_OUTPUT(host, "The input ended with unsaved changes: the drawing is saved as ");
  EXPECT_EQ(recoveryFiles(dir_).size(), 1u);
}

// A signal that ends the session while its output takes no more (its
// reader stopped reading, as a terminal paused with Ctrl-S does) ends it
// at once: the host stops waiting on the output, keeps the changes, and
// says so on standard error.
TEST_F(SignalTest, ASignalDoesNotWaitOnOutputNobodyReads) {
  HostProcess host(ZCHOST_PROGRAM, typedInput(dir_));
  ASSERT_TRUE(host.started());
  change(host);
  // Far more output than the pipe holds, which the test does not read: once
  // the pipe is nearly full and the host asleep, it waits on its output
  // (all its input came at once and it has not answered the half of it).
  std::string listings;
  for (int i = 0; i < 4000; ++i) listings += "ENTITIES\n";
  ASSERT_TRUE(host.send(listings));
  ASSERT_TRUE(host.waitUntilOutputHeld());
  ASSERT_EQ(::kill(host.pid(), SIGTERM), 0);
  // Without the output read meanwhile: it is what the host would wait on.
  ASSERT_TRUE(host.endsWithin(std::chrono::seconds(60))) << "still waiting on its output";
  EXPECT_TRUE(endedBy(host.wait(), SIGTERM));
  const std::vector<std::string> kept = recoveryFiles(dir_);
  ASSERT_EQ(kept.size(), 1u) << host.errors;
  const std::string recovered = path(kept[0].c_str()).string();
  EXPECT_EQ(host.errors,
            "The session ended on SIGTERM with unsaved changes: the drawing is saved as " + recovered + ".\n");
  EXPECT_LT(occurrences(host.output, "Model space: 2 entities."), 4000);
  expectChangedDrawing(recovered);
}

// A reader of the output that goes away (as `zchost | head -c 1` does)
// ends the session as SIGPIPE does, whether that signal comes to the host
// or is ignored: the changes are kept, and said on standard error.
TEST_F(SignalTest, OutputWithoutAReaderEndsTheSessionKeepingItsChanges) {
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE caught");
    HostProcess piped(ZCHOST_PROGRAM, typedInput(dir_, ignored ? std::vector<int>{SIGPIPE} : std::vector<int>{}));
    ASSERT_TRUE(piped.started());
    change(piped);
    piped.stopReading();
    piped.send("ENTITIES\n");
    EXPECT_TRUE(endedBy(piped.wait(), SIGPIPE)) << piped.errors;
    const std::vector<std::string> kept = recoveryFiles(dir_);
    ASSERT_EQ(kept.size(), 1u) << piped.errors;
    const std::string recovered = path(kept[0].c_str()).string();
    EXPECT_EQ(piped.errors,
              "The session ended on SIGPIPE with unsaved changes: the drawing is saved as " + recovered + ".\n");
    expectChangedDrawing(recovered);
    fs::remove(recovered);
  }
}

// Output to a terminal that goes away (its window closed) fails with EIO.
// That is a hang-up only where the hang-up comes: as SIGHUP, which ends it,
// to the leader of the session whose controlling terminal it is (or to its
// foreground group), unless that signal was ignored at the start. Elsewhere
// (a job in the background, which no hang-up reaches) it is output that
// cannot be written: said on standard error, with the changes kept, and
// the status says so.
TEST_F(SignalTest, AnOutputTerminalThatGoesAwayIsAHangUpOnlyWhereTheHangUpComes) {
  const std::string failed = "zchost: the output cannot be written (Input/output error); the rest of it is not written.\n";
  const struct {
    const char* name;
    bool controlling;
    std::vector<int> ignored;
    bool changed;
    int status;  // a signal's number where it ends the host
    bool bySignal;
    bool background = false;
  } cases[] = {
      {"not the controlling terminal", false, {}, true, 3, false},
      {"not the controlling terminal, nothing to keep", false, {}, false, 4, false},
      {"SIGHUP ignored", true, {SIGHUP}, true, 3, false},
      {"the controlling terminal", true, {}, true, SIGHUP, true},
      {"the controlling terminal, the host in the background", true, {}, true, 3, false, true},
      {"the controlling terminal, the host in the background, nothing to keep", true, {}, false, 4, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostProcess::Options options = typedInput(dir_, c.ignored);
    options.outputOnTerminal = true;
    options.controllingTerminal = c.controlling;
    options.backgroundGroup = c.background;
    HostProcess host(ZCHOST_PROGRAM, options);
    ASSERT_TRUE(host.started());
    if (c.changed) change(host);
    else ASSERT_TRUE(host.await("Command: ")) << host.output;
    host.stopReading();  // the terminal goes away: every write to it fails from now on
    host.send("ENTITIES\n");
    host.closeInput();
    const int status = host.wait();
    EXPECT_TRUE(c.bySignal ? endedBy(status, c.status) : WIFEXITED(status) && WEXITSTATUS(status) == c.status)
        << status << "\n" << host.errors;
    const std::vector<std::string> kept = recoveryFiles(dir_);
    ASSERT_EQ(kept.size(), c.changed ? 1u : 0u) << host.errors;
    if (!c.changed) {
      EXPECT_EQ(host.errors, failed);
      continue;
    }
    const std::string recovered = path(kept[0].c_str()).string();
    EXPECT_EQ(host.errors, c.bySignal ? "The session ended on SIGHUP with unsaved changes: the drawing is saved as " +
                                            recovered + ".\n"
                                      : failed + "The input ended with unsaved changes: the drawing is saved as " +
                                            recovered + ".\n");
    expectChangedDrawing(recovered);
    fs::remove(recovered);
  }
}

bool straceIsThere() { return std::system("command -v strace > /dev/null 2>&1") == 0; }

// A signal that comes while a command runs (here as SAVE syncs the file it
// could not write) ends the session once the command is done, a script
// file's too, which did not end where its author chose; one that comes as
// the recovery file is written, once or again, any of them, leaves it whole.
TEST_F(SignalTest, ComingWhileTheHostWorksItWaitsForTheWorkToBeDone) {
  if (!straceIsThere()) GTEST_SKIP() << "strace is not installed";
  const std::string changes = "OPEN\nsample.sdwg\nERASE\nLast\n";
  const struct {
    const char* name;
    std::string script;
    bool standardInput;
    const char* injected;  // at fsync
    const char* ended;
    int signal;
  } cases[] = {
      {"in a command of a script", changes + "SAVE\nsaved.sdwg\nERASE\nLast\n", false, "error=EIO:signal=TERM:when=1",
       "The session ended on SIGTERM", SIGTERM},
      {"as the recovery file is written", changes, true, "signal=TERM", "The input ended", SIGTERM},
      {"SIGINT as the recovery file is written", changes, true, "signal=INT", "The input ended", SIGINT},
      {"SIGQUIT as the recovery file is written", changes, true, "signal=QUIT", "The input ended", SIGQUIT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    session.standardInput = c.standardInput;
    session.shell = std::string("strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:") + c.injected + " env";
    const HostRun run = host(c.script, session);
    EXPECT_EQ(run.status, 128 + c.signal) << run.output;  // as strace ends when its program is ended
    const std::string recovered = path("sample.recovered-1.sdwg").string();
    EXPECT_OUTPUT(run, std::string(c.ended) + " with unsaved changes: the drawing is saved as " + recovered + ".\n");
    EXPECT_EQ(occurrences(run.output, "Erased entity"), 1) << run.output;
    expectChangedDrawing(recovered);
    EXPECT_EQ(recoveryFiles(dir_), std::vector<std::string>{"sample.recovered-1.sdwg"});
    fs::remove(recovered);
  }
}

// The process a program started (its only child), once it runs.
pid_t onlyChildOf(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  pid_t child = -1;
  children >> child;
  return child;
}

// SIGINT (Ctrl-C in the terminal of `cat s.scr - | zchost -`) as SIGTERM's
// recovery file is written, at every sync of it: the file is written whole
// all the same, and the program ends by SIGTERM, the first.
TEST_F(SignalTest, AnotherSignalAsTheRecoveryFileIsWrittenLeavesItWhole) {
  if (!straceIsThere()) GTEST_SKIP() << "strace is not installed";
  HostProcess::Options traced = typedInput(dir_);
  traced.arguments = {"-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e", "inject=fsync:signal=INT",
                      ZCHOST_PROGRAM, "-"};
  HostProcess strace("/usr/bin/strace", traced);
  ASSERT_TRUE(strace.started());
  change(strace);
  const pid_t host = onlyChildOf(strace.pid());
  ASSERT_GT(host, 0);
  ASSERT_EQ(::kill(host, SIGTERM), 0);
  const int status = strace.wait();
  // strace ends as its program did.
  EXPECT_TRUE(endedBy(status, SIGTERM) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM)) << status;
  const std::string recovered = path("sample.recovered-1.sdwg").string();
  EXPECT_OUTPUT(strace, "The session ended on SIGTERM with unsaved changes: the drawing is saved as " + recovered +
                            ".\n");
  expectChangedDrawing(recovered);
}

// A signal that comes while OPEN reads a drawing stops it, so does one that
// comes while UNLOAD carries the drawing over without its module's code:
// each is work that loses nothing when stopped (the new drawing is built
// beside the open one), and the open drawing, with its unsaved change, is
// what the session keeps, at once. The signal comes as the command first
// touches the file or the module (strace puts it there).
TEST_F(SignalTest, ComingDuringOpenOrUnloadItStopsThemAndKeepsTheDrawing) {
  if (!straceIsThere()) GTEST_SKIP() << "strace is not installed";
  NEEDS_THE_SKIRT_SAMPLE();
  const std::string moved = "OPEN\nskirt.sdwg\nMOVE\nlast\n0,0\n1,1\n";
  ASSERT_EQ(host(moved + "SAVE\nkept.sdwg\n").status, 0);
  const std::string kept = file("kept.sdwg");
  const struct {
    const char* name;
    std::string step;
    std::string touched;    // where the signal comes
    const char* syscalls;   // at which
    const char* stopped;
  } steps[] = {
      {"OPEN", "OPEN\nsample.dxf\n", path("sample.dxf").string(), "all",
       "Cannot open sample.dxf: stopped by SIGTERM. The drawing is unchanged."},
      {"UNLOAD", "UNLOAD\nSelvarDB.zrx\n", kDist + "/SelvarDB.zrx", "readlink",
       "Cannot unload SelvarDB.zrx: the drawing cannot be carried over without it (stopped by SIGTERM). It stays "
       "loaded; the drawing is unchanged."},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    Session session;
    session.shell = "strace -f -qq -o /dev/null -P '" + step.touched + "' -e trace=" + step.syscalls +
                    " -e inject=" + step.syscalls + ":signal=TERM:when=1 env";
    const HostRun run = host(moved + step.step + "ENTITIES\n", session);
    EXPECT_EQ(run.status, 128 + SIGTERM) << run.output;
    EXPECT_OUTPUT(run, step.stopped);
    EXPECT_NO_OUTPUT(run, "Model space");
    const std::string recovered = path("skirt.recovered-1.sdwg").string();
    EXPECT_OUTPUT(run, "The session ended on SIGTERM with unsaved changes: the drawing is saved as " + recovered + ".");
    EXPECT_TRUE(file("skirt.recovered-1.sdwg") == kept) << run.output;
    fs::remove(recovered);
  }
}

// A signal that comes while VIEW writes a PNG or a PDF stops it: its
// converter is ended, nothing of the view stays, and the open drawing,
// with its unsaved change, is what the session keeps, at once. A host
// killed there (kill -9) leaves nothing either: the SVG the converter reads
// has no name. The signal comes as the host starts the converter (strace
// puts it at the fork).
TEST_F(SignalTest, ComingDuringAViewItStopsItAndLeavesNothing) {
  if (!straceIsThere()) GTEST_SKIP() << "strace is not installed";
  if (::access(ZCHOST_PNG_CONVERTER, X_OK) != 0) GTEST_SKIP() << "rsvg-convert is not installed";
  writeFile(path("script.txt"), "");
  const std::vector<std::string> before = folderListing(dir_);
  for (const int signal : {SIGTERM, SIGKILL}) {
    for (const std::string view : {"v.png", "v.pdf"}) {
      SCOPED_TRACE(view + (signal == SIGKILL ? " killed" : " ended"));
      Session session;
      session.shell = std::string("strace -f -qq -o /dev/null -e trace=clone,clone3 -e inject=clone,clone3:signal=") +
                      (signal == SIGKILL ? "KILL" : "TERM") + ":when=1 env";
      const HostRun run = host("OPEN\nsample.sdwg\nERASE\nLast\nVIEW\n" + view + "\nENTITIES\n", session);
      EXPECT_EQ(run.status, 128 + signal) << run.output;  // as strace ends when its program is ended
      EXPECT_NO_OUTPUT(run, "Wrote the view");
      EXPECT_NO_OUTPUT(run, "Model space");
      if (signal == SIGTERM) {
        EXPECT_OUTPUT(run, "Cannot write the view " + view + ": stopped by SIGTERM.\n");
        const std::string recovered = path("sample.recovered-1.sdwg").string();
        EXPECT_OUTPUT(run, "The session ended on SIGTERM with unsaved changes: the drawing is saved as " + recovered +
                               ".");
        expectChangedDrawing(recovered);
        fs::remove(recovered);
      }
      EXPECT_EQ(folderListing(dir_), before);
    }
  }
}

// Another program holding the target's folder locked, as `flock -x folder
// command` does, until the test lets it go.
class FolderLockHolder {
 public:
  explicit FolderLockHolder(const fs::path& folder) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release_, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release_[1]);
      const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
      const bool held = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      (void)!::write(ready[1], held ? "y" : "n", 1);
      char byte;
      while (::read(release_[0], &byte, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char answer = 0;
    while (::read(ready[0], &answer, 1) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    held_ = answer == 'y';
  }
  ~FolderLockHolder() {
    if (release_[1] >= 0) ::close(release_[1]);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  FolderLockHolder(const FolderLockHolder&) = delete;
  FolderLockHolder& operator=(const FolderLockHolder&) = delete;

  bool held() const { return held_; }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool held_ = false;
};

// SAVE into a folder another program holds locked waits for it a short
// while, then says so and saves without the lock, as in a folder that
// takes no lock: it never waits for good. An ending signal ends the wait at once: SAVE goes on,
// and the session ends with its drawing saved. (The signal comes at the
// host's first try of the lock: strace puts it there.)
TEST_F(SignalTest, SaveWaitsForAnotherProgramsLockOnlyAShortWhile) {
  const std::string holding = "Another program holds the folder \".\" locked: the file is put in place without the "
                              "lock, as in a folder that takes no lock.\n";
  const struct {
    const char* name;
    bool signalled;
  } cases[] = {{"waiting", false}, {"an ending signal", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.signalled && !straceIsThere()) GTEST_SKIP() << "strace is not installed";
    fs::remove(path("saved.sdwg"));
    const FolderLockHolder holder(dir_);
    ASSERT_TRUE(holder.held());
    HostProcess::Options options = typedInput(dir_);
    std::string program = ZCHOST_PROGRAM;
    if (c.signalled) {
      options.arguments = {"-f", "-qq", "-o", "/dev/null", "-e", "trace=flock", "-e", "inject=flock:signal=TERM:when=1",
                           ZCHOST_PROGRAM, "-"};
      program = "/usr/bin/strace";
    }
    HostProcess host(program, options);
    ASSERT_TRUE(host.started());
    change(host);
    ASSERT_TRUE(host.send("SAVE\nsaved.sdwg\n"));
    host.closeInput();
    // Not the holder's end: it holds the lock until the host has ended.
    ASSERT_TRUE(host.endsWithin(std::chrono::seconds(60))) << "still waiting for the lock";
    const int status = host.wait();
    EXPECT_OUTPUT(host, "Saved saved.sdwg: 2 entities");
    if (c.signalled) {
      EXPECT_TRUE(endedBy(status, SIGTERM) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM)) << status;
      EXPECT_NO_OUTPUT(host, holding);
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << host.output;
      EXPECT_OUTPUT(host, holding + "Saved saved.sdwg");
    }
    EXPECT_TRUE(recoveryFiles(dir_).empty()) << host.output;
    expectChangedDrawing(path("saved.sdwg").string());
  }
}

// The recovery file is written as SAVE writes a drawing, a chunk at a time,
// and read back the same way: held, once the drawing is open and changed,
// to a little more address space than SAVE of it takes (a large drawing),
// typed input that ends without SAVE leaves that same drawing in a recovery
// file.
TEST_F(SignalTest, WhereverSaveSucceedsSoDoesTheRecoveryFile) {
  NEEDS_THE_SKIRT_SAMPLE();
  constexpr int kGrids = 10000;
  const std::string sample =
      std::string(ZCHOST_SAMPLE_PROGRAM) + " '" + dir_.string() + "' --skirt " + kDist + " " + std::to_string(kGrids);
  ASSERT_EQ(std::system(sample.c_str()), 0);
  const std::string said = "Saved saved.sdwg", recovered = "skirts.recovered-1.sdwg";
  // The session's output with its address space limited to `kiB` more than
  // it has once the change is made; SAVE then, or the end of input.
  auto run = [&](std::size_t kiB, bool save) {
    for (const char* name : {"saved.sdwg", "skirts.recovered-1.sdwg"}) {
      std::error_code ignored;
      fs::remove(path(name), ignored);
    }
    HostProcess host(ZCHOST_PROGRAM, typedInput(dir_));
    if (!host.started()) return std::string();
    host.send("OPEN\nskirts.sdwg\nMOVE\nlast\n0,0\n1,1\n");
    if (!host.await(" moved.") || !host.await("Command: ")) return host.output;
    const rlim_t bytes = static_cast<rlim_t>(mappedKiB(host.pid()) + kiB) * 1024;
    const rlimit limit{bytes, bytes};
    EXPECT_EQ(::prlimit(host.pid(), RLIMIT_AS, &limit, nullptr), 0);
    if (save) host.send("SAVE\nsaved.sdwg\n");
    host.closeInput();
    host.wait();
    return host.output;
  };
  // The least memory SAVE takes, to half a MiB (none: the heap has room).
  std::size_t low = 0, high = std::size_t{1} << 18;
  ASSERT_NE(run(high, true).find(said), std::string::npos);
  const std::string saved = file("saved.sdwg");
  if (run(0, true).find(said) != std::string::npos) high = 0;
  while (high - low > 512) {
    const std::size_t middle = (low + high) / 2;
    (run(middle, true).find(said) != std::string::npos ? high : low) = middle;
  }
  // Above it by a huge page or two, by which the heap grows: where one run
  // had room, another may not.
  for (const std::size_t kiB : {high + 2048, high + 4096}) {
    SCOPED_TRACE("limit " + std::to_string(kiB) + " KiB more");
    const std::string ended = run(kiB, false);
    EXPECT_NE(ended.find("The input ended with unsaved changes: the drawing is saved as " +
                         path(recovered.c_str()).string() + ".\n"),
              std::string::npos)
        << ended;
    EXPECT_TRUE(file(recovered.c_str()) == saved);
  }
}
