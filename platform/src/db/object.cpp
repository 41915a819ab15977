// Object ids, objects and the open protocol.
#include <algorithm>
#include <atomic>
#include <iterator>
#include <unordered_map>

#include "db_internal.h"
#include "zc/com.h"

namespace {

// Counts reads or writes made without the needed open state, and deletions of objects by anyone
// but their database. zcdbAccessViolations reads it and nothing here resets it.
std::atomic<std::size_t> g_accessViolations{0};

// Never destroyed: databases may still be deleted while the process ends.
std::unordered_map<std::uint64_t, ZcDbDatabase*>& databases() {
  // Maps serial numbers from registerDatabase to databases. A serial removed by unregisterDatabase
  // finds nothing, so an id that outlives its database resolves to no database.
  static auto* map = new std::unordered_map<std::uint64_t, ZcDbDatabase*>;
  return *map;
}

}  // namespace

std::size_t zcdbAccessViolations() { return g_accessViolations.load(); }
void ZcDbDbAccess::noteAccessViolation() { ++g_accessViolations; }

// ---------------------------------------------------------------- ids

ZcDbDatabase* ZcDbDbAccess::databaseOf(std::uint64_t serial) {
  // registerDatabase pre-increments from 0, so serial 0 is never handed out; it marks an id with
  // no database and needs no map lookup.
  if (serial == 0) return nullptr;
  const auto it = databases().find(serial);
  return it == databases().end() ? nullptr : it->second;
}

// Resolves in two steps: the id's serial through the registry, then its handle through that
// database's runs. The result is null if the database is gone, the handle is unknown or the slot
// was cleared.
ZcDbObject* ZcDbDbAccess::objectOf(ZcDbObjectId id) {
  const ZcDbDatabase* db = id.database();
  if (!db) return nullptr;
  return db->objectAt(id.handle().value());
}

// Each run gives a first handle and its slot in objects_, and the following handles fill the
// following slots. With runs (10,0) and (20,3) and 5 objects: handle 11 gives slot 1; handle 14
// gives offset 4, which is not below 3, so not found; handle 21 gives slot 4. Not found is
// returned as objects_.size().
std::size_t ZcDbDatabase::indexOf(std::uint64_t handle) const {
  // The run holding it is the last that starts at or below it.
  const auto next = std::upper_bound(runs_.begin(), runs_.end(), handle,
                                     [](std::uint64_t h, const HandleRun& run) { return h < run.handle; });
  // No runs, or a handle below the first run's start.
  if (next == runs_.begin()) return objects_.size();
  const HandleRun& run = *std::prev(next);
  // A run ends where the next one starts; the last run ends at the end of objects_.
  const std::size_t end = next == runs_.end() ? objects_.size() : next->index;
  const std::uint64_t offset = handle - run.handle;
  return offset < end - run.index ? run.index + offset : objects_.size();
}

ZcDbObject* ZcDbDatabase::objectAt(std::uint64_t handle) const {
  const std::size_t at = indexOf(handle);
  return at < objects_.size() ? objects_[at] : nullptr;
}

Zcad::ErrorStatus ZcDbDatabase::setHandseed(const ZcDbHandle& next) {
  // The seed may only stay or move forward, up to kMaxHandseed, so add never hands out a handle
  // below the current seed.
  if (next.value() < handseed_ || next.value() > kMaxHandseed) return Zcad::eInvalidInput;
  handseed_ = next.value();
  return Zcad::eOk;
}

// Without kept data, callers get one shared empty instance and nothing is allocated.
const ZcDbKeptData& ZcDbDatabase::keptData() const {
  static const ZcDbKeptData none;
  return kept_ ? *kept_ : none;
}

// Unlike the const overload, this allocates on first use so the caller can fill it.
ZcDbKeptData& ZcDbDatabase::keptData() {
  if (!kept_) kept_ = std::make_unique<ZcDbKeptData>();
  return *kept_;
}

void ZcDbDatabase::setKeptData(ZcDbKeptData data) {
  // Empty data frees the storage, so the const accessor falls back to the shared empty instance.
  if (data.empty()) kept_.reset();
  else kept_ = std::make_unique<ZcDbKeptData>(std::move(data));
}

// Erased objects still count as valid; only a missing database or an empty slot makes an id
// invalid.
bool ZcDbObjectId::isValid() const { return ZcDbDbAccess::objectOf(*this) != nullptr; }

