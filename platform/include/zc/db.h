// The drawing database: object ids, objects and their open protocol,
// entities, the database with its block and layer tables and its group
// dictionary, and the host's application services.
//
// Ownership: a database owns every object added to it; objects stay (erased
// ones too) until the database is deleted, so an id never dangles. An id
// names its database by a serial number that is never reused: once the
// database is gone, its ids are no longer valid and open nothing.
//
// Open protocol: an object in a database is used between an open and a
// close. Opens for read nest; an open for write needs the object closed.
// An object in no database (a new object, a temporary) is always readable
// and writable. A read or write that the open state does not allow is an
// access violation: it is counted (zcdbAccessViolations) and otherwise let
// through, as the host's assertion would report and go on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zc/array.h"
#include "zc/cm.h"
#include "zc/errors.h"
#include "zc/filer.h"
#include "zc/ge.h"
#include "zc/gi.h"
#include "zc/rx.h"
#include "zc/string.h"
#include "zc/win.h"

class ZcDbDatabase;
class ZcDbObject;
class ZcGePlane;

namespace ZcDb {
enum OpenMode {
  kForRead = 0,
  kForWrite = 1,
};
enum Planarity {
  kNonPlanar = 0,
  kPlanar = 1,
  kLinear = 2,
};
// Object snap modes a view asks an entity for.
enum OsnapMode {
  kOsModeEnd = 1,
  kOsModeMid = 2,
  kOsModeCen = 3,
  kOsModeNode = 4,
  kOsModeQuad = 5,
  kOsModeIns = 7,
  kOsModePerp = 8,
  kOsModeTan = 9,
  kOsModeNear = 10,
};
}  // namespace ZcDb

// ---------------------------------------------------------------- ids

class ZcDbObjectId {
 public:
  constexpr ZcDbObjectId() = default;
  static const ZcDbObjectId kNull;

  constexpr bool isNull() const { return database_ == 0; }
  // Names an object of a database that still exists.
  bool isValid() const;
  // Valid and its object is erased.
  bool isErased() const;
  // The database of the object; null for the null id or a deleted database.
  ZcDbDatabase* database() const;
  ZcDbHandle handle() const { return ZcDbHandle(handle_); }

  friend constexpr auto operator<=>(const ZcDbObjectId&, const ZcDbObjectId&) = default;

 private:
  friend class ZcDbDatabase;
  constexpr ZcDbObjectId(std::uint64_t database, std::uint64_t handle)
      : database_(database), handle_(handle) {}
  std::uint64_t database_ = 0;  // serial number of the database
  std::uint64_t handle_ = 0;
};
inline constexpr ZcDbObjectId ZcDbObjectId::kNull{};

using ZcDbObjectIdArray = ZcArray<ZcDbObjectId>;
using ZcDbIntArray = ZcArray<int>;
using ZcDbVoidPtrArray = ZcArray<void*>;

// Access violations counted since the process started (see the top of this
// file). A database object deleted directly, not by its database, counts as
// one too.
std::size_t zcdbAccessViolations();
// Records a lookup by name in a symbol table looked at, since the process
// started: what a lookup costs, for tests to count.
std::size_t zcdbRecordsCompared();

// ---------------------------------------------------------------- objects

class ZcDbObject : public ZcRxObject {
  ZC_RX_DECLARE_MEMBERS(ZcDbObject)
 public:
  ZcDbObject();
  ~ZcDbObject() override;
  ZcDbObject(const ZcDbObject&) = delete;
  ZcDbObject& operator=(const ZcDbObject&) = delete;

  // Null for an object in no database.
  ZcDbDatabase* database() const { return database_; }
  ZcDbObjectId objectId() const;
  ZcDbHandle handle() const { return ZcDbHandle(handle_); }
  ZcDbObjectId ownerId() const { return ownerId_; }

