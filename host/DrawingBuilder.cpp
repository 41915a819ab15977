#include "DrawingBuilder.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "Drawing.h"
#include "DxfFormat.h"
#include "DxfText.h"
#include "EndingSignals.h"
#include "ProxyEntity.h"
#include "Text.h"
#include "zc/modules.h"

namespace host {

const ClassRecord* DrawingImage::classNamed(const std::wstring& name) const {
  for (const ClassRecord& c : classes)
    if (!name.empty() && c.name == name) return &c;
  return nullptr;
}

const ClassRecord* DrawingImage::classWithDxfName(const std::wstring& dxfName) const {
  for (const ClassRecord& c : classes)
    if (!dxfName.empty() && equalNoCase(c.dxfName, dxfName)) return &c;
  return nullptr;
}

std::span<const DxfGroup> Payload::dxfGroups(std::vector<DxfGroup>& views) const {
  if (dxf.empty()) return dxfInImage;
  views.clear();
  for (const DxfItem& item : dxf) views.push_back({item.code, item.value});
  return views;
}

Payload Payload::owned() const {
  Payload copy;
  copy.kind = kind;
  copy.dwg.assign(dwgBytes().begin(), dwgBytes().end());
  copy.dxf = dxf;
  for (const DxfGroup& group : dxfInImage) copy.dxf.push_back({group.code, std::string(group.value)});
  return copy;
}

namespace {

std::wstring entityName(const ObjectRecord& o) {
  const std::wstring& cls = o.className.empty() ? o.dxfName : o.className;
  return L"entity " + hexTextW(o.handle) + L" (" + cls + L")";
}

// The groups of an entity's common part ("AcDbEntity" up to the next
// subclass) that the platform's filer can carry.
std::vector<DxfItem> commonPart(const std::vector<DxfItem>& items) {
  std::vector<DxfItem> part;
  bool inside = false;
  for (const DxfItem& item : items) {
    if (item.code == 100) {
      if (inside) break;
      inside = item.value == "AcDbEntity";
    }
    if (inside && zcdbGroupCodeToType(item.code) != ZcDb::kDxfInvalid) part.push_back(item);
  }
  return part;
}

class Builder {
 public:
  Builder(DrawingImage& image, OpenSummary& summary, std::wstring& error, const ClassFilter& leftOut)
      : image_(image), summary_(summary), error_(error), leftOut_(leftOut) {}

  DatabasePtr build(bool demandLoad) {
    summary_.notes.insert(summary_.notes.end(), image_.notes.begin(), image_.notes.end());
    if (!ownersOntoRecords() || !validate()) return nullptr;
    if (demandLoad) loadModulesForClasses();
    db_.reset(new ZcDbDatabase(true, false));
    if (!mapStructure()) return nullptr;
    const std::vector<ObjectRecord*> order = creationOrder();
    // Renumbered objects stay clear of the handles of what the file keeps
    // (a binary file's seed may not pass them).
    pastKept_ = pastKeptHandles();
    const std::uint64_t seed = std::max(image_.handseed, pastKept_);
    if (!preserve_ && seed > db_->handseed().value() && seed <= ZcDbDatabase::kMaxHandseed)
      db_->setHandseed(ZcDbHandle(seed));
    for (ObjectRecord* o : order) {
      stopIfEnding();
      // Handles are sparse: a gap in the file's handles costs nothing.
      if (preserve_) db_->setHandseed(ZcDbHandle(o->handle));
      if (!create(*o)) return nullptr;
      if (o->kind == ObjectRecord::Kind::kEntity) {
        // What the image keeps in the heap goes as the drawing grows, which
        // takes its blocks.
        o->data = Payload();
        std::wstring().swap(o->className);
        std::wstring().swap(o->dxfName);
        std::wstring().swap(o->layer);
      }
    }
    // The handles the drawing gave out before it was saved stay given.
    if (preserve_ && image_.handseed > db_->handseed().value()) db_->setHandseed(ZcDbHandle(image_.handseed));
    if (!finish() || !keep()) return nullptr;
    // What is kept is written back under the names it was read by.
    std::wstring why;
    if (!classesKeepTheirNames(customClassesOf(db_.get()), why)) {
      fail(L"it is damaged (" + why + L")");
      return nullptr;
    }
    return std::move(db_);
  }

 private:
  bool fail(const std::wstring& message) {
    error_ = message;
    return false;
  }

  // An entity's owner that is an entity goes with its record: the binary
  // format states it by handle, which must then name one entity.
  bool ownersOntoRecords() {
    std::map<std::uint64_t, std::uint64_t>& owners = image_.kept.entityOwners;
    if (owners.empty()) return true;
    std::set<std::uint64_t> seen;
    for (ObjectRecord& o : image_.objects) {
      if (o.kind != ObjectRecord::Kind::kEntity) continue;
      const auto owner = owners.find(o.handle);
      if (owner == owners.end()) continue;
      if (!seen.insert(o.handle).second)
        return fail(L"it is damaged (handle " + hexTextW(o.handle) + L" is used twice, and an entity of it belongs to "
                    L"entity " + hexTextW(owner->second) + L")");
      o.entityOwner = owner->second;
    }
    owners.clear();
    return true;
  }

