// Small utilities over the working drawing: an entity wrapper that opens,
// erases and transforms one entity, look-ups of model space and of blocks by
// name, appending an entity to a block, inserting a drawing file as a block,
// listing block and layer names, and purging blocks and layers that nothing
// uses. The self-test starts every case from an empty drawing and cleans up
// after it with these.
//
// Everything works on the host's working database and reports through the
// host's error statuses; the purges also print what they could not remove.
// No block name is ever taken as a file path: a drawing file is inserted
// only from a path given as such (UI_Block::loadFromFile), and a block that
// the drawing lacks is not loaded from anywhere by its name.
#pragma once

#include "zc/db.h"
#include "zc/errors.h"
#include "zc/ge.h"
#include "zc/string.h"

// One host entity, opened and closed again by the operations below. The
// wrapper does not own the entity and never closes it on destruction.
class UI_Entity {
 public:
  explicit UI_Entity(ZcDbEntity* wrapped = nullptr) : entity(wrapped) {}
  UI_Entity(const UI_Entity&) = delete;
  UI_Entity& operator=(const UI_Entity&) = delete;

  // Marks the entity as opened by the wrapper, then reopens it.
  virtual Zcad::ErrorStatus open(ZcDb::OpenMode mode);
  virtual ~UI_Entity() = default;
  // The first group of the entity (found through its persistent reactors).
  virtual bool getGroupId(ZcDbObjectId& groupId);
  // The group's pointer, closed again before it is handed out; null and
  // eKeyNotFound when the entity belongs to no group.
  virtual Zcad::ErrorStatus openGroup(ZcDbObject*& group);
  // Opens the entity again by its own id (erased entities are not opened);
  // eNullPtr when nothing is wrapped.
  virtual Zcad::ErrorStatus reopen(ZcDb::OpenMode mode);
  virtual Zcad::ErrorStatus close();
  // Reopens for write when needed (closing again after), transforms and
  // returns the transformation's status.
  virtual Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& transform);
  // As transformBy with the erase; an entity already open for write stays
  // open.
  Zcad::ErrorStatus erase();

  ZcDbEntity* get() const { return entity; }
  bool isOpenedHere() const { return openedHere; }

 protected:
  ZcDbEntity* entity = nullptr;
  bool openedHere = false;
};

// The host's working database; null without one.
ZcDbDatabase* workingDatabase();
// The id of "*Model_Space" of the working database; null without a working
// database or when its block table does not open.
ZcDbObjectId modelSpaceId();
// The same for a given database (null: none).
ZcDbObjectId modelSpaceId(const ZcDbDatabase* database);

// Appends a new entity to a block table record (null owner: model space).
// eNullEntityPointer for no entity, the open's status when the owner does
// not open for write, eWrongObjectType when the owner is no block table
// record (the entity stays unowned), else the append's status. The caller
// still has the entity open and closes it.
Zcad::ErrorStatus appendToBlock(ZcDbEntity* entity, ZcDbObjectId owner = ZcDbObjectId::kNull);

// A block of the working database, found by name or by an object id.
class UI_Block {
 public:
  // Looks the name up. With loadIfMissing, a block that is not there is
  // reported on the command line; nothing is loaded.
  UI_Block(const CString& blockName, bool loadIfMissing);
  // The block of a block table record, or the one a block reference
  // inserts; any other object leaves the wrapper empty.
  explicit UI_Block(ZcDbObjectId id);

  // Whether the working database's block table has `name`; `record` is set
  // to it (null when it has not).
  bool find();
  // The record's name; empty without a record.
  CString recordName() const;
  // Appends the ids of the block's entities that are not erased, in the
  // block's order. eBlockNotFound when the name is no block, the open's
  // status when the record does not open.
  Zcad::ErrorStatus entityIds(ZcDbObjectIdArray& ids) const;
  // Erases the block when no reference inserts it: eBlockIsReferenced when
  // one does, eNullPtr without a record.
  Zcad::ErrorStatus eraseIfUnreferenced();
  // Inserts the drawing file at `path` as the block `name` (UI_BlockLoader)
  // and finds the block then. The path is taken as it is given: nothing is
  // made of the block's name, and a path that names no file is
  // eFileNotFound.
  Zcad::ErrorStatus loadFromFile(const CString& path);

  // The record found; its id, so that the wrapper never holds a pointer to
  // an object it has closed.
  ZcDbObjectId record;
  CString name;
};

// Inserts a drawing file into the working database as a block: the file
// (in one of the host's drawing formats) is read into a new database of the
// loader's own, whose model space becomes the block, and the invisibility
// of its attribute definitions is carried over.
class UI_BlockLoader {
 public:
  UI_BlockLoader(const CString& drawingPath, const CString& name);
  ~UI_BlockLoader();
  UI_BlockLoader(const UI_BlockLoader&) = delete;
  UI_BlockLoader& operator=(const UI_BlockLoader&) = delete;

  // eOk without loading when the block is there (or a block is called the
  // path: its name becomes the block name); eFileNotFound when the path
  // names no file; else the first failing step's status (reading, inserting,
  // finding the source's model space).
  Zcad::ErrorStatus insertDrawing();
  // Each invisible attribute definition of the source's model space makes
  // the definition of the same tag in the inserted block invisible; a
  // definition that does not open or change is printed and the pass goes
  // on. eOk.
  Zcad::ErrorStatus copyInvisibleAttributes();
  // The inserted block's attribute definition of a tag (letter case
  // ignored; the last of several); `definition` untouched when there is
  // none. eOk.
  Zcad::ErrorStatus findAttributeDefinition(const CString& tag, ZcDbObjectId& definition);

  Zcad::ErrorStatus status = Zcad::eNullPtr;  // of the last step; none yet
  ZcDbDatabase* source = nullptr;             // owned
  ZcDbDatabase* target = nullptr;             // the working database
  CString path;
  CString blockName;
  ZcDbObjectId sourceModelSpace;
};

// The block names of one database.
class Blocks {
 public:
  explicit Blocks(ZcDbDatabase* db) : database(db) {}
  virtual ~Blocks() = default;

  // Appends the names of the table's records that are not layouts
  // (anonymous blocks included), in table order, and closes the table.
  // eOk, or the last failure met.
  Zcad::ErrorStatus listNames(CStringArray& names, ZcDbBlockTable* table);

  ZcDbDatabase* database;
};

// listNames for the working database's block table.
Zcad::ErrorStatus listBlockNames(CStringArray& names);
// The working database's layer names in table order; with `all` false only
// those that are no default layer. Nothing when the table does not open.
void listLayerNames(CStringArray& names, bool all);
// "0" and "DEFPOINTS", exactly (letter case counts).
bool isDefaultLayer(const CString& name);

// Erases every block that is no layout and that nothing references; prints
// each block it cannot erase. eOk, or the status of the last failure.
Zcad::ErrorStatus purgeBlocks();
// Erases every layer but the default ones that is not in use; prints each
// layer it cannot reach, erase or close. eOk, or the status of the last
// failure.
Zcad::ErrorStatus purgeLayers();