  // Erases (or with false unerases) the object; it stays in the database.
  // eNotInDatabase for an object in no database, eNotOpenForWrite when not
  // open for write, eWasErased when already erased, eNotApplicable for the
  // objects a drawing cannot be without (its tables, the group dictionary,
  // layer "0", the layouts, the current layer). Unerasing an object that is
  // not erased is eOk.
  Zcad::ErrorStatus erase(bool erasing = true);
  bool isErased() const { return erased_; }

  // Open state. close() ends one open: eNotInDatabase for an object in no
  // database, eInvalidOpenState when it is not open.
  Zcad::ErrorStatus close();
  // From read (the only reader) to write: eWasOpenForRead when others read
  // it too, eWasOpenForWrite when already open for write. downgradeOpen goes
  // from write to read. Both: eInvalidOpenState when the object is not open
  // in the mode they leave, eOk for an object in no database.
  Zcad::ErrorStatus upgradeOpen();
  Zcad::ErrorStatus downgradeOpen();
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  // Added to a database and not yet closed since.
  bool isNewObject() const { return isNew_; }
  void assertReadEnabled() const;
  void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);

  // Objects that follow this one: the groups the object is a member of.
  // Readable whatever the open state, as the host's selection data is.
  ZcDbObjectIdArray persistentReactorIds() const { return reactors_; }

  // Filing of the object's own data; the object level files nothing (the
  // drawing writer files handles and owners itself). Return the filer's
  // status.
  virtual Zcad::ErrorStatus dwgInFields(ZcDbDwgFiler* filer);
  virtual Zcad::ErrorStatus dwgOutFields(ZcDbDwgFiler* filer) const;
  virtual Zcad::ErrorStatus dxfInFields(ZcDbDxfFiler* filer);
  virtual Zcad::ErrorStatus dxfOutFields(ZcDbDxfFiler* filer) const;

  // The automation class of the object: eNotImplementedYet, *classId
  // untouched, unless a class says otherwise.
  virtual Zcad::ErrorStatus getClassID(CLSID* classId) const;

 private:
  friend class ZcDbDatabase;
  friend class ZcDbDbAccess;
  ZcDbDatabase* database_ = nullptr;
  std::uint64_t handle_ = 0;
  ZcDbObjectId ownerId_;
  ZcDbObjectIdArray reactors_;
  int readers_ = 0;
  bool writer_ = false;
  bool isNew_ = false;
  bool erased_ = false;
  bool permanent_ = false;  // part of the drawing's structure: never erased
};

// Opens the object of an id. On success *object is the object, open in the
// mode asked for; on failure it is null and the status says why: eNullPtr
// for the null id, eNoDatabase when the database is gone, eWasErased for an
// erased object (unless openErased), eWasOpenForWrite / eWasOpenForRead when
// the object's open state refuses the mode, eWrongObjectType when the
// object is not of the class asked for.
Zcad::ErrorStatus zcdbOpenObject(ZcDbObject*& object, ZcDbObjectId id, ZcDb::OpenMode mode,
                                 bool openErased = false);
template <typename T>
Zcad::ErrorStatus zcdbOpenObject(T*& object, ZcDbObjectId id, ZcDb::OpenMode mode,
                                 bool openErased = false) {
  object = nullptr;
  ZcDbObject* opened = nullptr;
  const Zcad::ErrorStatus es = zcdbOpenObject(opened, id, mode, openErased);
  if (es != Zcad::eOk) return es;
  T* typed = T::cast(opened);
  if (!typed) {
    opened->close();
    return Zcad::eWrongObjectType;
  }
  object = typed;
  return Zcad::eOk;
}

// ---------------------------------------------------------------- entities

class ZcGiWorldDraw;

class ZcDbEntity : public ZcDbObject {
  ZC_RX_DECLARE_MEMBERS(ZcDbEntity)  // registered as "AcDbEntity"
 public:
  ZcDbEntity();  // layer "0", colour by layer
  ~ZcDbEntity() override;

