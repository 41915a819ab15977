// Host heap, abort, class descriptors, dictionaries, the system registry and
// services.
#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <new>
#include <unordered_set>

#include "rx_internal.h"
#include "zc/format.h"
#include "zc/rx.h"

namespace zcrx_detail {
ZcRxObject* newDynamicLinker();  // modules.cpp
}

// ---------------------------------------------------------------- heap

namespace {
// Counts blocks returned by zcrxAlloc and not yet passed to zcrxFree. It is atomic so threads can
// allocate at the same time.
std::atomic<std::size_t> g_liveAllocations{0};
}

void* zcrxAlloc(std::size_t size) {
  // A zero-byte request asks malloc for one byte, so each success is a non-null pointer that is
  // counted once.
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  ++g_liveAllocations;
  return p;
}

void zcrxFree(void* p) {
  // Null is ignored without changing the count.
  if (!p) return;
  --g_liveAllocations;
  std::free(p);
}

std::size_t zcrxLiveAllocations() { return g_liveAllocations.load(); }

// ---------------------------------------------------------------- abort

void zcrx_abort(const wchar_t* format, ...) {
  // A null format throws with an empty message. The exception carries the text both as UTF-8 and
  // as wide characters.
  std::wstring message;
  if (format) {
    va_list args;
    va_start(args, format);
    message = zcFormatV(format, args);
    va_end(args);
  }
  std::string what = zcWideToUtf8(message);
  throw ZcRxAbort(what, std::move(message));
}

// ---------------------------------------------------------------- registry state

namespace zcrx_detail {
namespace {

// Starts at 1 and only grows. Cached lookups compare against it, so any dictionary change makes
// every cached pointer be looked up again.
unsigned long long g_generation = 1;

// Never destroyed: modules may leave objects in the registry whose code is
// gone by the time the process ends.
struct State {
  ZcRxDictionary* registry;
  ZcRxDictionary* classes;
};

State& state() {
  // Built on first use. The registry owns the class dictionary, the service dictionary and the
  // dynamic linker, and the class dictionary owns every descriptor stored in it.
  static State* s = [] {
    auto* st = new State;
    st->registry = new ZcRxDictionary(true);
    st->classes = new ZcRxDictionary(true);
    st->registry->atPut(ZCRX_CLASS_DICTIONARY, st->classes);
    st->registry->atPut(ZCRX_SERVICE_DICTIONARY, new ZcRxDictionary(true));
    st->registry->atPut(ZCRX_DYNAMIC_LINKER, newDynamicLinker());
    return st;
  }();
  return *s;
}

// Addresses of the descriptors alive now. The constructor adds each one and the destructor removes
// it, so a dictionary entry can be checked as a class without RTTI.
std::unordered_set<const ZcRxObject*>& liveClasses() {
  static auto* set = new std::unordered_set<const ZcRxObject*>;
  return *set;
}

}  // namespace

unsigned long long generation() { return g_generation; }
void bumpGeneration() { ++g_generation; }
ZcRxDictionary& classDictionary() { return *state().classes; }

bool isLiveClass(const ZcRxObject* p) { return p && liveClasses().count(p) != 0; }

ZcRxClass* findClass(const wchar_t* name) {
  ZcRxObject* entry = classDictionary().at(name);
  // An entry of some other type stored under a class name gives null, not a bad cast.
  return isLiveClass(entry) ? static_cast<ZcRxClass*>(entry) : nullptr;
}

}  // namespace zcrx_detail

using namespace zcrx_detail;

ZcRxDictionary* zcrxSysRegistry() { return state().registry; }

ZcRxDictionary* zcrxClassDictionary() {
  ZcRxObject* entry = zcrxSysRegistry()->at(ZCRX_CLASS_DICTIONARY);
  // The class dictionary cannot be checked through its own descriptor
  // before it exists; the stand-in's own one needs no check.
  if (entry == &classDictionary()) return &classDictionary();
  return ZcRxDictionary::cast(entry);
}