  // What the file keeps goes onto the drawing, under the drawing's handles.
  // The entities' order is kept only where it is not the drawing's own.
  bool keep() {
    ZcDbKeptData& kept = image_.kept;
    std::vector<std::uint64_t> order;
    std::map<std::uint64_t, std::uint64_t> owners;
    if (preserve_) {
      order = std::move(kept.entityOrder);
      if (entityOwners_)
        for (const ObjectRecord& o : image_.objects)
          if (o.kind == ObjectRecord::Kind::kEntity && o.entityOwner) owners[o.handle] = o.entityOwner;
    } else if (!renumberedEntities(order, owners)) {
      return false;
    }
    if (std::is_sorted(order.begin(), order.end())) order.clear();
    kept.entityOrder = std::move(order);
    kept.entityOwners = std::move(owners);
    for (auto& [handle, xdata] : extendedData_) kept.extendedData[handle] = std::move(xdata);
    for (auto& [handle, data] : groupData_) kept.groups[handle] = std::move(data);
    if (!preserve_ && !followRenumbering(kept)) return false;
    keptRecordsApart(kept);
    // The drawing gives out no handle of a kept record (renumbering changes
    // none of theirs).
    if (pastKept_ > db_->handseed().value() && pastKept_ <= ZcDbDatabase::kMaxHandseed)
      db_->setHandseed(ZcDbHandle(pastKept_));
    if (std::wstring said = dropHeaderVariablesWithoutMark(kept.header); !said.empty())
      summary_.notes.push_back(std::move(said));
    ValueMender values;
    values.mend(kept);
    if (std::wstring said = values.note(); !said.empty()) summary_.notes.push_back(std::move(said));
    db_->setKeptData(std::move(kept));
    return true;
  }

  // A kept record written under its own handle where the drawing writes
  // one of its own under it, or an earlier kept record has it, takes a new
  // handle, said: a save holds each handle once, and nothing names the kept
  // one. Where a kept reference names the handle, which of the two it
  // names does not show: both keep it, said. The kept layer and block
  // records are written as the drawing's own.
  void keptRecordsApart(ZcDbKeptData& kept) {
    std::unordered_map<std::uint64_t, std::string_view> first;  // a kept record's type by its handle
    std::uint64_t next = std::max(db_->handseed().value(), pastKept_);
    std::size_t moved = 0, stayed = 0;  // the records that took a new handle, and that keep theirs though named
    std::wstring movedFirst, stayedFirst;  // what is said of the first of them
    std::optional<std::set<std::uint64_t>> named;  // by kept references, once asked
    const auto isNamed = [&](std::uint64_t handle) {
      if (!named) {
        named.emplace();
        forEachKeptRecord(std::as_const(kept), [&](const ZcDbKeptRecord& groups) {
          for (const ZcDbKeptGroup& group : groups)
            if (isHandleReference(group.code))
              if (const auto h = parseHex(trimmed(group.value))) named->insert(*h);
        });
      }
      return named->count(handle) > 0;
    };
    const auto apart = [&](ZcDbKeptRecord& groups) {
      RecordHandleRule rule;
      std::string_view type;
      for (ZcDbKeptGroup& group : groups) {
        if (group.code == 0) type = group.value;
        const auto handle = rule.next(group.code, group.value);
        if (!handle || *handle == 0) continue;
        std::wstring holder;
        if (const auto had = first.find(*handle); had != first.end())
          holder = L"the record " + decodeDxfText(had->second) + L" before it";
        else if (const std::wstring own = ownRecordUnder(*handle); !own.empty())
          holder = own;
        else
          first.emplace(*handle, type);
        if (holder.empty() || next >= ZcDbDatabase::kMaxHandseed) continue;
        const std::wstring record = L"record " + decodeDxfText(type);
        if (isNamed(*handle)) {
          if (stayed++ == 0) stayedFirst = record + L" has handle " + hexTextW(*handle) + L", which " + holder + L" has too";
          continue;
        }
        if (moved++ == 0)
          movedFirst = record + L" had handle " + hexTextW(*handle) + L", which " + holder + L" has: it has a new one, " +
                       hexTextW(next) + L"; what names " + hexTextW(*handle) + L" names " + holder;
        group.value = hexText(next++);
      }
    };
    // Of the layer and block record tables the save writes the last one's
    // head, with the structure under the handles of its records of their
    // names; of the blocks of a name, the first's begin and end.
    const ZcDbKeptData::Table* merged[2] = {};  // the layers', the block records'
    for (const ZcDbKeptData::Table& table : kept.tables) {
      const std::string_view type = keptValue(table.head, 2);
      if (type == "LAYER" || type == "BLOCK_RECORD") merged[type == "BLOCK_RECORD"] = &table;
    }
    for (const ZcDbKeptData::Table* table : merged) {
      if (!table) continue;
      const bool layers = table == merged[0];
      for (const ZcDbKeptRecord& record : table->records) {
        const std::wstring name = decodeDxfText(keptValue(record, 2));
        const std::wstring folded = foldedCase(name);
        if (layers ? folded == L"0" : folded == L"*model_space" || folded == L"*paper_space")
          if (const auto handle = parseHex(trimmed(keptValue(record, 5))))
            structure_.try_emplace(*handle, (layers ? L"layer " : L"block record ") + name);
      }
    }
    apart(kept.header);
    for (ZcDbKeptData::Table& table : kept.tables) {
      const std::string_view type = keptValue(table.head, 2);
      if (type != "LAYER" && type != "BLOCK_RECORD") {
        apart(table.head);
        for (ZcDbKeptRecord& record : table.records) apart(record);
      } else if (&table == merged[0] || &table == merged[1]) {
        apart(table.head);
      }
    }
    std::set<std::wstring> blocks;  // folded names
    for (ZcDbKeptData::Block& block : kept.blocks) {
      if (!blocks.insert(foldedCase(decodeDxfText(keptValue(block.begin, 2)))).second) continue;
      apart(block.begin);
      apart(block.end);
    }
    for (ZcDbKeptRecord& record : kept.objects) apart(record);
    for (ZcDbKeptData::Section& section : kept.sections) apart(section.groups);
    pastKept_ = std::max(pastKept_, next);
    if (moved == 1) summary_.notes.push_back(movedFirst);
    if (moved > 1)
      summary_.notes.push_back(std::to_wstring(moved) + L" records had a handle that another record has: each has a "
                               L"new one, and what names the handle names the other (the first: " + movedFirst + L")");
    if (stayed == 1)
      summary_.notes.push_back(stayedFirst + L": the file names it, not saying which of the two, and both keep it");
    if (stayed > 1)
      summary_.notes.push_back(std::to_wstring(stayed) + L" records have a handle that another record has too: the "
                               L"file names each, not saying which of the two, and both keep it (the first: " +
                               stayedFirst + L")");
  }