  CString layer() const;
  // The record of the entity's layer in the entity's database (null id in
  // no database).
  ZcDbObjectId layerId() const;
  // A layer of the entity's database (or of the working database for an
  // entity in none): eKeyNotFound when it has no such layer, eInvalidInput
  // for no name.
  Zcad::ErrorStatus setLayer(const wchar_t* layerName);
  Zcad::ErrorStatus setLayer(ZcDbObjectId layerId);

  ZcCmColor color() const;
  Zcad::ErrorStatus setColor(const ZcCmColor& color);
  std::uint16_t colorIndex() const;
  Zcad::ErrorStatus setColorIndex(std::uint16_t colorIndex);
  ZcCmEntityColor entityColor() const;

  // The current layer and colour of `database`; null means the entity's own
  // database, else the working database. Without either nothing changes.
  void setDatabaseDefaults(ZcDbDatabase* database = nullptr);

  // Draws the entity. Returns true when it is fully drawn. The base draws
  // nothing.
  virtual bool worldDraw(ZcGiWorldDraw* worldDraw);
  // Prints the common entity data on the command line, three lines each
  // ended by "\n" (the second and third only for an entity in a database):
  //   18 blanks, the class's DXF name (else its class name) and blanks up
  //     to 10 characters (at least one), then  Layer: "<layer>"
  //   28 blanks, then  Space: Model space  (or Paper space, or the name of
  //     the block that holds the entity)
  //   19 blanks, then  Handle = <handle in hex>
  virtual void list() const;

  // The base answers eNotApplicable to each: an entity that supports one
  // overrides it.
  virtual Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& transform);
  virtual Zcad::ErrorStatus getGripPoints(ZcGePoint3dArray& gripPoints, ZcDbIntArray& osnapModes,
                                          ZcDbIntArray& geomIds) const;
  virtual Zcad::ErrorStatus moveGripPointsAt(const ZcDbIntArray& indices, const ZcGeVector3d& offset);
  virtual Zcad::ErrorStatus getOsnapPoints(ZcDb::OsnapMode osnapMode, ZcGsMarker gsSelectionMark,
                                           const ZcGePoint3d& pickPoint, const ZcGePoint3d& lastPoint,
                                           const ZcGeMatrix3d& viewTransform,
                                           ZcGePoint3dArray& snapPoints, ZcDbIntArray& geomIds) const;
  virtual Zcad::ErrorStatus explode(ZcDbVoidPtrArray& entitySet) const;
  virtual Zcad::ErrorStatus getPlane(ZcGePlane& plane, ZcDb::Planarity& planarity) const;
  virtual bool isPlanar() const { return false; }

  // Marks the graphics as changed (with false, as unchanged); the host
  // redraws what changed. Counted per entity.
  void recordGraphicsModified(bool setModified = true);
  std::size_t graphicsModifiedCount() const { return graphicsModified_; }

  // Common entity data.
  // DWG: the layer name (string), the colour's raw value (uint32).
  // DXF: 100 "AcDbEntity", 8 layer name, 62 colour index (256 by layer,
  //   0 by block), and 420 the RGB value (0xRRGGBB) for a true colour.
  //   Reading takes these groups up to the next group 100 (which is left to
  //   be read) or the end, and skips any other group; a missing
  //   "AcDbEntity" marker is eWrongSubclassMarker.
  // Reading changes the entity only when its data was read in full; a
  // layer that the entity's database lacks is added to it.
  Zcad::ErrorStatus dwgInFields(ZcDbDwgFiler* filer) override;
  Zcad::ErrorStatus dwgOutFields(ZcDbDwgFiler* filer) const override;
  Zcad::ErrorStatus dxfInFields(ZcDbDxfFiler* filer) override;
  Zcad::ErrorStatus dxfOutFields(ZcDbDxfFiler* filer) const override;

 private:
  friend class ZcDbDbAccess;
  CString layer_;
  ZcCmColor color_;
  std::size_t graphicsModified_ = 0;
};

