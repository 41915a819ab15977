// Objects, ids, the open protocol, the database's tables, groups and
// documents.
#include <gtest/gtest.h>

#include <functional>

#include "zc/db.h"
#include "zc/dbentities.h"
#include "zc/doc.h"
#include "zc/output.h"

namespace {

using Zcad::ErrorStatus;

// Appends `entity` to the model space of `db`; the entity stays open for
// write, as the host leaves it.
ZcDbObjectId append(ZcDbDatabase& db, ZcDbEntity* entity) {
  // Opens the current space for write, appends and closes the space again. The entity is left open
  // for write, so the caller must close it. EXPECT rather than ASSERT lets the helper still return
  // the id it got.
  ZcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(zcdbOpenObject(space, db.currentSpaceId(), ZcDb::kForWrite), Zcad::eOk);
  ZcDbObjectId id;
  EXPECT_EQ(space->appendZcDbEntity(id, entity), Zcad::eOk);
  space->close();
  return id;
}

// For tests that need only the id; once closed, the entity is owned by the database.
ZcDbObjectId appendClosed(ZcDbDatabase& db, ZcDbEntity* entity) {
  const ZcDbObjectId id = append(db, entity);
  entity->close();
  return id;
}

// Adds the record through the layer table opened for write, then closes both the record and the
// table; the id is all the caller keeps.
ZcDbObjectId addLayer(ZcDbDatabase& db, const wchar_t* name) {
  ZcDbLayerTable* table = nullptr;
  EXPECT_EQ(db.getLayerTable(table, ZcDb::kForWrite), Zcad::eOk);
  auto* record = new ZcDbLayerTableRecord;
  EXPECT_EQ(record->setName(name), Zcad::eOk);
  ZcDbObjectId id;
  EXPECT_EQ(table->add(id, record), Zcad::eOk);
  record->close();
  table->close();
  return id;
}

// Lists block names in table order, as stored (not folded). skipErased goes both to newIterator
// and to each step, so with false the erased records are listed too.
std::vector<CString> blockNames(const ZcDbDatabase& db, bool skipErased = true) {
  ZcDbBlockTable* table = nullptr;
  EXPECT_EQ(db.getBlockTable(table, ZcDb::kForRead), Zcad::eOk);
  ZcDbSymbolTableIterator* it = nullptr;
  table->newIterator(it, true, skipErased);
  std::vector<CString> names;
  for (; !it->done(); it->step(true, skipErased)) {
    ZcDbSymbolTableRecord* record = nullptr;
    EXPECT_EQ(it->getRecord(record, ZcDb::kForRead, true), Zcad::eOk);
    CString name;
    record->getName(name);
    names.push_back(name);
    record->close();
  }
  delete it;
  table->close();
  return names;
}

// ---------------------------------------------------------------- class descriptors

// A module's entity class as modules register theirs: by name, with the
// host's entity class named as parent.
class ModuleGrid : public ZcDbEntity {
  // A ZcDbEntity subclass with no members of its own; its class descriptor is the one that the
  // class test registers.
  ZC_RX_DECLARE_MEMBERS(ModuleGrid)
};
ZcRxClass* g_moduleGridClass = nullptr;
// Returns whatever the test stored: null until newZcRxClass has run, and still the same pointer
// after deleteZcRxClass.
ZcRxClass* ModuleGrid::desc() { return g_moduleGridClass; }
ZcRxClass* ModuleGrid::isA() const { return desc(); }
// The factory handed to newZcRxClass: each call makes a new ModuleGrid for ZcRxClass::create.
ZcRxObject* newModuleGrid() { return new ModuleGrid; }

TEST(DbClasses, ModuleClassesDeriveFromTheRegisteredEntityClass) {
  ASSERT_NE(ZcDbEntity::desc(), nullptr);
  EXPECT_STREQ(ZcDbEntity::desc()->name(), L"AcDbEntity");
  EXPECT_EQ(zcrxClassDictionary()->at(L"AcDbEntity"), ZcDbEntity::desc());
  // Registers the class under its name with the parent given only by name ("AcDbEntity").
  // zcrxBuildClassHierarchy then links it to that parent, after which isDerivedFrom reaches
  // ZcDbObject through ZcDbEntity.
  g_moduleGridClass = newZcRxClass(L"ModuleGridForDbTest", L"AcDbEntity", 33, 4, 14, newModuleGrid,
                                   L"MODULEGRID", L"test");
  EXPECT_TRUE(zcrxBuildClassHierarchy());
  EXPECT_TRUE(g_moduleGridClass->isDerivedFrom(ZcDbObject::desc()));

  // create calls newModuleGrid. The cast to ZcDbEntity succeeds through the built hierarchy, and
  // the cast to ZcDbCircle returns null.
  ZcRxObject* made = g_moduleGridClass->create();
  ZcDbEntity* entity = ZcDbEntity::cast(made);
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(ZcDbCircle::cast(made), nullptr);
  ZcDbDatabase db;
  const ZcDbObjectId id = appendClosed(db, entity);  // the database deletes it
  ZcDbEntity* opened = nullptr;
  ASSERT_EQ(zcdbOpenObject(opened, id, ZcDb::kForRead), Zcad::eOk);
  // Opening returns the very object that was appended, not a copy.
  EXPECT_EQ(opened, entity);
  opened->close();
  // Removes the registration, so no later test sees this class.
  deleteZcRxClass(g_moduleGridClass);
}

// ---------------------------------------------------------------- open protocol

TEST(DbOpen, ReadsNestAndWriteNeedsTheObjectClosed) {
  ZcDbDatabase db;
  const ZcDbObjectId id = appendClosed(db, new ZcDbCircle);

  ZcDbObject *r1 = nullptr, *r2 = nullptr, *w = nullptr;
  // Read opens nest: both calls return the same object. A write open while readers remain fails
  // with eWasOpenForRead and sets the output to null.
  ASSERT_EQ(zcdbOpenObject(r1, id, ZcDb::kForRead), Zcad::eOk);
  ASSERT_EQ(zcdbOpenObject(r2, id, ZcDb::kForRead), Zcad::eOk);
  EXPECT_EQ(r1, r2);
  EXPECT_TRUE(r1->isReadEnabled());
  EXPECT_FALSE(r1->isWriteEnabled());
  EXPECT_EQ(zcdbOpenObject(w, id, ZcDb::kForWrite), Zcad::eWasOpenForRead);
  EXPECT_EQ(w, nullptr);
  // upgradeOpen needs a single reader. It fails while r2 is open and succeeds once r2 has closed.
  EXPECT_EQ(r1->upgradeOpen(), Zcad::eWasOpenForRead);  // two readers
  EXPECT_EQ(r2->close(), Zcad::eOk);
  EXPECT_EQ(r1->upgradeOpen(), Zcad::eOk);
  EXPECT_TRUE(r1->isWriteEnabled());
  // While the object is open for write, every further open fails with eWasOpenForWrite, whatever
  // mode is asked for.
  EXPECT_EQ(zcdbOpenObject(w, id, ZcDb::kForRead), Zcad::eWasOpenForWrite);
  EXPECT_EQ(zcdbOpenObject(w, id, ZcDb::kForWrite), Zcad::eWasOpenForWrite);
  // Opens and closes are counted: two read opens need two closes. r2 closed once already, so this
  // close balances r1's open, and a further close returns eInvalidOpenState.
  EXPECT_EQ(r1->downgradeOpen(), Zcad::eOk);
  EXPECT_EQ(r1->close(), Zcad::eOk);
  EXPECT_EQ(r1->close(), Zcad::eInvalidOpenState);  // closed once too often: refused
  EXPECT_FALSE(r1->isReadEnabled());

  // With every open balanced, the object opens for write again.
  ASSERT_EQ(zcdbOpenObject(w, id, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_EQ(w->close(), Zcad::eOk);
}

TEST(DbOpen, TypedOpenChecksTheClassAndLeavesTheObjectClosed) {
  ZcDbDatabase db;
  const ZcDbObjectId id = appendClosed(db, new ZcDbCircle);
  ZcDbEllipse* ellipse = nullptr;
  // A typed open checks the class. On a mismatch it returns eWrongObjectType, sets the output to
  // null and leaves the object closed, so the write open after it succeeds.
  EXPECT_EQ(zcdbOpenObject(ellipse, id, ZcDb::kForWrite), Zcad::eWrongObjectType);
  EXPECT_EQ(ellipse, nullptr);
  ZcDbEntity* entity = nullptr;
  ASSERT_EQ(zcdbOpenObject(entity, id, ZcDb::kForWrite), Zcad::eOk);  // not left open above
  EXPECT_TRUE(entity->isKindOf(ZcDbCircle::desc()));
  entity->close();

  ZcDbObject* none = nullptr;
  // The null id gives eNullPtr rather than a database lookup failure.
  EXPECT_EQ(zcdbOpenObject(none, ZcDbObjectId::kNull, ZcDb::kForRead), Zcad::eNullPtr);
}

TEST(DbOpen, ErasedObjectsOpenOnlyWhenAskedFor) {
  ZcDbDatabase db;
  const ZcDbObjectId id = appendClosed(db, new ZcDbCircle);
  ZcDbEntity* entity = nullptr;
  ASSERT_EQ(zcdbOpenObject(entity, id, ZcDb::kForRead), Zcad::eOk);
  // erase needs a write open; a second erase returns eWasErased.
  EXPECT_EQ(entity->erase(), Zcad::eNotOpenForWrite);
  ASSERT_EQ(entity->upgradeOpen(), Zcad::eOk);
  EXPECT_EQ(entity->erase(), Zcad::eOk);
  EXPECT_EQ(entity->erase(), Zcad::eWasErased);
  EXPECT_TRUE(entity->isErased());
  entity->close();

  // The id stays valid after erasing, and isErased reports the erased state.
  EXPECT_TRUE(id.isValid());
  EXPECT_TRUE(id.isErased());
  // A plain open refuses an erased object and sets the output to null. Passing true as the fourth
  // argument opens it anyway, and erase(false) then unerases it.
  EXPECT_EQ(zcdbOpenObject(entity, id, ZcDb::kForRead), Zcad::eWasErased);
  EXPECT_EQ(entity, nullptr);
  ASSERT_EQ(zcdbOpenObject(entity, id, ZcDb::kForWrite, true), Zcad::eOk);
  EXPECT_EQ(entity->erase(false), Zcad::eOk);
  entity->close();
  EXPECT_FALSE(id.isErased());
}

TEST(DbOpen, ObjectsInNoDatabaseAreAlwaysUsable) {
  // The access violation counter is global, so the test compares it with the value read just
  // before.
  const std::size_t before = zcdbAccessViolations();
  ZcDbCircle circle;
  // An object in no database counts as open for read and write without any open, so its accessors
  // never count a violation. erase and close need a database and return eNotInDatabase.
  EXPECT_TRUE(circle.isReadEnabled());
  EXPECT_TRUE(circle.isWriteEnabled());
  EXPECT_EQ(circle.setRadius(4.0), Zcad::eOk);
  EXPECT_EQ(circle.radius(), 4.0);
  EXPECT_EQ(circle.database(), nullptr);
  EXPECT_TRUE(circle.objectId().isNull());
  EXPECT_EQ(circle.erase(), Zcad::eNotInDatabase);
  EXPECT_EQ(circle.close(), Zcad::eNotInDatabase);
  EXPECT_EQ(zcdbAccessViolations(), before);
}

TEST(DbOpen, AccessOutsideTheOpenStateIsCountedAsAViolation) {
  ZcDbDatabase db;
  auto* circle = new ZcDbCircle;
  const ZcDbObjectId id = appendClosed(db, circle);

  // Using an accessor while closed, or a setter while only open for read, adds one violation.
  // Reading while open for read and writing while open for write add none. circle stays usable as
  // a pointer after close because the database owns it.
  std::size_t count = zcdbAccessViolations();
  circle->radius();  // closed
  EXPECT_EQ(zcdbAccessViolations(), ++count);

  ZcDbCircle* opened = nullptr;
  ASSERT_EQ(zcdbOpenObject(opened, id, ZcDb::kForRead), Zcad::eOk);
  opened->radius();
  EXPECT_EQ(zcdbAccessViolations(), count);
  opened->setRadius(2.0);  // written while open for read
  EXPECT_EQ(zcdbAccessViolations(), ++count);
  opened->close();

  ASSERT_EQ(zcdbOpenObject(opened, id, ZcDb::kForWrite), Zcad::eOk);
  opened->setRadius(3.0);
  EXPECT_EQ(zcdbAccessViolations(), count);
  EXPECT_EQ(opened->radius(), 3.0);
  opened->close();
}

// ---------------------------------------------------------------- appending and ownership

TEST(DbAppend, TheDatabaseTakesTheEntityAndGivesItIdAndHandle) {
  // Comparing live allocations before and after the scope shows the database deleted everything it
  // owned, the appended entities included.
  const std::size_t liveBefore = zcrxLiveAllocations();
  ZcDbObjectId first, second;
  {
    ZcDbDatabase db;
    auto* circle = new ZcDbCircle;
    first = append(db, circle);
    EXPECT_TRUE(first.isValid());
    EXPECT_EQ(circle->objectId(), first);
    EXPECT_EQ(first.database(), &db);
    EXPECT_EQ(circle->database(), &db);
    EXPECT_FALSE(circle->handle().isNull());
    EXPECT_EQ(circle->ownerId(), db.currentSpaceId());
    // isNewObject stays true until the first close after appending.
    EXPECT_TRUE(circle->isNewObject());
    EXPECT_TRUE(circle->isWriteEnabled());  // left open for its caller
    EXPECT_EQ(circle->close(), Zcad::eOk);
    EXPECT_FALSE(circle->isNewObject());

    second = appendClosed(db, new ZcDbEllipse);
    EXPECT_NE(first, second);
    EXPECT_NE(first.handle(), second.handle());
    ZcDbObjectId found;
    ASSERT_EQ(db.getZcDbObjectId(found, second.handle()), Zcad::eOk);
    EXPECT_EQ(found, second);
    // handseed is the next handle to be given, so no object holds it yet.
    EXPECT_EQ(db.getZcDbObjectId(found, db.handseed()), Zcad::eKeyNotFound);

    // The model space lists them in order.
    ZcDbBlockTableRecord* space = nullptr;
    // The model space iterator yields entities in the order they were appended.
    ASSERT_EQ(zcdbOpenObject(space, db.currentSpaceId(), ZcDb::kForRead), Zcad::eOk);
    ZcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    ZcDbObjectIdArray listed;
    for (; !it->done(); it->step()) {
      ZcDbObjectId id;
      it->getEntityId(id);
      listed.append(id);
    }
    delete it;
    space->close();
    EXPECT_EQ(listed.length(), 2);
    EXPECT_EQ(listed[0], first);
    EXPECT_EQ(listed[1], second);
  }
  // Deleting the database deleted its entities; their ids open nothing.
  EXPECT_EQ(zcrxLiveAllocations(), liveBefore);
  EXPECT_FALSE(first.isValid());
  EXPECT_EQ(first.database(), nullptr);
  ZcDbObject* object = nullptr;
  EXPECT_EQ(zcdbOpenObject(object, first, ZcDb::kForRead), Zcad::eNoDatabase);
}

// A drawing read from a file takes its handles back, however far apart:
// the handles passed over are never given and hold nothing.
TEST(DbAppend, TheHandleSeedMovesUpOverHandlesThatAreNeverGiven) {
  ZcDbDatabase db;
  const ZcDbObjectId first = appendClosed(db, new ZcDbCircle);
  const std::uint64_t before = db.handseed().value();
  // setHandseed refuses a value below the current seed and one above kMaxHandseed. A refused set
  // leaves the seed as it was.
  EXPECT_EQ(db.setHandseed(ZcDbHandle(before - 1)), Zcad::eInvalidInput);
  EXPECT_EQ(db.setHandseed(ZcDbHandle(ZcDbDatabase::kMaxHandseed + 1)), Zcad::eInvalidInput);
  EXPECT_EQ(db.handseed().value(), before);

  struct Jump {
    std::uint64_t to;  // the seed set before the next entity
    ZcDbObjectId id;
  };
  // Each set is followed by an append, and the appended entity receives exactly the seed as its
  // handle. Setting `before` changes nothing. 0x30D41 is the seed the previous append left, so
  // setting it again is allowed. kMaxHandseed can itself be given, after which the seed stands at
  // kMaxHandseed + 1.
  Jump jumps[] = {{before, {}}, {0x30D40, {}}, {0x30D41, {}}, {0x7FFFFFFF, {}}, {ZcDbDatabase::kMaxHandseed, {}}};
  for (Jump& jump : jumps) {
    ASSERT_EQ(db.setHandseed(ZcDbHandle(jump.to)), Zcad::eOk);
    jump.id = appendClosed(db, new ZcDbCircle);
    EXPECT_EQ(jump.id.handle().value(), jump.to);
  }
  ZcDbObjectId found;
  for (const Jump& jump : jumps) {
    ASSERT_EQ(db.getZcDbObjectId(found, jump.id.handle()), Zcad::eOk) << jump.to;
    EXPECT_EQ(found, jump.id);
    EXPECT_TRUE(jump.id.isValid());
  }
  ASSERT_EQ(db.getZcDbObjectId(found, first.handle()), Zcad::eOk);
  // Handles that the jumps passed over, the neighbours of each given handle, the handle beyond the
  // maximum and 0 all find nothing.
  for (const std::uint64_t gap : {before + 1, std::uint64_t{0x30D3F}, std::uint64_t{0x30D42}, std::uint64_t{0x80000000},
                                  ZcDbDatabase::kMaxHandseed - 1, ZcDbDatabase::kMaxHandseed + 1, std::uint64_t{0}})
    EXPECT_EQ(db.getZcDbObjectId(found, ZcDbHandle(gap)), Zcad::eKeyNotFound) << gap;
  EXPECT_EQ(db.handseed().value(), ZcDbDatabase::kMaxHandseed + 1);
}

TEST(DbAppend, RefusalsLeaveTheEntityOutsideTheDatabase) {
  ZcDbDatabase db, other;
  ZcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(zcdbOpenObject(space, db.currentSpaceId(), ZcDb::kForRead), Zcad::eOk);
  // Every refusal below leaves the circle outside any database, so it is destroyed with the scope.
  ZcDbCircle circle;
  // The refusals come in this order: a space open only for read gives eNotOpenForWrite; a null
  // entity gives eNullEntityPointer; an entity already in another database gives eAlreadyInDb.
  EXPECT_EQ(space->appendZcDbEntity(&circle), Zcad::eNotOpenForWrite);
  ASSERT_EQ(space->upgradeOpen(), Zcad::eOk);
  EXPECT_EQ(space->appendZcDbEntity(nullptr), Zcad::eNullEntityPointer);
  auto* resident = new ZcDbCircle;
  appendClosed(other, resident);
  EXPECT_EQ(space->appendZcDbEntity(resident), Zcad::eAlreadyInDb);
  space->close();

  // A block record that is itself in no database cannot take entities. It returns eNotInDatabase,
  // and the circle still has no database.
  ZcDbBlockTableRecord loose;
  EXPECT_EQ(loose.appendZcDbEntity(&circle), Zcad::eNotInDatabase);
  EXPECT_EQ(circle.database(), nullptr);
}

TEST(DbAppend, AnEntityOnAnUnknownLayerBringsTheLayerAlong) {
  ZcDbDatabase source, target;
  auto* circle = new ZcDbCircle;
  // Setting the layer by name looks it up in the working drawing, which has no "Roof", so
  // eKeyNotFound is returned.
  ASSERT_EQ(circle->setLayer(L"Roof"), Zcad::eKeyNotFound);  // the working drawing lacks it
  // Moved over by filing, as a drawing reader would.
  ZcDbCircle carrier;
  // Setting the layer by id works in source. The filed data carries the layer by name, so
  // dwgInFields gives circle the name "Roof" without looking it up anywhere.
  ASSERT_EQ(carrier.setLayer(addLayer(source, L"Roof")), Zcad::eOk);
  ZcDbMemoryDwgFiler filer;
  carrier.dwgOutFields(&filer);
  filer.rewind();
  ASSERT_EQ(circle->dwgInFields(&filer), Zcad::eOk);
  EXPECT_EQ(circle->layer(), CString(L"Roof"));

  // On append, target has no "Roof", so the layer is created there. has finds it by a name in
  // other case, since table names ignore case.
  appendClosed(target, circle);
  ZcDbLayerTable* layers = nullptr;
  ASSERT_EQ(target.getLayerTable(layers, ZcDb::kForRead), Zcad::eOk);
  EXPECT_TRUE(layers->has(L"roof"));
  layers->close();
}

// ---------------------------------------------------------------- the drawing's structure

TEST(DbDatabase, ANewDrawingHasTheLayoutsLayerZeroAndNoGroups) {
  ZcDbDatabase db;
  // Names come back as stored, while getAt ignores case: "*MODEL_SPACE" finds "*Model_Space".
  EXPECT_EQ(blockNames(db), (std::vector<CString>{L"*Model_Space", L"*Paper_Space"}));

  ZcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(db.getBlockTable(blocks, ZcDb::kForRead), Zcad::eOk);
  ZcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(blocks->getAt(L"*MODEL_SPACE", model, ZcDb::kForRead), Zcad::eOk);  // case ignored
  EXPECT_TRUE(model->isLayout());
  EXPECT_EQ(model->objectId(), db.currentSpaceId());
  EXPECT_EQ(model->ownerId(), db.blockTableId());
  model->close();
  ZcDbObjectId id;
  EXPECT_EQ(blocks->getAt(L"Wheel", id), Zcad::eKeyNotFound);
  // An empty name returns eInvalidInput rather than eKeyNotFound.
  EXPECT_EQ(blocks->getAt(L"", id), Zcad::eInvalidInput);
  ZcDbSymbolTableIterator* backwards = nullptr;
  // false starts the iterator at the end of the table, and step(false) moves towards the front:
  // paper space first, then model space.
  blocks->newIterator(backwards, false);
  ASSERT_FALSE(backwards->done());
  backwards->getRecordId(id);
  EXPECT_NE(id, db.currentSpaceId());  // the paper space is last
  backwards->step(false);
  backwards->getRecordId(id);
  EXPECT_EQ(id, db.currentSpaceId());
  backwards->step(false);
  EXPECT_TRUE(backwards->done());
  delete backwards;
  blocks->close();

  ZcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db.getLayerTable(layers, ZcDb::kForRead), Zcad::eOk);
  ZcDbSymbolTableIterator* it = nullptr;
  // A new drawing has one layer, layer 0, which is also the current layer. getRecordId past the
  // end returns eInvalidIndex.
  layers->newIterator(it);
  ASSERT_FALSE(it->done());
  it->getRecordId(id);
  EXPECT_EQ(id, db.clayer());
  it->step();
  EXPECT_TRUE(it->done());
  EXPECT_EQ(it->getRecordId(id), Zcad::eInvalidIndex);
  delete it;
  layers->close();

  ZcDbDictionary* groups = nullptr;
  ASSERT_EQ(db.getGroupDictionary(groups, ZcDb::kForRead), Zcad::eOk);
  EXPECT_EQ(groups->numEntries(), 0u);
  groups->close();

  // With false as the first argument, the database is built without its default records: no
  // blocks, a null current space, and isNoDocument true.
  ZcDbDatabase bare(false, true);
  EXPECT_TRUE(blockNames(bare).empty());
  EXPECT_TRUE(bare.currentSpaceId().isNull());
  EXPECT_TRUE(bare.isNoDocument());
}

// What changes the drawing counts; reading it, or an open for write that
// is refused, does not.
void openAndClose(ZcDbObjectId id, ZcDb::OpenMode mode) {
  // An ASSERT failing here returns only from this helper, not from the test that called it.
  ZcDbObject* o = nullptr;
  ASSERT_EQ(zcdbOpenObject(o, id, mode), Zcad::eOk);
  o->close();
}

TEST(DbDatabase, EveryChangeCountsAModification) {
  ZcDbDatabase db;
  const ZcDbObjectId circle = appendClosed(db, new ZcDbCircle);
  const ZcDbObjectId layer = addLayer(db, L"Walls");
  // Each row's effect on modificationCount is measured on its own. An open for write counts even
  // when nothing is changed, while a read open and a refused write open do not.
  const struct {
    const char* what;
    std::function<void()> act;
    bool counts;
  } rows[] = {
      {"open for read", [&] { openAndClose(circle, ZcDb::kForRead); }, false},
      {"open for write", [&] { openAndClose(circle, ZcDb::kForWrite); }, true},
      {"refused open for write", [&] {
         ZcDbObject* reader = nullptr;
         ZcDbObject* writer = nullptr;
         ASSERT_EQ(zcdbOpenObject(reader, circle, ZcDb::kForRead), Zcad::eOk);
         EXPECT_EQ(zcdbOpenObject(writer, circle, ZcDb::kForWrite), Zcad::eWasOpenForRead);
         reader->close();
       }, false},
      {"upgrade to write", [&] {
         ZcDbObject* o = nullptr;
         ASSERT_EQ(zcdbOpenObject(o, circle, ZcDb::kForRead), Zcad::eOk);
         EXPECT_EQ(o->upgradeOpen(), Zcad::eOk);
         o->close();
       }, true},
      {"append", [&] { appendClosed(db, new ZcDbCircle); }, true},
      {"current layer", [&] { EXPECT_EQ(db.setClayer(layer), Zcad::eOk); }, true},
      {"current colour", [&] { EXPECT_EQ(db.setCecolor(ZcCmColor()), Zcad::eOk); }, true},
  };
  for (const auto& row : rows) {
    const std::uint64_t before = db.modificationCount();
    row.act();
    EXPECT_EQ(db.modificationCount() != before, row.counts) << row.what;
  }
  // An erase counts beside its open for write; so does an unerase.
  ZcDbObject* o = nullptr;
  // Each erase and unerase adds exactly one on top of what the open for write already counted.
  ASSERT_EQ(zcdbOpenObject(o, circle, ZcDb::kForWrite), Zcad::eOk);
  std::uint64_t before = db.modificationCount();
  EXPECT_EQ(o->erase(), Zcad::eOk);
  EXPECT_EQ(db.modificationCount(), before + 1);
  EXPECT_EQ(o->erase(false), Zcad::eOk);
  EXPECT_EQ(db.modificationCount(), before + 2);
  o->close();
  // A caller that undid its changes may put the count back.
  db.setModificationCount(before);
  EXPECT_EQ(db.modificationCount(), before);
}

TEST(DbDatabase, TheStructureOfADrawingCannotBeErased) {
  ZcDbDatabase db;
  const ZcDbObjectId walls = addLayer(db, L"Walls");
  // These records can be opened for write, but erase returns eNotApplicable for each: the current
  // space, the current layer (layer 0 at first), both tables and the group dictionary.
  for (ZcDbObjectId id : {db.currentSpaceId(), db.clayer(), db.blockTableId(), db.layerTableId(),
                          db.groupDictionaryId()}) {
    ZcDbObject* object = nullptr;
    ASSERT_EQ(zcdbOpenObject(object, id, ZcDb::kForWrite), Zcad::eOk);
    EXPECT_EQ(object->erase(), Zcad::eNotApplicable);
    object->close();
  }
  // Once Walls is the current layer, it is protected in the same way. The model space also refuses
  // a new name.
  ASSERT_EQ(db.setClayer(walls), Zcad::eOk);
  ZcDbObject* current = nullptr;
  ASSERT_EQ(zcdbOpenObject(current, walls, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_EQ(current->erase(), Zcad::eNotApplicable);  // the current layer
  current->close();
  ZcDbSymbolTableRecord* model = nullptr;
  ASSERT_EQ(zcdbOpenObject(model, db.currentSpaceId(), ZcDb::kForWrite), Zcad::eOk);
  EXPECT_EQ(model->setName(L"Other"), Zcad::eNotApplicable);
  model->close();
}

TEST(DbDatabase, RecordNamesAreCheckedAndUniqueIgnoringCase) {
  ZcDbDatabase db;
  ZcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(db.getBlockTable(blocks, ZcDb::kForWrite), Zcad::eOk);
  auto* wheel = new ZcDbBlockTableRecord;
  ASSERT_EQ(wheel->setName(L"Wheel"), Zcad::eOk);
  ZcDbObjectId wheelId;
  ASSERT_EQ(blocks->add(wheelId, wheel), Zcad::eOk);
  EXPECT_FALSE(wheel->isLayout());

  ZcDbBlockTableRecord twin;
  ASSERT_EQ(twin.setName(L"WHEEL"), Zcad::eOk);
  // Names compare ignoring case, so "WHEEL" duplicates "Wheel". A record with no name set is
  // refused with eInvalidInput.
  EXPECT_EQ(blocks->add(&twin), Zcad::eDuplicateKey);
  ZcDbBlockTableRecord nameless;
  EXPECT_EQ(blocks->add(&nameless), Zcad::eInvalidInput);

  // Refused names: empty ones, ones containing <, *, ; or a tab, and one 256 characters long. A
  // leading * is allowed.
  for (const wchar_t* bad : {L"", L"a<b", L"x*", L"semi;colon", L"tab\there"}) {
    EXPECT_EQ(twin.setName(bad), Zcad::eInvalidInput) << CString(bad).toUtf8();
  }
  EXPECT_EQ(twin.setName(std::wstring(256, L'n').c_str()), Zcad::eInvalidInput);
  EXPECT_EQ(twin.setName(L"*U2"), Zcad::eOk);  // anonymous blocks start with '*'

  // A renamed record may not take a name its table already has.
  auto* tyre = new ZcDbBlockTableRecord;
  tyre->setName(L"Tyre");
  ASSERT_EQ(blocks->add(tyre), Zcad::eOk);
  EXPECT_EQ(tyre->setName(L"wheel"), Zcad::eDuplicateKey);

  // An erased record's name is free again; the erased one is still found
  // when asked for.
  ASSERT_EQ(wheel->erase(), Zcad::eOk);
  auto* again = new ZcDbBlockTableRecord;
  again->setName(L"Wheel");
  ZcDbObjectId againId;
  EXPECT_EQ(blocks->add(againId, again), Zcad::eOk);
  ZcDbObjectId found;
  ASSERT_EQ(blocks->getAt(L"Wheel", found), Zcad::eOk);
  EXPECT_EQ(found, againId);
  // Once both Wheels are erased, a plain getAt fails. Passing true returns an erased record of
  // that name.
  again->erase();
  ASSERT_EQ(blocks->getAt(L"Wheel", found, true), Zcad::eOk);
  EXPECT_TRUE(found.isErased());
  EXPECT_EQ(blocks->getAt(L"Wheel", found), Zcad::eKeyNotFound);
  wheel->close();
  tyre->close();
  again->close();
  blocks->close();

  // Skipping erased records lists model space, paper space and Tyre. With the erased ones included
  // there are five, both Wheels among them.
  EXPECT_EQ(blockNames(db), (std::vector<CString>{L"*Model_Space", L"*Paper_Space", L"Tyre"}));
  EXPECT_EQ(blockNames(db, false).size(), 5u);
}

// A record is found by its name in any letter case (Polish letters too) at
// a cost its table's size does not change: a lookup looks at the records
// of its name alone, however many the table holds. Renamed, erased and
// added again under a name, records are found as before, and the table
// lists them in the order they were added.
TEST(DbDatabase, ARecordIsFoundByItsNameAtACostIndependentOfTheTablesSize) {
  // Names start with letters outside ASCII, so case-insensitive lookup is tested beyond ASCII
  // letters: "łĄKA-…" must match "Łąka-…".
  const auto nameOf = [](int i) { return L"Łąka-" + std::to_wstring(i); };
  for (const int size : {10, 1000, 10000}) {
    SCOPED_TRACE(size);
    ZcDbDatabase db;
    ZcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks, ZcDb::kForWrite), Zcad::eOk);
    std::vector<ZcDbObjectId> ids;
    for (int i = 0; i < size; ++i) {
      auto* block = new ZcDbBlockTableRecord;
      ASSERT_EQ(block->setName(nameOf(i).c_str()), Zcad::eOk);
      ASSERT_EQ(blocks->add(ids.emplace_back(), block), Zcad::eOk);
      block->close();
    }
    // Looked up, each lookup's records looked at.
    const auto found = [&](const std::wstring& name, bool erased = false) {
      // zcdbRecordsCompared counts the records that lookups compare by name. Its rise during one
      // getAt must stay 1 for a match at every table size, showing that a lookup compares only
      // records under the same name. "Laka-0", with a plain L, matches none and compares 0.
      const std::size_t before = zcdbRecordsCompared();
      ZcDbObjectId id;
      const Zcad::ErrorStatus es = blocks->getAt(name.c_str(), id, erased);
      return std::make_pair(es == Zcad::eOk ? id : ZcDbObjectId::kNull, zcdbRecordsCompared() - before);
    };
    const std::pair<ZcDbObjectId, std::size_t> one = {ids.back(), 1};
    EXPECT_EQ(found(nameOf(size - 1)), one);
    EXPECT_EQ(found(L"łĄKA-" + std::to_wstring(size - 1)), one);
    EXPECT_EQ(found(L"*model_SPACE").second, 1u);
    EXPECT_EQ(found(L"Laka-0"), std::make_pair(ZcDbObjectId::kNull, std::size_t{0}));

    // Renamed: found by its new name only, in its place among the others.
    ZcDbBlockTableRecord* first = nullptr;
    ASSERT_EQ(zcdbOpenObject(first, ids.front(), ZcDb::kForWrite), Zcad::eOk);
    // A rename moves the record to its new name: the new name is found with one comparison, and
    // the old name finds nothing.
    ASSERT_EQ(first->setName(L"Żółw"), Zcad::eOk);
    EXPECT_EQ(found(L"ŻÓŁW"), std::make_pair(ids.front(), std::size_t{1}));
    EXPECT_EQ(found(nameOf(0)).first, ZcDbObjectId::kNull);
    // Renaming to its own name in another case is not a duplicate.
    EXPECT_EQ(first->setName(L"żÓłw"), Zcad::eOk);  // its own name in another case
    // Erased, its name is free; the erased one is found only when asked for.
    ASSERT_EQ(first->erase(), Zcad::eOk);
    first->close();
    EXPECT_EQ(found(L"żółw").first, ZcDbObjectId::kNull);
    EXPECT_EQ(found(L"żółw", true), std::make_pair(ids.front(), std::size_t{1}));
    auto* again = new ZcDbBlockTableRecord;
    ASSERT_EQ(again->setName(L"ŻÓŁW"), Zcad::eOk);
    ZcDbObjectId againId;
    ASSERT_EQ(blocks->add(againId, again), Zcad::eOk);
    again->close();
    // Two records now share the name, one erased and one live. The lookup compares both, hence 2,
    // and returns the live one.
    EXPECT_EQ(found(L"Żółw"), std::make_pair(againId, std::size_t{2}));  // the erased one of its name too
    // The erased one, renamed, leaves the name to the new one.
    ASSERT_EQ(zcdbOpenObject(first, ids.front(), ZcDb::kForWrite, true), Zcad::eOk);
    // Renaming the erased record takes it out from under the shared name. That name then holds
    // only the new record, one comparison even when erased ones are asked for.
    ASSERT_EQ(first->setName(nameOf(0).c_str()), Zcad::eOk);
    first->close();
    EXPECT_EQ(found(L"żółw", true), std::make_pair(againId, std::size_t{1}));
    EXPECT_EQ(found(nameOf(0), true), std::make_pair(ids.front(), std::size_t{1}));
    blocks->close();

    // The listing includes erased records: model space, paper space, the size blocks and the
    // re-added one, so size + 3. The renamed first block keeps its place at index 2, the last
    // generated one sits at size + 1, and the re-added one comes last.
    const std::vector<CString> names = blockNames(db, false);
    ASSERT_EQ(names.size(), static_cast<std::size_t>(size) + 3);
    EXPECT_EQ(names[2], CString(nameOf(0)));
    EXPECT_EQ(names[static_cast<std::size_t>(size) + 1], CString(nameOf(size - 1)));
    EXPECT_EQ(names.back(), CString(L"ŻÓŁW"));
  }
}

TEST(DbDatabase, LayerUsageFollowsTheEntitiesThatAreNotErased) {
  ZcDbDatabase db;
  const ZcDbObjectId walls = addLayer(db, L"Walls");
  addLayer(db, L"Empty");
  auto* circle = new ZcDbCircle;
  const ZcDbObjectId circleId = append(db, circle);
  // setLayer by name ignores case but stores the record's own spelling and id.
  ASSERT_EQ(circle->setLayer(L"WALLS"), Zcad::eOk);
  EXPECT_EQ(circle->layer(), CString(L"Walls"));  // the record's own spelling
  EXPECT_EQ(circle->layerId(), walls);
  circle->close();

  auto inUse = [&db](const wchar_t* name) {
    ZcDbLayerTable* table = nullptr;
    EXPECT_EQ(db.getLayerTable(table, ZcDb::kForRead), Zcad::eOk);
    ZcDbLayerTableRecord* record = nullptr;
    EXPECT_EQ(table->getAt(name, record, ZcDb::kForRead), Zcad::eOk);
    const bool result = record->isInUse();
    record->close();
    table->close();
    return result;
  };
  auto generate = [&db] {
    ZcDbLayerTable* table = nullptr;
    EXPECT_EQ(db.getLayerTable(table, ZcDb::kForRead), Zcad::eOk);
    EXPECT_EQ(table->generateUsageData(), Zcad::eOk);
    table->close();
  };

  // Until generateUsageData runs, every layer reports in use. The scan reads closed entities
  // without counting violations. Layer 0 reports in use with no entity on it, and Empty does not.
  EXPECT_TRUE(inUse(L"Empty"));  // nothing known yet
  const std::size_t violations = zcdbAccessViolations();
  generate();
  EXPECT_EQ(zcdbAccessViolations(), violations);
  EXPECT_TRUE(inUse(L"0"));
  EXPECT_TRUE(inUse(L"Walls"));
  EXPECT_FALSE(inUse(L"Empty"));

  ZcDbEntity* entity = nullptr;
  ASSERT_EQ(zcdbOpenObject(entity, circleId, ZcDb::kForWrite), Zcad::eOk);
  entity->erase();
  entity->close();
  // The erased circle no longer counts for Walls, but only once the usage data is generated again.
  generate();
  EXPECT_FALSE(inUse(L"Walls"));
}

TEST(DbDatabase, BlockReferencesThatAreNotErasedAreFound) {
  ZcDbDatabase db;
  ZcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(db.getBlockTable(blocks, ZcDb::kForWrite), Zcad::eOk);
  auto* wheel = new ZcDbBlockTableRecord;
  wheel->setName(L"Wheel");
  ZcDbObjectId wheelId;
  ASSERT_EQ(blocks->add(wheelId, wheel), Zcad::eOk);
  wheel->close();
  blocks->close();

  auto* reference = new ZcDbBlockReference(ZcGePoint3d(1, 2, 0), wheelId);
  // An id that is not a block record, here layer 0, is refused with eWrongObjectType, and the
  // earlier block record stays.
  EXPECT_EQ(reference->setBlockTableRecord(db.clayer()), Zcad::eWrongObjectType);
  EXPECT_EQ(reference->blockTableRecord(), wheelId);
  const ZcDbObjectId referenceId = appendClosed(db, reference);

  auto referenceIds = [&db, wheelId] {
    ZcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(zcdbOpenObject(record, wheelId, ZcDb::kForRead), Zcad::eOk);
    ZcDbObjectIdArray ids;
    EXPECT_EQ(record->getBlockReferenceIds(ids), Zcad::eOk);
    record->close();
    return ids;
  };
  const std::size_t violations = zcdbAccessViolations();
  ASSERT_EQ(referenceIds().length(), 1);
  EXPECT_EQ(referenceIds()[0], referenceId);
  // getBlockReferenceIds finds the reference without opening it in a way that counts violations.
  // An erased reference is left out of the result.
  EXPECT_EQ(zcdbAccessViolations(), violations);  // the closed reference is not touched

  ZcDbEntity* entity = nullptr;
  ASSERT_EQ(zcdbOpenObject(entity, referenceId, ZcDb::kForWrite), Zcad::eOk);
  entity->erase();
  entity->close();
  EXPECT_TRUE(referenceIds().isEmpty());
}

// ---------------------------------------------------------------- dictionary and groups

TEST(DbGroups, AGroupInTheDictionaryListsItselfOnItsEntities) {
  ZcDbDatabase db, other;
  const ZcDbObjectId circleId = appendClosed(db, new ZcDbCircle);
  const ZcDbObjectId foreignId = appendClosed(other, new ZcDbCircle);

  ZcDbDictionary* groups = nullptr;
  ASSERT_EQ(db.getGroupDictionary(groups, ZcDb::kForWrite), Zcad::eOk);
  auto* group = new ZcDbGroup(L"sleeves");
  // A group in no database cannot take members. setAt puts it into the database through the
  // dictionary, and keys then match ignoring case.
  EXPECT_EQ(group->append(circleId), Zcad::eNotInDatabase);
  ZcDbObjectId groupId;
  ASSERT_EQ(groups->setAt(L"G1", group, groupId), Zcad::eOk);
  ZcDbGroup refused;
  ZcDbObjectId unused;
  // An empty key is refused, and the entry count stays 1.
  EXPECT_EQ(groups->setAt(L"", &refused, unused), Zcad::eInvalidInput);
  EXPECT_EQ(groups->numEntries(), 1u);
  EXPECT_TRUE(groups->has(L"g1"));

  // A member must be an entity of the group's own database and not already in the group. Each
  // refusal leaves the count at 1.
  EXPECT_EQ(group->append(circleId), Zcad::eOk);
  EXPECT_EQ(group->append(circleId), Zcad::eDuplicateKey);
  EXPECT_EQ(group->append(foreignId), Zcad::eInvalidInput);
  EXPECT_EQ(group->append(db.clayer()), Zcad::eInvalidInput);  // no entity
  EXPECT_EQ(group->numEntries(), 1u);
  group->close();

  ZcDbEntity* circle = nullptr;
  ASSERT_EQ(zcdbOpenObject(circle, circleId, ZcDb::kForRead), Zcad::eOk);
  // Appending lists the group's id as a persistent reactor on the entity, and the group opened
  // through that id has the entity.
  const ZcDbObjectIdArray reactors = circle->persistentReactorIds();
  ASSERT_EQ(reactors.length(), 1);
  ZcDbGroup* found = nullptr;
  ASSERT_EQ(zcdbOpenObject(found, reactors[0], ZcDb::kForRead), Zcad::eOk);
  EXPECT_TRUE(found->has(circle));
  EXPECT_EQ(found->description(), CString(L"sleeves"));
  found->close();
  circle->close();

  // Replacing the entry erases the group it held.
  auto* replacement = new ZcDbGroup;
  ZcDbObjectId replacementId;
  // Setting an existing key, here in another case, replaces the entry and erases the group it
  // held. The count stays 1, and the replacement is left open, still new.
  ASSERT_EQ(groups->setAt(L"g1", replacement, replacementId), Zcad::eOk);
  EXPECT_TRUE(replacement->isNewObject());
  replacement->close();
  EXPECT_TRUE(groupId.isErased());
  EXPECT_EQ(groups->numEntries(), 1u);
  ZcDbObjectId current;
  ASSERT_EQ(groups->getAt(L"G1", current), Zcad::eOk);
  EXPECT_EQ(current, replacementId);
  groups->close();
}

TEST(DbGroups, ErasedGroupsLeaveTheDictionaryAndRemovedMembersTheirGroup) {
  ZcDbDatabase db;
  const ZcDbObjectId circleId = appendClosed(db, new ZcDbCircle);
  ZcDbDictionary* groups = nullptr;
  ASSERT_EQ(db.getGroupDictionary(groups, ZcDb::kForWrite), Zcad::eOk);
  auto* group = new ZcDbGroup;
  ZcDbObjectId groupId;
  ASSERT_EQ(groups->setAt(L"G", group, groupId), Zcad::eOk);
  ASSERT_EQ(group->append(circleId), Zcad::eOk);
  // Removing a member also removes the group's reactor from it. The entity itself stays valid, and
  // a second remove returns eKeyNotFound.
  EXPECT_EQ(group->remove(circleId), Zcad::eOk);
  EXPECT_EQ(group->remove(circleId), Zcad::eKeyNotFound);
  EXPECT_TRUE(circleId.isValid());
  ZcDbEntity* circle = nullptr;
  ASSERT_EQ(zcdbOpenObject(circle, circleId, ZcDb::kForRead), Zcad::eOk);
  EXPECT_TRUE(circle->persistentReactorIds().isEmpty());
  circle->close();

  // Erasing the group takes its entry out of the dictionary, which is still open for write here,
  // so the count drops to 0.
  EXPECT_EQ(group->erase(), Zcad::eOk);
  group->close();
  EXPECT_EQ(groups->numEntries(), 0u);
  ZcDbObjectId none;
  EXPECT_EQ(groups->getAt(L"G", none), Zcad::eKeyNotFound);
  groups->close();
}

TEST(DbGroups, TheDictionaryListsItsLiveEntriesInTheOrderTheyWereSet) {
  ZcDbDatabase db;
  ZcDbDictionary* groups = nullptr;
  ASSERT_EQ(db.getGroupDictionary(groups, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_TRUE(groups->entries().empty());
  std::vector<ZcDbObjectId> ids;
  for (const wchar_t* key : {L"Front", L"Back", L"Sleeve", L"Collar"}) {
    auto* group = new ZcDbGroup;
    ZcDbObjectId id;
    ASSERT_EQ(groups->setAt(key, group, id), Zcad::eOk);
    group->close();
    ids.push_back(id);
  }
  // Erased objects leave the listing; a replaced one keeps its entry's
  // place under the key as given last; a key set again after its object
  // was erased comes last.
  ZcDbObject* back = nullptr;
  ASSERT_EQ(zcdbOpenObject(back, ids[1], ZcDb::kForWrite), Zcad::eOk);
  ASSERT_EQ(back->erase(), Zcad::eOk);
  back->close();
  auto* front = new ZcDbGroup;
  ZcDbObjectId frontId;
  ASSERT_EQ(groups->setAt(L"FRONT", front, frontId), Zcad::eOk);
  front->close();
  ZcDbObject* collar = nullptr;
  ASSERT_EQ(zcdbOpenObject(collar, ids[3], ZcDb::kForWrite), Zcad::eOk);
  ASSERT_EQ(collar->erase(), Zcad::eOk);
  collar->close();
  auto* collarAgain = new ZcDbGroup;
  ZcDbObjectId collarAgainId;
  ASSERT_EQ(groups->setAt(L"collar", collarAgain, collarAgainId), Zcad::eOk);
  collarAgain->close();
  groups->close();

  ASSERT_EQ(db.getGroupDictionary(groups, ZcDb::kForRead), Zcad::eOk);
  // Traced: Back is erased and drops out. FRONT replaced Front, so it takes Front's place with the
  // key spelled as given last. Sleeve is untouched. Collar was erased, so "collar" is a new entry
  // at the end. numEntries equals the size of entries, so it counts live entries only.
  const std::vector<std::pair<CString, ZcDbObjectId>> expected = {
      {CString(L"FRONT"), frontId}, {CString(L"Sleeve"), ids[2]}, {CString(L"collar"), collarAgainId}};
  EXPECT_EQ(groups->entries(), expected);
  EXPECT_EQ(groups->entries().size(), groups->numEntries());
  groups->close();
}

// ---------------------------------------------------------------- entities' common data

TEST(DbEntity, DatabaseDefaultsComeFromTheGivenOrTheWorkingDrawing) {
  ZcDbDatabase db;
  ASSERT_EQ(db.setClayer(addLayer(db, L"Walls")), Zcad::eOk);
  ZcCmColor green;
  green.setColorIndex(3);
  db.setCecolor(green);

  ZcDbCircle circle;
  EXPECT_EQ(circle.layer(), CString(L"0"));
  EXPECT_TRUE(circle.color().isByLayer());
  // With a database given, the current layer and current colour come from it.
  circle.setDatabaseDefaults(&db);
  EXPECT_EQ(circle.layer(), CString(L"Walls"));
  EXPECT_EQ(circle.colorIndex(), 3);

  // newDrawing succeeds only when the document is unlocked. Without an argument,
  // setDatabaseDefaults uses the new working drawing, so the circle gets layer 0 and colour
  // ByLayer again.
  ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  circle.setDatabaseDefaults();  // the working drawing: layer 0, by layer
  EXPECT_EQ(circle.layer(), CString(L"0"));
  EXPECT_EQ(circle.colorIndex(), ZcCm::kColorIndexByLayer);
  EXPECT_EQ(circle.entityColor().colorMethod(), ZcCm::kByLayer);
}

TEST(DbEntity, ListPrintsTheCommonEntityData) {
  ZcDbDatabase db;
  auto* circle = new ZcDbCircle;
  append(db, circle);
  // Takes the command line output so far, so the check below sees only what list prints.
  zcCommandLineTake();
  const std::size_t violations = zcdbAccessViolations();
  // The circle is still open from append. Finding the space name does not open the closed model
  // space in a way that counts violations.
  circle->list();
  EXPECT_EQ(zcdbAccessViolations(), violations);  // the closed model space is not touched
  wchar_t handle[17];
  circle->handle().getIntoAsciiBuffer(handle, 17);
  circle->close();
  // Three lines padded to fixed widths: the class and layer, the space, and the handle in
  // hexadecimal. An entity in no database prints only the first line.
  const std::wstring expected = std::wstring(18, L' ') + L"AcDbCircle Layer: \"0\"\n" +
                                std::wstring(28, L' ') + L"Space: Model space\n" +
                                std::wstring(19, L' ') + L"Handle = " + handle + L"\n";
  EXPECT_EQ(zcCommandLineTake(), expected);

  ZcDbEllipse loose;
  loose.list();
  EXPECT_EQ(zcCommandLineTake(), std::wstring(18, L' ') + L"AcDbEllipse Layer: \"0\"\n");
}

TEST(DbEntity, TheGraphicsModifiedRecordIsCounted) {
  ZcDbCircle circle;
  // Calls without an argument or with true are counted, and false is not, giving 2.
  circle.recordGraphicsModified();
  circle.recordGraphicsModified(false);
  circle.recordGraphicsModified(true);
  EXPECT_EQ(circle.graphicsModifiedCount(), 2u);
}

TEST(DbEntity, CommonDataSurvivesDwgAndDxfFiling) {
  ZcDbDatabase db;
  ZcDbCircle source;
  ASSERT_EQ(source.setLayer(addLayer(db, L"Walls")), Zcad::eOk);
  ZcCmColor colour;
  colour.setRGB(10, 20, 30);
  colour.setNames(L"Sand", L"Book");
  source.setColor(colour);

  ZcDbMemoryDwgFiler dwg;
  // The DWG round trip keeps the layer (by name) and the whole colour, and atEnd shows that the
  // read took exactly the values that were written.
  ASSERT_EQ(source.dwgOutFields(&dwg), Zcad::eOk);
  dwg.rewind();
  ZcDbCircle fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Zcad::eOk);
  EXPECT_EQ(fromDwg.layer(), CString(L"Walls"));
  EXPECT_EQ(fromDwg.color(), colour);
  EXPECT_TRUE(dwg.atEnd());

  ZcDbMemoryDxfFiler dxf;
  ASSERT_EQ(source.dxfOutFields(&dxf), Zcad::eOk);
  // A marker for the next subclass is added so the test can show the entity read stops before it.
  dxf.writeString(100, L"AcDbCircle");  // the next subclass's data
  // Six items: the AcDbEntity marker, layer 8, the colour index 62, the true colour 420 packed as
  // 0xRRGGBB (10, 20, 30 give 0x0A141E), the book and name 430 joined by "$", and the added
  // marker.
  ASSERT_EQ(dxf.items().size(), 6u);
  EXPECT_EQ(dxf.items()[0].value.resval.rstring, CString(L"AcDbEntity"));
  EXPECT_EQ(dxf.items()[1].value.restype, 8);
  EXPECT_EQ(dxf.items()[2].value.restype, 62);
  EXPECT_EQ(dxf.items()[2].value.resval.rint, colour.colorIndex());
  EXPECT_EQ(dxf.items()[3].value.restype, 420);
  EXPECT_EQ(dxf.items()[3].value.resval.rlong, 0x0A141E);
  EXPECT_EQ(dxf.items()[4].value.restype, 430);  // the colour's book and name
  EXPECT_EQ(dxf.items()[4].value.resval.rstring, CString(L"Book$Sand"));
  ZcDbCircle fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Zcad::eOk);
  EXPECT_EQ(fromDxf.layer(), CString(L"Walls"));
  EXPECT_EQ(fromDxf.color(), colour);
  // dxfInFields leaves the next subclass's marker unread, so the subclass can match it.
  EXPECT_TRUE(dxf.atSubclassData(L"AcDbCircle"));  // left for the subclass
}

TEST(DbEntity, DamagedCommonDataChangesNothing) {
  ZcDbCircle circle;
  circle.setColorIndex(5);

  ZcDbMemoryDwgFiler truncated;
  truncated.writeString(L"Walls");
  // The DWG common data is the layer string, then the colour as an int32 and two strings. With
  // only the layer present, the read fails with eEndOfFile.
  EXPECT_EQ(circle.dwgInFields(&truncated), Zcad::eEndOfFile);

  ZcDbMemoryDwgFiler badColour;
  badColour.writeString(L"Walls");
  badColour.writeUInt32(0x12000001u);  // no such colour method
  badColour.writeString(L"");
  badColour.writeString(L"");
  EXPECT_EQ(circle.dwgInFields(&badColour), Zcad::eCorruptData);

  ZcDbMemoryDxfFiler noMarker;
  noMarker.writeString(8, L"Walls");
  // Without the AcDbEntity marker, the read fails with eWrongSubclassMarker and consumes nothing.
  EXPECT_EQ(circle.dxfInFields(&noMarker), Zcad::eWrongSubclassMarker);
  EXPECT_EQ(noMarker.position(), 0u);

  ZcDbMemoryDxfFiler badIndex;
  badIndex.writeString(100, L"AcDbEntity");
  badIndex.writeString(8, L"Walls");
  // A colour index of 300 is refused with eBadDxfSequence.
  badIndex.writeInt16(62, 300);
  EXPECT_EQ(circle.dxfInFields(&badIndex), Zcad::eBadDxfSequence);

  // None of the four failed reads changed the circle, even those that read the layer name before
  // failing. The read applies its values only after every check has passed.
  EXPECT_EQ(circle.layer(), CString(L"0"));
  EXPECT_EQ(circle.colorIndex(), 5);
}

// ---------------------------------------------------------------- documents

TEST(DbDocument, TheCurrentDocumentHoldsTheWorkingDrawingAndCountsLocks) {
  ZcApDocument* doc = zcDocManager->curDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->database(), zcdbHostApplicationServices()->workingDatabase());
  EXPECT_EQ(zcDocManager->document(doc->database()), doc);
  ZcDbDatabase other;
  EXPECT_EQ(zcDocManager->document(&other), nullptr);

  // Locks are counted: two locks give lockCount 2. The read lock taken second leaves the mode at
  // kWrite, and newDrawing is refused while any lock is held.
  EXPECT_EQ(zcDocManager->lockDocument(doc), Zcad::eOk);
  EXPECT_EQ(zcDocManager->lockDocument(doc, ZcAp::kRead), Zcad::eOk);
  EXPECT_EQ(doc->lockCount(), 2);
  EXPECT_EQ(doc->myLockMode(), ZcAp::kWrite);
  EXPECT_EQ(zcDocManager->lockDocument(nullptr), Zcad::eNullPtr);
  EXPECT_EQ(zcDocManager->newDrawing(), Zcad::eNotApplicable);  // locked
  // Each unlock balances one lock. A third unlock returns eNotApplicable, and the document reports
  // kNotLocked.
  EXPECT_EQ(zcDocManager->unlockDocument(doc), Zcad::eOk);
  EXPECT_EQ(zcDocManager->unlockDocument(doc), Zcad::eOk);
  EXPECT_EQ(zcDocManager->unlockDocument(doc), Zcad::eNotApplicable);
  EXPECT_EQ(doc->myLockMode(), ZcAp::kNotLocked);

  // newDrawing deletes the old drawing, so its ids turn invalid. The same document then holds a
  // fresh working drawing with only the two layout blocks.
  const ZcDbObjectId old = appendClosed(*doc->database(), new ZcDbCircle);
  ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  EXPECT_FALSE(old.isValid());
  EXPECT_EQ(zcdbHostApplicationServices()->workingDatabase(), doc->database());
  EXPECT_EQ(blockNames(*doc->database()).size(), 2u);
}

}  // namespace