ZcRxDictionary* zcrxServiceDictionary() {
  return ZcRxDictionary::cast(zcrxSysRegistry()->at(ZCRX_SERVICE_DICTIONARY));
}

// ---------------------------------------------------------------- objects

ZcRxObject::~ZcRxObject() = default;

ZcRxClass* ZcRxObject::desc() {
  static ZcRxBuiltinClass entry(L"ZcRxObject", L"");
  return entry.desc();
}
// Runs at load time, so the root descriptor is registered before any code asks for it.
[[maybe_unused]] static ZcRxClass* const zcrxObjectRegistered = ZcRxObject::desc();

ZcRxClass* ZcRxObject::isA() const { return ZcRxObject::desc(); }

bool ZcRxObject::isKindOf(const ZcRxClass* aClass) const {
  const ZcRxClass* mine = isA();
  return mine && mine->isDerivedFrom(aClass);
}

ZcRxClass* ZcRxBuiltinClass::desc() {
  // The cached descriptor is reused only while no dictionary has changed since it was found. For
  // example, an atPut anywhere moves the generation from 5 to 6, and the next call looks the class
  // up by name again.
  if (cached_ && generation_ == generation()) return cached_;
  ZcRxClass* found = findClass(name_);
  // Registers a descriptor with zero versions and empty DXF and app names. Registering bumps the
  // generation.
  if (!found) found = newZcRxClass(name_, parentName_, 0, 0, 0, constructor_, L"", L"");
  cached_ = found;
  // Read after any registration above, so the next call finds the cache current.
  generation_ = generation();
  return found;
}

// ---------------------------------------------------------------- classes

ZC_RX_DEFINE_MEMBERS(ZcRxClass, L"ZcRxClass", L"ZcRxObject")

ZcRxClass::ZcRxClass(const wchar_t* name, const wchar_t* parentName, int dwgVersion,
                     int maintVersion, int proxyFlags, ZcRxPseudoConstructor pseudoConstructor,
                     const wchar_t* dxfName, const wchar_t* appName,
                     ZcRxAppNameChangeFunc appNameChange)
    : name_(name),
      parentName_(parentName),
      dxfName_(dxfName),
      appName_(appName),
      dwgVersion_(dwgVersion),
      maintVersion_(maintVersion),
      proxyFlags_(proxyFlags),
      constructor_(pseudoConstructor),
      appNameChange_(appNameChange) {
  liveClasses().insert(this);
}

ZcRxClass::~ZcRxClass() {
  liveClasses().erase(this);
  // A descriptor deleted while registered leaves no dangling entry.
  if (classDictionary().at(name()) == this) classDictionary().remove(name());
}

ZcRxClass* ZcRxClass::myParent() const {
  if (parentName_.IsEmpty()) return nullptr;
  // The parent is looked up again after any dictionary change, so a parent registered after its
  // child is found.
  if (parentGeneration_ != generation()) {
    parent_ = findClass(parentName());
    parentGeneration_ = generation();
  }
  return parent_;
}

ZcRxObject* ZcRxClass::create() const { return constructor_ ? constructor_() : nullptr; }

bool ZcRxClass::isDerivedFrom(const ZcRxClass* other) const {
  if (!other) return false;
  // A chain longer than the dictionary is a cycle of parent names.
  std::size_t steps = classDictionary().numEntries() + 1;
  // With 3 classes registered, at most 4 links are followed before the search gives up.
  for (const ZcRxClass* c = this; c && steps > 0; c = c->myParent(), --steps) {
    if (c == other) return true;
  }
  return false;
}