bool ZcDbObjectId::isErased() const {
  const ZcDbObject* o = ZcDbDbAccess::objectOf(*this);
  return o && o->isErased();
}

ZcDbDatabase* ZcDbObjectId::database() const { return ZcDbDbAccess::databaseOf(database_); }

// ---------------------------------------------------------------- database registry

namespace zcdb_detail {
// Serials start at 1 and only grow, so one is not reused after unregisterDatabase.
std::uint64_t registerDatabase(ZcDbDatabase* db) {
  static std::uint64_t lastSerial = 0;
  databases()[++lastSerial] = db;
  return lastSerial;
}
void unregisterDatabase(std::uint64_t serial) { databases().erase(serial); }
}  // namespace zcdb_detail

// Takes the handle from the seed and bumps it. A new run starts unless the handle directly follows
// the last run: with last run (10,0) and 3 objects, handle 13 extends it because 13-10 equals 3-0.
// After setHandseed jumps to 20, handle 20 starts run (20,3). Runs stay sorted because the seed
// never falls.
ZcDbObjectId ZcDbDbAccess::add(ZcDbDatabase* database, ZcDbObject* object, ZcDbObjectId owner,
                               Added how) {
  const std::uint64_t handle = database->handseed_++;
  auto& runs = database->runs_;
  if (runs.empty() || handle - runs.back().handle != database->objects_.size() - runs.back().index)
    runs.push_back({handle, database->objects_.size()});
  database->objects_.push_back(object);
  noteModified(database);
  object->database_ = database;
  object->handle_ = handle;
  object->ownerId_ = owner;
  object->readers_ = 0;
  object->writer_ = how == Added::kOpenForWrite;
  object->isNew_ = how == Added::kOpenForWrite;
  object->permanent_ = how == Added::kPermanent;
  return database->idOf(handle);
}

// Checks run in this order and the first failure is returned. The container must be in a database,
// unerased and open for write. The object must be non-null and in no database yet.
Zcad::ErrorStatus ZcDbDbAccess::checkAddTo(const ZcDbObject* container, const ZcDbObject* object) {
  if (!object) return Zcad::eNullEntityPointer;
  if (!container->database_) return Zcad::eNotInDatabase;
  if (container->erased_) return Zcad::eWasErased;
  if (!container->writer_) return Zcad::eNotOpenForWrite;
  if (object->database_) return Zcad::eAlreadyInDb;
  return Zcad::eOk;
}

// ---------------------------------------------------------------- objects

ZC_RX_DEFINE_MEMBERS(ZcDbObject, L"AcDbObject", L"ZcRxObject")

ZcDbObject::ZcDbObject() = default;

// destroying_ is set while the database tears itself down, so only other deletions are counted.
// The cleared slot makes objectAt return null for the stale id.
ZcDbObject::~ZcDbObject() {
  // Only the database deletes its objects; anyone else would leave its id
  // pointing nowhere, so the object is taken out of the database first.
  if (database_ && !database_->destroying_) {
    ZcDbDbAccess::noteAccessViolation();
    const std::size_t at = database_->indexOf(handle_);
    if (at < database_->objects_.size()) database_->objects_[at] = nullptr;
  }
}

ZcDbObjectId ZcDbObject::objectId() const {
  return database_ ? database_->idOf(handle_) : ZcDbObjectId::kNull;
}

// Passing false unerases; the database is marked modified only if the object was erased. Erasing
// twice gives eWasErased. Permanent objects, and a layer record that is the current layer, refuse
// erasure.
Zcad::ErrorStatus ZcDbObject::erase(bool erasing) {
  if (!database_) return Zcad::eNotInDatabase;
  if (!writer_) return Zcad::eNotOpenForWrite;
  if (!erasing) {
    if (erased_) ZcDbDbAccess::noteModified(database_);
    erased_ = false;
    return Zcad::eOk;
  }
  if (erased_) return Zcad::eWasErased;
  if (permanent_ || (ZcDbLayerTableRecord::cast(this) && objectId() == database_->clayer())) {
    return Zcad::eNotApplicable;
  }
  erased_ = true;
  ZcDbDbAccess::noteModified(database_);
  return Zcad::eOk;
}