namespace {

// Returns a null id when the table cannot be opened or no record has the name; the callers use
// isNull to test for a missing block.
ZcDbObjectId blockNamed(const ZcDbDatabase& db, const wchar_t* name) {
  ZcDbBlockTable* table = nullptr;
  ZcDbObjectId id;
  if (db.getBlockTable(table, ZcDb::kForRead) != Zcad::eOk) return id;
  table->getAt(name, id);
  table->close();
  return id;
}

// A drawing whose entities cannot be copied (the stand-in's own
// temporaries are not filed) is not inserted at all; a file is read only
// into a bare database, and only through the host's reader.
TEST(DrawingFiles, WhatCannotBeCopiedOrReadLeavesTheDatabaseAsItWas) {
  ZcDbDatabase target(true, true), source(true, true);
  ZcDbBlockTableRecord* model = nullptr;
  // source is built with its default records, so it has a model space to take the circle.
  ASSERT_EQ(zcdbOpenObject(model, blockNamed(source, L"*Model_Space"), ZcDb::kForWrite), Zcad::eOk);
  auto* circle = new ZcDbCircle();
  ASSERT_EQ(model->appendZcDbEntity(circle), Zcad::eOk);
  circle->close();
  model->close();
  ZcDbObjectId blockId;
  // The refused insert adds nothing to target, not even the block name. Then, in order: a name
  // containing "/" gives eInvalidInput, inserting a database into itself gives eInvalidInput, and
  // a name target already has gives eDuplicateKey.
  EXPECT_EQ(target.insert(blockId, L"Kolo", &source), Zcad::eNotApplicable);
  EXPECT_TRUE(blockNamed(target, L"Kolo").isNull());
  EXPECT_EQ(target.insert(blockId, L"Bad/Name", &source), Zcad::eInvalidInput);
  EXPECT_EQ(target.insert(blockId, L"Self", &target), Zcad::eInvalidInput);
  EXPECT_EQ(target.insert(blockId, L"*Model_Space", &source), Zcad::eDuplicateKey);

  ZcDbDatabase bare(false, true);
  // With no reader installed, readDwgFile returns eNotImplementedYet.
  EXPECT_EQ(bare.readDwgFile(L"/any/drawing.sdwg"), Zcad::eNotImplementedYet);
  int reads = 0;
  // The installed reader counts its calls and fails with eCorruptData. target is not bare, so it
  // is refused with eNotApplicable before the reader is called; reads ends at 1. The failed read
  // leaves bare without a model space.
  zcdbSetDrawingFileReader([&reads](const std::wstring&, ZcDbDatabase*& drawing) {
    ++reads;
    drawing = nullptr;
    return Zcad::eCorruptData;
  });
  EXPECT_EQ(target.readDwgFile(L"/any/drawing.sdwg"), Zcad::eNotApplicable);  // not bare
  EXPECT_EQ(bare.readDwgFile(L"/any/drawing.sdwg"), Zcad::eCorruptData);
  EXPECT_TRUE(blockNamed(bare, L"*Model_Space").isNull());
  EXPECT_EQ(reads, 1);
  // Removes the reader again, so no later test uses it.
  zcdbSetDrawingFileReader(nullptr);
}

}  // namespace
