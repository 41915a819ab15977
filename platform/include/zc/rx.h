// Run-time classes of the host: objects with class descriptors, the class
// and service dictionaries, the system registry, the host heap and abort.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "zc/errors.h"
#include "zc/string.h"

// ---------------------------------------------------------------- heap

// The host's raw heap. Objects that the host creates by class name are
// allocated here; the live count lets tests see leaks across modules.
void* zcrxAlloc(std::size_t size);
void zcrxFree(void* p);
std::size_t zcrxLiveAllocations();

// Allocation of an object through the host heap.
class ZcHeapOperators {
 public:
  static void* operator new(std::size_t size) { return zcrxAlloc(size); }
  static void operator delete(void* p) { zcrxFree(p); }
  static void* operator new[](std::size_t size) { return zcrxAlloc(size); }
  static void operator delete[](void* p) { zcrxFree(p); }
  static void* operator new(std::size_t, void* place) { return place; }
  static void operator delete(void*, void*) {}
};

// ---------------------------------------------------------------- abort

// The host's abort, raised as an exception of its own type so that it is
// never mistaken for an error status.
class ZcRxAbort : public std::runtime_error {
 public:
  explicit ZcRxAbort(const std::string& what) : std::runtime_error(what) {}
  ZcRxAbort(const std::string& what, std::wstring message)
      : std::runtime_error(what), message_(std::move(message)) {}
  // The formatted message as given (what() holds it as UTF-8).
  const std::wstring& message() const { return message_; }

 private:
  std::wstring message_;
};
[[noreturn]] void zcrx_abort(const wchar_t* format, ...);

// ---------------------------------------------------------------- objects

class ZcRxClass;

class ZcRxObject : public ZcHeapOperators {
 public:
  virtual ~ZcRxObject();
  static ZcRxClass* desc();
  static ZcRxObject* cast(const ZcRxObject* p) { return const_cast<ZcRxObject*>(p); }
  virtual ZcRxClass* isA() const;
  bool isKindOf(const ZcRxClass* aClass) const;
};

// Declares the descriptor and cast of a stand-in class. Casts check the
// descriptor (never RTTI), so they work across modules whose type
// information is private to each module.
#define ZC_RX_DECLARE_MEMBERS(CLASS)                                  \
 public:                                                              \
  static ZcRxClass* desc();                                           \
  ZcRxClass* isA() const override;                                    \
  static CLASS* cast(const ZcRxObject* p) {                           \
    return (p && p->isKindOf(CLASS::desc())) ? static_cast<CLASS*>(   \
        const_cast<ZcRxObject*>(p)) : nullptr;                        \
  }

using ZcRxPseudoConstructor = ZcRxObject* (*)();

// The descriptor of a class that the stand-in itself defines: found by name
// in the class dictionary and registered again if it was deleted. The found
// pointer is kept until the dictionaries change.
class ZcRxBuiltinClass {
 public:
  constexpr ZcRxBuiltinClass(const wchar_t* name, const wchar_t* parentName,
                             ZcRxPseudoConstructor constructor = nullptr)
      : name_(name), parentName_(parentName), constructor_(constructor) {}
  ZcRxClass* desc();

 private:
  const wchar_t* name_;
  const wchar_t* parentName_;
  ZcRxPseudoConstructor constructor_;
  ZcRxClass* cached_ = nullptr;
  unsigned long long generation_ = 0;
};

#define ZC_RX_CONCAT_(a, b) a##b
#define ZC_RX_CONCAT(a, b) ZC_RX_CONCAT_(a, b)

// Defines the members that ZC_RX_DECLARE_MEMBERS declares, for a class of
// the stand-in: registered under NAME with parent PARENT when the library
// is loaded (so the name is in the class dictionary before any module asks
// for it). Not for modules: their classes are registered and deleted by the
// module itself (newZcRxClass, deleteZcRxClass).
#define ZC_RX_DEFINE_MEMBERS(CLASS, NAME, PARENT)                                     \
  ZcRxClass* CLASS::desc() {                                                          \
    static ZcRxBuiltinClass entry(NAME, PARENT);                                      \
    return entry.desc();                                                              \
  }                                                                                   \
  ZcRxClass* CLASS::isA() const { return CLASS::desc(); }                             \
  [[maybe_unused]] static ZcRxClass* const ZC_RX_CONCAT(zcrxRegistered_, __LINE__) =  \
      CLASS::desc();

using ZcRxAppNameChangeFunc = void (*)(const ZcRxClass*, wchar_t*&, int);

// Proxy flags, DWG version and DXF name are kept as registered so that
// drawing files can state them.
class ZcRxClass : public ZcRxObject {
  ZC_RX_DECLARE_MEMBERS(ZcRxClass)
 public:
  ZcRxClass(const wchar_t* name, const wchar_t* parentName, int dwgVersion, int maintVersion,
            int proxyFlags, ZcRxPseudoConstructor constructor, const wchar_t* dxfName,
            const wchar_t* appName, ZcRxAppNameChangeFunc appNameChange = nullptr);
  ~ZcRxClass() override;

