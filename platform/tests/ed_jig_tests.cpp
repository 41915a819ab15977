// Jigs: the drag loop, its statuses and appending the dragged entity.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "zc/dbentities.h"
#include "zc/doc.h"
#include "zc/ed.h"
#include "zc/jig.h"
#include "zc/output.h"

namespace {

// Drags a circle by its centre the way the system's placement jigs drag a
// grid: a sample no farther than 1e-4 from the last one changes nothing.
class CircleJig : public ZcEdJig {
 public:
  // The circle is owned by the jig from construction, and the prompt set here is the one every
  // point request shows. The drag test checks each transcript entry against this prompt.
  CircleJig() : circle_(new ZcDbCircle) { setDispPrompt(L"\nCentre: "); }
  // Deleting a null pointer does nothing. After a successful append, release() has nulled circle_,
  // so the circle that the drawing now owns survives the jig.
  ~CircleJig() override { delete circle_; }

  // The controls are set again before every acquisition, so a change to the public `controls`
  // field takes effect on the next sample. Any status other than kNormal, such as a cancel, is
  // passed straight back to the drag loop.
  DragStatus sampler() override {
    setUserInputControls(controls);
    ZcGePoint3d p;
    // With a base point, relative input resolves against it. For example, "@-1,2" from (10,10,0)
    // gives (9,12,0), as PointRelativeToTheBase checks.
    const DragStatus s = base ? acquirePoint(p, *base) : acquirePoint(p);
    if (s != kNormal) return s;
    // A sample within 1e-4 of the previous one reports kNoChange and last_ is left alone. In
    // AcceptWithoutChange, typing 0,0 against the starting last_ gives distance 0, so the drag
    // still accepts but makes no redraw.
    if (p.distanceTo(last_) <= 1e-4) return kNoChange;
    last_ = p;
    return kNormal;
  }
  // Copies the last accepted sample into the circle and counts the call.
  bool update() override {
    ++updates;
    circle_->setCenter(last_);
    return true;
  }
  // The same circle is what the drag draws and what append() adds to the drawing.
  ZcDbEntity* entity() const override { return circle_; }
  ZcDbCircle* circle() const { return circle_; }
  // Hands ownership to the caller: circle_ becomes null, so the destructor no longer deletes it.
  // Call this only once something else owns the circle, as after a non-null append().
  ZcDbCircle* release() { return std::exchange(circle_, nullptr); }

  // With kAccept3dCoordinates a typed z is kept; with no controls it becomes 0.
  // InputControlsDecideOnTheZCoordinate turns "1,2,3" into z 3 and z 0 respectively.
  UserInputControls controls = static_cast<UserInputControls>(
      kGovernedByOrthoMode | kDontUpdateLastPoint | kAccept3dCoordinates);
  // This points at a caller's point and is not owned, so that point must outlive the drag.
  const ZcGePoint3d* base = nullptr;
  int updates = 0;

 private:
  ZcDbCircle* circle_;
  ZcGePoint3d last_;
};

// Each test starts with an empty input queue and an empty command-line buffer, so transcripts and
// output hold only its own exchanges. The queue is reset again afterwards so unread answers cannot
// leak into the next test.
class JigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zcedInputReset();
    zcCommandLineTake();
  }
  void TearDown() override { zcedInputReset(); }
};

struct DragCase {
  const char* name;
  std::vector<std::wstring> answers;
  ZcEdJig::DragStatus status;
  ZcGePoint3d centre;   // of the circle afterwards
  std::size_t redraws;  // of the drag
  std::size_t asked;    // points asked for
};

class DragTest : public JigTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, TypedPointIsSampledAndAccepted) {
  const DragCase& c = GetParam();
  // Answers are consumed in order and any left over stay queued. In Accept, "99,99" is never read.
  zcedInputPushLines(c.answers);
  CircleJig jig;
  EXPECT_EQ(jig.drag(), c.status);
  EXPECT_TRUE(jig.circle()->center().isEqualTo(c.centre));
  EXPECT_EQ(jig.redrawCount(), c.redraws);
  const auto asked = zcedInputTakeTranscript();
  // There is one transcript entry per prompt. In WrongAnswerThenPoint, "here" and the empty line
  // are both rejected and asked again, so the count is 3.
  EXPECT_EQ(asked.size(), c.asked);
  for (const auto& exchange : asked) EXPECT_EQ(exchange.prompt, L"\nCentre: ");
  // The drag is observable: the last redraw holds the circle where it is.
  const auto& drawn = jig.dragGraphics().primitives();
  // The drag graphics hold exactly one primitive once at least one redraw happened, and none
  // otherwise.
  ASSERT_EQ(drawn.size(), c.redraws ? 1u : 0u);
  if (!drawn.empty()) {
    EXPECT_EQ(drawn[0].kind, ZcGiPrimitive::kCircle);
    EXPECT_TRUE(drawn[0].center.isEqualTo(c.centre));
  }
}