  // What of the drawing's own a save writes under `handle` (the file's
  // handles it keeps: its structure's, and every one where none was
  // renumbered), empty for none.
  std::wstring ownRecordUnder(std::uint64_t handle) const {
    if (const auto found = structure_.find(handle); found != structure_.end()) return found->second;
    const auto id = ids_.find(handle);
    if (!preserve_ || id == ids_.end()) return {};
    for (const ObjectRecord& o : image_.objects) {
      // The structure is written under the kept records' handles.
      if (o.handle != handle || isStructure(o)) continue;
      switch (o.kind) {
        case ObjectRecord::Kind::kLayer: return L"layer " + o.name;
        case ObjectRecord::Kind::kBlock: return L"block record " + o.name;
        case ObjectRecord::Kind::kGroup: return L"group " + o.name;
        case ObjectRecord::Kind::kEntity: {
          // Its image's names went as it was made.
          Opened<ZcDbEntity> entity;
          if (entity.open(id->second, ZcDb::kForRead) != Zcad::eOk) return L"an entity";
          if (const auto* proxy = HostProxyEntity::cast(entity.get())) return L"entity " + proxy->dxfName();
          return L"entity " + std::wstring(entity->isA()->dxfName());
        }
      }
    }
    return {};
  }

  // One past the last handle of a record the file keeps (a section kept
  // unread and a header that took some in hold records of their own), as
  // the readers take a record's handle; 0 for none.
  std::uint64_t pastKeptHandles() const {
    const ZcDbKeptData& kept = image_.kept;
    std::uint64_t last = 0;
    bool any = false;
    const auto note = [&](const ZcDbKeptRecord& record) {
      RecordHandleRule rule;
      for (const ZcDbKeptGroup& group : record)
        if (const auto handle = rule.next(group.code, group.value)) {
          last = std::max(last, *handle);
          any = true;
        }
    };
    // Extended data and a group's data hold no record.
    note(kept.header);
    for (const ZcDbKeptData::Table& table : kept.tables) {
      note(table.head);
      for (const ZcDbKeptRecord& record : table.records) note(record);
    }
    for (const ZcDbKeptData::Block& block : kept.blocks) {
      note(block.begin);
      note(block.end);
    }
    for (const ZcDbKeptRecord& record : kept.objects) note(record);
    for (const ZcDbKeptData::Section& section : kept.sections) note(section.groups);
    return any && last < ZcDbDatabase::kMaxHandseed ? last + 1 : 0;
  }

  // The order, the entity owners and the extended data of renumbered
  // entities. A handle may stand for several entities: the file's order
  // names them in the order of their records; an owner, or an entity with
  // extended data of its own, must be one entity.
  bool renumberedEntities(std::vector<std::uint64_t>& order, std::map<std::uint64_t, std::uint64_t>& owners) {
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> made;
    for (const ObjectRecord& o : image_.objects)
      if (o.kind == ObjectRecord::Kind::kEntity)
        if (const auto found = renumbered_.find(&o); found != renumbered_.end())
          made[o.handle].push_back(found->second);
    std::unordered_map<std::uint64_t, std::size_t> taken;
    order.reserve(image_.kept.entityOrder.size());
    for (std::uint64_t h : image_.kept.entityOrder) {
      const auto found = made.find(h);
      if (found == made.end()) continue;
      std::size_t& next = taken[h];
      if (next < found->second.size()) order.push_back(found->second[next++]);
    }
    for (const ObjectRecord& o : image_.objects) {
      if (o.kind != ObjectRecord::Kind::kEntity || !o.entityOwner) continue;
      const auto self = renumbered_.find(&o);
      const auto owner = made.find(o.entityOwner);
      if (self == renumbered_.end() || owner == made.end()) continue;
      if (owner->second.size() > 1)
        return fail(L"it is damaged (entity " + hexTextW(o.handle) + L" belongs to entity " +
                    hexTextW(o.entityOwner) + L", a handle that " + std::to_wstring(owner->second.size()) +
                    L" entities have)");
      owners[self->second] = owner->second.front();
    }
    // The extended data the binary format keeps by handle.
    std::map<std::uint64_t, ZcDbKeptRecord> extendedData;
    for (auto& [handle, xdata] : image_.kept.extendedData) {
      const auto found = made.find(handle);
      if (found == made.end()) continue;
      if (found->second.size() > 1)
        return fail(L"it is damaged (handle " + hexTextW(handle) + L" is used twice, and the extended data of an "
                    L"entity of it is kept apart)");
      extendedData[found->second.front()] = std::move(xdata);
    }
    image_.kept.extendedData = std::move(extendedData);
    return true;
  }

