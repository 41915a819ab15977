/*
 * Reads a drawing's symbol tables, entities and the runtime class dictionary. It lists layers,
 * blocks and groups, tells how each entity is filed (a custom class, a proxy, or the platform's
 * own), and gathers the custom class records a written file needs. Objects are opened for read
 * through Opened, and iterators are owned by unique_ptr with IteratorDeleter. Whether a class or
 * an object comes from a loaded module is decided by resolving a code address with dladdr and
 * matching its canonical path against the modules the dynamic linker lists.
 */
#include "Drawing.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "ProxyEntity.h"
#include "Text.h"
#include "zc/doc.h"
#include "zc/modules.h"

namespace host {

namespace {

template <typename Iterator>
struct IteratorDeleter {
  void operator()(Iterator* it) const { delete it; }
};

// `!includeErased` is passed both to newIterator and to each step, so erased records come only
// when asked for. A null table or an iterator that cannot be made gives an empty list, and a
// record whose id cannot be read is skipped.
std::vector<ZcDbObjectId> recordIds(const ZcDbSymbolTable* table, bool includeErased) {
  std::vector<ZcDbObjectId> ids;
  ZcDbSymbolTableIterator* raw = nullptr;
  if (!table || table->newIterator(raw, true, !includeErased) != Zcad::eOk) return ids;
  std::unique_ptr<ZcDbSymbolTableIterator, IteratorDeleter<ZcDbSymbolTableIterator>> it(raw);
  for (; !it->done(); it->step(true, !includeErased)) {
    ZcDbObjectId id;
    if (it->getRecordId(id) == Zcad::eOk) ids.push_back(id);
  }
  return ids;
}

// Empty when `db` is null or its block table does not open.
std::vector<ZcDbObjectId> blockIds(const ZcDbDatabase* db, bool includeErased) {
  if (!db) return {};
  Opened<ZcDbBlockTable> table;
  if (table.open(db->blockTableId(), ZcDb::kForRead) != Zcad::eOk) return {};
  return recordIds(table.get(), includeErased);
}

// When realpath fails (a file not there), the path is kept as given, so the comparison still runs
// against other resolved paths.
std::string canonicalPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

// Null when there is no current document.
ZcDbDatabase* currentDrawing() {
  ZcApDocument* document = zcDocManager->curDocument();
  return document ? document->database() : nullptr;
}

// Erased layers are left out, and a layer that does not open for read is skipped without a word.
std::vector<LayerInfo> layersOf(const ZcDbDatabase* db) {
  std::vector<LayerInfo> layers;
  if (!db) return layers;
  Opened<ZcDbLayerTable> table;
  if (table.open(db->layerTableId(), ZcDb::kForRead) != Zcad::eOk) return layers;
  for (ZcDbObjectId id : recordIds(table.get(), false)) {
    Opened<ZcDbLayerTableRecord> record;
    if (record.open(id, ZcDb::kForRead) != Zcad::eOk) continue;
    CString name;
    record->getName(name);
    layers.push_back({id, name.str(), record->color()});
  }
  return layers;
}

namespace {

// Without case, so "*MODEL_SPACE" counts too.
bool isModelSpaceName(std::wstring_view name) { return equalNoCase(name, L"*Model_Space"); }

}  // namespace

std::vector<BlockInfo> blocksOf(const ZcDbDatabase* db) {
  std::vector<BlockInfo> blocks;
  for (ZcDbObjectId id : blockIds(db, false)) {
    Opened<ZcDbBlockTableRecord> record;
    if (record.open(id, ZcDb::kForRead) != Zcad::eOk) continue;
    CString name;
    record->getName(name);
    BlockInfo info{id, name.str()};
    info.isModelSpace = isModelSpaceName(info.name);
    // Model space is never counted as paper space, even where isLayout says so.
    info.isPaperSpace = !info.isModelSpace && record->isLayout();
    blocks.push_back(std::move(info));
  }
  return blocks;
}

// Also false when the record belongs to another database, so a block of a second drawing never
// passes for this one's model space.
bool isModelSpaceOf(const ZcDbDatabase* db, ZcDbObjectId block) {
  Opened<ZcDbBlockTableRecord> record;
  if (!db || record.open(block, ZcDb::kForRead) != Zcad::eOk || record->database() != db) return false;
  CString name;
  record->getName(name);
  return isModelSpaceName(name.view());
}

// Returns false only when `visit` stops the walk. A block that does not open or cannot be iterated
// counts as walked (true), the same as an empty block.
bool forEachEntity(ZcDbObjectId block, const std::function<bool(ZcDbObjectId)>& visit, bool includeErased) {
  Opened<ZcDbBlockTableRecord> record;
  if (record.open(block, ZcDb::kForRead, includeErased) != Zcad::eOk) return true;
  ZcDbBlockTableRecordIterator* raw = nullptr;
  if (record->newIterator(raw, true, !includeErased) != Zcad::eOk) return true;
  std::unique_ptr<ZcDbBlockTableRecordIterator, IteratorDeleter<ZcDbBlockTableRecordIterator>> it(raw);
  for (; !it->done(); it->step(true, !includeErased)) {
    ZcDbObjectId id;
    if (it->getEntityId(id) == Zcad::eOk && !visit(id)) return false;
  }
  return true;
}

std::vector<ZcDbObjectId> entitiesOf(ZcDbObjectId block, bool includeErased) {
  std::vector<ZcDbObjectId> ids;
  forEachEntity(
      block,
      [&ids](ZcDbObjectId id) {
        ids.push_back(id);
        return true;
      },
      includeErased);
  return ids;
}

// Each group's members are found by opening every entity of every block and asking the group, so
// the cost is groups times entities. Members are kept as handle values in block order. The
// dictionary's entries are copied within the braces, so its Opened is out of scope before any
// group is opened.
std::vector<GroupInfo> groupsOf(const ZcDbDatabase* db) {
  std::vector<GroupInfo> infos;
  if (!db) return infos;
  std::vector<std::pair<CString, ZcDbObjectId>> entries;
  {
    Opened<ZcDbDictionary> dictionary;
    if (dictionary.open(db->groupDictionaryId(), ZcDb::kForRead) != Zcad::eOk) return infos;
    entries = dictionary->entries();
  }
  if (entries.empty()) return infos;  // the walk over every entity is for members
  std::vector<ZcDbObjectId> entities;
  for (const BlockInfo& block : blocksOf(db))
    for (ZcDbObjectId id : entitiesOf(block.id)) entities.push_back(id);
  for (const auto& [key, id] : entries) {
    Opened<ZcDbGroup> group;
    if (group.open(id, ZcDb::kForRead) != Zcad::eOk) continue;
    GroupInfo info{id, key.str(), group->description().str(), {}};
    for (ZcDbObjectId member : entities) {
      Opened<ZcDbEntity> entity;
      if (entity.open(member, ZcDb::kForRead) == Zcad::eOk && group->has(entity.get()))
        info.members.push_back(member.handle().value());
    }
    infos.push_back(std::move(info));
  }
  return infos;
}

EntityFiling entityFiling(const ZcDbEntity& entity) {
  // The proxy test comes first: a proxy is kProxy whatever class it reports.
  if (HostProxyEntity::cast(&entity)) return EntityFiling::kProxy;
  const ZcRxClass* cls = entity.isA();
  // A missing class or the bare entity class is kNothing, which customClassesOf neither counts nor
  // records.
  if (!cls || cls == ZcDbEntity::desc()) return EntityFiling::kNothing;
  // The platform registers its own classes without DXF name or application.
  if (*cls->appName() || *cls->dxfName() || isModuleObject(entity)) return EntityFiling::kCustom;
  return EntityFiling::kPlatform;
}

ClassRecord classRecordOf(const ZcRxClass& cls) {
  ClassRecord record;
  record.name = cls.name();
  record.parent = cls.parentName();
  record.dxfName = cls.dxfName();
  record.appName = cls.appName();
  record.proxyFlags = cls.proxyFlags();
  // dwgVersion returns the version and fills maintVersion through its argument.
  record.dwgVersion = cls.dwgVersion(record.maintVersion);
  record.isEntity = cls.isDerivedFrom(ZcDbEntity::desc());
  return record;
}

// An exact-name lookup; null for an empty name, for a missing dictionary, or for an entry that is
// not a class.
ZcRxClass* registeredClass(const std::wstring& name) {
  ZcRxDictionary* classes = zcrxClassDictionary();
  return classes && !name.empty() ? ZcRxClass::cast(classes->at(name.c_str())) : nullptr;
}

// A linear scan where the first match without case wins, so it is the dictionary's order that
// decides between two classes sharing a DXF name.
ZcRxClass* registeredClassWithDxfName(const std::wstring& dxfName) {
  ZcRxDictionary* classes = zcrxClassDictionary();
  if (!classes || dxfName.empty()) return nullptr;
  for (const auto& [name, object] : classes->entries()) {
    ZcRxClass* cls = ZcRxClass::cast(object);
    if (cls && equalNoCase(cls->dxfName(), dxfName)) return cls;
  }
  return nullptr;
}

// A record without a DXF name is written under its name in ASCII upper case: MyLine becomes
// MYLINE.
std::wstring writtenDxfName(const ClassRecord& record) {
  return record.dxfName.empty() ? upperAscii(record.name) : record.dxfName;
}

// Checks uses in order: each name appears once, each written DXF name appears once after case
// folding, and no unregistered class with instances takes the DXF name of a registered class. The
// first failure sets `why` and returns false; on success `why` is left as it was. Example: A with
// DXF name "FOO" and B named "foo" without one collide, since B is written as "FOO".
bool classesKeepTheirNames(const std::vector<ClassUse>& uses, std::wstring& why) {
  std::map<std::wstring, const ClassRecord*> byName, byDxfName;
  for (const ClassUse& use : uses) {
    const std::wstring dxfName = writtenDxfName(use.record);
    if (const auto [seen, added] = byName.emplace(use.record.name, &use.record); !added) {
      why = L"class " + use.record.name + L" has two DXF names, " + writtenDxfName(*seen->second) + L" and " + dxfName;
      return false;
    }
    const auto [seen, added] = byDxfName.emplace(foldedCase(dxfName), &use.record);
    if (!added) {
      why = L"classes " + seen->second->name + L" and " + use.record.name + L" share the DXF name " + dxfName;
      return false;
    }
    // Classes with no instances, and classes a module provides, skip the last check.
    if (use.instances == 0 || registeredClass(use.record.name)) continue;
    if (const ZcRxClass* claiming = registeredClassWithDxfName(dxfName)) {
      why = L"the kept class " + use.record.name + L" has the DXF name " + dxfName + L" of class " + claiming->name() +
            L", which a loaded module provides";
      return false;
    }
  }
  return true;
}

// `filing`, when given, counts every entity that is not kNothing: custom, proxy and platform ones
// alike.
std::vector<ClassUse> customClassesOf(const ZcDbDatabase* db, std::size_t* filing) {
  std::vector<ClassUse> uses;
  if (filing) *filing = 0;
  // A name that comes with two DXF names stays two uses, for
  // classesKeepTheirNames to refuse.
  auto useOf = [&uses](const ClassRecord& record) -> ClassUse& {
    for (ClassUse& u : uses)
      if (u.record.name == record.name && equalNoCase(writtenDxfName(u.record), writtenDxfName(record))) return u;
    uses.push_back({record, 0});
    return uses.back();
  };
  // The use of each class, by position: a class's record is the same at
  // every look, and its use the first of its names (uses are only added).
  std::unordered_map<const ZcRxClass*, std::size_t> customUses;
  // An index is kept, not an address, because `uses` grows and may reallocate. The reference
  // returned is good only until the next use is added.
  auto useOfClass = [&](const ZcRxClass* cls) -> ClassUse& {
    auto known = customUses.find(cls);
    if (known == customUses.end())
      known = customUses.emplace(cls, static_cast<std::size_t>(&useOf(classRecordOf(*cls)) - uses.data())).first;
    return uses[known->second];
  };
  // Walks up from `cls` through its parents while they carry an application name, at most 64
  // links, and adds them root first. `cls` itself is always added, with or without an application
  // name. Returns the use of `cls`.
  auto addWithAncestors = [&](const ZcRxClass* cls) -> ClassUse& {
    std::vector<const ZcRxClass*> chain;
    for (const ZcRxClass* c = cls; c && chain.size() < 64; c = c->myParent()) {
      if (*c->appName() == L'\0' && c != cls) break;  // the platform's own classes end the chain
      chain.push_back(c);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) useOfClass(*it);
    return useOfClass(cls);
  };
  // A drawing holds many entities of few classes: their uses, ancestors
  // added, by class.
  std::unordered_map<const ZcRxClass*, std::size_t> entityUses;
  for (const BlockInfo& block : blocksOf(db)) {
    forEachEntity(block.id, [&](ZcDbObjectId id) {
      Opened<ZcDbEntity> entity;
      if (entity.open(id, ZcDb::kForRead) != Zcad::eOk) return true;
      const EntityFiling kind = entityFiling(*entity.get());
      if (filing && kind != EntityFiling::kNothing) ++*filing;
      switch (kind) {
        case EntityFiling::kCustom: {
          const ZcRxClass* cls = entity->isA();
          auto known = entityUses.find(cls);
          if (known == entityUses.end())
            known = entityUses.emplace(cls, static_cast<std::size_t>(&addWithAncestors(cls) - uses.data())).first;
          ++uses[known->second].instances;
          break;
        }
        case EntityFiling::kProxy: {
          const HostProxyEntity* proxy = HostProxyEntity::cast(entity.get());
          const ClassRecord& record = proxy->originalClass();
          if (record.name.empty()) break;  // a standard entity type: no class record
          // When a loaded module now provides the proxy's class, the entity counts as that live
          // class, ancestors included. Otherwise each ancestor the proxy recorded is added from
          // the registry where it is registered, or else from the proxy's record, and the proxy's
          // own record takes the count.
          if (const ZcRxClass* provided = registeredClass(record.name)) {
            ++addWithAncestors(provided).instances;
            break;
          }
          for (const ClassRecord& ancestor : proxy->ancestors()) {
            if (const ZcRxClass* registered = registeredClass(ancestor.name)) addWithAncestors(registered);
            else useOf(ancestor);
          }
          ++useOf(record).instances;
          break;
        }
        default:
          break;
      }
      return true;
    });
  }
  // By name, so that a file lists them the same whatever the order of the
  // entities (a DXF class record has no parent for a reader to need first).
  std::sort(uses.begin(), uses.end(), [](const ClassUse& a, const ClassUse& b) { return a.record.name < b.record.name; });
  return uses;
}

namespace {

// The loaded module whose code holds `address`, as its canonical path;
// empty when none does (the platform, the host program).
std::string moduleHolding(const void* address) {
  // Empty for a null address, a dladdr failure, or no file name. A path is returned only when it
  // matches a module the linker lists, so an address in any other image gives empty.
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname) return {};
  const std::string where = canonicalPath(info.dli_fname);
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  if (!linker) return {};
  for (const ZcLoadedModule& module : linker->loadedModules())
    if (canonicalPath(utf8(module.path)) == where) return where;
  return {};
}

// The object's dynamic type_info address is what moduleHolding resolves, so every object of one
// type gives the same key.
const void* codeOf(const ZcRxObject& object) { return static_cast<const void*>(&typeid(object)); }

}  // namespace

bool isModuleObject(const ZcRxObject& object) { return !moduleHolding(codeOf(object)).empty(); }

// The constructor pointer's bytes are copied into a void*, which dladdr takes, and static_assert
// requires the two to be the same size. A class without a constructor never comes from the module.
bool classComesFrom(const ZcRxClass& cls, const std::wstring& modulePath) {
  // The constructor's address, as dladdr takes it.
  const ZcRxPseudoConstructor constructor = cls.constructor();
  void* address = nullptr;
  static_assert(sizeof address == sizeof constructor);
  std::memcpy(&address, &constructor, sizeof address);
  return address && moduleHolding(address) == canonicalPath(utf8(modulePath));
}

// Erased block records and erased entities count too. Each type is resolved once through
// `ofModule`. The visit stops at the first object of the module, which makes forEachEntity return
// false, and `none` false.
bool drawingHoldsObjectsOf(const ZcDbDatabase* db, const std::wstring& modulePath) {
  const std::string module = canonicalPath(utf8(modulePath));
  // Once per type: a drawing holds many entities of few.
  std::unordered_map<const void*, bool> ofModule;
  for (ZcDbObjectId block : blockIds(db, true)) {
    const bool none = forEachEntity(
        block,
        [&](ZcDbObjectId id) {
          Opened<ZcDbEntity> entity;
          if (entity.open(id, ZcDb::kForRead, true) != Zcad::eOk) return true;
          const void* code = codeOf(*entity.get());
          auto [known, added] = ofModule.emplace(code, false);
          if (added) known->second = moduleHolding(code) == module;
          return !known->second;
        },
        true);
    if (!none) return true;
  }
  return false;
}

// True at the first proxy, not refused by its module, whose class name is registered, or which has
// no name but whose DXF name is registered. Erased entities are not looked at.
bool drawingHoldsRevivableProxies(const ZcDbDatabase* db) {
  for (const BlockInfo& block : blocksOf(db)) {
    for (ZcDbObjectId id : entitiesOf(block.id)) {
      Opened<ZcDbEntity> entity;
      if (entity.open(id, ZcDb::kForRead) != Zcad::eOk) continue;
      const HostProxyEntity* proxy = HostProxyEntity::cast(entity.get());
      if (!proxy || proxy->refusedByItsModule()) continue;
      const ClassRecord& cls = proxy->originalClass();
      if (registeredClass(cls.name) || (cls.name.empty() && registeredClassWithDxfName(cls.dxfName))) return true;
    }
  }
  return false;
}

}  // namespace host
