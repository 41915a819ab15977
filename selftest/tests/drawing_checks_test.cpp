/*
 * Tests the drawing checks shared by the cases. These cover when a drawing counts as empty and
 * which reason is printed first, erasing by id, id validity, and strict distance and near-equality
 * comparisons that print their numbers on failure. They also cover the clean-up rule: a case
 * purges, and restores the drawing's modification count, only if its Initialize checked that the
 * drawing was empty. PlainCase exercises ZWTestCase's own Initialize and Cleanup. KindCase
 * exercises the TableCase kinds with an empty body. Each loop row starts a new drawing and
 * re-reads db from the working database.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "DrawingChecks.h"
#include "SelfTestFixture.h"
#include "TableCase.h"
#include "TestCase.h"
#include "zc/dbentities.h"

namespace {

// A case with ZWTestCase's own precondition and clean-up.
class PlainCase : public ZWTestCase {
 public:
  bool Evaluate() override { return true; }
  CString GetName() const override { return L"t_plain"; }
};

// A case of the table kinds with an empty body.
class KindCase : public TableCase {
 public:
  using TableCase::TableCase;
  bool Evaluate() override { return true; }
};

using DrawingChecksTest = SelfTestFixture;

TEST_F(DrawingChecksTest, ANewDrawingIsEmpty) {
  PlainCase test;
  EXPECT_TRUE(isModelSpaceEmpty());
  EXPECT_FALSE(hasGroups());
  EXPECT_TRUE(test.isDrawingEmpty());
  // This uppercase layer name leaves the drawing counted as empty. The "layer Defpoints" row below
  // shows that the mixed-case spelling does count.
  addLayer(L"DEFPOINTS");
  EXPECT_TRUE(test.isDrawingEmpty());
  EXPECT_EQ(output(), L"");
}

TEST_F(DrawingChecksTest, TheFirstReasonFoundIsPrinted) {
  struct Row {
    const char* what;
    std::function<void(SelfTestFixture&)> dirty;
    const wchar_t* reason;
  };
  // Where several reasons apply, only the first one checked prints. Model space is checked before
  // layers, and groups before blocks. An anonymous block still counts.
  const Row rows[] = {
      {"entity and layer", [](SelfTestFixture& f) { f.addLayer(L"Extra"); addEntity(new ZcDbCircle()); },
       L"modelSpace is not empty"},
      {"layer", [](SelfTestFixture& f) { f.addLayer(L"Extra"); }, L"drawing has Layers"},
      {"layer Defpoints", [](SelfTestFixture& f) { f.addLayer(L"Defpoints"); }, L"drawing has Layers"},
      {"group and block", [](SelfTestFixture& f) { f.addBlock(L"Door"); f.addGroup(L"Empty"); },
       L"drawing has groups"},
      {"anonymous block", [](SelfTestFixture& f) { f.addBlock(L"*U1"); }, L"drawing has Blocks"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
    // The previous database is replaced by newDrawing, so the fixture's db must follow the new
    // working database.
    db = zcdbHostApplicationServices()->workingDatabase();
    row.dirty(*this);
    PlainCase test;
    EXPECT_FALSE(test.isDrawingEmpty());
    EXPECT_EQ(output(), row.reason);
    // ZWTestCase's precondition, then a case's own drawing check.
    EXPECT_FALSE(test.Initialize());
    EXPECT_EQ(output(), std::wstring(row.reason) + L"\nDrawing is not empty before test: t_plain");
    KindCase checked(L"t_checked", InitializeKind::DrawingCheck, CleanupKind::Nothing, {});
    EXPECT_FALSE(checked.Initialize());
    // The TableCase precondition writes the case name followed by name::Initialize, with nothing
    // between them.
    EXPECT_EQ(output(), std::wstring(row.reason) + L"\nDrawing is not empty before test: t_checkedt_checked::Initialize");
  }
}

TEST_F(DrawingChecksTest, ModelSpaceCountsOnlyEntitiesNotErased) {
  const ZcDbObjectId id = addEntity(new ZcDbCircle());
  EXPECT_FALSE(isModelSpaceEmpty());
  EXPECT_EQ(eraseEntity(id), Zcad::eOk);
  // Erased entities remain in model space but are not counted.
  EXPECT_TRUE(isModelSpaceEmpty());
}

TEST_F(DrawingChecksTest, EraseEntityChangesNothingItCannotOpen) {
  // eraseEntity passes on the open status. A null id gives a failing status and changes nothing.
  EXPECT_NE(eraseEntity(ZcDbObjectId::kNull), Zcad::eOk);
  const ZcDbObjectId id = addEntity(new ZcDbCircle());
  EXPECT_EQ(eraseEntity(id), Zcad::eOk);
  EXPECT_TRUE(id.isErased());
  // A second erase reports eWasErased and leaves the entity erased.
  EXPECT_EQ(eraseEntity(id), Zcad::eWasErased);
  EXPECT_TRUE(id.isErased());

  // An id of a drawing that is gone opens nothing.
  const ZcDbObjectId old = addEntity(new ZcDbCircle());
  ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  // The id belongs to the replaced drawing, so it opens nothing and nothing prints.
  EXPECT_NE(eraseEntity(old), Zcad::eOk);
  EXPECT_EQ(output(), L"");
}

TEST_F(DrawingChecksTest, IdCheck) {
  EXPECT_FALSE(checkIdValid(ZcDbObjectId::kNull));
  // An invalid id prints a line; a valid one is silent.
  EXPECT_EQ(output(), L"Id invalid");
  EXPECT_TRUE(checkIdValid(addEntity(new ZcDbCircle())));
  EXPECT_EQ(output(), L"");
}

TEST_F(DrawingChecksTest, DistanceIsStrictlyBelowTheTolerance) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    ZcGePoint3d first, second;
    double tolerance;
    bool passes;
  };
  // A pass needs distance < tolerance. A zero distance with zero tolerance fails. The 3-4-5
  // triangle gives exactly 5, which fails. The z offset counts in the distance. Any NaN makes the
  // comparison false.
  const Row rows[] = {
      {{100, 150, 0}, {100.005, 150, 0}, 0.01, true},
      {{100, 150, 0}, {100, 150, 0}, 0.0, false},
      {{0, 0, 0}, {3, 4, 0}, 5.0, false},  // equal to the tolerance
      {{0, 0, 0}, {0, 0, 4.9}, 5.0, true},  // in space, not in the plane
      {{nan, 150, 0}, {100, 150, 0}, 1e9, false},
      {{100, 150, 0}, {100, 150, 0}, nan, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(formatPoint(row.first).toUtf8() + " tol " + std::to_string(row.tolerance));
    EXPECT_EQ(checkDistance(row.first, row.second, row.tolerance), row.passes);
    // Only a failure prints, so an empty output marks a pass.
    EXPECT_EQ(output().empty(), row.passes);
  }

  EXPECT_FALSE(checkDistance({100.5, 150, 0}, {100, 150, 0}, 0.01));
  // Coordinates and distances print with four decimals, the computed point first.
  EXPECT_EQ(output(), L" distance between points: 100.5000, 150.0000, 0.0000 | 100.0000, 150.0000, 0.0000 is :0.5000"
                      L" while expected is less than : 0.0100");
}

TEST_F(DrawingChecksTest, NearlyEqualIsStrictToo) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // |700 - 700.004| = 0.004 < 0.005 passes. A failure prints both values with six decimals as "a
  // /= b".
  EXPECT_TRUE(checkNearlyEqual(700, 700.004, 0.005));
  EXPECT_EQ(output(), L"");
  EXPECT_FALSE(checkNearlyEqual(700, 700.5, 0.1));
  EXPECT_EQ(output(), L"700.000000 /= 700.500000");
  // Equal values with zero tolerance fail, so this check is strict too.
  EXPECT_FALSE(checkNearlyEqual(3, 3, 0.0));
  EXPECT_EQ(output(), L"3.000000 /= 3.000000");
  EXPECT_FALSE(checkNearlyEqual(nan, 3, 1.0));
  EXPECT_FALSE(checkNearlyEqual(3, 3, nan));
  // The NaN failures printed too; that text is drained.
  output();
}

TEST_F(DrawingChecksTest, ACaseThatNeverLookedNeverPurges) {
  struct Row {
    InitializeKind initialize;
    CleanupKind cleanup;
    bool purges;
  };
  // Only DrawingCheck makes Purge or EraseAndPurge remove anything. Nothing does nothing. Without
  // the check, a purge could take objects that were in the drawing before the case ran.
  const Row rows[] = {
      {InitializeKind::DrawingCheck, CleanupKind::Purge, true},
      {InitializeKind::DrawingCheck, CleanupKind::EraseAndPurge, true},
      {InitializeKind::DrawingCheck, CleanupKind::Nothing, false},
      {InitializeKind::None, CleanupKind::Purge, false},
      {InitializeKind::None, CleanupKind::EraseAndPurge, false},
  };
  for (const Row& row : rows) {
    // The trace label is initialize*10 + cleanup, so each row shows as one number.
    SCOPED_TRACE(static_cast<int>(row.initialize) * 10 + static_cast<int>(row.cleanup));
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
    db = zcdbHostApplicationServices()->workingDatabase();
    KindCase test(L"t_case", row.initialize, row.cleanup, {});
    ASSERT_TRUE(test.Initialize());
    // What the drawing gained while the case ran (or a user's, for a case
    // that did not look).
    const ZcDbObjectId layer = addLayer(L"Unused");
    // An unused layer and an unused block are exactly what a purge removes.
    const ZcDbObjectId block = addBlock(L"Unused");
    test.Cleanup();
    EXPECT_EQ(layer.isErased(), row.purges);
    EXPECT_EQ(block.isErased(), row.purges);
    EXPECT_EQ(output(), L"");
  }

  // ZWTestCase's own clean-up follows the same rule.
  ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  db = zcdbHostApplicationServices()->workingDatabase();
  PlainCase looked;
  // ZWTestCase's Initialize performs the empty-drawing check, so its Cleanup purges. "never" skips
  // Initialize, so its layer is kept.
  ASSERT_TRUE(looked.Initialize());
  const ZcDbObjectId layer = addLayer(L"Other");
  looked.Cleanup();
  EXPECT_TRUE(layer.isErased());
  PlainCase never;
  const ZcDbObjectId kept = addLayer(L"Kept");
  never.Cleanup();
  EXPECT_FALSE(kept.isErased());
}

// A case that leaves the drawing as it found it (empty) leaves no change
// to save: the modification count goes back to what the case found. A
// drawing left otherwise, or a case that never looked, keeps its count.
TEST_F(DrawingChecksTest, TheCountGoesBackOnlyWhenTheDrawingIsLeftAsFound) {
  struct Row {
    const char* what;
    InitializeKind initialize;
    std::function<void(SelfTestFixture&)> work;
    bool countBack;
  };
  // The count returns only when the clean-up takes away everything added. An entity or group left
  // behind keeps the higher count, as does any case without the check.
  const Row rows[] = {
      {"layer and block the purge takes", InitializeKind::DrawingCheck,
       [](SelfTestFixture& f) {
         f.addLayer(L"Unused");
         f.addBlock(L"Unused");
       },
       true},
      {"entity erased", InitializeKind::DrawingCheck,
       [](SelfTestFixture&) { eraseEntity(addEntity(new ZcDbCircle())); }, true},
      {"entity left", InitializeKind::DrawingCheck, [](SelfTestFixture&) { addEntity(new ZcDbCircle()); }, false},
      {"group left", InitializeKind::DrawingCheck, [](SelfTestFixture& f) { f.addGroup(L"Kept"); }, false},
      {"case that never looked", InitializeKind::None,
       [](SelfTestFixture& f) { f.addLayer(L"Unused"); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
    db = zcdbHostApplicationServices()->workingDatabase();
    // The count is taken from the new drawing before Initialize, which is the value the case must
    // restore.
    const std::uint64_t found = db->modificationCount();
    KindCase test(L"t_case", row.initialize, CleanupKind::Purge, {});
    ASSERT_TRUE(test.Initialize());
    row.work(*this);
    test.Cleanup();
    EXPECT_EQ(db->modificationCount() == found, row.countBack);
    // Drains whatever the row's work printed.
    output();
  }
}

}  // namespace