  // The kept records' references to renumbered objects name their new
  // handles. A handle of several objects (the file's records, the drawing's
  // structure, which keeps the file's handles, or a kept record) names none
  // of them for sure: a reference to it refuses the file, but for one among
  // extended data, which names its own entity, else the first entity of the
  // handle (said), else stays with the kept record.
  bool followRenumbering(ZcDbKeptData& kept) {
    // Each file handle's first record in file order, and each new handle's
    // file handle.
    std::unordered_map<std::uint64_t, std::uint64_t> renumbered, fileHandles;
    std::set<std::uint64_t> several, keptToo;
    for (const ObjectRecord& o : image_.objects) {
      const auto found = renumbered_.find(&o);
      if (found == renumbered_.end()) continue;
      fileHandles[found->second] = o.handle;
      if (!renumbered.emplace(o.handle, found->second).second) several.insert(o.handle);
    }
    auto alsoKept = [&](std::uint64_t h) {
      if (!renumbered.count(h)) return;
      several.insert(h);
      keptToo.insert(h);
    };
    for (const ObjectRecord& o : image_.objects)
      if (isStructure(o)) alsoKept(o.handle);
    auto keptHandle = [&](const ZcDbKeptRecord& record) {
      for (const ZcDbKeptGroup& group : record)
        if (group.code == 5 || group.code == 105) {
          if (const auto h = parseHex(trimmed(group.value))) alsoKept(*h);
          break;
        }
    };
    for (const ZcDbKeptData::Table& table : kept.tables) {
      keptHandle(table.head);
      // The drawing's layers and blocks are written over these.
      const std::string_view type = keptValue(table.head, 2);
      if (type != "LAYER" && type != "BLOCK_RECORD")
        for (const ZcDbKeptRecord& record : table.records) keptHandle(record);
    }
    for (const ZcDbKeptData::Block& block : kept.blocks) {
      keptHandle(block.begin);
      keptHandle(block.end);
    }
    for (const ZcDbKeptRecord& record : kept.objects) keptHandle(record);
    // A section kept unread holds records of its own.
    for (const ZcDbKeptData::Section& section : kept.sections)
      for (const ZcDbKeptGroup& group : section.groups)
        if (group.code == 5 || group.code == 105)
          if (const auto h = parseHex(trimmed(group.value))) alsoKept(*h);
    if (renumbered.empty()) return true;
    bool sure = true;
    std::set<std::uint64_t> told;
    // `self`: the new handle of the entity whose data the groups are.
    auto follow = [&](auto& groups, std::uint64_t self = 0) {
      const auto own = fileHandles.find(self);
      for (auto& group : groups) {
        if (!sure || !isHandleReference(group.code)) continue;
        const auto h = parseHex(trimmed(group.value));
        const auto found = h ? renumbered.find(*h) : renumbered.end();
        if (found == renumbered.end()) continue;
        if (!several.count(*h)) {
          group.value = hexText(found->second);
        } else if (group.code < kExtendedDataStart) {
          sure = fail(L"it is damaged (handle " + hexTextW(*h) + L" is used twice, and a record of the file names it)");
          return;
        } else if (own != fileHandles.end() && own->second == *h) {
          group.value = hexText(self);  // the entity names itself
        } else if (!keptToo.count(*h)) {
          // Extended data names the first of the entities of the handle,
          // which a reader that gives the others new handles keeps; where a
          // kept record has the handle too, it names that one.
          group.value = hexText(found->second);
          if (told.insert(*h).second)
            summary_.notes.push_back(L"extended data names handle " + hexTextW(*h) + L", which several entities have: "
                                     L"it names the first of them, now " + hexTextW(found->second));
        }
      }
    };
    follow(kept.header);
    for (ZcDbKeptData::Table& table : kept.tables) {
      follow(table.head);
      for (ZcDbKeptRecord& record : table.records) follow(record);
    }
    for (ZcDbKeptData::Block& block : kept.blocks) {
      follow(block.begin);
      follow(block.end);
    }
    for (ZcDbKeptRecord& record : kept.objects) follow(record);
    for (auto& [handle, xdata] : kept.extendedData) follow(xdata, handle);
    for (auto& [handle, data] : kept.groups) follow(data);
    for (ZcDbKeptData::Section& section : kept.sections) follow(section.groups);
    for (const ZcDbObjectId id : keptProxies_) {
      Opened<HostProxyEntity> proxy;
      if (proxy.open(id, ZcDb::kForWrite) == Zcad::eOk) follow(proxy->dxfItems(), id.handle().value());
    }
    return sure;
  }

  bool isStructure(const ObjectRecord& o) const {
    if (o.kind == ObjectRecord::Kind::kLayer) return o.name == L"0";
    if (o.kind == ObjectRecord::Kind::kBlock)
      return equalNoCase(o.name, L"*Model_Space") || equalNoCase(o.name, L"*Paper_Space");
    return false;
  }

  bool validate() {
    std::set<std::wstring> layers, blocks;
    for (const ObjectRecord& o : image_.objects) {
      // A name holding a NUL character would be cut short, and its kept
      // record be another's.
      if ((o.kind == ObjectRecord::Kind::kLayer || o.kind == ObjectRecord::Kind::kBlock) &&
          o.name.find(L'\0') != std::wstring::npos)
        return fail(L"it is damaged (" + std::wstring(o.kind == ObjectRecord::Kind::kLayer ? L"layer" : L"block") +
                    L" \"" + o.name.substr(0, o.name.find(L'\0')) + L"\" has a name holding a NUL character)");
      if (o.kind == ObjectRecord::Kind::kLayer) {
        if (o.name.empty() || !layers.insert(foldedCase(o.name)).second)
          return fail(L"it is damaged (layer \"" + o.name + L"\" is empty or twice)");
      } else if (o.kind == ObjectRecord::Kind::kBlock) {
        if (o.name.empty() || !blocks.insert(foldedCase(o.name)).second)
          return fail(L"it is damaged (block \"" + o.name + L"\" is empty or twice)");
        blockHandles_.insert(o.handle);
      }
    }
    std::set<std::uint64_t> entities;
    for (const ObjectRecord& o : image_.objects)
      if (o.kind == ObjectRecord::Kind::kEntity) entities.insert(o.handle);
    for (const ObjectRecord& o : image_.objects) {
      if (o.kind != ObjectRecord::Kind::kEntity) continue;
      // An owner that is no block must be an entity of the file.
      entityOwners_ = entityOwners_ || o.entityOwner;
      if (o.entityOwner && !entities.count(o.entityOwner))
        return fail(L"it is damaged (" + entityName(o) + L" belongs to block " + hexTextW(o.entityOwner) +
                    L", which the file does not have)");
      if (o.owner != 0 && !blockHandles_.count(o.owner))
        return fail(L"it is damaged (" + entityName(o) + L" belongs to block " + hexTextW(o.owner) +
                    L", which the file does not have)");
      if (o.data.kind == Payload::Kind::kNone) return fail(L"it is damaged (" + entityName(o) + L" has no data)");
    }
    return true;
  }

