// The database, its symbol tables and records, the dictionary and groups.
#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>

#include "db_internal.h"
#include "zc/dbentities.h"
#include "zc/doc.h"

namespace {

// Names of the two default blocks and the default layer that buildDefaultDrawing creates. Lookups
// on them compare case-insensitively, through sameName or findRecord.
constexpr const wchar_t* kModelSpace = L"*Model_Space";
constexpr const wchar_t* kPaperSpace = L"*Paper_Space";
constexpr const wchar_t* kLayerZero = L"0";
// A name longer than 255 characters, or one holding any of these characters, fails
// isValidSymbolName.
constexpr int kMaxSymbolNameLength = 255;
constexpr std::wstring_view kForbiddenNameChars = L"<>/\\\":;?|,=`";

// Compares a stored name with a plain string case-insensitively. It is used for block names and
// dictionary keys.
bool sameName(const CString& a, const wchar_t* b) { return zcNamesEqualNoCase(a.view(), b); }

// Returns a copy with each character passed through zcFoldCase. Two spellings that differ only in
// case give equal strings, so they can serve as one std::set key.
std::wstring folded(const CString& name) {
  std::wstring out = name.str();
  for (wchar_t& c : out) c = zcFoldCase(c);
  return out;
}

// Counts the index entries that findRecord examines, across all databases. Relaxed ordering is
// enough because the value is only a tally, read by zcdbRecordsCompared.
std::atomic<std::size_t> gRecordsCompared{0};

}  // namespace

std::size_t zcdbRecordsCompared() { return gRecordsCompared.load(std::memory_order_relaxed); }

// ---------------------------------------------------------------- shared helpers

bool ZcDbDbAccess::isValidSymbolName(const wchar_t* name) {
  // Null and empty names fail first, then over-long names, control characters below space, DEL and
  // the forbidden set. An asterisk passes only as the first character, so "*Model_Space" is valid
  // while "A*B" is not.
  if (!name || !*name) return false;
  const std::wstring_view n(name);
  if (n.size() > static_cast<std::size_t>(kMaxSymbolNameLength)) return false;
  for (std::size_t i = 0; i < n.size(); ++i) {
    const wchar_t c = n[i];
    if (c < L' ' || c == 0x7F || kForbiddenNameChars.find(c) != std::wstring_view::npos) return false;
    if (c == L'*' && i != 0) return false;
  }
  return true;
}

// Hashes the folded characters so that names differing only in case land in the same bucket. The
// index's equality test must fold the same way, or lookups would miss.
std::size_t ZcDbSymbolTable::FoldedHash::operator()(std::wstring_view name) const {
  // FNV-1a over the folded characters.
  constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ULL, kFnvPrime = 1099511628211ULL;
  std::uint64_t hash = kFnvOffsetBasis;
  // Each character is folded and widened to 32 bits before it is mixed in.
  for (wchar_t c : name) hash = (hash ^ static_cast<std::uint32_t>(zcFoldCase(c))) * kFnvPrime;
  return static_cast<std::size_t>(hash);
}

// Looks the name up in the table's case-insensitive index, then scans that name's record positions
// in ascending order. Example: positions 2 (erased) and 5 (live) return the id at 5. Positions 2
// and 7, both erased, return the id at 7 when erased is true, else kNull. A null table or name
// gives kNull.
ZcDbObjectId ZcDbDbAccess::findRecord(ZcDbObjectId tableId, const wchar_t* name, bool erased) {
  const auto* table = objectOf<ZcDbSymbolTable>(tableId);
  if (!table || !name) return ZcDbObjectId::kNull;
  const auto found = table->byName_.find(std::wstring_view(name));
  if (found == table->byName_.end()) return ZcDbObjectId::kNull;
  // In the records' order: the first not erased, else the last erased.
  ZcDbObjectId erasedMatch;
  for (int at : found->second) {
    gRecordsCompared.fetch_add(1, std::memory_order_relaxed);
    const ZcDbObjectId id = table->records_[at];
    const auto* record = objectOf<ZcDbSymbolTableRecord>(id);
    // An id whose object is gone is skipped entirely: it is neither returned nor kept as the
    // erased match.
    if (!record) continue;
    if (!record->isErased()) return id;
    erasedMatch = id;
  }
  return erased ? erasedMatch : ZcDbObjectId::kNull;
}

// Adds one position under the name's key, creating the key with an empty list when it is new.
void ZcDbDbAccess::indexRecord(ZcDbSymbolTable* table, std::wstring_view name, int position) {
  auto found = table->byName_.find(name);
  // Any spelling of the name serves as its key: it is hashed and compared folded.
  if (found == table->byName_.end()) found = table->byName_.emplace(std::wstring(name), std::vector<int>()).first;
  std::vector<int>& positions = found->second;
  // Keeping each list sorted lets findRecord scan in record order. Inserting 3 into {1, 5} gives
  // {1, 3, 5}.
  positions.insert(std::lower_bound(positions.begin(), positions.end(), position), position);
}

// The new record's position is its index after the append, which is length minus one. An id that
// is not a symbol table record is stored but left out of the name index.
void ZcDbDbAccess::appendRecord(ZcDbSymbolTable* table, ZcDbObjectId id) {
  table->records_.append(id);
  if (const auto* record = objectOf<ZcDbSymbolTableRecord>(id))
    indexRecord(table, record->name_.view(), table->records_.length() - 1);
}

