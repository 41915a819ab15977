// What the parts of the database area share behind the public interface:
// resolving ids without the open protocol, adding objects to a database and
// the private state of objects, tables and entities.
#pragma once

#include "zc/db.h"
#include "zc/dbentities.h"

namespace zcdb_detail {
// Databases by serial number; a serial is never given twice.
std::uint64_t registerDatabase(ZcDbDatabase* db);
void unregisterDatabase(std::uint64_t serial);
}  // namespace zcdb_detail

class ZcDbDbAccess {
 public:
  // The object of an id, or null (null id, database gone, object deleted).
  static ZcDbObject* objectOf(ZcDbObjectId id);
  template <typename T>
  static T* objectOf(ZcDbObjectId id) {
    return T::cast(objectOf(id));
  }
  static ZcDbDatabase* databaseOf(std::uint64_t serial);

  // Adds an object to a database under `owner`. A new object of an API call
  // is left open for write for its caller to close; the database's own
  // structure is added closed and permanent.
  enum class Added { kOpenForWrite, kPermanent };
  static ZcDbObjectId add(ZcDbDatabase* database, ZcDbObject* object, ZcDbObjectId owner, Added how);
  // The common checks before adding `object` to a container in a database.
  static Zcad::ErrorStatus checkAddTo(const ZcDbObject* container, const ZcDbObject* object);

  // The record of a name in a table, not erased (or, with erased, an erased
  // one when there is no other); null id when none.
  static ZcDbObjectId findRecord(ZcDbObjectId table, const wchar_t* name, bool erased = false);
  // The layer record for `name` in `database`, added when missing; returns
  // the name to keep ("0" for a name that cannot be a layer's).
  static CString ensureLayer(ZcDbDatabase* database, const CString& name);
  static bool isValidSymbolName(const wchar_t* name);
  // "*Model_Space" and the paper spaces, letter case ignored.
  static bool isModelSpaceName(const CString& name);
  static bool isLayoutName(const CString& name);

  static void noteModified(ZcDbDatabase* d) {
    if (d) ++d->modifications_;
  }
  static void open(ZcDbObject* o, ZcDb::OpenMode mode) {
    if (mode == ZcDb::kForWrite) {
      o->writer_ = true;
      noteModified(o->database_);
    } else {
      ++o->readers_;
    }
  }
  static bool isPermanent(const ZcDbObject* o) { return o->permanent_; }
  static bool isOpen(const ZcDbObject* o) { return o->writer_ || o->readers_ > 0; }
  static ZcDbObjectIdArray& reactors(ZcDbObject* o) { return o->reactors_; }
  static void setErased(ZcDbObject* o, bool erased) {
    o->erased_ = erased;
    noteModified(o->database_);
  }
  static const CString& name(const ZcDbSymbolTableRecord* r) { return r->name_; }
  // A record's name, its table's index kept current when it is in one.
  static void setName(ZcDbSymbolTableRecord* r, const CString& name);
  static const CString& layer(const ZcDbEntity* e) { return e->layer_; }
  static void setLayer(ZcDbEntity* e, const CString& layer) { e->layer_ = layer; }
  static ZcDbObjectIdArray& entities(ZcDbBlockTableRecord* b) { return b->entities_; }
  static const ZcDbObjectIdArray& entities(const ZcDbBlockTableRecord* b) { return b->entities_; }
  static const ZcDbObjectIdArray& records(const ZcDbSymbolTable* t) { return t->records_; }
  // A record added to a table last, found by its name from now on.
  static void appendRecord(ZcDbSymbolTable* t, ZcDbObjectId record);
  static void setUsage(ZcDbLayerTableRecord* r, bool inUse) {
    r->usageKnown_ = true;
    r->inUse_ = inUse;
  }
  static ZcDbObjectId block(const ZcDbBlockReference* r) { return r->block_; }
  static const std::vector<ZcDbObject*>& objects(const ZcDbDatabase* d) { return d->objects_; }

  static void noteAccessViolation();

 private:
  static void indexRecord(ZcDbSymbolTable* t, std::wstring_view name, int position);
};
