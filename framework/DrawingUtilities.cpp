/*
 * Works on the host's working database, which each call fetches afresh, through a few small
 * wrappers. UI_Entity holds an entity pointer that reopen replaces with a freshly opened one by
 * object id; erase and transformBy reopen for write and close again when the entity is only
 * readable. UI_Block holds a block's record id and name: the purges first list names, then build a
 * UI_Block for each name, so every erase goes through an id found by name. UI_BlockLoader reads a
 * drawing file into a database it owns, inserts it under the block name, then carries the
 * invisibility of attribute definitions across by tag. Every step reports through host error
 * statuses; the purges go on past failures and return the last one.
 */
#include "DrawingUtilities.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "Printer.h"
#include "zc/dbentities.h"

namespace {

const wchar_t* const kModelSpaceName = L"*Model_Space";
const wchar_t* const kDefaultLayer = L"0";
const wchar_t* const kDefpointsLayer = L"DEFPOINTS";
const wchar_t* const kLineBreak = L"\n";
// Printed by UI_Block when a block is missing and loading was asked for; the leading line break
// puts the message on its own line.
const wchar_t* const kBlockNotLoaded = L"\nIt's not possible to load file: ";
const wchar_t* const kBlockNotPurged = L"Failed to purge block: ";
const wchar_t* const kLayerNotPurged = L"failed to purge layer: ";

// The status of a group look-up that finds none.
constexpr Zcad::ErrorStatus kNoGroup = Zcad::eKeyNotFound;

// The first failure of two steps that both run.
Zcad::ErrorStatus firstFailure(Zcad::ErrorStatus first, Zcad::ErrorStatus second) {
  // Both arguments are evaluated before the call, so a close passed second still runs after a
  // failed erase; e.g. a failing erase with a close returning eOk yields the erase's status.
  return first != Zcad::eOk ? first : second;
}

// The holder deletes the iterator when it leaves scope, also when the loop ends early.
template <typename Iterator>
using IteratorPtr = std::unique_ptr<Iterator>;

}  // namespace

// ---------------------------------------------------------------- UI_Entity

Zcad::ErrorStatus UI_Entity::open(ZcDb::OpenMode mode) {
  // The flag is set before reopening, so it stays true even when the reopen fails.
  openedHere = true;
  return reopen(mode);
}

Zcad::ErrorStatus UI_Entity::reopen(ZcDb::OpenMode mode) {
  if (!entity) return Zcad::eNullPtr;
  ZcDbEntity* opened = nullptr;
  // Opened again through the entity's own object id; on failure `entity` keeps its old pointer, on
  // success it points at the newly opened object.
  const Zcad::ErrorStatus es = zcdbOpenObject(opened, entity->objectId(), mode);
  if (es == Zcad::eOk) entity = opened;
  return es;
}

Zcad::ErrorStatus UI_Entity::close() {
  if (!entity) return Zcad::eNullPtr;
  return entity->close();
}

namespace {

// Runs `operation` on the entity with write access: an entity that is not
// open for write is reopened for it and closed again afterwards.
template <typename Operation>
Zcad::ErrorStatus withWriteAccess(UI_Entity& wrapper, Operation operation) {
  ZcDbEntity* entity = wrapper.get();
  if (!entity) return Zcad::eNullPtr;
  bool reopened = false;
  if (!entity->isWriteEnabled()) {
    const Zcad::ErrorStatus es = wrapper.reopen(ZcDb::kForWrite);
    if (es != Zcad::eOk) return es;
    reopened = true;
    // reopen replaced the wrapped pointer, so it is read again before the operation runs on it.
    entity = wrapper.get();
  }
  const Zcad::ErrorStatus es = operation(*entity);
  // Only an entity reopened here is closed again; the operation's status is returned and the
  // close's status is dropped.
  if (reopened) wrapper.close();
  return es;
}

}  // namespace

Zcad::ErrorStatus UI_Entity::erase() {
  return withWriteAccess(*this, [](ZcDbEntity& e) { return e.erase(true); });
}

Zcad::ErrorStatus UI_Entity::transformBy(const ZcGeMatrix3d& transform) {
  return withWriteAccess(*this, [&transform](ZcDbEntity& e) { return e.transformBy(transform); });
}