// ---------------------------------------------------------------- symbol tables

class ZcDbSymbolTableRecord : public ZcDbObject {
  ZC_RX_DECLARE_MEMBERS(ZcDbSymbolTableRecord)
 public:
  Zcad::ErrorStatus getName(const wchar_t*& name) const;
  Zcad::ErrorStatus getName(CString& name) const;
  // eInvalidInput for an empty name, one longer than 255 characters, one
  // with a control character or any of  < > / \ " : ; ? | , = `  or with
  // '*' anywhere but first; eDuplicateKey when another record of its table
  // has the name (letter case ignored).
  Zcad::ErrorStatus setName(const wchar_t* name);

 private:
  friend class ZcDbDbAccess;
  CString name_;
};

class ZcDbBlockTableRecordIterator;
class ZcDbEntity;

class ZcDbBlockTableRecord : public ZcDbSymbolTableRecord {
  ZC_RX_DECLARE_MEMBERS(ZcDbBlockTableRecord)
 public:
  ZcDbBlockTableRecord();
  ~ZcDbBlockTableRecord() override;

  // "*Model_Space" and the paper spaces ("*Paper_Space", "*Paper_Space0"...).
  bool isLayout() const;

  // Adds a new entity to the block's database as the last entity of the
  // block; the block must be in a database and open for write. The entity
  // is then owned by the database, has its id and handle and is open for
  // write: the caller closes it. eNullEntityPointer for no entity,
  // eAlreadyInDb for an entity already in a database, eNotInDatabase for a
  // block in no database, eNotOpenForWrite, eWasErased.
  Zcad::ErrorStatus appendZcDbEntity(ZcDbEntity* entity);
  Zcad::ErrorStatus appendZcDbEntity(ZcDbObjectId& entityId, ZcDbEntity* entity);

  // The entities of the block in order; the caller deletes the iterator.
  Zcad::ErrorStatus newIterator(ZcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                bool skipErased = true) const;
  // Appends the ids of the block references (not erased) that insert this
  // block, anywhere in the database.
  Zcad::ErrorStatus getBlockReferenceIds(ZcDbObjectIdArray& ids, bool directOnly = true,
                                         bool forceValidity = false) const;

 private:
  friend class ZcDbDbAccess;
  friend class ZcDbBlockTableRecordIterator;
  ZcDbObjectIdArray entities_;
};

class ZcDbLayerTableRecord : public ZcDbSymbolTableRecord {
  ZC_RX_DECLARE_MEMBERS(ZcDbLayerTableRecord)
 public:
  ZcDbLayerTableRecord();  // colour index 7

  ZcCmColor color() const;
  Zcad::ErrorStatus setColor(const ZcCmColor& color);
  // As found by the layer table's last generateUsageData: layer "0", the
  // current layer and layers of entities that are not erased are in use.
  // True until usage data were generated.
  bool isInUse() const;

 private:
  friend class ZcDbDbAccess;
  ZcCmColor color_;
  bool usageKnown_ = false;
  bool inUse_ = true;
};

class ZcDbSymbolTableIterator;

// Names are looked up with letter case ignored, at a cost independent of
// the table's size. The records stay in the order they were added.
class ZcDbSymbolTable : public ZcDbObject {
  ZC_RX_DECLARE_MEMBERS(ZcDbSymbolTable)
 public:
  // The record of a name: a record that is not erased, else with
  // getErasedRecord an erased one. eKeyNotFound when there is none, eInvalidInput
  // for no name.
  Zcad::ErrorStatus getAt(const wchar_t* name, ZcDbObjectId& recordId,
                          bool getErasedRecord = false) const;
  bool has(const wchar_t* name) const;  // a record that is not erased
  bool has(ZcDbObjectId recordId) const;
  Zcad::ErrorStatus newIterator(ZcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                bool skipErased = true) const;