// The old key must be found before name_ is overwritten, since the index is searched by name. A
// record with no database or no table owner only has name_ replaced.
void ZcDbDbAccess::setName(ZcDbSymbolTableRecord* record, const CString& name) {
  auto* table = record->database() ? objectOf<ZcDbSymbolTable>(record->ownerId()) : nullptr;
  const auto old = table ? table->byName_.find(record->name_.view()) : ZcDbSymbolTable::NameIndex::iterator();
  record->name_ = name;
  if (!table || old == table->byName_.end()) return;
  // Its place among the records stays; only the name it is found by moves.
  std::vector<int>& was = old->second;
  const auto at =
      std::find_if(was.begin(), was.end(), [&](int i) { return table->records_[i] == record->objectId(); });
  // When the record's own position is not under its old key, the index is left unchanged.
  if (at == was.end()) return;
  const int position = *at;
  was.erase(at);
  // A key whose list becomes empty is removed, so its spelling no longer matches any lookup.
  if (was.empty()) table->byName_.erase(old);
  indexRecord(table, name.view(), position);
}

bool ZcDbDbAccess::isModelSpaceName(const CString& name) { return sameName(name, kModelSpace); }

// True for the model space name, or for any name starting with "*Paper_Space" case-insensitively.
// So "*paper_space2" counts as a layout.
bool ZcDbDbAccess::isLayoutName(const CString& name) {
  const std::wstring_view paper(kPaperSpace);
  return isModelSpaceName(name) ||
         (name.view().size() >= paper.size() && zcNamesEqualNoCase(name.view().substr(0, paper.size()), paper));
}

// Returns the layer name an entity should carry. An invalid name or a missing layer table gives
// "0". A name that matches an existing layer gives that record's stored spelling, so "WALLS"
// against a record "Walls" returns "Walls". Otherwise a new layer record is created and the name
// is returned.
CString ZcDbDbAccess::ensureLayer(ZcDbDatabase* database, const CString& name) {
  if (!isValidSymbolName(name)) return CString(kLayerZero);
  if (const auto* record = objectOf<ZcDbLayerTableRecord>(findRecord(database->layerTableId(), name))) {
    return record->name_;
  }
  auto* table = objectOf<ZcDbLayerTable>(database->layerTableId());
  if (!table) return CString(kLayerZero);
  auto* record = new ZcDbLayerTableRecord;
  record->name_ = name;
  // The record is added open for write, then indexed, then closed. appendRecord needs the object
  // id that add assigns.
  add(database, record, table->objectId(), Added::kOpenForWrite);
  appendRecord(table, record->objectId());
  record->close();
  return name;
}

// ---------------------------------------------------------------- database

ZcDbDatabase::ZcDbDatabase(bool buildDefaultDrawing, bool noDocument)
    : serial_(zcdb_detail::registerDatabase(this)), noDocument_(noDocument) {
  using Added = ZcDbDbAccess::Added;
  // The three tables are permanent and have no owner, and their ids back the getters below.
  // serial_ comes from the registration that the destructor undoes.
  blockTable_ = ZcDbDbAccess::add(this, new ZcDbBlockTable, ZcDbObjectId::kNull, Added::kPermanent);
  layerTable_ = ZcDbDbAccess::add(this, new ZcDbLayerTable, ZcDbObjectId::kNull, Added::kPermanent);
  groups_ = ZcDbDbAccess::add(this, new ZcDbDictionary, ZcDbObjectId::kNull, Added::kPermanent);
  if (buildDefaultDrawing) this->buildDefaultDrawing();
}

void ZcDbDatabase::buildDefaultDrawing() {
  using Added = ZcDbDbAccess::Added;
  // Each record is named before it is added. While it has no database, setName only stores the
  // name, and appendRecord then indexes it under that name. Because these records are added as
  // permanent, ZcDbSymbolTableRecord::setName later refuses to rename them.
  auto addRecord = [this](ZcDbObjectId tableId, ZcDbSymbolTableRecord* record,
                                 const wchar_t* name) {
    ZcDbDbAccess::setName(record, name);
    const ZcDbObjectId id = ZcDbDbAccess::add(this, record, tableId, Added::kPermanent);
    ZcDbDbAccess::appendRecord(ZcDbDbAccess::objectOf<ZcDbSymbolTable>(tableId), id);
    return id;
  };
  addRecord(blockTable_, new ZcDbBlockTableRecord, kModelSpace);
  addRecord(blockTable_, new ZcDbBlockTableRecord, kPaperSpace);
  // The layer "0" record becomes the current layer.
  clayer_ = addRecord(layerTable_, new ZcDbLayerTableRecord, kLayerZero);
}

// ---------------------------------------------------------------- drawing files