bool UI_Entity::getGroupId(ZcDbObjectId& groupId) {
  if (!entity) return false;
  // Each persistent reactor is opened and tested; one that does not open is skipped, and the first
  // group that still holds the entity wins.
  for (const ZcDbObjectId& reactorId : entity->persistentReactorIds()) {
    ZcDbObject* reactor = nullptr;
    if (zcdbOpenObject(reactor, reactorId, ZcDb::kForRead) != Zcad::eOk) continue;
    const ZcDbGroup* group = ZcDbGroup::cast(reactor);
    // A reactor may outlive a membership; only a group that still holds the
    // entity counts.
    const bool member = group && group->has(entity);
    // Closed before returning, whether or not it was a member.
    reactor->close();
    if (member) {
      groupId = reactorId;
      return true;
    }
  }
  return false;
}

Zcad::ErrorStatus UI_Entity::openGroup(ZcDbObject*& group) {
  // Cleared first, so every failing path hands out null.
  group = nullptr;
  ZcDbObjectId groupId;
  if (!getGroupId(groupId)) return kNoGroup;
  ZcDbObject* object = nullptr;
  const Zcad::ErrorStatus es = zcdbOpenObject(object, groupId, ZcDb::kForRead);
  if (es != Zcad::eOk) return es;
  // An object that is no group leaves `group` null; the result is then only the close's status.
  if (ZcDbGroup::cast(object)) group = object;
  return object->close();
}

// ---------------------------------------------------------------- model space and appending

ZcDbDatabase* workingDatabase() {
  ZcDbHostApplicationServices* services = zcdbHostApplicationServices();
  return services ? services->workingDatabase() : nullptr;
}

ZcDbObjectId modelSpaceId() { return modelSpaceId(workingDatabase()); }

ZcDbObjectId modelSpaceId(const ZcDbDatabase* db) {
  if (!db) return ZcDbObjectId::kNull;
  ZcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, ZcDb::kForRead) != Zcad::eOk) return ZcDbObjectId::kNull;
  ZcDbObjectId id;
  // A missing record yields a null id; the table is closed on this path too.
  if (table->getAt(kModelSpaceName, id) != Zcad::eOk) id = ZcDbObjectId::kNull;
  table->close();
  return id;
}

Zcad::ErrorStatus appendToBlock(ZcDbEntity* entity, ZcDbObjectId owner) {
  if (!entity) return Zcad::eNullEntityPointer;
  // Without a model space the owner stays null, and that id goes on to the open below.
  if (owner.isNull()) owner = modelSpaceId();
  ZcDbObject* object = nullptr;
  const Zcad::ErrorStatus es = zcdbOpenObject(object, owner, ZcDb::kForWrite);
  if (es != Zcad::eOk) return es;
  ZcDbBlockTableRecord* block = ZcDbBlockTableRecord::cast(object);
  if (!block) {
    object->close();
    return Zcad::eWrongObjectType;
  }
  // The block is closed whatever the append returns; the caller sees the append's status.
  const Zcad::ErrorStatus appended = block->appendZcDbEntity(entity);
  block->close();
  return appended;
}

// ---------------------------------------------------------------- UI_Block

UI_Block::UI_Block(const CString& blockName, bool loadIfMissing) : name(blockName) {
  // A found block, or no loading wanted, ends here; otherwise only a message naming the block is
  // printed and `record` stays null.
  if (find() || !loadIfMissing) return;
  // The name is never taken as a path: a block the drawing lacks stays missing.
  ZWPrinter().print(CString(kBlockNotLoaded) + blockName + kLineBreak);
}

UI_Block::UI_Block(ZcDbObjectId id) {
  ZcDbObject* object = nullptr;
  if (zcdbOpenObject(object, id, ZcDb::kForRead) != Zcad::eOk) return;
  ZcDbObjectId recordId = id;
  // A reference is swapped for the record it inserts: it is closed and that record opened in its
  // place.
  if (const ZcDbBlockReference* reference = ZcDbBlockReference::cast(object)) {
    recordId = reference->blockTableRecord();
    object->close();
    if (zcdbOpenObject(object, recordId, ZcDb::kForRead) != Zcad::eOk) return;
  }
  if (const ZcDbBlockTableRecord* block = ZcDbBlockTableRecord::cast(object)) {
    CString recordName;
    // `record` and `name` are set together, and only when the name can be read; otherwise the
    // wrapper stays empty.
    if (block->getName(recordName) == Zcad::eOk) {
      record = recordId;
      name = recordName;
    }
  }
  object->close();
}

bool UI_Block::find() {
  // Cleared first, so a failed look-up leaves null rather than an older id.
  record = ZcDbObjectId::kNull;
  ZcDbDatabase* db = workingDatabase();
  if (!db) return false;
  ZcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, ZcDb::kForRead) != Zcad::eOk) return false;
  ZcDbObjectId id;
  const bool found = table->has(name) && table->getAt(name, id) == Zcad::eOk;
  table->close();
  if (found) record = id;
  return found;
}

