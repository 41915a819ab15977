/*
 * Tests for the drawing helpers: layer and block listing, appending entities to blocks, the
 * UI_Block and UI_Entity wrappers, purging blocks and layers, and loading a block from a drawing
 * file. Each DrawingUtilitiesTest case builds its objects in the fixture's drawing, calls the
 * helper, then checks statuses, erased flags, name lists and the text left on the command line,
 * which zcCommandLineTake reads and empties. The load tests replace the drawing-file reader with a
 * lambda that records each path it is given and either builds a small drawing or refuses. The
 * reader must be installed after the grid classes are registered and removed before they are
 * unloaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingUtilities.h"
#include "Printer.h"
#include "tests/support/DrawingFixture.h"
#include "zc/dbentities.h"
#include "zc/doc.h"
#include "zc/output.h"

namespace {

// An entity that moves with a transformation, so that a transformation can
// succeed; a transformation it refuses fails with the status asked for.
class MovableEntity : public ZcDbEntity {
 public:
  // Asserts write access first, so a call on an entity that was not opened for write fails there
  // rather than moving it. A refusal returns before the point moves, leaving position unchanged.
  Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& transform) override {
    assertWriteEnabled();
    // Any status other than eOk in refusal is returned as it is, so a test can check that the
    // wrapper passes the entity's own status on.
    if (refusal != Zcad::eOk) return refusal;
    position.transformBy(transform);
    return Zcad::eOk;
  }
  // The only state the transformation changes, so a test can read it to see whether the move
  // happened.
  ZcGePoint3d position;
  Zcad::ErrorStatus refusal = Zcad::eOk;
};

// Copies the names into a std::vector of wide strings so that whole lists can be compared with
// EXPECT_EQ, order included.
std::vector<std::wstring> toVector(const CStringArray& names) {
  std::vector<std::wstring> out;
  for (const CString& name : names) out.push_back(name.str());
  return out;
}

// The utilities never touch an object outside its open.
class DrawingUtilitiesTest : public DrawingFixture {
 protected:
  // With all false, the default layers "0" and "DEFPOINTS" are left out; with true, every layer is
  // listed in table order.
  static std::vector<std::wstring> layers(bool all) {
    CStringArray names;
    listLayerNames(names, all);
    return toVector(names);
  }

  // The listing status is checked here, so every caller fails on a bad status as well as on wrong
  // names.
  static std::vector<std::wstring> blocks() {
    CStringArray names;
    EXPECT_EQ(listBlockNames(names), Zcad::eOk);
    return toVector(names);
  }

  // Asks the id rather than opening the object, so an erased block or layer can be checked without
  // reopening it.
  static bool isErased(ZcDbObjectId id) { return id.isErased(); }
};

using Names = std::vector<std::wstring>;

// Only the exact names "0" and "DEFPOINTS" count: a change of case, an extra character or
// surrounding spaces make a name ordinary.
TEST(DefaultLayers, OnlyTheTwoExactNames) {
  struct Case {
    const wchar_t* name;
    bool isDefault;
  };
  // "Defpoints" and "defpoints" differ from "DEFPOINTS" only in case, and " 0" and "DEFPOINTS "
  // only in one space, so a comparison that ignores case or trims would fail these cases.
  const Case cases[] = {{L"0", true},          {L"DEFPOINTS", true}, {L"Defpoints", false},
                        {L"defpoints", false}, {L"00", false},       {L"", false},
                        {L" 0", false},        {L"DEFPOINTS ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.name).toUtf8());
    EXPECT_EQ(isDefaultLayer(c.name), c.isDefault);
  }
}

// A new drawing holds only layer "0", so without defaults the list is empty.
TEST_F(DrawingUtilitiesTest, LayerNamesInTableOrderWithOrWithoutDefaults) {
  EXPECT_EQ(layers(false), Names{});
  EXPECT_EQ(layers(true), Names{L"0"});

  addLayer(L"Walls");
  addLayer(L"DEFPOINTS");
  addLayer(L"Defpoints2");
  // "Defpoints2" only starts like a default name, so it stays, and the order is that of the layer
  // table, not of the names.
  EXPECT_EQ(layers(false), (Names{L"Walls", L"Defpoints2"}));
  EXPECT_EQ(layers(true), (Names{L"0", L"Walls", L"DEFPOINTS", L"Defpoints2"}));
}

// Of the star names, only the layout blocks are left out: "*U1" is listed even though it also
// starts with a star.
TEST_F(DrawingUtilitiesTest, BlockNamesLeaveOutLayoutsOnly) {
  EXPECT_EQ(blocks(), Names{});
  addBlock(L"Door");
  addBlock(L"*U1");
  addBlock(L"*Paper_Space1");
  EXPECT_EQ(blocks(), (Names{L"Door", L"*U1"}));
  // modelSpaceId must give the same record as a lookup by the model space's name.
  EXPECT_EQ(modelSpaceId(), UI_Block(L"*Model_Space", false).record);
}

// Covers, in order, a null entity, an owner that is not a block, an owner that cannot be opened
// and the null owner, which stands for model space.
TEST_F(DrawingUtilitiesTest, AppendNeedsAnEntityAndABlockAsOwner) {
  EXPECT_EQ(appendToBlock(nullptr, ZcDbObjectId::kNull), Zcad::eNullEntityPointer);

  auto* entity = new ZcDbCircle();
  const ZcDbObjectId layer = addLayer(L"Walls");
  // A layer record is not a block, so the append is refused and the entity stays outside the
  // database with a null id.
  EXPECT_EQ(appendToBlock(entity, layer), Zcad::eWrongObjectType);
  EXPECT_EQ(entity->database(), nullptr);
  EXPECT_TRUE(entity->objectId().isNull());
  ZcDbLayerTableRecord* record = nullptr;
  ASSERT_EQ(zcdbOpenObject(record, layer, ZcDb::kForWrite), Zcad::eOk);  // the owner was closed again
  record->close();

  // An owner that does not open gives the open's status.
  const ZcDbObjectId door = addBlock(L"Door");
  ZcDbObject* opened = nullptr;
  ASSERT_EQ(zcdbOpenObject(opened, door, ZcDb::kForRead), Zcad::eOk);
  // The door block is held open for read, so opening it for write fails and that open status is
  // returned unchanged.
  EXPECT_EQ(appendToBlock(entity, door), Zcad::eWasOpenForRead);
  opened->close();

  // The null owner is model space; the caller closes the entity.
  ASSERT_EQ(appendToBlock(entity, ZcDbObjectId::kNull), Zcad::eOk);
  // On success the entity stays open for write, so the test must close it before reading model
  // space.
  EXPECT_EQ(entity->database(), db);
  EXPECT_EQ(entity->ownerId(), modelSpaceId());
  EXPECT_TRUE(entity->isWriteEnabled());
  const ZcDbObjectId id = entity->objectId();
  EXPECT_EQ(entity->close(), Zcad::eOk);

  // Model space was empty before, so after the append it holds exactly one id, the appended
  // entity's.
  ZcDbObjectIdArray ids;
  EXPECT_EQ(UI_Block(modelSpaceId()).entityIds(ids), Zcad::eOk);
  EXPECT_EQ(ids.length(), 1);
  EXPECT_EQ(ids[0], id);
}

// Three circles go into the door block and the second is erased, so entityIds must skip it and
// give first and third in that order.
TEST_F(DrawingUtilitiesTest, BlockByNameByRecordAndByReference) {
  const ZcDbObjectId door = addBlock(L"Door");
  const ZcDbObjectId first = addEntity(new ZcDbCircle(), door);
  const ZcDbObjectId second = addEntity(new ZcDbCircle(), door);
  const ZcDbObjectId third = addEntity(new ZcDbCircle(), door);
  ZcDbObject* object = nullptr;
  ASSERT_EQ(zcdbOpenObject(object, second, ZcDb::kForWrite), Zcad::eOk);
  object->erase();
  object->close();
  const ZcDbObjectId reference = addEntity(new ZcDbBlockReference(ZcGePoint3d(), door));

  UI_Block byName(L"door", false);  // names are looked up ignoring case
  EXPECT_EQ(byName.record, door);
  EXPECT_EQ(byName.recordName(), CString(L"Door"));
  ZcDbObjectIdArray ids;
  ids.append(reference);
  EXPECT_EQ(byName.entityIds(ids), Zcad::eOk);  // appended after what was there
  EXPECT_EQ(ids.length(), 3);
  // Index 0 keeps the reference that was already in the array, so the block's ids start at index
  // 1.
  EXPECT_EQ(ids[1], first);
  EXPECT_EQ(ids[2], third);

  // A wrapper built from the record's id fills in the name as well as the record.
  EXPECT_EQ(UI_Block(door).name, CString(L"Door"));
  const UI_Block byReference(reference);
  EXPECT_EQ(byReference.record, door);
  EXPECT_EQ(byReference.name, CString(L"Door"));

  // Anything else leaves the wrapper empty.
  for (const ZcDbObjectId id : {first, ZcDbObjectId::kNull, second}) {
    // An id of an ordinary entity, the null id and an erased entity's id each leave record null
    // and both names empty.
    const UI_Block empty(id);
    EXPECT_TRUE(empty.record.isNull());
    EXPECT_TRUE(empty.name.IsEmpty());
    EXPECT_TRUE(empty.recordName().IsEmpty());
  }
  // None of these lookups prints anything.
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// A missing block is only reported by name; its name is never read as a file, whatever path it
// looks like.
TEST_F(DrawingUtilitiesTest, AMissingBlockIsReportedNeverLoaded) {
  // Names that look like a relative and an absolute path must be treated as plain block names like
  // the first.
  for (const wchar_t* name : {L"Window", L"../drawings/Window.dwg", L"/etc/passwd"}) {
    SCOPED_TRACE(CString(name).toUtf8());
    const UI_Block quiet(name, false);
    EXPECT_TRUE(quiet.record.isNull());
    EXPECT_EQ(zcCommandLineTake(), L"");

    // With the second argument true, a block that is not found is reported on the command line,
    // still without reading any file.
    UI_Block asked(name, true);
    EXPECT_TRUE(asked.record.isNull());
    EXPECT_EQ(asked.name, CString(name));  // the name is not cut down to a file name
    // The message holds the whole name as given, between a leading and a trailing newline.
    EXPECT_EQ(zcCommandLineTake(), std::wstring(L"\nIt's not possible to load file: ") + name + L"\n");

    ZcDbObjectIdArray ids;
    ids.append(modelSpaceId());
    // With no record the wrapper gives eBlockNotFound and leaves the array as it was: one model
    // space id.
    EXPECT_EQ(asked.entityIds(ids), Zcad::eBlockNotFound);
    EXPECT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], modelSpaceId());
    // With no record there is nothing to erase, so eNullPtr is returned.
    EXPECT_EQ(asked.eraseIfUnreferenced(), Zcad::eNullPtr);
  }
  // No lookup of a missing name creates a block.
  EXPECT_EQ(blocks(), Names{});
}

// Door is referenced by an insert in model space and Window is not, so only Window may be erased.
TEST_F(DrawingUtilitiesTest, PurgeBlocksKeepsReferencedOnesAndSaysSo) {
  const ZcDbObjectId door = addBlock(L"Door");
  const ZcDbObjectId window = addBlock(L"Window");
  addEntity(new ZcDbBlockReference(ZcGePoint3d(), door));

  // The status of the block that could not be purged is returned even though Window was purged.
  EXPECT_EQ(purgeBlocks(), Zcad::eBlockIsReferenced);
  EXPECT_EQ(zcCommandLineTake(), L"\nFailed to purge block: Door");
  EXPECT_FALSE(isErased(door));
  EXPECT_TRUE(isErased(window));
  EXPECT_EQ(blocks(), Names{L"Door"});
  // The single-block purge refuses the same way while the reference exists.
  EXPECT_EQ(UI_Block(L"Door", false).eraseIfUnreferenced(), Zcad::eBlockIsReferenced);
  EXPECT_FALSE(isErased(modelSpaceId()));

  // Nothing to purge: nothing printed, eOk.
  ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  // With nothing to purge, eOk is returned and nothing is printed.
  EXPECT_EQ(purgeBlocks(), Zcad::eOk);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// Door is held open for read, so its erase cannot get write access; Window is still purged.
TEST_F(DrawingUtilitiesTest, PurgeBlocksReportsABlockItCannotOpen) {
  const ZcDbObjectId door = addBlock(L"Door");
  addBlock(L"Window");
  ZcDbObject* held = nullptr;
  ASSERT_EQ(zcdbOpenObject(held, door, ZcDb::kForRead), Zcad::eOk);
  // The status returned is the one from failing to open Door.
  EXPECT_EQ(purgeBlocks(), Zcad::eWasOpenForRead);
  held->close();
  // The message names the block by its name and is the same as for a referenced block.
  EXPECT_EQ(zcCommandLineTake(), L"\nFailed to purge block: Door");
  EXPECT_EQ(blocks(), Names{L"Door"});
}

// Unused is erased; Used holds a circle and DEFPOINTS is a default, so both stay.
TEST_F(DrawingUtilitiesTest, PurgeLayersErasesOnlyUnusedLayers) {
  const ZcDbObjectId used = addLayer(L"Used");
  const ZcDbObjectId unused = addLayer(L"Unused");
  addLayer(L"DEFPOINTS");
  auto* circle = new ZcDbCircle();
  ASSERT_EQ(circle->setLayer(L"Used"), Zcad::eOk);
  const ZcDbObjectId circleId = addEntity(circle);

  // A purge that skips used and default layers prints nothing and returns eOk.
  EXPECT_EQ(purgeLayers(), Zcad::eOk);
  EXPECT_EQ(zcCommandLineTake(), L"");
  EXPECT_TRUE(isErased(unused));
  EXPECT_FALSE(isErased(used));
  // Layer "0" is listed because all is true; it is a default too and is never purged.
  EXPECT_EQ(layers(true), (Names{L"0", L"Used", L"DEFPOINTS"}));

  // Once its entity is gone the layer goes too.
  ZcDbObject* object = nullptr;
  ASSERT_EQ(zcdbOpenObject(object, circleId, ZcDb::kForWrite), Zcad::eOk);
  object->erase();
  object->close();
  // Erasing the circle leaves Used with no entity, so this second purge erases it.
  EXPECT_EQ(purgeLayers(), Zcad::eOk);
  EXPECT_TRUE(isErased(used));
  EXPECT_EQ(layers(false), Names{});
}

// A layer held open for read cannot be erased; the purge reports it and goes on to the next layer.
TEST_F(DrawingUtilitiesTest, PurgeLayersReportsALayerItCannotOpenAndGoesOn) {
  const ZcDbObjectId held = addLayer(L"Held");
  const ZcDbObjectId free = addLayer(L"Free");
  ZcDbObject* reader = nullptr;
  ASSERT_EQ(zcdbOpenObject(reader, held, ZcDb::kForRead), Zcad::eOk);
  // The returned status is the open failure for Held, while Free is still erased.
  EXPECT_EQ(purgeLayers(), Zcad::eWasOpenForRead);
  reader->close();
  EXPECT_EQ(zcCommandLineTake(), std::wstring(L"\n es: ") + zcadErrorStatusText(Zcad::eWasOpenForRead) +
                                     L"\nfailed to purge layer: Held");
  // Held stays because its erase never got write access.
  EXPECT_FALSE(isErased(held));
  // Free comes after the failure and is still erased, so the purge did not stop at Held.
  EXPECT_TRUE(isErased(free));
}

// The wrapper leaves an entity in the open state it found it in: open stays open, closed is closed
// again.
TEST_F(DrawingUtilitiesTest, EraseKeepsTheOpenStateItFound) {
  auto* open = new ZcDbCircle();
  ASSERT_EQ(appendToBlock(open), Zcad::eOk);  // open for write
  // The entity is open for write here, so the wrapper erases it without opening it.
  UI_Entity wrapped(open);
  EXPECT_EQ(wrapped.erase(), Zcad::eOk);
  EXPECT_TRUE(open->isErased());
  EXPECT_TRUE(open->isWriteEnabled());  // left open
  EXPECT_EQ(open->close(), Zcad::eOk);

  // A closed entity is opened for the erase and closed again.
  const ZcDbObjectId closedId = addEntity(new ZcDbCircle());
  ZcDbEntity* closed = nullptr;
  ASSERT_EQ(zcdbOpenObject(closed, closedId, ZcDb::kForRead), Zcad::eOk);
  closed->close();
  // The pointer is of an entity that is closed, so the wrapper must open it by id to erase it.
  UI_Entity second(closed);
  EXPECT_EQ(second.erase(), Zcad::eOk);
  EXPECT_TRUE(closedId.isErased());
  EXPECT_FALSE(closed->isWriteEnabled());
  // After the erase the wrapper has closed the entity again and no longer counts it as opened by
  // itself.
  EXPECT_FALSE(second.isOpenedHere());

  // Erased entities are not reopened; a reader elsewhere blocks the erase.
  EXPECT_EQ(second.erase(), Zcad::eWasErased);
  // An entity held open for read elsewhere cannot be opened for write by the wrapper, and its
  // erase status is the open failure.
  const ZcDbObjectId readId = addEntity(new ZcDbCircle());
  ZcDbEntity* reader = nullptr;
  ASSERT_EQ(zcdbOpenObject(reader, readId, ZcDb::kForRead), Zcad::eOk);
  // The failed erase leaves the entity in place.
  EXPECT_EQ(UI_Entity(reader).erase(), Zcad::eWasOpenForRead);
  EXPECT_FALSE(readId.isErased());
  reader->close();

  // A default-built wrapper holds no entity, so each operation gives eNullPtr.
  UI_Entity nothing;
  EXPECT_EQ(nothing.erase(), Zcad::eNullPtr);
  EXPECT_EQ(nothing.reopen(ZcDb::kForRead), Zcad::eNullPtr);
  EXPECT_EQ(nothing.close(), Zcad::eNullPtr);
  EXPECT_EQ(nothing.transformBy(ZcGeMatrix3d()), Zcad::eNullPtr);
}

// open marks the wrapper as the one that opened the entity, so only one close is allowed
// afterwards.
TEST_F(DrawingUtilitiesTest, OpenMarksTheWrapperAndReopensById) {
  const ZcDbObjectId id = addEntity(new ZcDbCircle());
  ZcDbEntity* entity = nullptr;
  ASSERT_EQ(zcdbOpenObject(entity, id, ZcDb::kForRead), Zcad::eOk);
  entity->close();
  UI_Entity wrapped(entity);
  // Opened here for write, so isOpenedHere is true and the entity can be changed.
  EXPECT_EQ(wrapped.open(ZcDb::kForWrite), Zcad::eOk);
  EXPECT_TRUE(wrapped.isOpenedHere());
  EXPECT_TRUE(entity->isWriteEnabled());
  EXPECT_EQ(wrapped.close(), Zcad::eOk);
  // A second close finds the entity already closed and gives eInvalidOpenState.
  EXPECT_EQ(wrapped.close(), Zcad::eInvalidOpenState);
}

// The wrapper opens the entity for write, calls its transformBy, closes it again and returns the
// entity's status.
TEST_F(DrawingUtilitiesTest, TransformReportsWhatTheEntityReturned) {
  auto* movable = new MovableEntity();
  const ZcDbObjectId id = addEntity(movable);
  // The entity is closed after addEntity, so the wrapper opens it itself.
  UI_Entity wrapped(movable);
  EXPECT_EQ(wrapped.transformBy(ZcGeMatrix3d::translation(ZcGeVector3d(5, 6, 0))), Zcad::eOk);
  EXPECT_EQ(movable->position, ZcGePoint3d(5, 6, 0));
  // Closed again after the transform, as before it.
  EXPECT_FALSE(movable->isWriteEnabled());

  movable->refusal = Zcad::eInvalidInput;
  // The entity's refusal reaches the caller unchanged.
  EXPECT_EQ(wrapped.transformBy(ZcGeMatrix3d()), Zcad::eInvalidInput);
  ZcDbCircle unowned;
  // An entity on the stack that is in no database cannot be opened by id, so eNotApplicable is
  // given.
  EXPECT_EQ(UI_Entity(&unowned).transformBy(ZcGeMatrix3d()), Zcad::eNotApplicable);
  EXPECT_FALSE(id.isErased());
}

// The group is found through the entity's reactors, and only a group that still holds the entity
// and is not erased counts.
TEST_F(DrawingUtilitiesTest, GroupsAreFoundThroughTheEntitysReactors) {
  const ZcDbObjectId loose = addEntity(new ZcDbCircle());
  auto* member = new ZcDbCircle();
  const ZcDbObjectId memberId = addEntity(member);
  const ZcDbObjectId other = addGroup(L"Other", {loose});
  const ZcDbObjectId group = addGroup(L"Seams", {memberId});

  UI_Entity wrapped(member);
  ZcDbObjectId found;
  // Two groups exist, and the member's reactors lead only to Seams, not to Other.
  ASSERT_TRUE(wrapped.getGroupId(found));
  EXPECT_EQ(found, group);
  EXPECT_NE(found, other);
  ZcDbObject* opened = nullptr;
  EXPECT_EQ(wrapped.openGroup(opened), Zcad::eOk);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->objectId(), group);
  // openGroup opens the group and closes it before returning, so the caller gets a closed object
  // and must open it again to use it.
  EXPECT_FALSE(opened->isReadEnabled());  // closed again before it is handed out

  // Out of the group: no group, no pointer.
  ZcDbGroup* seams = nullptr;
  ASSERT_EQ(zcdbOpenObject(seams, group, ZcDb::kForWrite), Zcad::eOk);
  ASSERT_EQ(seams->remove(memberId), Zcad::eOk);
  seams->close();
  found = ZcDbObjectId::kNull;
  EXPECT_FALSE(wrapped.getGroupId(found));
  EXPECT_TRUE(found.isNull());
  // A non-null sentinel, so the test can see that openGroup sets the pointer to null when there is
  // no group.
  opened = reinterpret_cast<ZcDbObject*>(&found);
  // After the removal no reactor leads to a group, so eKeyNotFound is given.
  EXPECT_EQ(wrapped.openGroup(opened), Zcad::eKeyNotFound);
  EXPECT_EQ(opened, nullptr);

  // An erased group no longer counts.
  ZcDbEntity* looseEntity = nullptr;
  ASSERT_EQ(zcdbOpenObject(looseEntity, loose, ZcDb::kForRead), Zcad::eOk);
  looseEntity->close();
  // The loose circle's group is Other while that group is live.
  EXPECT_TRUE(UI_Entity(looseEntity).getGroupId(found));
  EXPECT_EQ(found, other);
  ZcDbObject* otherGroup = nullptr;
  ASSERT_EQ(zcdbOpenObject(otherGroup, other, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_EQ(otherGroup->erase(), Zcad::eOk);
  otherGroup->close();
  // Once Other is erased, the circle's reactor no longer leads to a live group.
  EXPECT_FALSE(UI_Entity(looseEntity).getGroupId(found));
}

}  // namespace

// ---------------------------------------------------------------- inserting a drawing file

#include "TempFolder.h"
#include "TestGrid.h"

namespace {

// A drawing file as the host program's reader would give it: a layer of
// its own and two grids; or a refusal. The paths asked for are kept.
class BlockLoadingTest : public DrawingUtilitiesTest {
 protected:
  // Registers the grid classes before installing the reader, because the reader creates TestGrid
  // objects.
  void SetUp() override {
    DrawingUtilitiesTest::SetUp();
    DynamicGridEnt::rxInit();
    TestGrid::rxInit();
    folder.write("skirt.sdwg", "a drawing");
    // The reader records every path and sets drawing to null before deciding, so a refusal hands
    // back no drawing.
    zcdbSetDrawingFileReader([this](const std::wstring& path, ZcDbDatabase*& drawing) {
      asked.push_back(path);
      drawing = nullptr;
      // A refusal stops here with eCorruptData, before any drawing is built.
      if (readerRefuses) return Zcad::eCorruptData;
      drawing = new ZcDbDatabase(true, true);
      ZcDbLayerTable* layers = nullptr;
      drawing->getLayerTable(layers, ZcDb::kForWrite);
      auto* layer = new ZcDbLayerTableRecord;
      layer->setName(L"Kontur");
      ZcCmColor green;
      green.setColorIndex(3);
      layer->setColor(green);
      layers->add(layer);
      layer->close();
      layers->close();
      // One grid per base point goes into the new drawing's model space, each on the layer made
      // above.
      for (const ZcGePoint3d& base : kBases) {
        auto* grid = new TestGrid;
        grid->setBasePoint(base);
        EXPECT_EQ(appendToBlock(grid, modelSpaceId(drawing)), Zcad::eOk);
        grid->setLayer(L"Kontur");
        grid->close();
      }
      return Zcad::eOk;
    });
  }
  // Undoes SetUp in reverse order: the reader goes first, then the classes it creates objects of.
  void TearDown() override {
    zcdbSetDrawingFileReader(nullptr);
    TestGrid::registration().unload();
    DynamicGridEnt::registration().unload();
    DrawingUtilitiesTest::TearDown();
  }

  // 1.0 / 3.0 cannot be written exactly as a decimal, so an exact compare after loading shows the
  // value was carried over bit for bit.
  static inline const ZcGePoint3d kBases[] = {ZcGePoint3d(1.0 / 3.0, 2, 0), ZcGePoint3d(-5, 7.25, 1)};
  // Holds the files the tests read; "skirt.sdwg" is written in SetUp.
  TempFolder folder;
  // Every path passed to the reader, in order, so a test can count the reads.
  std::vector<std::wstring> asked;
  // Set by a test to make the reader return eCorruptData.
  bool readerRefuses = false;
};

// The file's entities become a block under the name given to UI_Block, and its layer, colour
// included, is brought into the drawing.
TEST_F(BlockLoadingTest, ADrawingFileGivenByPathBecomesABlock) {
  UI_Block block(L"Spódnica", false);
  // The path is given as it is, so the reader is asked for exactly that path once.
  EXPECT_EQ(block.loadFromFile(folder.text("skirt.sdwg")), Zcad::eOk);
  EXPECT_EQ(asked, std::vector<std::wstring>{folder.text("skirt.sdwg").str()});
  EXPECT_EQ(block.recordName(), CString(L"Spódnica"));
  ZcDbObjectIdArray ids;
  ASSERT_EQ(block.entityIds(ids), Zcad::eOk);
  ASSERT_EQ(ids.length(), 2);
  for (int i = 0; i < 2; ++i) {
    TestGrid* grid = nullptr;
    ASSERT_EQ(zcdbOpenObject(grid, ids[i], ZcDb::kForRead), Zcad::eOk);
    // Exact comparison: the base point must pass through filing without any rounding.
    EXPECT_TRUE(grid->getBasePoint() == kBases[i]);  // copied through its filing
    EXPECT_EQ(grid->layer(), CString(L"Kontur"));
    grid->close();
  }
  ZcDbLayerTableRecord* layer = nullptr;
  ZcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getLayerTable(layers, ZcDb::kForRead), Zcad::eOk);
  ASSERT_EQ(layers->getAt(L"Kontur", layer, ZcDb::kForRead), Zcad::eOk);
  layers->close();
  EXPECT_EQ(layer->color().colorIndex(), 3);
  layer->close();
  // ids already holds the block's two ids, and entityIds appends, so a length of 2 shows model
  // space received no entities.
  EXPECT_TRUE(UI_Block(L"*Model_Space", false).entityIds(ids) == Zcad::eOk && ids.length() == 2);

  // A block that is there is not loaded again.
  EXPECT_EQ(UI_Block(L"spódnica", false).loadFromFile(folder.text("skirt.sdwg")), Zcad::eOk);
  // The block already exists (names ignore case), so the reader is not asked again.
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// Only a path given as such is read: nothing is made of the block's name,
// and what the reader or the drawing refuses leaves no block behind.
TEST_F(BlockLoadingTest, WhatCannotBeReadIsRefusedAndLeavesNoBlock) {
  // A file named after the block is in the folder, so a path built from the block's name would
  // find it.
  folder.write("Spodnica.dwg", "a drawing");
  folder.write("bad.dxf", "not a drawing");
  // Each case gives the path, whether the reader refuses, whether any reader is installed, the
  // expected status and how many reads are expected.
  struct Case {
    const char* name;
    CString path;
    bool refuse;
    bool withReader;
    Zcad::ErrorStatus status;
    std::size_t reads;
  };
  const Case cases[] = {
      {"NoPath", L"", false, true, Zcad::eFileNotFound, 0},
      {"NoSuchFile", folder.text("missing.sdwg"), false, true, Zcad::eFileNotFound, 0},
      // The folder of "<folder>/Spodnica.dwg": never completed by the name.
      {"FolderOfABlockNamedFile", folder.text("") + L"/", false, true, Zcad::eFileNotFound, 0},
      {"RefusedByTheReader", folder.text("bad.dxf"), true, true, Zcad::eCorruptData, 1},
      {"NoReader", folder.text("skirt.sdwg"), false, false, Zcad::eNotImplementedYet, 0},
  };
  // The NoReader case removes the reader and it stays removed, so that case must remain last.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asked.clear();
    readerRefuses = c.refuse;
    // Without a reader the load gives eNotImplementedYet before any read.
    if (!c.withReader) zcdbSetDrawingFileReader(nullptr);
    UI_Block block(L"Spodnica", false);
    // A load that fails leaves the record null and no block in the drawing.
    EXPECT_EQ(block.loadFromFile(c.path), c.status);
    EXPECT_EQ(asked.size(), c.reads);
    EXPECT_TRUE(block.record.isNull());
    EXPECT_EQ(blocks(), Names{});
  }
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// Invisibility of an attribute definition in the source drawing is copied to the block's
// definition with the same tag.
TEST_F(BlockLoadingTest, InvisibleAttributesStayInvisibleInTheBlock) {
  const ZcDbObjectId block = addBlock(L"Metka");
  const auto definition = [](const wchar_t* tag, bool invisible) {
    auto* d = new ZcDbAttributeDefinition;
    d->setTag(tag);
    d->setInvisible(invisible);
    return d;
  };
  const ZcDbObjectId first = addEntity(definition(L"ROZMIAR", false), block);
  const ZcDbObjectId last = addEntity(definition(L"rozmiar", false), block);
  const ZcDbObjectId other = addEntity(definition(L"INNY", false), block);

  // Uses a loader with the source drawing set by hand, so no file is read.
  UI_BlockLoader loader(L"unused", L"Metka");
  // The source drawing gets one invisible "Rozmiar" definition and one visible "INNY".
  loader.source = new ZcDbDatabase(true, true);
  loader.sourceModelSpace = modelSpaceId(loader.source);
  addEntity(definition(L"Rozmiar", true), loader.sourceModelSpace);
  addEntity(definition(L"INNY", false), loader.sourceModelSpace);

  ZcDbObjectId found;
  // Tags are matched ignoring case, and of two matches in the block the later one is returned.
  EXPECT_EQ(loader.findAttributeDefinition(L"rOzMiAr", found), Zcad::eOk);
  EXPECT_EQ(found, last);  // of several, the last
  ZcDbObjectId none;
  // A tag not in the block is not an error: eOk with a null id.
  EXPECT_EQ(loader.findAttributeDefinition(L"BRAK", none), Zcad::eOk);
  EXPECT_TRUE(none.isNull());

  // Only the definition that findAttributeDefinition picks for the invisible source tag is made
  // invisible.
  EXPECT_EQ(loader.copyInvisibleAttributes(), Zcad::eOk);
  const auto invisible = [](ZcDbObjectId id) {
    ZcDbAttributeDefinition* d = nullptr;
    EXPECT_EQ(zcdbOpenObject(d, id, ZcDb::kForRead), Zcad::eOk);
    const bool result = d && d->isInvisible();
    if (d) d->close();
    return result;
  };
  // The first of the two matching tags is not the one picked, so it stays visible; INNY is visible
  // in the source and stays visible.
  EXPECT_FALSE(invisible(first));
  EXPECT_TRUE(invisible(last));
  EXPECT_FALSE(invisible(other));
  EXPECT_EQ(zcCommandLineTake(), L"");
}

}  // namespace
