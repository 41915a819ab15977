// The host's entity commands through the real dispatcher and input queue,
// on test grids in the current drawing: they answer what the entity
// operations answer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "EndingSignals.h"
#include "HostCommands.h"
#include "HostTestSupport.h"
#include "Text.h"
#include "zc/doc.h"
#include "zc/ed.h"
#include "zc/input.h"
#include "zc/output.h"

namespace {

// Each test gets a current drawing built from the sample. `handles_` holds the hex handles of the
// ids `buildSampleDrawing` returns, in its order.
class HostCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static local registers the commands only once per process, although SetUp runs for each
    // test and again for each case of the transformation test.
    static const bool registered = [] {
      host::registerHostCommands();
      return true;
    }();
    (void)registered;
    auto* db = new ZcDbDatabase;
    // The handles are read from the ids before the database is handed to the document manager.
    for (ZcDbObjectId id : hosttest::buildSampleDrawing(*db)) handles_.push_back(host::hexTextW(id.handle().value()));
    ASSERT_EQ(zcDocManager->newDrawing(db), Zcad::eOk);
    zcCommandLineTake();
  }
  void TearDown() override {
    // Answers a test pushed but a command did not take are dropped, so none of them reach the next
    // test.
    zcedInputReset();
    zcDocManager->newDrawing(nullptr);
    zcCommandLineTake();
  }

  // Runs a command with its answers; what it printed.
  std::wstring run(const wchar_t* command, const std::vector<std::wstring>& answers) {
    // Old answers are dropped, the new ones queued, and earlier output drained, so the result is
    // only what this command printed. Each command is expected to return RTNORM even where it
    // refuses.
    zcedInputReset();
    zcedInputPushLines(answers);
    zcCommandLineTake();
    EXPECT_EQ(zcedInvokeCommand(command), RTNORM) << host::utf8(command);
    return zcCommandLineTake();
  }

  ZcGePoint3d baseOf(const std::wstring& handle) {
    ZcDbObjectId id;
    host::currentDrawing()->getZcDbObjectId(id, ZcDbHandle(*host::parseHex(handle)));
    host::Opened<ZcDbEntity> entity;
    EXPECT_EQ(entity.open(id, ZcDb::kForRead), Zcad::eOk);
    // If the entity did not open, the test has already failed and the origin is returned in place
    // of a base point.
    return entity ? asDynamicGridEnt(entity.get())->getBasePoint() : ZcGePoint3d();
  }

  hosttest::TestClasses classes_;
  std::vector<std::wstring> handles_;  // the two test grids, the bare grid
};

#define EXPECT_PRINTED(printed, text) \
  EXPECT_NE((printed).find(text), std::wstring::npos) << host::utf8(printed)

TEST_F(HostCommandTest, ListsAnEntityByHandleOrLast) {
  // `handles_[0]` is the first test grid, on the layer "Konstrukcja". The answer "l" picks the
  // last entity appended, the bare grid, whose class is listed as DYNAMICGRID.
  const std::wstring listed = run(L"LIST", {handles_[0]});
  EXPECT_PRINTED(listed, L"HOSTTESTGRID");
  EXPECT_PRINTED(listed, L"Layer: \"Konstrukcja\"");
  EXPECT_PRINTED(listed, L"Handle = " + handles_[0]);
  const std::wstring last = run(L"LIST", {L"l"});
  EXPECT_PRINTED(last, L"DYNAMICGRID");
  EXPECT_PRINTED(last, L"Handle = " + handles_[2]);
}

TEST_F(HostCommandTest, PicksOnlyEntitiesThatAreThere) {
  // Three refusals: an answer that is not hex, a handle no object has, and handle 1, which belongs
  // to an object that is no entity.
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"zz", L"\"zz\" is neither a handle (hex) nor Last."},
      {L"FFFF", L"No object has handle FFFF."},
      {L"1", L"Object 1 is not an entity."},
  };
  for (const auto& [answer, message] : cases) EXPECT_PRINTED(run(L"LIST", {answer}), message);
  run(L"ERASE", {handles_[1]});
  EXPECT_PRINTED(run(L"LIST", {handles_[1]}), L"Entity " + handles_[1] + L" is erased.");
  // The answer "*Cancel*" ends MOVE before it moves anything.
  const std::wstring cancelled = run(L"MOVE", {L"*Cancel*", L"LIST"});
  EXPECT_PRINTED(cancelled, L"*Cancel*");
  EXPECT_EQ(cancelled.find(L"moved"), std::wstring::npos);
}