namespace {

// Holds one reader per process. It is empty until zcdbSetDrawingFileReader stores one, and
// readDwgFile tests it before calling it.
ZcDbDrawingFileReader& drawingFileReader() {
  static ZcDbDrawingFileReader reader;
  return reader;
}

// Returns the ids of the block's entities in block order, leaving out ids whose object is missing
// or erased. A missing block gives an empty list.
std::vector<ZcDbObjectId> entitiesOfBlock(ZcDbObjectId blockId) {
  std::vector<ZcDbObjectId> ids;
  if (const auto* block = ZcDbDbAccess::objectOf<ZcDbBlockTableRecord>(blockId))
    for (ZcDbObjectId id : ZcDbDbAccess::entities(block))
      if (const ZcDbObject* o = ZcDbDbAccess::objectOf(id); o && !o->isErased()) ids.push_back(id);
  return ids;
}

ZcDbObjectId modelSpaceOf(const ZcDbDatabase* db) {
  return ZcDbDbAccess::findRecord(db->blockTableId(), kModelSpace);
}

// Whether every entity's class can make a copy of it: a copy is made by
// the class and filled by filing, as a drawing file would.
bool copyable(const std::vector<ZcDbObjectId>& ids) {
  // Each entity's class makes a throwaway instance, freed by the unique_ptr. A missing object, a
  // null class, or a made object that is not an entity gives false. An empty list gives true.
  for (ZcDbObjectId id : ids) {
    const ZcDbObject* o = ZcDbDbAccess::objectOf(id);
    const ZcRxClass* cls = o ? o->isA() : nullptr;
    std::unique_ptr<ZcRxObject> made(cls ? cls->create() : nullptr);
    if (!ZcDbEntity::cast(made.get())) return false;
  }
  return true;
}

// The source's layers that the target lacks, with their colours.
void copyLayers(const ZcDbDatabase* source, ZcDbDatabase* target) {
  // Does nothing when the source has no layer table or the target's table cannot be opened for
  // write.
  const auto* table = ZcDbDbAccess::objectOf<ZcDbLayerTable>(source->layerTableId());
  ZcDbLayerTable* into = nullptr;
  if (!table || target->getLayerTable(into, ZcDb::kForWrite) != Zcad::eOk) return;
  for (ZcDbObjectId id : ZcDbDbAccess::records(table)) {
    ZcDbLayerTableRecord* layer = nullptr;
    // The name and colour are read and the source record is closed before the target is checked,
    // so the source is never held open across the add.
    if (zcdbOpenObject(layer, id, ZcDb::kForRead) != Zcad::eOk) continue;
    CString name;
    layer->getName(name);
    const ZcCmColor color = layer->color();
    layer->close();
    // has compares names case-insensitively, so "Walls" is not copied into a target that holds
    // "WALLS".
    if (into->has(name)) continue;
    auto* record = new ZcDbLayerTableRecord;
    record->setName(name);
    record->setColor(color);
    // A record the table accepted is closed. One it refused belongs to no database and is deleted
    // here.
    if (into->add(record) == Zcad::eOk) record->close();
    else delete record;
  }
  into->close();
}

// Copies the entities to the end of a block of another database.
Zcad::ErrorStatus copyEntities(const std::vector<ZcDbObjectId>& ids, ZcDbObjectId targetBlock) {
  // Stops at the first failure and returns its status, and entities copied before it stay in the
  // target block. An empty list returns eOk.
  ZcDbBlockTableRecord* target = nullptr;
  Zcad::ErrorStatus es = zcdbOpenObject(target, targetBlock, ZcDb::kForWrite);
  if (es != Zcad::eOk) return es;
  for (ZcDbObjectId id : ids) {
    ZcDbEntity* entity = nullptr;
    if ((es = zcdbOpenObject(entity, id, ZcDb::kForRead)) != Zcad::eOk) break;
    // The entity's fields are written to a memory filer while the source is open. They are then
    // replayed into a fresh object of the same class.
    ZcDbMemoryDwgFiler filer;
    es = entity->dwgOutFields(&filer);
    ZcDbEntity* copy = ZcDbEntity::cast(entity->isA()->create());
    entity->close();
    if (es != Zcad::eOk || !copy) {
      delete copy;
      es = es != Zcad::eOk ? es : Zcad::eNotApplicable;
      break;
    }
    // Until it is appended the copy belongs to no database, so a refused copy is deleted here.
    if ((es = target->appendZcDbEntity(copy)) != Zcad::eOk) {
      delete copy;
      break;
    }
    // The fields are read back only after the append. rewind returns the filer to the start of
    // what dwgOutFields wrote.
    filer.rewind();
    es = copy->dwgInFields(&filer);
    copy->close();
    if (es != Zcad::eOk) break;
  }
  target->close();
  return es;
}

}  // namespace

// Replaces the process-wide reader that readDwgFile uses.
void zcdbSetDrawingFileReader(ZcDbDrawingFileReader reader) { drawingFileReader() = std::move(reader); }

Zcad::ErrorStatus ZcDbDatabase::readDwgFile(const wchar_t* fileName, int, bool, const wchar_t*) {
  if (!drawingFileReader()) return Zcad::eNotImplementedYet;
  if (!fileName) return Zcad::eInvalidInput;
  // Only a database without model space may read a file, such as one built without the default
  // drawing. Reading a second time gives eNotApplicable.
  if (!modelSpaceOf(this).isNull()) return Zcad::eNotApplicable;
  ZcDbDatabase* read = nullptr;
  Zcad::ErrorStatus es = drawingFileReader()(fileName, read);
  // The read database is owned here, so it is freed on every return path.
  std::unique_ptr<ZcDbDatabase> source(read);
  if (es != Zcad::eOk) return es;
  if (!source) return Zcad::eNullPtr;
  const std::vector<ZcDbObjectId> ids = entitiesOfBlock(modelSpaceOf(source.get()));
  // The copyability check comes before buildDefaultDrawing, so a refused file leaves this database
  // still without model space.
  if (!copyable(ids)) return Zcad::eNotApplicable;
  buildDefaultDrawing();
  // Layers are copied before the entities, so the target already holds the source's layer names
  // when the copies arrive.
  copyLayers(source.get(), this);
  return copyEntities(ids, modelSpaceOf(this));
}