  // The class record the file gives an entity, if any.
  const ClassRecord* fileClassOf(const ObjectRecord& o) const {
    if (const ClassRecord* c = image_.classNamed(o.className)) return c;
    return o.className.empty() ? image_.classWithDxfName(o.dxfName) : nullptr;
  }

  // The class by the name the file gives, else by the entity's DXF name: a
  // class that a loaded module provides is never kept as a proxy (its
  // proxy would be written back under a name that the class then reads).
  ZcRxClass* classOf(const ObjectRecord& o) const {
    if (ZcRxClass* cls = filedClass(registeredClass(o.className))) return cls;
    if (ZcRxClass* cls = filedClass(registeredClassWithDxfName(o.dxfName))) return cls;
    if (const ClassRecord* c = image_.classWithDxfName(o.dxfName)) return filedClass(registeredClass(c->name));
    return nullptr;
  }

  // A class whose entities the host files: a custom entity class. The
  // platform's own classes (and the host's proxy) would make an entity that
  // no file can hold; theirs is kept as read.
  // A class left out is read as if it were not registered.
  ZcRxClass* filedClass(ZcRxClass* cls) const {
    if (!cls || cls == ZcDbEntity::desc() || cls == HostProxyEntity::desc() || !cls->isDerivedFrom(ZcDbEntity::desc()))
      return nullptr;
    if (leftOut_ && leftOut_(*cls)) return nullptr;
    return *cls->appName() || *cls->dxfName() ? cls : nullptr;
  }

  // A class's application string names its module file ("SelvarDB|..." for
  // SelvarDB.zrx) even where the module's demand-load entry has a name of its
  // own: the entry, loaded on proxy detection, whose module file is so named.
  static std::wstring moduleNamedAfter(const std::wstring& app) {
    for (const ZcDemandLoadEntry& entry : zcDemandLoadEntries()) {
      if (!(entry.loadReason & ZcadApp::kOnProxyDetection) || entry.moduleName.empty()) continue;
      if (zcNamesEqualNoCase(std::filesystem::path(entry.moduleName).stem().wstring(), app)) return entry.moduleName;
    }
    return {};
  }

  // A module whose demand-load entry loads it for the file's classes.
  void loadModulesForClasses() {
    std::set<std::wstring> tried;
    ZcRxDynamicLinker* linker = zcrxDynamicLinker();
    for (const ObjectRecord& o : image_.objects) {
      if (o.kind != ObjectRecord::Kind::kEntity || classOf(o)) continue;
      const ClassRecord* c = fileClassOf(o);
      if (!c || c->appName.empty() || !tried.insert(c->appName).second) continue;
      const std::wstring app = c->appName.substr(0, c->appName.find(L'|'));
      std::wstring module = zcDemandLoadModuleForApp(c->appName.c_str());
      if (module.empty()) module = zcDemandLoadModuleForApp(app.c_str());
      if (module.empty()) module = moduleNamedAfter(app);
      if (module.empty() || !linker || zcrxAppIsLoaded(module.c_str())) continue;
      if (linker->loadModule(module.c_str(), true)) summary_.loadedModules.push_back(module);
    }
  }

  bool mapStructure() {
    ZcDbObjectId layerZero, modelSpace, paperSpace;
    {
      Opened<ZcDbLayerTable> layers;
      if (layers.open(db_->layerTableId(), ZcDb::kForRead) != Zcad::eOk || layers->getAt(L"0", layerZero) != Zcad::eOk)
        return fail(L"a new drawing has no layer 0");
      Opened<ZcDbBlockTable> blocks;
      if (blocks.open(db_->blockTableId(), ZcDb::kForRead) != Zcad::eOk ||
          blocks->getAt(L"*Model_Space", modelSpace) != Zcad::eOk ||
          blocks->getAt(L"*Paper_Space", paperSpace) != Zcad::eOk)
        return fail(L"a new drawing has no model and paper space");
    }
    modelSpace_ = modelSpace;
    for (const ObjectRecord& o : image_.objects) {
      if (!isStructure(o)) continue;
      if (o.kind == ObjectRecord::Kind::kLayer) {
        ids_[o.handle] = layerZero;
        Opened<ZcDbLayerTableRecord> layer;
        if (layer.open(layerZero, ZcDb::kForWrite) == Zcad::eOk) layer->setColor(o.color);
      } else {
        ids_[o.handle] = equalNoCase(o.name, L"*Model_Space") ? modelSpace : paperSpace;
      }
    }
    return true;
  }