 protected:
  // Adds a new record (see ZcDbBlockTableRecord::appendZcDbEntity for the
  // ownership and statuses); eInvalidInput for a record without a valid
  // name, eDuplicateKey when a record that is not erased has the name.
  Zcad::ErrorStatus addRecord(ZcDbObjectId& recordId, ZcDbSymbolTableRecord* record);
  Zcad::ErrorStatus openAt(const wchar_t* name, ZcDbSymbolTableRecord*& record, ZcDb::OpenMode mode,
                           bool openErasedRecord) const;

 private:
  friend class ZcDbDbAccess;
  friend class ZcDbSymbolTableIterator;
  // A name hashed by its letters folded to one case and compared as
  // zcNamesEqualNoCase compares names: any spelling finds the key.
  struct FoldedHash {
    using is_transparent = void;
    std::size_t operator()(std::wstring_view name) const;
  };
  struct FoldedEqual {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const { return zcNamesEqualNoCase(a, b); }
  };
  ZcDbObjectIdArray records_;
  // The positions in records_ of the records of each name, letter case
  // ignored (erased ones too), ascending.
  using NameIndex = std::unordered_map<std::wstring, std::vector<int>, FoldedHash, FoldedEqual>;
  NameIndex byName_;
};

class ZcDbBlockTable : public ZcDbSymbolTable {
  ZC_RX_DECLARE_MEMBERS(ZcDbBlockTable)
 public:
  using ZcDbSymbolTable::getAt;
  Zcad::ErrorStatus getAt(const wchar_t* name, ZcDbBlockTableRecord*& record, ZcDb::OpenMode mode,
                          bool openErasedRecord = false) const;
  Zcad::ErrorStatus add(ZcDbBlockTableRecord* record);
  Zcad::ErrorStatus add(ZcDbObjectId& recordId, ZcDbBlockTableRecord* record);
};

class ZcDbLayerTable : public ZcDbSymbolTable {
  ZC_RX_DECLARE_MEMBERS(ZcDbLayerTable)
 public:
  using ZcDbSymbolTable::getAt;
  Zcad::ErrorStatus getAt(const wchar_t* name, ZcDbLayerTableRecord*& record, ZcDb::OpenMode mode,
                          bool openErasedRecord = false) const;
  Zcad::ErrorStatus add(ZcDbLayerTableRecord* record);
  Zcad::ErrorStatus add(ZcDbObjectId& recordId, ZcDbLayerTableRecord* record);
  // Finds which layers are in use (ZcDbLayerTableRecord::isInUse).
  Zcad::ErrorStatus generateUsageData();
};

// Walks a table's records in order; records added while walking are met
// at the end. Usable (done() once the database is gone) for as long as the
// caller keeps it.
class ZcDbSymbolTableIterator : public ZcHeapOperators {
 public:
  ZcDbSymbolTableIterator(const ZcDbSymbolTable* table, bool atBeginning, bool skipErased);
  virtual ~ZcDbSymbolTableIterator() = default;
  void start(bool atBeginning = true, bool skipErased = true);
  bool done() const;
  void step(bool forward = true, bool skipErased = true);
  Zcad::ErrorStatus getRecordId(ZcDbObjectId& recordId) const;
  Zcad::ErrorStatus getRecord(ZcDbSymbolTableRecord*& record, ZcDb::OpenMode mode,
                              bool openErasedRecord = false) const;

 private:
  void skip(bool forward, bool skipErased);
  ZcDbObjectId table_;
  long long index_ = 0;
};

class ZcDbBlockTableRecordIterator : public ZcHeapOperators {
 public:
  ZcDbBlockTableRecordIterator(const ZcDbBlockTableRecord* block, bool atBeginning, bool skipErased);
  void start(bool atBeginning = true, bool skipErased = true);
  bool done() const;
  void step(bool forward = true, bool skipErased = true);
  Zcad::ErrorStatus getEntityId(ZcDbObjectId& entityId) const;
  Zcad::ErrorStatus getEntity(ZcDbEntity*& entity, ZcDb::OpenMode mode,
                              bool openErasedEntity = false) const;