// Copies the source's live model space entities into a new block named blockName. blockId is set
// only on success.
Zcad::ErrorStatus ZcDbDatabase::insert(ZcDbObjectId& blockId, const wchar_t* blockName, ZcDbDatabase* source,
                                       bool) {
  // A name that findRecord already returns counts as a duplicate. Nothing is created until these
  // checks and copyable pass.
  if (!source || source == this || !ZcDbDbAccess::isValidSymbolName(blockName)) return Zcad::eInvalidInput;
  if (!ZcDbDbAccess::findRecord(blockTable_, blockName).isNull()) return Zcad::eDuplicateKey;
  const std::vector<ZcDbObjectId> ids = entitiesOfBlock(modelSpaceOf(source));
  if (!copyable(ids)) return Zcad::eNotApplicable;
  ZcDbBlockTable* table = nullptr;
  Zcad::ErrorStatus es = getBlockTable(table, ZcDb::kForWrite);
  if (es != Zcad::eOk) return es;
  auto* block = new ZcDbBlockTableRecord;
  ZcDbObjectId id;
  // Until table->add succeeds the block is not in the database, so it is deleted here. The table
  // is closed on every path.
  if ((es = block->setName(blockName)) != Zcad::eOk || (es = table->add(id, block)) != Zcad::eOk) {
    delete block;
    table->close();
    return es;
  }
  block->close();
  table->close();
  copyLayers(source, this);
  es = copyEntities(ids, id);
  if (es != Zcad::eOk) {
    // Nothing half inserted stays in the drawing.
    for (ZcDbObjectId copied : entitiesOfBlock(id)) {
      ZcDbObject* o = nullptr;
      if (zcdbOpenObject(o, copied, ZcDb::kForWrite) == Zcad::eOk) {
        o->erase();
        o->close();
      }
    }
    ZcDbObject* o = nullptr;
    if (zcdbOpenObject(o, id, ZcDb::kForWrite) == Zcad::eOk) {
      o->erase();
      o->close();
    }
    return es;
  }
  blockId = id;
  return Zcad::eOk;
}

namespace {
constexpr std::size_t kDeleteAhead = 4;
}  // namespace

// destroying_ is set and the database is unregistered before any object is deleted. Objects are
// deleted in reverse order of objects_.
ZcDbDatabase::~ZcDbDatabase() {
  destroying_ = true;
  zcdb_detail::unregisterDatabase(serial_);
  for (std::size_t i = objects_.size(); i-- > 0;) {
    // The objects of a large drawing are far apart: the one a few on is
    // fetched while this one is deleted.
    if (i >= kDeleteAhead) __builtin_prefetch(objects_[i - kDeleteAhead]);
    delete objects_[i];
  }
}

// Opens the stored table id in the given mode and returns the open status unchanged.
Zcad::ErrorStatus ZcDbDatabase::getBlockTable(ZcDbBlockTable*& table, ZcDb::OpenMode mode) const {
  return zcdbOpenObject(table, blockTable_, mode);
}

Zcad::ErrorStatus ZcDbDatabase::getLayerTable(ZcDbLayerTable*& table, ZcDb::OpenMode mode) const {
  return zcdbOpenObject(table, layerTable_, mode);
}

Zcad::ErrorStatus ZcDbDatabase::getGroupDictionary(ZcDbDictionary*& dictionary,
                                                   ZcDb::OpenMode mode) const {
  return zcdbOpenObject(dictionary, groups_, mode);
}

// Looks up the model space record by name on every call, so a database built without the default
// drawing yields kNull.
ZcDbObjectId ZcDbDatabase::currentSpaceId() const {
  return ZcDbDbAccess::findRecord(blockTable_, kModelSpace);
}