// Cancel stops before "1,1" is read, and an empty queue ends the drag with kCancel after one
// prompt. Twenty wrong answers stop at ZCED_MAX_ATTEMPTS prompts, also with kCancel.
INSTANTIATE_TEST_SUITE_P(
    Drags, DragTest,
    ::testing::Values(
        DragCase{"Accept", {L"10,20", L"99,99"}, ZcEdJig::kNormal, {10, 20, 0}, 1, 1},
        DragCase{"Accept3d", {L"1,2,3"}, ZcEdJig::kNormal, {1, 2, 3}, 1, 1},
        DragCase{"WrongAnswerThenPoint", {L"here", L"", L"5,5"}, ZcEdJig::kNormal, {5, 5, 0}, 1, 3},
        // No change at the origin, yet the point typed is the pick.
        DragCase{"AcceptWithoutChange", {L"0,0"}, ZcEdJig::kNormal, {0, 0, 0}, 0, 1},
        DragCase{"Cancel", {L"*Cancel*", L"1,1"}, ZcEdJig::kCancel, {0, 0, 0}, 0, 1},
        DragCase{"EndOfInput", {}, ZcEdJig::kCancel, {0, 0, 0}, 0, 1},
        DragCase{"TooManyWrongAnswers", std::vector<std::wstring>(20, L"x"), ZcEdJig::kCancel,
                 {0, 0, 0}, 0, static_cast<std::size_t>(ZCED_MAX_ATTEMPTS)}),
    [](const ::testing::TestParamInfo<DragCase>& c) { return std::string(c.param.name); });

TEST_F(JigTest, InputControlsDecideOnTheZCoordinate) {
  struct Case {
    int controls;
    double z;
  };
  // Each case queues its own line and builds a fresh jig, so the first case's state cannot affect
  // the second.
  for (const Case& c : {Case{ZcEdJig::kAccept3dCoordinates, 3.0}, Case{0, 0.0}}) {
    zcedInputPushLine(L"1,2,3");
    CircleJig jig;
    jig.controls = static_cast<ZcEdJig::UserInputControls>(c.controls);
    ASSERT_EQ(jig.drag(), ZcEdJig::kNormal);
    // The controls reported afterwards are the ones the sampler set during the drag.
    EXPECT_EQ(jig.userInputControls(), c.controls);
    EXPECT_EQ(jig.circle()->center(), ZcGePoint3d(1, 2, c.z));
  }
}

TEST_F(JigTest, PointRelativeToTheBase) {
  const ZcGePoint3d base(10, 10, 0);
  zcedInputPushLine(L"@-1,2");
  CircleJig jig;
  jig.base = &base;
  ASSERT_EQ(jig.drag(), ZcEdJig::kNormal);
  EXPECT_EQ(jig.circle()->center(), ZcGePoint3d(9, 12, 0));
}

// Samplers that ask for nothing: the drag must end on its own.
class IdleJig : public ZcEdJig {
 public:
  explicit IdleJig(DragStatus answer) : answer_(answer) {}
  // Returns a fixed status without acquiring anything, so no input is ever consumed.
  DragStatus sampler() override {
    ++samples;
    return answer_;
  }
  // The circle is a member, so the pointer stays valid for the jig's lifetime. The const_cast is
  // needed because entity() is const but returns a non-const pointer.
  ZcDbEntity* entity() const override { return const_cast<ZcDbCircle*>(&circle_); }
  int samples = 0;

 private:
  DragStatus answer_;
  ZcDbCircle circle_;
};

TEST_F(JigTest, SamplerThatAsksForNothingDoesNotLoopForever) {
  for (ZcEdJig::DragStatus answer : {ZcEdJig::kNoChange, ZcEdJig::kNormal}) {
    zcedInputPushLine(L"1,1");
    IdleJig jig(answer);
    // The drag gives up with kOther after kMaxSamplesWithoutInput samples, whether the sampler
    // says kNoChange or kNormal.
    EXPECT_EQ(jig.drag(), ZcEdJig::kOther);
    EXPECT_EQ(jig.samples, ZcEdJig::kMaxSamplesWithoutInput);
    EXPECT_EQ(zcedInputPending(), 1u);  // it took no answer
    // The unread "1,1" must be cleared before the next iteration queues another line.
    zcedInputReset();
  }
}

class NoEntityJig : public ZcEdJig {
 public:
  ZcDbEntity* entity() const override { return nullptr; }
};

TEST_F(JigTest, NothingToDragOrAppend) {
  zcedInputPushLine(L"1,1");
  NoEntityJig jig;
  // With a null entity the drag returns kOther without reading input, and append() yields a null
  // id.
  EXPECT_EQ(jig.drag(), ZcEdJig::kOther);
  EXPECT_EQ(zcedInputPending(), 1u);
  EXPECT_TRUE(jig.append().isNull());
}

TEST_F(JigTest, DefaultSamplerAsksForAPoint) {
  zcedInputPushLine(L"4,4");
  // The sampler is not overridden, so the base one asks with "\nPoint: " and the answer is echoed
  // on the command line.
  struct PlainJig : ZcEdJig {
    ZcDbCircle circle;
    ZcDbEntity* entity() const override { return const_cast<ZcDbCircle*>(&circle); }
  } jig;
  EXPECT_EQ(jig.drag(), ZcEdJig::kNormal);
  EXPECT_EQ(zcedInputPending(), 0u);
  EXPECT_EQ(jig.redrawCount(), 1u);
  EXPECT_EQ(zcCommandLineTake(), L"\nPoint: 4,4\n");  // no prompt set: a plain one
}