  std::vector<ObjectRecord*> creationOrder() {
    std::vector<ObjectRecord*> order;
    for (ObjectRecord& o : image_.objects)
      if (!isStructure(o)) order.push_back(&o);
    // The file's handles are kept when each is new, above the structure of
    // a new drawing, and a block comes before its entities.
    const std::uint64_t first = db_->handseed().value();
    std::set<std::uint64_t> seen;
    preserve_ = true;
    for (const ObjectRecord* o : order) {
      if (o->handle < first || o->handle > ZcDbDatabase::kMaxHandseed || !seen.insert(o->handle).second)
        preserve_ = false;
      if (o->kind == ObjectRecord::Kind::kEntity && o->owner >= o->handle) {
        const auto owner = ids_.find(o->owner);
        if (owner == ids_.end()) preserve_ = false;  // a block of the file made after the entity
      }
    }
    if (preserve_) {
      std::sort(order.begin(), order.end(),
                [](const ObjectRecord* a, const ObjectRecord* b) { return a->handle < b->handle; });
    } else {
      summary_.renumbered = true;
      std::stable_sort(order.begin(), order.end(), [](const ObjectRecord* a, const ObjectRecord* b) {
        return static_cast<int>(a->kind) < static_cast<int>(b->kind);
      });
    }
    return order;
  }

  bool checkHandle(const ObjectRecord& o, ZcDbObjectId id) {
    if (preserve_ && id.handle().value() != o.handle)
      return fail(L"object " + hexTextW(o.handle) + L" did not get its handle back");
    ids_[o.handle] = id;
    if (!preserve_) renumbered_[&o] = id.handle().value();
    return true;
  }

  bool create(const ObjectRecord& o) {
    switch (o.kind) {
      case ObjectRecord::Kind::kLayer: return createLayer(o);
      case ObjectRecord::Kind::kBlock: return createBlock(o);
      case ObjectRecord::Kind::kEntity: return createEntity(o);
      case ObjectRecord::Kind::kGroup: return createGroup(o);
    }
    return fail(L"it is damaged (an object of no known kind)");
  }

  bool createLayer(const ObjectRecord& o) {
    Opened<ZcDbLayerTable> table;
    if (table.open(db_->layerTableId(), ZcDb::kForWrite) != Zcad::eOk) return fail(L"the layer table does not open");
    auto* layer = new ZcDbLayerTableRecord;
    if (layer->setName(o.name.c_str()) != Zcad::eOk) {
      delete layer;
      return fail(L"it is damaged (\"" + o.name + L"\" is no layer name)");
    }
    layer->setColor(o.color);
    ZcDbObjectId id;
    if (table->add(id, layer) != Zcad::eOk) {
      delete layer;
      return fail(L"layer \"" + o.name + L"\" cannot be added");
    }
    layer->close();
    return checkHandle(o, id);
  }

  bool createBlock(const ObjectRecord& o) {
    Opened<ZcDbBlockTable> table;
    if (table.open(db_->blockTableId(), ZcDb::kForWrite) != Zcad::eOk) return fail(L"the block table does not open");
    auto* block = new ZcDbBlockTableRecord;
    if (block->setName(o.name.c_str()) != Zcad::eOk) {
      delete block;
      return fail(L"it is damaged (\"" + o.name + L"\" is no block name)");
    }
    ZcDbObjectId id;
    if (table->add(id, block) != Zcad::eOk) {
      delete block;
      return fail(L"block \"" + o.name + L"\" cannot be added");
    }
    block->close();
    return checkHandle(o, id);
  }

  bool createGroup(const ObjectRecord& o) {
    Opened<ZcDbDictionary> dictionary;
    if (dictionary.open(db_->groupDictionaryId(), ZcDb::kForWrite) != Zcad::eOk)
      return fail(L"the group dictionary does not open");
    std::wstring key = o.name;
    if (key.empty() || dictionary->has(key.c_str())) key = L"*G" + hexTextW(o.handle);
    auto* group = new ZcDbGroup(o.description.c_str());
    ZcDbObjectId id;
    if (dictionary->setAt(key.c_str(), group, id) != Zcad::eOk) {
      delete group;
      return fail(L"group \"" + key + L"\" cannot be added");
    }
    group->close();
    pendingGroups_.push_back({id, &o});
    if (o.data.kind == Payload::Kind::kDxf) groupData_[id.handle().value()] = o.data.dxf;
    return checkHandle(o, id);
  }

  // The entity of a record, not yet in the database: created through its
  // class descriptor, else a proxy. Null with the error set.
  ZcDbEntity* makeEntity(const ObjectRecord& o) {
    ZcRxClass* cls = classOf(o);
    if (cls) {
      bool makeProxy = false;
      pendingExtendedData_.clear();
      ZcDbEntity* entity = readWithClass(o, *cls, makeProxy);
      if (entity || !makeProxy) return entity;
      pendingExtendedData_.clear();  // a proxy keeps it among its groups
    }
    return makeProxy(o, cls);
  }