TEST_F(HostCommandTest, GripsAndSnapsAreTheGridsNamedPoints) {
  // Grid 1 has base (100,200), w 80 and h 120. The calculator gives A (100,200), B right of A
  // (180,200), C below A (100,80) and D (180,80). The grips are listed in that order, 0 to 3.
  const std::wstring grips = run(L"GRIPS", {handles_[1]});
  EXPECT_PRINTED(grips, L"Entity " + handles_[1] + L" has 4 grips.");
  EXPECT_PRINTED(grips, L"0: 100, 200, 0\n  1: 180, 200, 0\n  2: 100, 80, 0\n  3: 180, 80, 0\n");
  // With either answer to the second prompt, the pick snaps to the nearest named point: 179,81
  // goes to D and 101,199 goes to A.
  EXPECT_PRINTED(run(L"SNAP", {handles_[1], L"", L"179,81"}), L"Snap point: 180, 80, 0");
  EXPECT_PRINTED(run(L"SNAP", {handles_[1], L"no", L"101,199"}), L"Snap point: 100, 200, 0");
  EXPECT_PRINTED(run(L"GRIPS", {handles_[2]}), L"has 0 grips");  // no calculator: no points
  EXPECT_PRINTED(run(L"SNAP", {handles_[2], L"", L"0,0"}), L"No snap point.");
}

TEST_F(HostCommandTest, GripMoveDragsTheGridByTheOffset) {
  // Grip 3 is D. Dragging it by 5,-5 moves the whole grid, so the base goes from (100,200) to
  // (105,195).
  EXPECT_PRINTED(run(L"GRIPMOVE", {handles_[1], L"3", L"5,-5"}), L"Moved grip 3 of entity " + handles_[1]);
  EXPECT_TRUE(baseOf(handles_[1]) == ZcGePoint3d(105, 195, 0));
  // A grip number out of range is asked again.
  const std::wstring again = run(L"GRIPMOVE", {handles_[1], L"4", L"0", L"1,1"});
  // After 4 is refused, grip 0 is dragged by 1,1, which brings the base to (106,196).
  EXPECT_PRINTED(again, L"has grips 0 to 3.\nGrip number: 0\n");
  EXPECT_PRINTED(again, L"Moved grip 0 of entity " + handles_[1] + L" by 1, 1, 0.");
  // Success only when the grid moved: the second drag would take it past
  // the largest number, and the grid refuses it.
  EXPECT_PRINTED(run(L"GRIPMOVE", {handles_[1], L"0", L"1e308,0"}), L"Moved grip 0");
  const std::wstring refused = run(L"GRIPMOVE", {handles_[1], L"0", L"1e308,0"});
  EXPECT_PRINTED(refused, L"Grip 0 of entity " + handles_[1] + L" does not move: eInvalidInput.");
  EXPECT_EQ(refused.find(L"Moved"), std::wstring::npos);
  // 106 + 1e308 equals 1e308 as a double, so the base reached by the first large drag is the one
  // that stays after the refusal.
  EXPECT_TRUE(baseOf(handles_[1]) == ZcGePoint3d(106 + 1e308, 196, 0));
}

TEST_F(HostCommandTest, TransformationsMoveTheBasePoint) {
  // Every case starts from grid 1 at (100,200). ROTATE by 90 about the origin maps (x,y) to
  // (-y,x), giving (-200,100). MIRROR about the line x=5 gives x' = 10 - 100 = -90. SCALE by 0.5
  // gives (50,100).
  const struct {
    const wchar_t* command;
    std::vector<std::wstring> answers;
    ZcGePoint3d base;
    const wchar_t* printed;
  } cases[] = {
      {L"MOVE", {L"0,0", L"@10,-5"}, ZcGePoint3d(110, 195, 0), L"Entity A moved."},
      // The grid goes along with its base point only, and says so.
      {L"ROTATE", {L"0,0", L"90"}, ZcGePoint3d(-200, 100, 0),
       L"Entity A: base point moved to -200, 100, 0; the grid keeps its orientation and size."},
      {L"SCALE", {L"0,0", L"2"}, ZcGePoint3d(200, 400, 0),
       L"Entity A: base point moved to 200, 400, 0; the grid keeps its orientation and size."},
      {L"MIRROR", {L"0,0", L"0,1"}, ZcGePoint3d(-100, 200, 0),
       L"Entity A: base point moved to -100, 200, 0; the grid keeps its orientation and size."},
      {L"ROTATE", {L"0,0", L"360"}, ZcGePoint3d(100, 200, 0), L"Entity A rotated."},
      // A wrong answer is asked again.
      {L"SCALE", {L"0,0", L"0", L"-1", L"0.5"}, ZcGePoint3d(50, 100, 0), L"The scale factor must be above 0."},
      {L"MIRROR", {L"5,5", L"5,5", L"5,6"}, ZcGePoint3d(-90, 200, 0), L"two points apart"},
      {L"SCALE", {L"0,0", L"0", L"0", L"0", L"0", L"0"}, ZcGePoint3d(100, 200, 0), L"Too many invalid answers"},
  };
  for (const auto& c : cases) {
    // Each case moves grid 1, so SetUp is run again to start from a fresh sample drawing.
    // `handles_` is cleared first because SetUp appends to it.
    handles_.clear();
    SetUp();
    std::vector<std::wstring> answers{handles_[1]};
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    const std::wstring printed = run(c.command, answers);
    EXPECT_PRINTED(printed, c.printed);
    const ZcGePoint3d base = baseOf(handles_[1]);
    // The comparison uses a tolerance, since a rotation computed with sine and cosine can leave
    // tiny errors.
    EXPECT_NEAR(base.x, c.base.x, 1e-9) << host::utf8(c.command);
    EXPECT_NEAR(base.y, c.base.y, 1e-9) << host::utf8(c.command);
  }
}