// Collects the entity ids of the current space of the active document's database, in iteration
// order. It returns an empty vector if that space cannot be opened for read. The iterator is
// deleted and the record closed before returning.
std::vector<ZcDbObjectId> modelSpaceEntities() {
  std::vector<ZcDbObjectId> ids;
  ZcDbDatabase* drawing = zcDocManager->curDocument()->database();
  ZcDbBlockTableRecord* space = nullptr;
  if (zcdbOpenObject(space, drawing->currentSpaceId(), ZcDb::kForRead) != Zcad::eOk) return ids;
  ZcDbBlockTableRecordIterator* it = nullptr;
  if (space->newIterator(it) == Zcad::eOk) {
    for (; !it->done(); it->step()) {
      ZcDbObjectId id;
      it->getEntityId(id);
      ids.push_back(id);
    }
    delete it;
  }
  space->close();
  return ids;
}

TEST_F(JigTest, AppendGivesTheEntityToTheCurrentDrawing) {
  // A fresh drawing gives append() a current database to add to.
  ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  zcedInputPushLine(L"3,4");
  CircleJig jig;
  ASSERT_EQ(jig.drag(), ZcEdJig::kNormal);
  const ZcDbObjectId id = jig.append();
  ASSERT_FALSE(id.isNull());
  // Releasing only after a non-null append keeps the jig's destructor from deleting an object the
  // database holds.
  ZcDbCircle* placed = jig.release();  // the drawing owns it now
  EXPECT_EQ(placed->objectId(), id);
  EXPECT_EQ(modelSpaceEntities(), std::vector<ZcDbObjectId>{id});
  // Closed by the append: it opens again.
  ZcDbCircle* opened = nullptr;
  // Opening for write succeeds here only because append() left the object closed.
  ASSERT_EQ(zcdbOpenObject(opened, id, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_EQ(opened->center(), ZcGePoint3d(3, 4, 0));
  opened->close();
}

// ---------------------------------------------------------------- a session

void placeCircle() {
  // When the drag does not end with kNormal the jig's destructor deletes the circle. It is
  // released only when append() returns a real id; on a failed append the jig still deletes it.
  CircleJig jig;
  if (jig.drag() != ZcEdJig::kNormal) return;  // the jig deletes the circle
  if (!jig.append().isNull()) jig.release();
}

// A scripted session as the host program runs one: commands and their
// answers from one queue.
TEST_F(JigTest, ScriptedSessionPlacesWhatWasAcceptedOnly) {
  ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  // Registers placeCircle under two names in one group.
  ASSERT_EQ(zcedRegCmds()->addCommand(L"ED_JIG_TEST", L"PLACE", L"WSTAW", 0, placeCircle),
            Zcad::eOk);
  // The queue mixes commands and answers. "PLACE" gets the invalid "nowhere", then 1,1. The second
  // name, typed in lower case, is cancelled. "_place" gets 2,2,0. That makes three commands and
  // two circles.
  zcedInputPushScript(L"PLACE\nnowhere\n1,1\nwstaw\n*Cancel*\n_place\n2,2,0\n");
  std::wstring line;
  int commands = 0;
  // Command lines and jig answers come from the same queue, so each command's answers are consumed
  // inside zcedInvokeCommand. The loop ends when zcedGetLine stops returning RTNORM at the end of
  // input.
  while (zcedGetLine(L"\nCommand: ", line) == RTNORM) {
    EXPECT_EQ(zcedInvokeCommand(line.c_str()), RTNORM);
    ++commands;
  }
  // Removing the group keeps the registration from reaching later tests.
  zcedRegCmds()->removeGroup(L"ED_JIG_TEST");
  EXPECT_EQ(commands, 3);
  EXPECT_TRUE(zcedInputEnded());
  const auto ids = modelSpaceEntities();
  ASSERT_EQ(ids.size(), 2u);
  // Centres are listed in placement order, which the check assumes matches the iteration order of
  // modelSpaceEntities.
  const ZcGePoint3d expected[] = {{1, 1, 0}, {2, 2, 0}};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ZcDbCircle* c = nullptr;
    ASSERT_EQ(zcdbOpenObject(c, ids[i], ZcDb::kForRead), Zcad::eOk);
    EXPECT_EQ(c->center(), expected[i]);
    c->close();
  }
  const std::wstring out = zcCommandLineTake();
  // Both prompts and both answers are echoed, with "Invalid point." between the rejected answer
  // and the re-prompt. On failure the output is printed as UTF-8.
  EXPECT_NE(out.find(L"\nCommand: PLACE\n\nCentre: nowhere\nInvalid point.\n\nCentre: 1,1\n"),
            std::wstring::npos)
      << zcWideToUtf8(out);
}

}  // namespace