// A write open ends in one call and clears isNew_. Read opens are counted, and each close drops
// one. Closing an object that is not open gives eInvalidOpenState.
Zcad::ErrorStatus ZcDbObject::close() {
  if (!database_) return Zcad::eNotInDatabase;
  if (writer_) {
    writer_ = false;
    isNew_ = false;
  } else if (readers_ > 0) {
    --readers_;
  } else {
    return Zcad::eInvalidOpenState;
  }
  return Zcad::eOk;
}

// Only a sole reader may upgrade; with more than one, another holder still reads the object. An
// object outside a database is always writable, so eOk. The database is marked modified on
// upgrade, before any change.
Zcad::ErrorStatus ZcDbObject::upgradeOpen() {
  if (!database_) return Zcad::eOk;
  if (writer_) return Zcad::eWasOpenForWrite;
  if (readers_ > 1) return Zcad::eWasOpenForRead;
  if (readers_ == 0) return Zcad::eInvalidOpenState;
  readers_ = 0;
  writer_ = true;
  ZcDbDbAccess::noteModified(database_);
  return Zcad::eOk;
}

// Leaves the caller as the only reader, so a later close ends the open.
Zcad::ErrorStatus ZcDbObject::downgradeOpen() {
  if (!database_) return Zcad::eOk;
  if (!writer_) return Zcad::eInvalidOpenState;
  writer_ = false;
  isNew_ = false;
  readers_ = 1;
  return Zcad::eOk;
}

// Objects outside a database are always readable and writable, so the asserts below count nothing
// for them.
bool ZcDbObject::isReadEnabled() const { return !database_ || writer_ || readers_ > 0; }
bool ZcDbObject::isWriteEnabled() const { return !database_ || writer_; }

void ZcDbObject::assertReadEnabled() const {
  if (!isReadEnabled()) ZcDbDbAccess::noteAccessViolation();
}

// It only counts; the caller goes on either way.
void ZcDbObject::assertWriteEnabled(bool, bool) {
  if (!isWriteEnabled()) ZcDbDbAccess::noteAccessViolation();
}

// The base class files no fields of its own and only passes on the filer's status.
Zcad::ErrorStatus ZcDbObject::dwgInFields(ZcDbDwgFiler* filer) {
  return filer ? filer->filerStatus() : Zcad::eNullPtr;
}
Zcad::ErrorStatus ZcDbObject::dwgOutFields(ZcDbDwgFiler* filer) const {
  return filer ? filer->filerStatus() : Zcad::eNullPtr;
}
Zcad::ErrorStatus ZcDbObject::dxfInFields(ZcDbDxfFiler* filer) {
  return filer ? filer->filerStatus() : Zcad::eNullPtr;
}
Zcad::ErrorStatus ZcDbObject::dxfOutFields(ZcDbDxfFiler* filer) const {
  return filer ? filer->filerStatus() : Zcad::eNullPtr;
}

Zcad::ErrorStatus ZcDbObject::getClassID(CLSID*) const { return Zcad::eNotImplementedYet; }

// ---------------------------------------------------------------- open

Zcad::ErrorStatus zcdbOpenObject(ZcDbObject*& object, ZcDbObjectId id, ZcDb::OpenMode mode,
                                 bool openErased) {
  // Cleared first, so every failure leaves the output null.
  object = nullptr;
  // A set fault knob makes every open fail as if the object were open for write.
  if (zcFaultKnobs().openObject) return Zcad::eWasOpenForWrite;
  if (id.isNull()) return Zcad::eNullPtr;
  if (!id.database()) return Zcad::eNoDatabase;
  ZcDbObject* o = ZcDbDbAccess::objectOf(id);
  // A cleared slot is reported like an erased object.
  if (!o || (o->isErased() && !openErased)) return Zcad::eWasErased;
  switch (mode) {
    case ZcDb::kForRead:
      // Reads are shared, but not while a writer holds the object.
      if (o->isWriteEnabled()) return Zcad::eWasOpenForWrite;
      break;
    case ZcDb::kForWrite:
      if (o->isWriteEnabled()) return Zcad::eWasOpenForWrite;
      // A write open needs the object not to be open at all.
      if (ZcDbDbAccess::isOpen(o)) return Zcad::eWasOpenForRead;
      break;
    default:
      return Zcad::eInvalidInput;
  }
  ZcDbDbAccess::open(o, mode);
  object = o;
  return Zcad::eOk;
}
