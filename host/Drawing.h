// The host's view of a database: its layers, blocks, entities and groups in
// order, the open protocol held by scope, and what kind of class an entity
// is of as far as filing goes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DrawingImage.h"
#include "zc/db.h"

namespace host {

// An object open for one scope (closed again when the scope ends).
template <typename T>
class Opened {
 public:
  Opened() = default;
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  ~Opened() { reset(); }

  Zcad::ErrorStatus open(ZcDbObjectId id, ZcDb::OpenMode mode, bool openErased = false) {
    reset();
    return zcdbOpenObject(object_, id, mode, openErased);
  }
  // Takes an object the caller has open.
  void adopt(T* object) {
    reset();
    object_ = object;
  }
  void reset() {
    if (object_) object_->close();
    object_ = nullptr;
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

struct LayerInfo {
  ZcDbObjectId id;
  std::wstring name;
  ZcCmColor color;
};
struct BlockInfo {
  ZcDbObjectId id;
  std::wstring name;
  bool isModelSpace = false;
  bool isPaperSpace = false;
};

// Records that are not erased, in table order.
std::vector<LayerInfo> layersOf(const ZcDbDatabase* db);
std::vector<BlockInfo> blocksOf(const ZcDbDatabase* db);
// Whether `block` is the model space of `db` (a record not erased), as
// blocksOf marks it, without listing the others.
bool isModelSpaceOf(const ZcDbDatabase* db, ZcDbObjectId block);
// The entities of a block in its order; erased ones too when asked.
std::vector<ZcDbObjectId> entitiesOf(ZcDbObjectId block, bool includeErased = false);
// Visits the same entities, each as the walk reaches it, until a visit
// returns false (false then). A walk that works on every entity of a large
// drawing visits them: collecting the ids first would reach each object
// twice, and each time it would no longer be in the cache.
bool forEachEntity(ZcDbObjectId block, const std::function<bool(ZcDbObjectId)>& visit, bool includeErased = false);
// The groups of the drawing's group dictionary that are not erased, in its
// order, with the handles of their members in drawing order.
struct GroupInfo {
  ZcDbObjectId id;
  std::wstring key;
  std::wstring description;
  std::vector<std::uint64_t> members;
};
std::vector<GroupInfo> groupsOf(const ZcDbDatabase* db);

// What filing an entity takes.
enum class EntityFiling {
  kCustom,    // a class of a module: its own filing
  kProxy,     // kept data of a class no module provides
  kNothing,   // the bare entity base: nothing to file
  kPlatform,  // one of the platform's own entities, which the system only
              // draws with: not filed
};
EntityFiling entityFiling(const ZcDbEntity& entity);

// The class record of a registered class.
ClassRecord classRecordOf(const ZcRxClass& cls);
// The registered class of a name, or null.
ZcRxClass* registeredClass(const std::wstring& name);
// A registered class whose DXF name is `dxfName` (letter case ignored), or
// null.
ZcRxClass* registeredClassWithDxfName(const std::wstring& dxfName);

// The name a class's entities are written under in DXF: its DXF name, else
// its name in capitals.
std::wstring writtenDxfName(const ClassRecord& record);

// The classes of the custom entities of a database with their custom
// ancestors, by name, and the number of entities of each; proxies
// contribute their kept class and the ancestors their file described (a
// proxy of a class that a loaded module provides: that class). With
// `filing`, also the number of entities that file (all but bare entity
// bases; one that does not open is not counted), from the same walk.
struct ClassUse {
  ClassRecord record;
  std::size_t instances = 0;
};
std::vector<ClassUse> customClassesOf(const ZcDbDatabase* db, std::size_t* filing = nullptr);

// Whether a file of these classes reads back as the same classes: a DXF
// entity names its class by DXF name, so no two classes may share one
// (letter case ignored) nor one class have two, and no kept class may have
// the DXF name of a class that a loaded module provides, which would read
// its entities. False with the reason.
bool classesKeepTheirNames(const std::vector<ClassUse>& uses, std::wstring& why);

// Whether an object's code lives in a module (not in the platform or the
// host program): such an object must be gone before its module unloads.
bool isModuleObject(const ZcRxObject& object);
// Whether the drawing holds an object (erased ones included) whose code
// lives in the module loaded from `modulePath`.
bool drawingHoldsObjectsOf(const ZcDbDatabase* db, const std::wstring& modulePath);
// Whether the entities of a class are made by that module's code.
bool classComesFrom(const ZcRxClass& cls, const std::wstring& modulePath);
// Whether the drawing holds proxies whose class is registered now (and was
// not when they were read).
bool drawingHoldsRevivableProxies(const ZcDbDatabase* db);

// The current document's drawing.
ZcDbDatabase* currentDrawing();

}  // namespace host