 private:
  void skip(bool forward, bool skipErased);
  ZcDbObjectId block_;
  long long index_ = 0;
};

// ---------------------------------------------------------------- dictionaries and groups

// Objects by key (letter case ignored), in the order they were set.
class ZcDbDictionary : public ZcDbObject {
  ZC_RX_DECLARE_MEMBERS(ZcDbDictionary)
 public:
  // Entries whose objects are not erased.
  std::uint32_t numEntries() const;
  // Adds a new object under a key (a previous object of the key is erased
  // and replaced). The object is then owned by the database and open for
  // write: the caller closes it. Statuses as appendZcDbEntity, eInvalidInput
  // for no key.
  Zcad::ErrorStatus setAt(const wchar_t* key, ZcDbObject* object, ZcDbObjectId& objectId);
  // eKeyNotFound when no object that is not erased has the key.
  Zcad::ErrorStatus getAt(const wchar_t* key, ZcDbObjectId& objectId) const;
  Zcad::ErrorStatus getAt(const wchar_t* key, ZcDbObject*& object, ZcDb::OpenMode mode) const;
  bool has(const wchar_t* key) const;
  bool has(ZcDbObjectId objectId) const;
  // Key and id of each entry whose object is not erased, in the order they
  // were set; an object replaced under its key keeps the entry's place and
  // takes the key as given the last time.
  std::vector<std::pair<CString, ZcDbObjectId>> entries() const;

 private:
  friend class ZcDbDbAccess;
  struct Entry {
    CString key;
    ZcDbObjectId id;
  };
  std::vector<Entry> entries_;
};

// A named set of entities of one database.
class ZcDbGroup : public ZcDbObject {
  ZC_RX_DECLARE_MEMBERS(ZcDbGroup)
 public:
  explicit ZcDbGroup(const wchar_t* description = nullptr);

  CString description() const;
  // Adds an entity of the group's database (the group must be in one);
  // the group becomes one of the entity's persistent reactors.
  // eNotInDatabase, eNotOpenForWrite, eInvalidInput for an id that is not a
  // valid entity of the group's database, eDuplicateKey when it is a member.
  Zcad::ErrorStatus append(ZcDbObjectId entityId);
  Zcad::ErrorStatus remove(ZcDbObjectId entityId);
  std::uint32_t numEntries() const;
  bool has(const ZcDbEntity* entity) const;

 private:
  CString description_;
  ZcDbObjectIdArray members_;
};

// ---------------------------------------------------------------- kept data

// One DXF group as a drawing file has it: its code and its value line.
struct ZcDbKeptGroup {
  int code = 0;
  std::string value;
  friend bool operator==(const ZcDbKeptGroup&, const ZcDbKeptGroup&) = default;
};
// A record of a drawing file: its groups from its 0 group on.
using ZcDbKeptRecord = std::vector<ZcDbKeptGroup>;