  ZcDbEntity* readWithClass(const ObjectRecord& o, ZcRxClass& cls, bool& makeProxy) {
    ZcRxObject* object = nullptr;
    try {
      object = cls.create();
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      object = nullptr;
    }
    ZcDbEntity* entity = ZcDbEntity::cast(object);
    if (!entity) {
      delete object;
      makeProxy = true;
      summary_.notes.push_back(L"class " + std::wstring(cls.name()) + L" makes no entity: kept as a proxy");
      return nullptr;
    }
    Zcad::ErrorStatus es = Zcad::eOk;
    bool complete = false, applicationGroupsLeft = false;
    try {
      if (o.data.kind == Payload::Kind::kDwg) {
        ZcDbMemoryDwgFiler filer;
        const std::span<const std::uint8_t> bytes = o.data.dwgBytes();
        if (filer.fromBytes(bytes.data(), bytes.size()) != Zcad::eOk) {
          delete entity;
          fail(L"it is damaged (the data of " + entityName(o) + L" does not read)");
          return nullptr;
        }
        es = entity->dwgInFields(&filer);
        complete = filer.filerStatus() == Zcad::eOk && filer.atEnd();
      } else {
        // Copied only when extended data is there to leave out.
        std::vector<DxfGroup> views, withoutExtendedData;
        std::span<const DxfGroup> items = o.data.dxfGroups(views);
        // Application groups (an extension dictionary, reactors) are kept
        // with a proxy's data only: the class reads its own.
        if (const std::size_t application = leadingApplicationGroups(items); application > 0) {
          items = items.subspan(application);
          applicationGroupsLeft = true;
        }
        if (std::any_of(items.begin(), items.end(),
                        [](const DxfGroup& item) { return item.code >= kExtendedDataStart; })) {
          // Kept with the drawing, to go back with the entity.
          ZcDbKeptRecord& xdata = pendingExtendedData_;
          for (const DxfGroup& item : items) {
            if (item.code < kExtendedDataStart) withoutExtendedData.push_back(item);
            else xdata.push_back({item.code, std::string(item.value)});
          }
          items = withoutExtendedData;
        }
        ZcDbMemoryDxfFiler filer;
        std::wstring why;
        if (!dxfItemsToFiler(items, filer, why)) {
          delete entity;
          fail(L"it is damaged (" + entityName(o) + L": " + why + L")");
          return nullptr;
        }
        es = entity->dxfInFields(&filer);
        complete = filer.filerStatus() == Zcad::eOk && filer.atEOF();
      }
    } catch (const std::bad_alloc&) {
      // Memory, not the file: no verdict on the data.
      delete entity;
      throw;
    } catch (...) {
      es = Zcad::eCorruptData;
    }
    if (es == Zcad::eMakeMeProxy) {
      delete entity;
      makeProxy = true;
      summary_.notes.push_back(entityName(o) + L" was filed by a newer version of its class: kept as a proxy");
      return nullptr;
    }
    if (es != Zcad::eOk || !complete) {
      delete entity;
      fail(L"it is damaged (" + entityName(o) + L" does not read its data: " +
           (es != Zcad::eOk ? zcadErrorStatusText(es) : L"data left over") + L")");
      return nullptr;
    }
    if (applicationGroupsLeft) summary_.notes.push_back(entityName(o) + L": its application groups (102) are not kept");
    return entity;
  }

  // A proxy of a class that a loaded module provides (`provider`, which
  // does not read the data) is of that class, as it will be when read again.
  ZcDbEntity* makeProxy(const ObjectRecord& o, const ZcRxClass* provider) {
    ClassRecord record;
    std::vector<ClassRecord> ancestors;
    if (provider) {
      record = classRecordOf(*provider);
    } else if (const ClassRecord* c = fileClassOf(o)) {
      record = *c;
      // The file's custom parents of the class, up to the first the file
      // does not describe.
      for (const ClassRecord* p = image_.classNamed(c->parent); p && ancestors.size() < 64;
           p = image_.classNamed(p->parent))
        ancestors.insert(ancestors.begin(), *p);
    } else {
      record.name = o.className;
      record.dxfName = o.dxfName;
    }
    // Its data and graphics outlive the image.
    Payload data = o.data.owned();
    const std::span<const std::uint8_t> graphics = o.proxyGraphics;
    auto* proxy = new HostProxyEntity(record, std::move(ancestors), data,
                                      std::vector<std::uint8_t>(graphics.begin(), graphics.end()));
    if (provider) proxy->setRefusedByItsModule();
    // The name it is written under in DXF: its class record's, which must
    // be the entity's own.
    if (!isEntityTypeName(proxy->dxfName())) {
      delete proxy;
      fail(L"it is damaged (" + entityName(o) + L" has no usable entity type name)");
      return nullptr;
    }
    if (!provider && !o.dxfName.empty() && !equalNoCase(o.dxfName, proxy->dxfName())) {
      fail(L"it is damaged (" + entityName(o) + L" is of type " + o.dxfName + L", but its class " + record.name +
           L" names the type " + proxy->dxfName() + L")");
      delete proxy;
      return nullptr;
    }
    if (!provider && !o.dxfName.empty() && o.dxfName != proxy->dxfName()) proxy->setTypeSpelling(o.dxfName);
    if (data.kind == Payload::Kind::kDwg) {
      ZcDbMemoryDwgFiler filer;
      const std::span<const std::uint8_t> bytes = data.dwgBytes();
      if (filer.fromBytes(bytes.data(), bytes.size()) != Zcad::eOk || proxy->dwgInFields(&filer) != Zcad::eOk) {
        delete proxy;
        fail(L"it is damaged (the data of " + entityName(o) + L" does not read)");
        return nullptr;
      }
    } else {
      std::wstring why;
      // Its application groups go back before its owner, the rest after:
      // a 102 group among the rest would be read as one of them.
      const std::size_t application = leadingApplicationGroups(data.dxf);
      if (application < data.dxf.size() && data.dxf[application].code == kApplicationGroup) {
        delete proxy;
        fail(L"it is damaged (" + entityName(o) + L": its 102 groups do not pair)");
        return nullptr;
      }
      if (!checkDxfValues(data.dxf, why)) {
        delete proxy;
        fail(L"it is damaged (" + entityName(o) + L": " + why + L")");
        return nullptr;
      }
      ZcDbMemoryDxfFiler filer;
      if (dxfItemsToFiler(commonPart(data.dxf), filer, why)) proxy->dxfInFields(&filer);
    }
    const std::wstring name = record.name.empty() ? record.dxfName : record.name;
    if (!provider &&
        std::find(summary_.proxyClasses.begin(), summary_.proxyClasses.end(), name) == summary_.proxyClasses.end())
      summary_.proxyClasses.push_back(name);
    ++summary_.proxies;
    return proxy;
  }