ZcRxClass* newZcRxClass(const wchar_t* className, const wchar_t* parentClassName,
                        int dwgVersion, int maintVersion, int proxyFlags,
                        ZcRxPseudoConstructor constructor, const wchar_t* dxfName,
                        const wchar_t* appName, ZcRxAppNameChangeFunc appNameChange) {
  if (!className || !*className) return nullptr;
  auto* c = new ZcRxClass(className, parentClassName, dwgVersion, maintVersion, proxyFlags,
                          constructor, dxfName, appName, appNameChange);
  // A descriptor already stored under this name is replaced without being deleted. It stays live,
  // but it is no longer found by name.
  classDictionary().atPut(className, c);
  return c;
}

void deleteZcRxClass(ZcRxClass* aClass) {
  // Only addresses in the live set are deleted, so a pointer that is not a live descriptor is
  // ignored.
  if (isLiveClass(aClass)) delete aClass;
}

ZcRxClass* zcrxRegisterBuiltinClass(const wchar_t* name, const wchar_t* parentName,
                                    ZcRxPseudoConstructor constructor) {
  // An existing registration wins, and the given constructor is then unused.
  if (ZcRxClass* found = findClass(name)) return found;
  return newZcRxClass(name, parentName, 0, 0, 0, constructor, L"", L"");
}

bool zcrxBuildClassHierarchy() {
  // Each live descriptor's parent chain must reach a class with no parent name. A missing parent,
  // or more than limit links (a cycle), returns false.
  const std::size_t limit = classDictionary().numEntries() + 1;
  for (const auto& [name, entry] : classDictionary().entries()) {
    if (!isLiveClass(entry)) continue;
    const ZcRxClass* c = static_cast<const ZcRxClass*>(entry);
    std::size_t steps = 0;
    for (; *c->parentName(); c = c->myParent()) {
      if (!c->myParent() || ++steps > limit) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- dictionaries

ZC_RX_DEFINE_MEMBERS(ZcRxDictionary, L"ZcRxDictionary", L"ZcRxObject")

ZcRxDictionary::ZcRxDictionary(bool ownsEntries) : owns_(ownsEntries) {}

ZcRxDictionary::~ZcRxDictionary() {
  std::map<std::wstring, ZcRxObject*> entries;
  // Entries are moved out first, so destructors that look up or remove themselves see an empty
  // dictionary and do not change the map being walked.
  entries.swap(entries_);
  bumpGeneration();
  if (owns_) {
    for (auto& [key, obj] : entries) delete obj;
  }
}

ZcRxObject* ZcRxDictionary::at(const wchar_t* key) const {
  if (!key) return nullptr;
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : it->second;
}

ZcRxObject* ZcRxDictionary::atPut(const wchar_t* key, ZcRxObject* obj) {
  // A null key or null object stores nothing and leaves the generation unchanged.
  if (!key || !obj) return nullptr;
  bumpGeneration();
  ZcRxObject*& slot = entries_[key];
  ZcRxObject* previous = slot;
  slot = obj;
  // The replaced object goes back to the caller and is never deleted here, even in an owning
  // dictionary. Storing the same object again gives null.
  return previous == obj ? nullptr : previous;
}

ZcRxObject* ZcRxDictionary::remove(const wchar_t* key) {
  if (!key) return nullptr;
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  ZcRxObject* obj = it->second;
  entries_.erase(it);
  bumpGeneration();
  // The removed object is handed back, not deleted, whatever the ownership.
  return obj;
}

// ---------------------------------------------------------------- services

ZC_RX_DEFINE_MEMBERS(ZcRxService, L"ZcRxService", L"ZcRxObject")

ZcRxObject* zcrxRegisterService(const wchar_t* name) {
  ZcRxDictionary* services = zcrxServiceDictionary();
  if (!services || !name || !*name) return nullptr;
  // Whatever is already stored under the name is returned, even an object that is not a
  // ZcRxService.
  if (ZcRxObject* existing = services->at(name)) return existing;
  auto* service = new ZcRxService;
  services->atPut(name, service);
  return service;
}

bool zcrxServiceIsRegistered(const wchar_t* name) {
  ZcRxDictionary* services = zcrxServiceDictionary();
  return services && services->has(name);
}