// What a drawing file held that the host program makes no objects of, kept
// with the drawing so that saving writes it back as it was read: the
// database only holds it; the host decides what it means.
struct ZcDbKeptData {
  struct Table {
    ZcDbKeptRecord head;  // the TABLE record
    std::vector<ZcDbKeptRecord> records;
    friend bool operator==(const Table&, const Table&) = default;
  };
  struct Block {
    ZcDbKeptRecord begin, end;  // the BLOCK and ENDBLK records
    friend bool operator==(const Block&, const Block&) = default;
  };
  // The header's variables (each its 9 group and its values), in order.
  ZcDbKeptRecord header;
  // The class records (of objects, and of entities the drawing may no
  // longer have).
  std::vector<ZcDbKeptRecord> classes;
  std::vector<Table> tables;
  std::vector<Block> blocks;
  std::vector<ZcDbKeptRecord> objects;
  // The entities' handles in the order the file had them.
  std::vector<std::uint64_t> entityOrder;
  // Extended data (groups 1000 on) of the objects by handle.
  std::map<std::uint64_t, ZcDbKeptRecord> extendedData;
  // The owner a kept entity had in the file where that was an entity (an
  // attribute's block reference), by handle.
  std::map<std::uint64_t, std::uint64_t> entityOwners;
  // What a group's record holds besides the group's key, description and
  // members (its application groups, flags, extended data), by handle.
  std::map<std::uint64_t, ZcDbKeptRecord> groups;
  // A section no reader of the host reads (a preview picture, another
  // program's own): its groups from its start up to its end, and the name
  // of the section it followed ("" where it came first).
  struct Section {
    std::string after;
    ZcDbKeptRecord groups;
    friend bool operator==(const Section&, const Section&) = default;
  };
  std::vector<Section> sections;

  bool empty() const {
    return header.empty() && classes.empty() && tables.empty() && blocks.empty() && objects.empty() && entityOrder.empty() &&
           extendedData.empty() && entityOwners.empty() && groups.empty() && sections.empty();
  }
  friend bool operator==(const ZcDbKeptData&, const ZcDbKeptData&) = default;
};

// ---------------------------------------------------------------- database

class ZcDbDatabase : public ZcRxObject {
 public:
  // With buildDefaultDrawing: the blocks "*Model_Space" and "*Paper_Space"
  // and the layer "0" (current). The tables and the group dictionary exist
  // in every database. A drawing with noDocument belongs to no document.
  explicit ZcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  // Deletes every object of the database.
  ~ZcDbDatabase() override;
  ZcDbDatabase(const ZcDbDatabase&) = delete;
  ZcDbDatabase& operator=(const ZcDbDatabase&) = delete;

  Zcad::ErrorStatus getBlockTable(ZcDbBlockTable*& table, ZcDb::OpenMode mode) const;
  Zcad::ErrorStatus getLayerTable(ZcDbLayerTable*& table, ZcDb::OpenMode mode) const;
  Zcad::ErrorStatus getSymbolTable(ZcDbBlockTable*& table, ZcDb::OpenMode mode) const {
    return getBlockTable(table, mode);
  }
  Zcad::ErrorStatus getSymbolTable(ZcDbLayerTable*& table, ZcDb::OpenMode mode) const {
    return getLayerTable(table, mode);
  }
  Zcad::ErrorStatus getGroupDictionary(ZcDbDictionary*& dictionary, ZcDb::OpenMode mode) const;
  ZcDbObjectId blockTableId() const { return blockTable_; }
  ZcDbObjectId layerTableId() const { return layerTable_; }
  ZcDbObjectId groupDictionaryId() const { return groups_; }

  // The block new entities go to: model space (null without a default
  // drawing).
  ZcDbObjectId currentSpaceId() const;
  // The current layer (new entities' layer) and colour.
  ZcDbObjectId clayer() const { return clayer_; }
  Zcad::ErrorStatus setClayer(ZcDbObjectId layerId);
  ZcCmColor cecolor() const { return cecolor_; }
  Zcad::ErrorStatus setCecolor(const ZcCmColor& color);

  // Reads a drawing file into this database, which must be new and bare
  // (built without a default drawing): its layers and the entities of its
  // model space, each copied through its own filing. The file is read by
  // the reader the host program registers (zcdbSetDrawingFileReader), in
  // one of the host's formats: eNotImplementedYet without a reader,
  // eNotApplicable for a database that is not bare or for entities whose
  // class cannot make a copy, else the reader's or the copy's status. A
  // file that is refused leaves the database bare. The share mode,
  // code-page conversion and password are the host's and unused.
  Zcad::ErrorStatus readDwgFile(const wchar_t* fileName, int shareMode = 0, bool allowCPConversion = false,
                                const wchar_t* password = nullptr);
  // Inserts the model space of `source` as a new block `blockName`: each
  // entity copied through its own filing, the layers they need added.
  // eInvalidInput for no source or an invalid name, eDuplicateKey for a
  // block that is there already, eNotApplicable when an entity's class
  // cannot make a copy (nothing is inserted then). The source is left as
  // it was whether it is preserved or not.
  Zcad::ErrorStatus insert(ZcDbObjectId& blockId, const wchar_t* blockName, ZcDbDatabase* source,
                           bool preserveSourceDatabase = true);