CString UI_Block::recordName() const {
  CString recordName;
  ZcDbBlockTableRecord* block = nullptr;
  if (zcdbOpenObject(block, record, ZcDb::kForRead) != Zcad::eOk) return recordName;
  if (block->getName(recordName) != Zcad::eOk) recordName.Empty();
  block->close();
  return recordName;
}

Zcad::ErrorStatus UI_Block::entityIds(ZcDbObjectIdArray& ids) const {
  ZcDbDatabase* db = workingDatabase();
  if (!db) return Zcad::eBlockNotFound;
  ZcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, ZcDb::kForRead) != Zcad::eOk) return Zcad::eBlockNotFound;
  ZcDbObjectId blockId;
  // Looked up by `name` again rather than through `record`.
  const bool found = table->has(name) && table->getAt(name, blockId) == Zcad::eOk;
  table->close();
  if (!found) return Zcad::eBlockNotFound;

  ZcDbBlockTableRecord* block = nullptr;
  const Zcad::ErrorStatus es = zcdbOpenObject(block, blockId, ZcDb::kForRead);
  if (es != Zcad::eOk) return es;
  ZcDbBlockTableRecordIterator* raw = nullptr;
  // The flags start at the first entity and skip erased ones; an iterator that cannot be made
  // still gives eOk with nothing appended, and `ids` is appended to, never cleared.
  if (block->newIterator(raw, true, true) == Zcad::eOk) {
    IteratorPtr<ZcDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
      ZcDbObjectId entityId;
      if (it->getEntityId(entityId) == Zcad::eOk) ids.append(entityId);
    }
  }
  block->close();
  return Zcad::eOk;
}

Zcad::ErrorStatus UI_Block::eraseIfUnreferenced() {
  ZcDbBlockTableRecord* block = nullptr;
  Zcad::ErrorStatus es = zcdbOpenObject(block, record, ZcDb::kForRead);
  if (es != Zcad::eOk) return es;
  ZcDbObjectIdArray references;
  // References are gathered under a read open that is closed before the write open below; any
  // reference at all stops the erase.
  es = block->getBlockReferenceIds(references, false, false);
  block->close();
  if (es != Zcad::eOk) return es;
  if (!references.isEmpty()) return Zcad::eBlockIsReferenced;

  es = zcdbOpenObject(block, record, ZcDb::kForWrite);
  if (es != Zcad::eOk) return es;
  const Zcad::ErrorStatus erased = block->erase(true);
  // close runs even after a failed erase; firstFailure then reports the erase's status.
  return firstFailure(erased, block->close());
}

Zcad::ErrorStatus UI_Block::loadFromFile(const CString& path) {
  UI_BlockLoader loader(path, name);
  const Zcad::ErrorStatus es = loader.insertDrawing();
  if (es == Zcad::eOk) {
    // The loader may have taken the name of a block found under the path; `name` adopts it and
    // find() refreshes `record`.
    name = loader.blockName;
    find();
  }
  return es;
}

// ---------------------------------------------------------------- UI_BlockLoader

namespace {

// Share mode of reading a drawing to insert: others may read it too.
constexpr int kShareDenyWrite = 32;

bool namesFile(const CString& path) {
  // The error_code overload reports problems through `ignored` instead of throwing, so a path that
  // cannot be checked counts as no file.
  std::error_code ignored;
  return !path.IsEmpty() && std::filesystem::is_regular_file(std::filesystem::path(path.str()), ignored);
}

}  // namespace

UI_BlockLoader::UI_BlockLoader(const CString& drawingPath, const CString& name)
    : target(workingDatabase()), path(drawingPath), blockName(name) {}

// A loader that never read a file holds null here.
UI_BlockLoader::~UI_BlockLoader() { delete source; }

Zcad::ErrorStatus UI_BlockLoader::insertDrawing() {
  // An existing block of that name wins before any file is touched, then a block whose name is the
  // path; each return also stores its status.
  if (UI_Block(blockName, false).find()) return status = Zcad::eOk;
  if (UI_Block byPath(path, false); byPath.find()) {
    blockName = byPath.recordName();
    return status = Zcad::eOk;
  }
  if (!target) return status = Zcad::eNoDatabase;
  if (!namesFile(path)) return status = Zcad::eFileNotFound;
  // A source left by an earlier call is freed before a new one is made.
  delete source;
  source = new ZcDbDatabase(false, true);
  if ((status = source->readDwgFile(path, kShareDenyWrite, false, nullptr)) != Zcad::eOk) return status;
  ZcDbObjectId blockId;
  // Inserts the source's model space into the working database as the block `blockName`; the new
  // id is not used further.
  if ((status = target->insert(blockId, blockName, source, false)) != Zcad::eOk) return status;
  sourceModelSpace = modelSpaceId(source);
  if (sourceModelSpace.isNull()) return status = Zcad::eBlockNotFound;
  return status = copyInvisibleAttributes();
}