TEST_F(HostCommandTest, EraseExplodeAndRegenAnswerAsTheEntityDoes) {
  // The test grid refuses to explode; the command prints the entity's answer.
  EXPECT_PRINTED(run(L"EXPLODE", {handles_[0]}), L"Entity " + handles_[0] + L" does not explode: eNotApplicable.");
  const std::wstring regen = run(L"REGEN", {});
  // REGEN counts the three entities in model space: both test grids and the bare grid.
  EXPECT_PRINTED(regen, L"Regenerated 3 entities");
  EXPECT_PRINTED(regen, L"HostTestGrid");
  EXPECT_PRINTED(run(L"ERASE", {handles_[0]}), L"Erased entity " + handles_[0] + L".");
  const std::wstring listed = run(L"ENTITIES", {});
  // After grid 0 is erased, two entities remain in model space and grid 0's handle is no longer
  // listed.
  EXPECT_PRINTED(listed, L"Model space: 2 entities.");
  EXPECT_EQ(listed.find(handles_[0] + L" "), std::wstring::npos);
}

TEST_F(HostCommandTest, FileAndModuleCommandsExplainWhatTheyRefuse) {
  const std::pair<const wchar_t*, std::vector<std::wstring>> cases[] = {
      {L"SAVE", {L"drawing.dwg"}},
      {L"OPEN", {L"/nonexistent/drawing.dxf"}},
      {L"VIEW", {L"view.txt"}},
      {L"UNLOAD", {L"NoSuchModule.zrx"}},
      {L"LOAD", {L"/nonexistent/NoSuchModule.zrx"}},
  };
  // The messages match the commands in `cases` by index.
  const wchar_t* const expected[] = {
      L"name the file with .sdwg", L"The drawing is unchanged.", L"name the file with .svg, .png or .pdf",
      L"NoSuchModule.zrx is not loaded.", L"Unable to load /nonexistent/NoSuchModule.zrx",
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_PRINTED(run(cases[i].first, cases[i].second), expected[i]);
  // None of the refused commands added or removed an entity.
  EXPECT_EQ(host::entitiesOf(hosttest::modelSpaceOf(*host::currentDrawing())).size(), 3u);
}

}  // namespace

namespace {

// A command that only reads the drawing (a listing, a redraw, a view)
// stops at an ending signal wherever it is, says so, and writes nothing;
// the drawing is as it was. In a process of its own, which the signal
// would end: the signal has come as each command starts.
TEST_F(HostCommandTest, CommandsThatReadTheDrawingStopAtAnEndingSignal) {
  const std::string view = ::testing::TempDir() + "zchost-stopped-" + std::to_string(::getpid()) + ".svg";
  // The drawing is encoded before the fork, so the child can show that the commands left it
  // unchanged.
  const std::string before = hosttest::encoded(*host::currentDrawing(), host::DrawingFormat::kBinary);
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    // With the signal caught, `raise` records SIGTERM instead of ending the child, so each command
    // starts with the signal already come.
    host::catchEndingSignals(false);
    ::raise(SIGTERM);
    std::wstring printed = run(L"REGEN", {}) + run(L"ENTITIES", {}) + run(L"VIEW", {host::wide(view)});
    const bool unchanged = hosttest::encoded(*host::currentDrawing(), host::DrawingFormat::kBinary) == before;
    const std::string said = host::utf8(printed) + (unchanged ? "(unchanged)" : "(changed)");
    // The loop writes until all bytes are out, because `write` may take only part of them. `_exit`
    // ends the child without running the test framework's exit handlers.
    for (std::size_t at = 0; at < said.size();) {
      const ssize_t n = ::write(report[1], said.data() + at, said.size() - at);
      if (n <= 0) ::_exit(1);
      at += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  std::string said;
  char buffer[4096];
  // The parent reads until end of file, which comes once the child has closed its end of the pipe.
  // A read broken by a signal is retried.
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    said.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(report[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(said.find("REGEN stopped by SIGTERM.\n"), std::string::npos) << said;
  // REGEN printed no result, ENTITIES listed no handle, the view file was never made, and the
  // drawing stayed unchanged.
  EXPECT_EQ(said.find("Regenerated"), std::string::npos) << said;
  EXPECT_NE(said.find("ENTITIES stopped by SIGTERM.\n"), std::string::npos) << said;
  for (const std::wstring& handle : handles_) EXPECT_EQ(said.find("  " + host::utf8(handle) + " "), std::string::npos) << said;
  EXPECT_NE(said.find("Cannot write the view " + view + ": stopped by SIGTERM.\n"), std::string::npos) << said;
  EXPECT_NE(::access(view.c_str(), F_OK), 0);
  EXPECT_TRUE(said.ends_with("(unchanged)")) << said;
}

}  // namespace