  // The object of a handle: eKeyNotFound for a handle the database never gave.
  Zcad::ErrorStatus getZcDbObjectId(ZcDbObjectId& id, const ZcDbHandle& handle) const;
  // The next handle to be given.
  ZcDbHandle handseed() const { return ZcDbHandle(handseed_); }
  // Moves the next handle to be given up to `next`, so that a drawing read
  // from a file gets its objects' handles back; the handles passed over are
  // never given and cost nothing. eInvalidInput below the next handle or
  // beyond kMaxHandseed.
  Zcad::ErrorStatus setHandseed(const ZcDbHandle& next);
  // Handles stay within a signed 64-bit value, so the seed never wraps.
  static constexpr std::uint64_t kMaxHandseed = 0x7FFFFFFFFFFFFFFF;
  bool isNoDocument() const { return noDocument_; }

  // What the drawing's file held that the host keeps for it (see
  // ZcDbKeptData); none for a drawing made here.
  const ZcDbKeptData& keptData() const;
  ZcDbKeptData& keptData();
  void setKeptData(ZcDbKeptData data);

  // How many changes the database has seen: every open for write (and
  // upgrade to write), every object added, every erase or unerase and every
  // change of the current layer or colour counts one. A host notes the count
  // when it opens or saves the drawing; a different count later means
  // unsaved changes.
  std::uint64_t modificationCount() const { return modifications_; }
  // Puts the count back to one noted earlier: for a caller that has undone
  // every change it made since then.
  void setModificationCount(std::uint64_t count) { modifications_ = count; }

 private:
  friend class ZcDbDbAccess;
  friend class ZcDbObject;
  ZcDbObjectId idOf(std::uint64_t handle) const { return ZcDbObjectId(serial_, handle); }
  void buildDefaultDrawing();

  // Where a handle's object is in objects_ (its size when nowhere), and the
  // object (or null).
  std::size_t indexOf(std::uint64_t handle) const;
  ZcDbObject* objectAt(std::uint64_t handle) const;

  std::uint64_t serial_;
  // Objects in the order of their handles, which are sparse: each run of
  // consecutive handles starts at a handle and an index into objects_.
  struct HandleRun {
    std::uint64_t handle;
    std::size_t index;
  };
  std::vector<ZcDbObject*> objects_;
  std::vector<HandleRun> runs_;
  std::uint64_t handseed_ = 1;  // 0 is the null handle
  ZcDbObjectId blockTable_, layerTable_, groups_, clayer_;
  ZcCmColor cecolor_;
  bool noDocument_;
  bool destroying_ = false;
  std::unique_ptr<ZcDbKeptData> kept_;  // only where a file brought some
  std::uint64_t modifications_ = 0;
};

// Reads a drawing file of the host's formats into a new database that the
// caller then owns; eOk with `drawing` set, or a status with it null.
using ZcDbDrawingFileReader = std::function<Zcad::ErrorStatus(const std::wstring& path, ZcDbDatabase*& drawing)>;
// The host program's reader for ZcDbDatabase::readDwgFile (an empty
// function removes it).
void zcdbSetDrawingFileReader(ZcDbDrawingFileReader reader);

class ZcDbHostApplicationServices {
 public:
  // The database of the current document (zc/doc.h).
  ZcDbDatabase* workingDatabase() const;
};
ZcDbHostApplicationServices* zcdbHostApplicationServices();