Zcad::ErrorStatus UI_BlockLoader::copyInvisibleAttributes() {
  ZcDbBlockTableRecord* model = nullptr;
  // A source model space that does not open is not an error: the invisibility pass is skipped with
  // eOk.
  if (zcdbOpenObject(model, sourceModelSpace, ZcDb::kForRead) != Zcad::eOk) return Zcad::eOk;
  std::vector<CString> invisibleTags;
  ZcDbBlockTableRecordIterator* raw = nullptr;
  if (model->newIterator(raw, true, true) == Zcad::eOk) {
    IteratorPtr<ZcDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
      ZcDbEntity* entity = nullptr;
      if (it->getEntity(entity, ZcDb::kForRead) != Zcad::eOk) continue;
      if (const ZcDbAttributeDefinition* definition = ZcDbAttributeDefinition::cast(entity))
        if (definition->isInvisible()) invisibleTags.push_back(definition->tag());
      entity->close();
    }
  }
  model->close();
  // Tags are gathered while the source model space is open; the inserted block is searched only
  // after it is closed.
  for (const CString& tag : invisibleTags) {
    ZcDbObjectId inserted;
    // `inserted` starts null and is set only on a match, so a tag with no definition is skipped.
    findAttributeDefinition(tag, inserted);
    if (inserted.isNull()) continue;
    ZcDbAttributeDefinition* definition = nullptr;
    Zcad::ErrorStatus es = zcdbOpenObject(definition, inserted, ZcDb::kForWrite);
    if (es == Zcad::eOk) {
      es = definition->setInvisible(true);
      definition->close();
    }
    // Each failure is printed and the loop goes on; the pass still returns eOk.
    if (es != Zcad::eOk) printErrorStatus(es);
  }
  return Zcad::eOk;
}

Zcad::ErrorStatus UI_BlockLoader::findAttributeDefinition(const CString& tag, ZcDbObjectId& definition) {
  ZcDbObjectIdArray ids;
  UI_Block(blockName, false).entityIds(ids);
  for (ZcDbObjectId id : ids) {
    ZcDbAttributeDefinition* candidate = nullptr;
    // Ids that do not open as attribute definitions are skipped.
    if (zcdbOpenObject(candidate, id, ZcDb::kForRead) != Zcad::eOk) continue;
    // No break: with several matches the last wins; e.g. tags "TAG" and "tag" both match "Tag".
    if (candidate->tag().CollateNoCase(tag) == 0) definition = id;
    candidate->close();
  }
  return Zcad::eOk;
}

// ---------------------------------------------------------------- names

Zcad::ErrorStatus Blocks::listNames(CStringArray& names, ZcDbBlockTable* table) {
  if (!table) return Zcad::eNullPtr;
  Zcad::ErrorStatus result = Zcad::eOk;
  ZcDbSymbolTableIterator* raw = nullptr;
  Zcad::ErrorStatus es = table->newIterator(raw, true, true);
  if (es == Zcad::eOk) {
    IteratorPtr<ZcDbSymbolTableIterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
      ZcDbSymbolTableRecord* record = nullptr;
      es = it->getRecord(record, ZcDb::kForRead);
      // A record that does not open becomes the result and is skipped, so one bad record does not
      // end the listing.
      if (es != Zcad::eOk) {
        result = es;
        continue;
      }
      const ZcDbBlockTableRecord* block = ZcDbBlockTableRecord::cast(record);
      CString blockName;
      // Layout records, such as model and paper space, are left out.
      if (block && !block->isLayout() && block->getName(blockName) == Zcad::eOk) names.Add(blockName);
      record->close();
    }
  } else {
    result = es;
  }
  // The table is closed on every path; a failing close outweighs an earlier failure.
  es = table->close();
  return es != Zcad::eOk ? es : result;
}

Zcad::ErrorStatus listBlockNames(CStringArray& names) {
  ZcDbDatabase* db = workingDatabase();
  if (!db) return Zcad::eNoDatabase;
  ZcDbBlockTable* table = nullptr;
  const Zcad::ErrorStatus es = db->getBlockTable(table, ZcDb::kForRead);
  if (es != Zcad::eOk) return es;
  // listNames closes the table opened here.
  return Blocks(db).listNames(names, table);
}