Zcad::ErrorStatus ZcDbDatabase::setClayer(ZcDbObjectId layerId) {
  const auto* record = ZcDbDbAccess::objectOf<ZcDbLayerTableRecord>(layerId);
  // A null object behind a valid id means the id names something other than a layer, giving
  // eWrongObjectType. An invalid id gives eInvalidInput.
  if (!record) return layerId.isValid() ? Zcad::eWrongObjectType : Zcad::eInvalidInput;
  if (record->database() != this) return Zcad::eInvalidInput;
  if (record->isErased()) return Zcad::eWasErased;
  clayer_ = layerId;
  // The database is marked modified only after the layer passes every check.
  ZcDbDbAccess::noteModified(this);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbDatabase::setCecolor(const ZcCmColor& color) {
  cecolor_ = color;
  ZcDbDbAccess::noteModified(this);
  return Zcad::eOk;
}

// The handle's numeric value keys the lookup. id is left unchanged when no object exists at that
// value.
Zcad::ErrorStatus ZcDbDatabase::getZcDbObjectId(ZcDbObjectId& id, const ZcDbHandle& handle) const {
  const std::uint64_t h = handle.value();
  if (!objectAt(h)) return Zcad::eKeyNotFound;
  id = idOf(h);
  return Zcad::eOk;
}

// Follows the document manager's current document, so the result changes as documents switch.
ZcDbDatabase* ZcDbHostApplicationServices::workingDatabase() const {
  return zcDocManager->curDocument()->database();
}

ZcDbHostApplicationServices* zcdbHostApplicationServices() {
  // One instance per process; every call returns the same pointer.
  static ZcDbHostApplicationServices services;
  return &services;
}

// ---------------------------------------------------------------- symbol table records

ZC_RX_DEFINE_MEMBERS(ZcDbSymbolTableRecord, L"AcDbSymbolTableRecord", L"AcDbObject")
ZC_RX_DEFINE_MEMBERS(ZcDbBlockTableRecord, L"AcDbBlockTableRecord", L"AcDbSymbolTableRecord")
ZC_RX_DEFINE_MEMBERS(ZcDbLayerTableRecord, L"AcDbLayerTableRecord", L"AcDbSymbolTableRecord")

Zcad::ErrorStatus ZcDbSymbolTableRecord::getName(const wchar_t*& name) const {
  assertReadEnabled();
  name = name_.GetString();
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbSymbolTableRecord::getName(CString& name) const {
  assertReadEnabled();
  name = name_;
  return Zcad::eOk;
}

// The checks run in this order: write access, a valid name, not a permanent record, then no other
// record in the owning table under that name. Renaming "Walls" to "WALLS" finds the record itself,
// so a change of case alone is allowed.
Zcad::ErrorStatus ZcDbSymbolTableRecord::setName(const wchar_t* name) {
  assertWriteEnabled();
  if (!ZcDbDbAccess::isValidSymbolName(name)) return Zcad::eInvalidInput;
  if (ZcDbDbAccess::isPermanent(this)) return Zcad::eNotApplicable;
  if (database()) {
    const ZcDbObjectId other = ZcDbDbAccess::findRecord(ownerId(), name);
    if (!other.isNull() && other != objectId()) return Zcad::eDuplicateKey;
  }
  ZcDbDbAccess::setName(this, CString(name));
  return Zcad::eOk;
}

ZcDbBlockTableRecord::ZcDbBlockTableRecord() = default;
ZcDbBlockTableRecord::~ZcDbBlockTableRecord() = default;

bool ZcDbBlockTableRecord::isLayout() const {
  assertReadEnabled();
  return ZcDbDbAccess::isLayoutName(ZcDbDbAccess::name(this));
}

Zcad::ErrorStatus ZcDbBlockTableRecord::appendZcDbEntity(ZcDbEntity* entity) {
  ZcDbObjectId id;
  return appendZcDbEntity(id, entity);
}

// checkAddTo runs before anything changes. The layer is resolved before the add, so a missing
// layer record is created first. The entity is then given the spelling ensureLayer returns, or "0"
// for an invalid name.
Zcad::ErrorStatus ZcDbBlockTableRecord::appendZcDbEntity(ZcDbObjectId& entityId, ZcDbEntity* entity) {
  const Zcad::ErrorStatus es = ZcDbDbAccess::checkAddTo(this, entity);
  if (es != Zcad::eOk) return es;
  const CString layer = ZcDbDbAccess::ensureLayer(database(), ZcDbDbAccess::layer(entity));
  entityId = ZcDbDbAccess::add(database(), entity, objectId(), ZcDbDbAccess::Added::kOpenForWrite);
  ZcDbDbAccess::setLayer(entity, layer);
  entities_.append(entityId);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockTableRecord::newIterator(ZcDbBlockTableRecordIterator*& iterator,
                                                    bool atBeginning, bool skipErased) const {
  assertReadEnabled();
  // The iterator is allocated with new and handed to the caller. It holds the block's id, not a
  // pointer to the block.
  iterator = new ZcDbBlockTableRecordIterator(this, atBeginning, skipErased);
  return Zcad::eOk;
}

// Scans every object in the database and keeps the block references to this block that are not
// erased and whose owner exists and is not erased. Results are appended, so ids already in the
// array stay.
Zcad::ErrorStatus ZcDbBlockTableRecord::getBlockReferenceIds(ZcDbObjectIdArray& ids, bool,
                                                             bool) const {
  assertReadEnabled();
  if (!database()) return Zcad::eOk;
  const ZcDbObjectId self = objectId();
  for (ZcDbObject* o : ZcDbDbAccess::objects(database())) {
    const auto* reference = ZcDbBlockReference::cast(o);
    if (!reference || reference->isErased() || ZcDbDbAccess::block(reference) != self) continue;
    const ZcDbObject* owner = ZcDbDbAccess::objectOf(reference->ownerId());
    if (owner && !owner->isErased()) ids.append(reference->objectId());
  }
  return Zcad::eOk;
}

// A new layer starts out white.
ZcDbLayerTableRecord::ZcDbLayerTableRecord() { color_.setColorIndex(ZcCm::kColorIndexWhite); }

ZcCmColor ZcDbLayerTableRecord::color() const {
  assertReadEnabled();
  return color_;
}

Zcad::ErrorStatus ZcDbLayerTableRecord::setColor(const ZcCmColor& color) {
  assertWriteEnabled();
  color_ = color;
  return Zcad::eOk;
}

bool ZcDbLayerTableRecord::isInUse() const {
  assertReadEnabled();
  // Until usage has been recorded, for example by generateUsageData, this answers true.
  return !usageKnown_ || inUse_;
}

// ---------------------------------------------------------------- symbol tables

ZC_RX_DEFINE_MEMBERS(ZcDbSymbolTable, L"AcDbSymbolTable", L"AcDbObject")
ZC_RX_DEFINE_MEMBERS(ZcDbBlockTable, L"AcDbBlockTable", L"AcDbSymbolTable")
ZC_RX_DEFINE_MEMBERS(ZcDbLayerTable, L"AcDbLayerTable", L"AcDbSymbolTable")

Zcad::ErrorStatus ZcDbSymbolTable::getAt(const wchar_t* name, ZcDbObjectId& recordId,
                                         bool getErasedRecord) const {
  // A null or empty name gives eInvalidInput and an unmatched name gives eKeyNotFound. recordId
  // changes only on success.
  assertReadEnabled();
  if (!name || !*name) return Zcad::eInvalidInput;
  const ZcDbObjectId id = ZcDbDbAccess::findRecord(objectId(), name, getErasedRecord);
  if (id.isNull()) return Zcad::eKeyNotFound;
  recordId = id;
  return Zcad::eOk;
}

bool ZcDbSymbolTable::has(const wchar_t* name) const {
  ZcDbObjectId id;
  return getAt(name, id) == Zcad::eOk;
}

bool ZcDbSymbolTable::has(ZcDbObjectId recordId) const {
  assertReadEnabled();
  // A record counts only when this table's list holds it and it is not erased.
  return records_.contains(recordId) && !recordId.isErased();
}

Zcad::ErrorStatus ZcDbSymbolTable::newIterator(ZcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipErased) const {
  assertReadEnabled();
  iterator = new ZcDbSymbolTableIterator(this, atBeginning, skipErased);
  return Zcad::eOk;
}

// The checks run in this order: checkAddTo, a valid name, then no record that findRecord returns
// under that name. Only then is the record added, open for write, and indexed.
Zcad::ErrorStatus ZcDbSymbolTable::addRecord(ZcDbObjectId& recordId, ZcDbSymbolTableRecord* record) {
  const Zcad::ErrorStatus es = ZcDbDbAccess::checkAddTo(this, record);
  if (es != Zcad::eOk) return es;
  const CString& name = ZcDbDbAccess::name(record);
  if (!ZcDbDbAccess::isValidSymbolName(name)) return Zcad::eInvalidInput;
  if (!ZcDbDbAccess::findRecord(objectId(), name).isNull()) return Zcad::eDuplicateKey;
  recordId = ZcDbDbAccess::add(database(), record, objectId(), ZcDbDbAccess::Added::kOpenForWrite);
  ZcDbDbAccess::appendRecord(this, recordId);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbSymbolTable::openAt(const wchar_t* name, ZcDbSymbolTableRecord*& record,
                                          ZcDb::OpenMode mode, bool openErasedRecord) const {
  // record is set to null first, so it stays null after any failure in the lookup or the open.
  record = nullptr;
  ZcDbObjectId id;
  const Zcad::ErrorStatus es = getAt(name, id, openErasedRecord);
  return es != Zcad::eOk ? es : zcdbOpenObject(record, id, mode, openErasedRecord);
}

Zcad::ErrorStatus ZcDbBlockTable::getAt(const wchar_t* name, ZcDbBlockTableRecord*& record,
                                        ZcDb::OpenMode mode, bool openErasedRecord) const {
  ZcDbSymbolTableRecord* found = nullptr;
  const Zcad::ErrorStatus es = openAt(name, found, mode, openErasedRecord);
  // When the opened record is not a block record, the cast gives null while openAt's status is
  // still returned.
  record = ZcDbBlockTableRecord::cast(found);
  return es;
}

Zcad::ErrorStatus ZcDbBlockTable::add(ZcDbBlockTableRecord* record) {
  ZcDbObjectId id;
  return addRecord(id, record);
}

Zcad::ErrorStatus ZcDbBlockTable::add(ZcDbObjectId& recordId, ZcDbBlockTableRecord* record) {
  return addRecord(recordId, record);
}

Zcad::ErrorStatus ZcDbLayerTable::getAt(const wchar_t* name, ZcDbLayerTableRecord*& record,
                                        ZcDb::OpenMode mode, bool openErasedRecord) const {
  ZcDbSymbolTableRecord* found = nullptr;
  const Zcad::ErrorStatus es = openAt(name, found, mode, openErasedRecord);
  // As with blocks, a record that is not a layer casts to null while openAt's status is passed on.
  record = ZcDbLayerTableRecord::cast(found);
  return es;
}

Zcad::ErrorStatus ZcDbLayerTable::add(ZcDbLayerTableRecord* record) {
  ZcDbObjectId id;
  return addRecord(id, record);
}

Zcad::ErrorStatus ZcDbLayerTable::add(ZcDbObjectId& recordId, ZcDbLayerTableRecord* record) {
  return addRecord(recordId, record);
}

// Works in two passes. The first collects the folded layer names of every live entity whose owner
// exists and is not erased. The second marks each layer in use if it is permanent, is the current
// layer, or is named by one of them. Folding both sides makes an entity's "walls" match a layer
// "Walls".
Zcad::ErrorStatus ZcDbLayerTable::generateUsageData() {
  assertReadEnabled();
  if (!database()) return Zcad::eNotInDatabase;
  std::set<std::wstring> used;
  for (const ZcDbObject* o : ZcDbDbAccess::objects(database())) {
    const auto* entity = ZcDbEntity::cast(o);
    if (!entity || entity->isErased()) continue;
    const ZcDbObject* block = ZcDbDbAccess::objectOf(entity->ownerId());
    if (block && !block->isErased()) used.insert(folded(ZcDbDbAccess::layer(entity)));
  }
  for (ZcDbObjectId id : ZcDbDbAccess::records(this)) {
    auto* record = ZcDbDbAccess::objectOf<ZcDbLayerTableRecord>(id);
    if (!record) continue;
    const bool inUse = ZcDbDbAccess::isPermanent(record) || id == database()->clayer() ||
                       used.count(folded(ZcDbDbAccess::name(record))) != 0;
    ZcDbDbAccess::setUsage(record, inUse);
  }
  return Zcad::eOk;
}

// ---------------------------------------------------------------- iterators

namespace {
// A walk over a large drawing waits on memory at every object it reaches:
// the object this many entries on is fetched while the walker works on
// this one (its first lines: a grid's whole object takes about 500 bytes).
constexpr long long kPrefetchAhead = 4;
constexpr int kPrefetchLines = 8;
// Eight 64-byte lines cover the first 512 bytes of the object ahead.
constexpr int kCacheLine = 64;

void prefetchAhead(const ZcDbObjectIdArray& ids, long long index, bool forward) {
  // The entry ahead lies kPrefetchAhead places on in the walk's direction: at index 10 going
  // backward it is 6. Past either end, nothing is fetched.
  const long long ahead = forward ? index + kPrefetchAhead : index - kPrefetchAhead;
  if (ahead < 0 || ahead >= ids.length()) return;
  if (const ZcDbObject* o = ZcDbDbAccess::objectOf(ids[static_cast<int>(ahead)])) {
    const char* bytes = reinterpret_cast<const char*>(o);
    for (int line = 0; line < kPrefetchLines; ++line) __builtin_prefetch(bytes + kCacheLine * line);
  }
}

// Moves `index` from where it is to the next usable entry of `ids` in the
// given direction (an id whose object is gone is never usable).
void skipTo(const ZcDbObjectIdArray* ids, long long& index, bool forward, bool skipErased) {
  if (!ids) return;
  // Example: for ids [A, B erased, C] with skipErased, a forward walk from 1 stops at 2 and a
  // backward walk from 1 stops at 0. When nothing usable remains, index ends at -1 or at length,
  // which done() reads as finished.
  while (index >= 0 && index < ids->length()) {
    const ZcDbObjectId id = (*ids)[static_cast<int>(index)];
    if (id.isValid() && !(skipErased && id.isErased())) {
      prefetchAhead(*ids, index, forward);
      return;
    }
    index += forward ? 1 : -1;
  }
}
}  // namespace

// Stores the table's id rather than a pointer, so each call resolves it again and a table that is
// gone reads as done.
ZcDbSymbolTableIterator::ZcDbSymbolTableIterator(const ZcDbSymbolTable* table, bool atBeginning,
                                                 bool skipErased)
    : table_(table ? table->objectId() : ZcDbObjectId::kNull) {
  start(atBeginning, skipErased);
}

void ZcDbSymbolTableIterator::skip(bool forward, bool skipErased) {
  const auto* table = ZcDbDbAccess::objectOf<ZcDbSymbolTable>(table_);
  skipTo(table ? &ZcDbDbAccess::records(table) : nullptr, index_, forward, skipErased);
}

void ZcDbSymbolTableIterator::start(bool atBeginning, bool skipErased) {
  const auto* table = ZcDbDbAccess::objectOf<ZcDbSymbolTable>(table_);
  // Starting from the end of an empty table gives index -1, which is already done.
  index_ = atBeginning || !table ? 0 : ZcDbDbAccess::records(table).length() - 1;
  skip(atBeginning, skipErased);
}

bool ZcDbSymbolTableIterator::done() const {
  const auto* table = ZcDbDbAccess::objectOf<ZcDbSymbolTable>(table_);
  return !table || index_ < 0 || index_ >= ZcDbDbAccess::records(table).length();
}

void ZcDbSymbolTableIterator::step(bool forward, bool skipErased) {
  // Stepping from a finished position does nothing.
  if (done()) return;
  index_ += forward ? 1 : -1;
  skip(forward, skipErased);
}

Zcad::ErrorStatus ZcDbSymbolTableIterator::getRecordId(ZcDbObjectId& recordId) const {
  if (done()) return Zcad::eInvalidIndex;
  // done() has already confirmed that the table exists, so the lookup here does not yield null.
  recordId = ZcDbDbAccess::records(ZcDbDbAccess::objectOf<ZcDbSymbolTable>(table_))[static_cast<int>(index_)];
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbSymbolTableIterator::getRecord(ZcDbSymbolTableRecord*& record, ZcDb::OpenMode mode,
                                                     bool openErasedRecord) const {
  record = nullptr;
  ZcDbObjectId id;
  const Zcad::ErrorStatus es = getRecordId(id);
  return es != Zcad::eOk ? es : zcdbOpenObject(record, id, mode, openErasedRecord);
}

ZcDbBlockTableRecordIterator::ZcDbBlockTableRecordIterator(const ZcDbBlockTableRecord* block,
                                                           bool atBeginning, bool skipErased)
    : block_(block ? block->objectId() : ZcDbObjectId::kNull) {
  start(atBeginning, skipErased);
}

void ZcDbBlockTableRecordIterator::skip(bool forward, bool skipErased) {
  const auto* block = ZcDbDbAccess::objectOf<ZcDbBlockTableRecord>(block_);
  skipTo(block ? &ZcDbDbAccess::entities(block) : nullptr, index_, forward, skipErased);
}

void ZcDbBlockTableRecordIterator::start(bool atBeginning, bool skipErased) {
  const auto* block = ZcDbDbAccess::objectOf<ZcDbBlockTableRecord>(block_);
  index_ = atBeginning || !block ? 0 : ZcDbDbAccess::entities(block).length() - 1;
  skip(atBeginning, skipErased);
}

bool ZcDbBlockTableRecordIterator::done() const {
  const auto* block = ZcDbDbAccess::objectOf<ZcDbBlockTableRecord>(block_);
  return !block || index_ < 0 || index_ >= ZcDbDbAccess::entities(block).length();
}

void ZcDbBlockTableRecordIterator::step(bool forward, bool skipErased) {
  if (done()) return;
  index_ += forward ? 1 : -1;
  skip(forward, skipErased);
}

Zcad::ErrorStatus ZcDbBlockTableRecordIterator::getEntityId(ZcDbObjectId& entityId) const {
  if (done()) return Zcad::eInvalidIndex;
  entityId =
      ZcDbDbAccess::entities(ZcDbDbAccess::objectOf<ZcDbBlockTableRecord>(block_))[static_cast<int>(index_)];
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockTableRecordIterator::getEntity(ZcDbEntity*& entity, ZcDb::OpenMode mode,
                                                          bool openErasedEntity) const {
  entity = nullptr;
  ZcDbObjectId id;
  const Zcad::ErrorStatus es = getEntityId(id);
  return es != Zcad::eOk ? es : zcdbOpenObject(entity, id, mode, openErasedEntity);
}

// ---------------------------------------------------------------- dictionary

ZC_RX_DEFINE_MEMBERS(ZcDbDictionary, L"AcDbDictionary", L"AcDbObject")

std::uint32_t ZcDbDictionary::numEntries() const {
  assertReadEnabled();
  std::uint32_t n = 0;
  // Counts only entries whose id is valid and not erased. Replaced or erased entries stay in
  // entries_ but are not counted.
  for (const Entry& e : entries_) n += e.id.isValid() && !e.id.isErased() ? 1 : 0;
  return n;
}

// The object is added to the database before the key is searched. A live entry under the same key,
// compared case-insensitively, is replaced in place: its old object is marked erased, and the slot
// takes the new key spelling and id. Otherwise a new entry is appended.
Zcad::ErrorStatus ZcDbDictionary::setAt(const wchar_t* key, ZcDbObject* object, ZcDbObjectId& objectId) {
  if (!key || !*key) return Zcad::eInvalidInput;
  const Zcad::ErrorStatus es = ZcDbDbAccess::checkAddTo(this, object);
  if (es != Zcad::eOk) return es;
  const ZcDbObjectId id =
      ZcDbDbAccess::add(database(), object, this->objectId(), ZcDbDbAccess::Added::kOpenForWrite);
  for (Entry& e : entries_) {
    ZcDbObject* old = ZcDbDbAccess::objectOf(e.id);
    if (!sameName(e.key, key) || !old || old->isErased()) continue;
    ZcDbDbAccess::setErased(old, true);
    e = {CString(key), id};
    objectId = id;
    return Zcad::eOk;
  }
  entries_.push_back({CString(key), id});
  objectId = id;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbDictionary::getAt(const wchar_t* key, ZcDbObjectId& objectId) const {
  assertReadEnabled();
  if (!key || !*key) return Zcad::eInvalidInput;
  // The first entry that matches the key case-insensitively and has a live id wins.
  for (const Entry& e : entries_) {
    if (sameName(e.key, key) && e.id.isValid() && !e.id.isErased()) {
      objectId = e.id;
      return Zcad::eOk;
    }
  }
  return Zcad::eKeyNotFound;
}

Zcad::ErrorStatus ZcDbDictionary::getAt(const wchar_t* key, ZcDbObject*& object,
                                        ZcDb::OpenMode mode) const {
  object = nullptr;
  ZcDbObjectId id;
  const Zcad::ErrorStatus es = getAt(key, id);
  return es != Zcad::eOk ? es : zcdbOpenObject(object, id, mode);
}

bool ZcDbDictionary::has(const wchar_t* key) const {
  ZcDbObjectId id;
  return getAt(key, id) == Zcad::eOk;
}

bool ZcDbDictionary::has(ZcDbObjectId objectId) const {
  assertReadEnabled();
  for (const Entry& e : entries_) {
    // The first entry holding the id decides the result; an erased id gives false.
    if (e.id == objectId) return !objectId.isErased();
  }
  return false;
}

std::vector<std::pair<CString, ZcDbObjectId>> ZcDbDictionary::entries() const {
  assertReadEnabled();
  std::vector<std::pair<CString, ZcDbObjectId>> live;
  // Copies the live key and id pairs, in entry order.
  for (const Entry& e : entries_)
    if (e.id.isValid() && !e.id.isErased()) live.emplace_back(e.key, e.id);
  return live;
}

// ---------------------------------------------------------------- group

ZC_RX_DEFINE_MEMBERS(ZcDbGroup, L"AcDbGroup", L"AcDbObject")

ZcDbGroup::ZcDbGroup(const wchar_t* description) : description_(description) {}

CString ZcDbGroup::description() const {
  assertReadEnabled();
  return description_;
}

Zcad::ErrorStatus ZcDbGroup::append(ZcDbObjectId entityId) {
  // The checks run in this order: in a database, open for write, a live entity of the same
  // database, not already a member. The group adds itself to the entity's reactors only once.
  if (!database()) return Zcad::eNotInDatabase;
  if (!isWriteEnabled()) return Zcad::eNotOpenForWrite;
  auto* entity = ZcDbDbAccess::objectOf<ZcDbEntity>(entityId);
  if (!entity || entity->database() != database()) return Zcad::eInvalidInput;
  if (entity->isErased()) return Zcad::eWasErased;
  if (members_.contains(entityId)) return Zcad::eDuplicateKey;
  members_.append(entityId);
  ZcDbObjectIdArray& reactors = ZcDbDbAccess::reactors(entity);
  if (!reactors.contains(objectId())) reactors.append(objectId());
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbGroup::remove(ZcDbObjectId entityId) {
  // Removes the member, and also the group's id from the entity's reactors if the entity still
  // exists. An id that is not in the group gives eKeyNotFound.
  if (!isWriteEnabled()) return Zcad::eNotOpenForWrite;
  const int i = members_.find(entityId);
  if (i < 0) return Zcad::eKeyNotFound;
  members_.removeAt(i);
  if (ZcDbObject* entity = ZcDbDbAccess::objectOf(entityId)) {
    ZcDbObjectIdArray& reactors = ZcDbDbAccess::reactors(entity);
    const int r = reactors.find(objectId());
    if (r >= 0) reactors.removeAt(r);
  }
  return Zcad::eOk;
}

std::uint32_t ZcDbGroup::numEntries() const {
  assertReadEnabled();
  // Counts every member id, whether erased or not.
  return static_cast<std::uint32_t>(members_.length());
}

bool ZcDbGroup::has(const ZcDbEntity* entity) const {
  assertReadEnabled();
  // A null entity, or one in no database, gives false.
  return entity && entity->database() && members_.contains(entity->objectId());
}