  bool createEntity(const ObjectRecord& o) {
    ZcDbEntity* entity = makeEntity(o);
    if (!entity) return false;
    // A layer the drawing does not have yet would be added before the
    // entity and take its handle: the entity waits on layer 0 until the
    // end.
    const std::wstring layer = entity->layer().str();
    if (!layerExists(layer)) {
      entity->setLayer(L"0");
      pendingLayers_.push_back({ZcDbObjectId(), layer});
    }
    const auto owner = ids_.find(o.owner);
    const ZcDbObjectId blockId = o.owner == 0 ? modelSpace_ : owner != ids_.end() ? owner->second : ZcDbObjectId();
    Opened<ZcDbBlockTableRecord> block;
    ZcDbObjectId id;
    if (blockId.isNull() || block.open(blockId, ZcDb::kForWrite) != Zcad::eOk ||
        block->appendZcDbEntity(id, entity) != Zcad::eOk) {
      delete entity;
      return fail(entityName(o) + L" cannot be added to its block");
    }
    if (!preserve_)
      if (const HostProxyEntity* proxy = HostProxyEntity::cast(entity); proxy && !proxy->data().dxf.empty())
        keptProxies_.push_back(id);
    entity->close();
    if (!pendingExtendedData_.empty()) extendedData_[id.handle().value()] = std::move(pendingExtendedData_);
    pendingExtendedData_.clear();
    if (!pendingLayers_.empty() && pendingLayers_.back().entity.isNull()) pendingLayers_.back().entity = id;
    ++summary_.entities;
    return checkHandle(o, id);
  }

  bool layerExists(const std::wstring& name) {
    Opened<ZcDbLayerTable> table;
    return table.open(db_->layerTableId(), ZcDb::kForRead) == Zcad::eOk && table->has(name.c_str());
  }

  bool finish() {
    for (const PendingLayer& p : pendingLayers_) {
      if (!layerExists(p.layer)) {
        Opened<ZcDbLayerTable> table;
        auto* layer = new ZcDbLayerTableRecord;
        if (table.open(db_->layerTableId(), ZcDb::kForWrite) != Zcad::eOk || layer->setName(p.layer.c_str()) != Zcad::eOk ||
            table->add(layer) != Zcad::eOk) {
          delete layer;
          return fail(L"it is damaged (\"" + p.layer + L"\" is no layer name)");
        }
        layer->close();
      }
      Opened<ZcDbEntity> entity;
      if (entity.open(p.entity, ZcDb::kForWrite) != Zcad::eOk || entity->setLayer(p.layer.c_str()) != Zcad::eOk)
        return fail(L"an entity cannot be put on layer \"" + p.layer + L"\"");
    }
    for (const PendingGroup& p : pendingGroups_) {
      Opened<ZcDbGroup> group;
      if (group.open(p.group, ZcDb::kForWrite) != Zcad::eOk) return fail(L"a group does not open");
      for (std::uint64_t member : p.record->members) {
        const auto found = ids_.find(member);
        if (found == ids_.end() || group->append(found->second) != Zcad::eOk)
          summary_.notes.push_back(L"group member " + hexTextW(member) + L" is not in the drawing");
      }
    }
    if (!image_.currentLayer.empty()) {
      Opened<ZcDbLayerTable> table;
      ZcDbObjectId layer;
      if (table.open(db_->layerTableId(), ZcDb::kForRead) == Zcad::eOk &&
          table->getAt(image_.currentLayer.c_str(), layer) == Zcad::eOk) {
        table.reset();
        db_->setClayer(layer);
      } else {
        summary_.notes.push_back(L"the current layer \"" + image_.currentLayer +
                                 L"\" is not among the drawing's layers: layer 0 is current");
      }
    }
    if (image_.currentColor) db_->setCecolor(*image_.currentColor);
    return true;
  }

  struct PendingLayer {
    ZcDbObjectId entity;
    std::wstring layer;
  };
  struct PendingGroup {
    ZcDbObjectId group;
    const ObjectRecord* record;
  };

  DrawingImage& image_;
  OpenSummary& summary_;
  std::wstring& error_;
  const ClassFilter& leftOut_;
  DatabasePtr db_;
  bool preserve_ = true;
  std::uint64_t pastKept_ = 0;  // pastKeptHandles
  bool entityOwners_ = false;  // some entity's owner is an entity
  ZcDbObjectId modelSpace_;
  std::set<std::uint64_t> blockHandles_;
  std::map<std::uint64_t, ZcDbObjectId> ids_;
  std::map<std::uint64_t, std::wstring> structure_;  // layer 0 and the spaces by their kept records' handles
  // Renumbered: each record's new handle (several records may have had one
  // handle), and the proxies whose kept data may name some.
  std::unordered_map<const ObjectRecord*, std::uint64_t> renumbered_;
  std::vector<ZcDbObjectId> keptProxies_;
  std::vector<PendingLayer> pendingLayers_;
  std::vector<PendingGroup> pendingGroups_;
  ZcDbKeptRecord pendingExtendedData_;  // of the entity being made
  std::map<std::uint64_t, ZcDbKeptRecord> extendedData_;
  std::map<std::uint64_t, ZcDbKeptRecord> groupData_;  // what else a group's record held
};

}  // namespace

DatabasePtr buildDrawing(DrawingImage&& image, OpenSummary& summary, std::wstring& error, bool demandLoad,
                         const ClassFilter& leftOut) {
  Builder builder(image, summary, error, leftOut);
  return builder.build(demandLoad);
}

}  // namespace host