void listLayerNames(CStringArray& names, bool all) {
  ZcDbDatabase* db = workingDatabase();
  if (!db) return;
  ZcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, ZcDb::kForRead) != Zcad::eOk) return;
  ZcDbSymbolTableIterator* raw = nullptr;
  if (table->newIterator(raw, true, true) == Zcad::eOk) {
    IteratorPtr<ZcDbSymbolTableIterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
      ZcDbSymbolTableRecord* record = nullptr;
      if (it->getRecord(record, ZcDb::kForRead) != Zcad::eOk) continue;
      CString layerName;
      // With `all` false, "0" and "DEFPOINTS" are dropped; a name that cannot be read is skipped
      // without a report.
      if (record->getName(layerName) == Zcad::eOk && (all || !isDefaultLayer(layerName))) names.Add(layerName);
      record->close();
    }
  }
  table->close();
}

// An exact comparison: "defpoints" is not a default layer.
bool isDefaultLayer(const CString& name) { return name == kDefaultLayer || name == kDefpointsLayer; }

// ---------------------------------------------------------------- purges

Zcad::ErrorStatus purgeBlocks() {
  ZcDbDatabase* db = workingDatabase();
  if (!db) return Zcad::eNoDatabase;
  ZcDbBlockTable* table = nullptr;
  Zcad::ErrorStatus result = db->getBlockTable(table, ZcDb::kForRead);
  if (result != Zcad::eOk) return result;
  CStringArray names;
  Blocks blocks(db);
  // listNames closes the table; its status stands unless a later block fails.
  result = blocks.listNames(names, table);

  for (const CString& blockName : names) {
    // Each name is looked up again; a block gone since the listing prints the not-loaded message
    // and counts as eBlockNotFound.
    UI_Block block(blockName, true);
    const Zcad::ErrorStatus es = block.record.isNull() ? Zcad::eBlockNotFound : block.eraseIfUnreferenced();
    // A block still referenced fails with eBlockIsReferenced and is printed like any other
    // failure, so `result` ends as the last failure.
    if (es == Zcad::eOk) continue;
    result = es;
    ZWPrinter().print(CString(kLineBreak));
    ZWPrinter().print(CString(kBlockNotPurged));
    // The printed name comes from the record, so it is empty when no record was found.
    ZWPrinter().print(block.recordName());
  }
  return result;
}

namespace {

// Erases one layer when it is not in use; the first failing step's status.
Zcad::ErrorStatus purgeLayer(ZcDbDatabase* db, const CString& layerName) {
  ZcDbLayerTable* table = nullptr;
  Zcad::ErrorStatus es = db->getLayerTable(table, ZcDb::kForRead);
  if (es != Zcad::eOk) return es;
  ZcDbObjectId layerId;
  es = table->getAt(layerName, layerId);
  // Closed before the look-up's status is checked, so every path leaves the table closed; a name
  // no longer in it maps to eNullEntityPointer.
  const Zcad::ErrorStatus closed = table->close();
  if (es == Zcad::eKeyNotFound) return Zcad::eNullEntityPointer;
  if (es != Zcad::eOk) return es;
  if (closed != Zcad::eOk) return closed;

  ZcDbLayerTableRecord* layer = nullptr;
  es = zcdbOpenObject(layer, layerId, ZcDb::kForWrite);
  if (es != Zcad::eOk) return es;
  // A layer in use is left in place and counts as success; isInUse relies on the usage data that
  // purgeLayers generated first.
  const Zcad::ErrorStatus erased = layer->isInUse() ? Zcad::eOk : layer->erase(true);
  return firstFailure(erased, layer->close());
}

}  // namespace

Zcad::ErrorStatus purgeLayers() {
  ZcDbDatabase* db = workingDatabase();
  if (!db) return Zcad::eNoDatabase;
  ZcDbLayerTable* table = nullptr;
  Zcad::ErrorStatus result = db->getLayerTable(table, ZcDb::kForRead);
  if (result != Zcad::eOk) return result;
  // Usage data must exist before purgeLayer asks isInUse; the table is then closed, and purgeLayer
  // opens it again for each layer.
  const Zcad::ErrorStatus usage = table->generateUsageData();
  result = firstFailure(usage, table->close());

  CStringArray names;
  // Default layers are never listed, so they are never purged.
  listLayerNames(names, false);
  for (const CString& layerName : names) {
    const Zcad::ErrorStatus es = purgeLayer(db, layerName);
    if (es == Zcad::eOk) continue;
    // Each failure prints its status, then the message and layer name; `result` keeps the last
    // failure, e.g. with two failing layers the second's status.
    result = es;
    printErrorStatus(es);
    ZWPrinter().print(CString(kLayerNotPurged));
    ZWPrinter().print(layerName);
  }
  return result;
}