  const wchar_t* name() const { return name_.GetString(); }
  const wchar_t* parentName() const { return parentName_.GetString(); }
  // The parent descriptor, found by name in the class dictionary; null when
  // it is not (or no longer) registered.
  ZcRxClass* myParent() const;
  const wchar_t* dxfName() const { return dxfName_.GetString(); }
  const wchar_t* appName() const { return appName_.GetString(); }
  int dwgVersion(int& maintVersion) const { maintVersion = maintVersion_; return dwgVersion_; }
  int proxyFlags() const { return proxyFlags_; }
  ZcRxPseudoConstructor constructor() const { return constructor_; }
  ZcRxAppNameChangeFunc appNameCallbackPtr() const { return appNameChange_; }
  // A new object of the class, or null for a class without constructor.
  ZcRxObject* create() const;
  // Walks the parents by name; a cycle of parent names ends the walk.
  bool isDerivedFrom(const ZcRxClass* other) const;

 private:
  CString name_, parentName_, dxfName_, appName_;
  int dwgVersion_, maintVersion_, proxyFlags_;
  ZcRxPseudoConstructor constructor_;
  ZcRxAppNameChangeFunc appNameChange_;
  // The parent found by name, valid while the dictionaries are unchanged.
  mutable ZcRxClass* parent_ = nullptr;
  mutable unsigned long long parentGeneration_ = 0;
};

// Creates a class descriptor and enters it in the class dictionary under
// its name (a previous entry of that name is replaced, not deleted: callers
// check first, as the registration idiom does). Null for no name.
ZcRxClass* newZcRxClass(const wchar_t* className, const wchar_t* parentClassName,
                        int dwgVersion, int maintVersion, int proxyFlags,
                        ZcRxPseudoConstructor constructor, const wchar_t* dxfName,
                        const wchar_t* appName, ZcRxAppNameChangeFunc appNameChange = nullptr);
// Removes a descriptor from the class dictionary and deletes it. Its
// children stay registered; they find no parent until one of that name is
// registered again. Null, or a descriptor already deleted, is ignored.
void deleteZcRxClass(ZcRxClass* aClass);
// The descriptor registered under `name`, registering one (no DWG version,
// DXF name or application) when there is none: how the stand-in enters its
// own classes ("AcDbEntity" and the like) that modules name as parents.
ZcRxClass* zcrxRegisterBuiltinClass(const wchar_t* name, const wchar_t* parentName,
                                    ZcRxPseudoConstructor constructor = nullptr);
// Resolves every registered class's parent by name; false when a parent is
// missing or the parent names form a cycle (the classes stay registered).
bool zcrxBuildClassHierarchy();

// ---------------------------------------------------------------- dictionaries

// An ordered dictionary of objects by name (names compared exactly). It
// does not own its entries unless created owning; the system registry and
// the class dictionary own theirs.
class ZcRxDictionary : public ZcRxObject {
  ZC_RX_DECLARE_MEMBERS(ZcRxDictionary)
 public:
  explicit ZcRxDictionary(bool ownsEntries = false);
  ~ZcRxDictionary() override;

  ZcRxObject* at(const wchar_t* key) const;
  // Enters `obj` under `key`; returns the object that was there (the caller
  // takes it), or null.
  ZcRxObject* atPut(const wchar_t* key, ZcRxObject* obj);
  // Removes the entry; returns its object (the caller takes it), or null.
  ZcRxObject* remove(const wchar_t* key);
  bool has(const wchar_t* key) const { return at(key) != nullptr; }
  std::size_t numEntries() const { return entries_.size(); }
  const std::map<std::wstring, ZcRxObject*>& entries() const { return entries_; }

 private:
  std::map<std::wstring, ZcRxObject*> entries_;
  bool owns_;
};

// The system registry and its well-known entries. It is built on first use
// (also from static initialisers) with the class and service dictionaries
// and the dynamic linker, and lives for the process: objects of modules may
// sit in it when the process ends. The command stack is not among them: the
// command area enters it (atPut under ZCRX_COMMAND_STACK) when it starts.
ZcRxDictionary* zcrxSysRegistry();
inline constexpr const wchar_t* ZCRX_CLASS_DICTIONARY = L"ClassDictionary";
inline constexpr const wchar_t* ZCRX_SERVICE_DICTIONARY = L"ServiceDictionary";
inline constexpr const wchar_t* ZCRX_DYNAMIC_LINKER = L"DynamicLinker";
inline constexpr const wchar_t* ZCRX_COMMAND_STACK = L"ZCAD_REGISTERED_COMMANDS";
// Each looks its entry up in the system registry and checks its class;
// null when absent or of another class.
ZcRxDictionary* zcrxClassDictionary();
ZcRxDictionary* zcrxServiceDictionary();

// ---------------------------------------------------------------- services

class ZcRxService : public ZcRxObject {
  ZC_RX_DECLARE_MEMBERS(ZcRxService)
 public:
  ZcRxService() = default;
};
// Registers a service object under `name` in the service dictionary and
// returns it (an existing one of that name is returned as it is).
ZcRxObject* zcrxRegisterService(const wchar_t* name);
bool zcrxServiceIsRegistered(const wchar_t* name);
