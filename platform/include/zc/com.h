// COM as far as the host's modules need it: interfaces and their counting,
// texts (BSTR) and VARIANTs with numeric coercion, SAFEARRAYs of doubles,
// the task allocator, per-thread error information, the registry with its
// per-user view, the registrar's script language, ProgIDs, class activation
// by loading a server module, type information with late-bound invoke, and
// connection points.
//
// Interfaces are C++ abstract classes reached through IUnknown; a server
// module is a shared object loaded by full path (never a search path).
// Everything is kept in memory for the life of the process.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zc/win.h"

// ---------------------------------------------------------------- results

inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
inline constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
inline constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = static_cast<HRESULT>(0x8002801Du);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802Bu);
inline constexpr HRESULT TYPE_E_CANTLOADLIBRARY = static_cast<HRESULT>(0x80029C4Au);
inline constexpr HRESULT SELFREG_E_TYPELIB = static_cast<HRESULT>(0x80040200u);
inline constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200u);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = static_cast<HRESULT>(0x80040202u);

// ---------------------------------------------------------------- interfaces

using REFIID = const IID&;
using REFCLSID = const CLSID&;
using DISPID = LONG;
using LCID = DWORD;
using ULONG = std::uint32_t;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

constexpr GUID zcGuid(std::wstring_view text) {
  GUID g{};
  if (!zcGuidFromString(text, g)) throw "not a GUID";  // refused at compile time
  return g;
}

inline constexpr IID IID_IUnknown = zcGuid(L"{00000000-0000-0000-C000-000000000046}");
inline constexpr IID IID_IClassFactory = zcGuid(L"{00000001-0000-0000-C000-000000000046}");
inline constexpr IID IID_IDispatch = zcGuid(L"{00020400-0000-0000-C000-000000000046}");
inline constexpr IID IID_ISupportErrorInfo = zcGuid(L"{DF0B3D60-548F-101B-8E65-08002B2BD119}");
inline constexpr IID IID_IErrorInfo = zcGuid(L"{1CF2B120-547D-101B-8E65-08002B2BD119}");
inline constexpr IID IID_IConnectionPointContainer = zcGuid(L"{B196B284-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IConnectionPoint = zcGuid(L"{B196B286-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IPropertyNotifySink = zcGuid(L"{9BFBBC02-EFF1-101A-84ED-00AA00341D07}");
inline constexpr IID IID_IPerPropertyBrowsing = zcGuid(L"{376BD3AA-3845-101B-84ED-08002B2EC713}");

struct IUnknown {
  virtual ~IUnknown() = default;
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
};

// The reference count of a COM object that deletes itself at zero.
class ZcRefCount {
 public:
  ULONG add() { return ++count_; }
  template <class T>
  ULONG release(T* self) {
    const ULONG left = --count_;
    if (!left) delete self;
    return left;
  }

 private:
  ULONG count_ = 0;
};

// IUnknown of an object reached through one interface: QueryInterface
// answers IUnknown and the listed ids with the `Primary` pointer.
template <class Primary, const IID&... kIids>
class ZcComObject : public Primary {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && ((iid != kIids) && ...)) return E_NOINTERFACE;
    *out = static_cast<Primary*>(this);
    this->AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return refs_.add(); }
  ULONG Release() override { return refs_.release(this); }

 private:
  ZcRefCount refs_;
};

// An interface pointer that holds one reference.
template <class T>
class ZcComPtr {
 public:
  ZcComPtr() = default;
  ZcComPtr(T* p) : p_(p) { if (p_) p_->AddRef(); }
  ZcComPtr(const ZcComPtr& o) : ZcComPtr(o.p_) {}
  ZcComPtr& operator=(const ZcComPtr& o) { ZcComPtr(o).swap(*this); return *this; }
  ~ZcComPtr() { if (p_) p_->Release(); }
  void swap(ZcComPtr& o) noexcept { std::swap(p_, o.p_); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For an out argument: releases what is held first.
  T** put() { *this = ZcComPtr(); return &p_; }
  void** putVoid() { return reinterpret_cast<void**>(put()); }
  T* detach() { T* p = p_; p_ = nullptr; return p; }
 private:
  T* p_ = nullptr;
};

// ---------------------------------------------------------------- task allocator and texts

// The task allocator tags each block with the kind that allocated it; a block
// freed by the other kind's call is counted as a mismatch and not freed.
void* CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(void* block);

using OLECHAR = wchar_t;
using BSTR = OLECHAR*;
using LPOLESTR = OLECHAR*;
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

struct ZcComAllocations {
  long taskBlocks = 0;  // live CoTaskMemAlloc blocks
  long texts = 0;       // live BSTRs
  long mismatches = 0;  // blocks freed by the other kind's call
};
ZcComAllocations zcComAllocations();

// ---------------------------------------------------------------- VARIANT and SAFEARRAY

using VARTYPE = std::uint16_t;
enum VARENUM : VARTYPE {
  VT_EMPTY = 0, VT_NULL = 1, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_BSTR = 8, VT_DISPATCH = 9,
  VT_ERROR = 10, VT_BOOL = 11, VT_VARIANT = 12, VT_UNKNOWN = 13, VT_I1 = 16, VT_UI1 = 17, VT_UI2 = 18,
  VT_UI4 = 19, VT_I8 = 20, VT_INT = 22, VT_UINT = 23, VT_ARRAY = 0x2000, VT_BYREF = 0x4000,
};
using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// A one-dimensional array (the only kind the host's modules pass): doubles
// or VARIANTs.
struct SAFEARRAY {
  VARTYPE vt;
  LONG lowerBound;
  ULONG count;
  void* data;
  int locks;
};
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count);
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy);

struct IDispatch;
struct VARIANT {
  VARTYPE vt;
  union {
    std::int8_t cVal;
    std::uint8_t bVal;
    std::int16_t iVal;
    std::uint16_t uiVal;
    LONG lVal;
    ULONG ulVal;
    std::int64_t llVal;
    int intVal;
    unsigned uintVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    HRESULT scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    VARIANT* pvarVal;
    double* pdblVal;
  };
};
void VariantInit(VARIANT* v);
HRESULT VariantClear(VARIANT* v);
HRESULT VariantCopy(VARIANT* to, const VARIANT* from);
// Converts to `type`: numbers among themselves (a value that does not fit is
// DISP_E_OVERFLOW), numbers to and from text (text read as a C-locale
// number, whole text only), anything by reference to its value. Other pairs:
// DISP_E_TYPEMISMATCH. `to` may be `from`.
HRESULT VariantChangeType(VARIANT* to, const VARIANT* from, std::uint16_t flags, VARTYPE type);
// Holds one VARIANT and clears it at the end of its scope.
struct ZcVariant : VARIANT {
  ZcVariant() { VariantInit(this); }
  explicit ZcVariant(double d) { vt = VT_R8; dblVal = d; }
  explicit ZcVariant(LONG l) { vt = VT_I4; lVal = l; }
  explicit ZcVariant(const wchar_t* text) { vt = VT_BSTR; bstrVal = SysAllocString(text); }
  ZcVariant(const ZcVariant&) = delete;
  ZcVariant& operator=(const ZcVariant&) = delete;
  ~ZcVariant() { VariantClear(this); }
};

// ---------------------------------------------------------------- error information

struct IErrorInfo : IUnknown {
  virtual HRESULT GetGUID(GUID* guid) = 0;
  virtual HRESULT GetSource(BSTR* source) = 0;
  virtual HRESULT GetDescription(BSTR* description) = 0;
};
struct ICreateErrorInfo : IUnknown {
  virtual HRESULT SetGUID(REFIID guid) = 0;
  virtual HRESULT SetSource(const OLECHAR* source) = 0;
  virtual HRESULT SetDescription(const OLECHAR* description) = 0;
};
struct ISupportErrorInfo : IUnknown {
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID iid) = 0;
};
HRESULT CreateErrorInfo(ICreateErrorInfo** out);
// The calling thread's error information: set replaces (null clears); get
// hands it over and clears it (S_FALSE and null when there is none).
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);

// ---------------------------------------------------------------- registry

// Three roots: the machine's and the current user's trees, and the classes
// view, which reads the user's "Software\Classes" before the machine's and
// writes the machine's. Paths are key names separated by "\"; key and value
// names are compared ignoring case. A value name "" is the key's default.
enum class ZcRegRoot { ClassesRoot, CurrentUser, LocalMachine };

// Creates the key and any missing parent.
HRESULT zcRegCreateKey(ZcRegRoot root, std::wstring_view path);
HRESULT zcRegSetValue(ZcRegRoot root, std::wstring_view path, std::wstring_view name, std::wstring_view value);
// False (and `value` untouched) when the key or the value is missing.
bool zcRegGetValue(ZcRegRoot root, std::wstring_view path, std::wstring_view name, std::wstring& value);
bool zcRegKeyExists(ZcRegRoot root, std::wstring_view path);
std::vector<std::wstring> zcRegSubKeys(ZcRegRoot root, std::wstring_view path);
// S_FALSE for a missing value or key.
HRESULT zcRegDeleteValue(ZcRegRoot root, std::wstring_view path, std::wstring_view name);
// The key with everything below it; S_FALSE when it is missing.
HRESULT zcRegDeleteTree(ZcRegRoot root, std::wstring_view path);
// The key alone: E_ACCESSDENIED while it has subkeys.
HRESULT zcRegDeleteKey(ZcRegRoot root, std::wstring_view path);
// One line per key ("path") and value ("path = name: value"), sorted, of
// the tree below the key (the whole root for ""), for comparisons.
std::wstring zcRegDump(ZcRegRoot root, std::wstring_view path = {});
// Where a classes-root path lives in one of the trees.
inline constexpr std::wstring_view kZcClassesKey = L"Software\\Classes";

// The registrar: runs a script of the registry-script language (keys in
// braces, `= s 'text'` for a default value, `val name = s 'text'` for a
// named value, `NoRemove` and `ForceRemove` marks; quoted texts with ''
// for an apostrophe). `%NAME%` inside the script is replaced by the first
// replacement of that name; an unknown name fails with DISP_E_EXCEPTION.
// The root "HKCR" is the machine's classes key, or with `perUser` the
// current user's. Unregistering deletes what the script names: named values,
// ForceRemove keys with their subkeys, unmarked keys once empty of subkeys
// (never "AppID", "CLSID", "Interface", "TypeLib" and the like).
struct ZcRegistrarReplacement {
  std::wstring name;
  std::wstring value;
};
HRESULT zcRegistrarRun(std::wstring_view script, bool registering,
                       std::span<const ZcRegistrarReplacement> replacements, bool perUser);

// ---------------------------------------------------------------- class ids and activation

// The class id of a ProgID: its "CLSID" key, else the one of the ProgID its
// "CurVer" names (followed at most a few times). REGDB_E_CLASSNOTREG,
// output untouched, when neither leads to a class id; E_INVALIDARG for a
// null argument.
HRESULT CLSIDFromProgID(const wchar_t* progId, CLSID* clsid);
// Writes or deletes "<ProgID>\CLSID" for the current user or the machine.
HRESULT zcComRegisterProgId(const wchar_t* progId, const CLSID& clsid, bool perUser);
HRESULT zcComUnregisterProgId(const wchar_t* progId, bool perUser);

// Classes the host itself provides (its colour object, ...), found before
// the registry.
using ZcComClassFactory = HRESULT (*)(IUnknown* outer, REFIID iid, void** out);
void zcComRegisterHostClass(const CLSID& clsid, ZcComClassFactory create);

// A class's factory: a host class, else the in-process server registered
// under "CLSID\{...}\InprocServer32" (a full path), loaded once and asked
// through its export DllGetClassObject. REGDB_E_CLASSNOTREG when no server
// is registered, CO_E_ERRORINDLL when it does not load or lacks the export.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID iid, void** out);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);
inline constexpr DWORD CLSCTX_INPROC_SERVER = 1;
inline constexpr DWORD CLSCTX_ALL = 0x17;
// Frees the servers loaded for activation whose DllCanUnloadNow says S_OK.
void CoFreeUnusedLibraries();

// ---------------------------------------------------------------- type information

struct DISPPARAMS {
  VARIANT* rgvarg;              // arguments in reverse order
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};
struct EXCEPINFO {
  std::uint16_t wCode;
  BSTR bstrSource;
  BSTR bstrDescription;
  HRESULT scode;
};
inline constexpr std::uint16_t DISPATCH_METHOD = 1;
inline constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUTREF = 8;

// The model of a type library: what a compiled library holds of the
// interfaces the host's modules declare (properties with a get and a put
// accessor, their types and help texts), coclasses and enumerations.
enum class ZcPropertyType {
  kDouble,     // double
  kEnum,       // an enumeration, carried as VT_I4
  kVariant,    // VARIANT
  kDispatch,   // an interface pointer (IDispatch-derived)
};
struct ZcPropertyDesc {
  DISPID id;
  std::wstring name;
  ZcPropertyType type;
  std::wstring typeName;  // the enumeration's alias or the interface's name
  std::wstring getHelp;
  std::wstring putHelp;
  bool putRef = false;    // declared with a put-by-reference accessor
};
inline constexpr unsigned ZC_TYPEFLAG_FDUAL = 0x40;
inline constexpr unsigned ZC_TYPEFLAG_FNONEXTENSIBLE = 0x80;
inline constexpr unsigned ZC_TYPEFLAG_FOLEAUTOMATION = 0x100;
struct ZcInterfaceDesc {
  std::wstring name;
  IID iid;
  std::wstring baseName;  // the interface it derives from
  unsigned flags;
  std::vector<ZcPropertyDesc> properties;
};
struct ZcCoclassDesc {
  std::wstring name;
  CLSID clsid;
  IID defaultInterface;
};
struct ZcEnumDesc {
  std::wstring alias;
  std::vector<std::pair<std::wstring, LONG>> values;
};
struct ZcTypeLibraryDesc {
  GUID libid;
  std::wstring name;
  std::uint16_t major;
  std::uint16_t minor;
  LCID lcid;
  std::vector<GUID> importedLibraries;
  std::vector<ZcEnumDesc> enums;
  std::vector<ZcInterfaceDesc> interfaces;
  std::vector<ZcCoclassDesc> coclasses;
};
// A server module's type library resource, read through its export
//   ZC_MODULE_EXPORT const ZcTypeLibraryDesc* zcModuleTypeLibrary();

// The early-bound side of a dual interface: its accessors reached by DISPID,
// with the value already of the declared type (a double as VT_R8, an
// enumeration as VT_I4, a VARIANT as itself, an interface as VT_DISPATCH).
// The type information's Invoke calls these after its coercion, as a call
// through the interface's slots would.
struct IZcDualAccessors : IUnknown {
  virtual HRESULT getProperty(DISPID id, VARIANT* result) = 0;
  virtual HRESULT putProperty(DISPID id, const VARIANT& value) = 0;
};

struct ITypeInfo : IUnknown {
  virtual const ZcInterfaceDesc& desc() const = 0;
  // Names ignoring case; DISP_E_UNKNOWNNAME with DISPID_UNKNOWN for a name
  // the interface lacks.
  virtual HRESULT GetIDsOfNames(const OLECHAR* const* names, UINT count, DISPID* ids) = 0;
  // Get: no argument. Put: one argument, coerced to the property's type
  // (DISP_E_TYPEMISMATCH, argument error 0, when it cannot be). A kind of
  // access the property does not declare: DISP_E_MEMBERNOTFOUND. A failing
  // accessor's error information fills `exception` (DISP_E_EXCEPTION).
  virtual HRESULT Invoke(IZcDualAccessors* instance, DISPID id, std::uint16_t flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* exception, UINT* argumentError) = 0;
  // The property's name and the help text of its get accessor.
  virtual HRESULT GetDocumentation(DISPID id, BSTR* name, BSTR* help) = 0;
};
struct ITypeLib : IUnknown {
  virtual const ZcTypeLibraryDesc& desc() const = 0;
  virtual HRESULT GetTypeInfoOfGuid(REFIID iid, ITypeInfo** out) = 0;
};

// Registers the library of the module at `modulePath` under "TypeLib" (and
// its interfaces under "Interface") in the machine's classes or, `perUser`,
// the current user's; unregistering removes those keys.
HRESULT zcRegisterTypeLib(const ZcTypeLibraryDesc& library, std::wstring_view modulePath, bool perUser);
HRESULT zcUnRegisterTypeLib(const GUID& libid, std::uint16_t major, std::uint16_t minor, bool perUser);
// Loads a registered library from the module its registration names.
// TYPE_E_LIBNOTREGISTERED when it is not registered, TYPE_E_CANTLOADLIBRARY
// when the module does not load or has no type library.
HRESULT LoadRegTypeLib(const GUID& libid, std::uint16_t major, std::uint16_t minor, LCID lcid, ITypeLib** out);
// A library from a model directly (the server's own, and the tests').
HRESULT zcCreateTypeLib(const ZcTypeLibraryDesc& library, ITypeLib** out);

struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** out) = 0;
  virtual HRESULT GetIDsOfNames(REFIID reserved, const OLECHAR* const* names, UINT count, LCID lcid,
                                DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID id, REFIID reserved, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* exception, UINT* argumentError) = 0;
};

// Late-bound helpers of a client: get or put a property by name. A failure
// reported through the exception leaves its description in `error`.
HRESULT zcDispatchGet(IDispatch* object, const wchar_t* name, VARIANT* result, std::wstring* error = nullptr);
HRESULT zcDispatchPut(IDispatch* object, const wchar_t* name, const VARIANT& value,
                      std::uint16_t kind = DISPATCH_PROPERTYPUT, std::wstring* error = nullptr);

// ---------------------------------------------------------------- connection points

struct IConnectionPoint : IUnknown {
  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
  virtual HRESULT Unadvise(DWORD cookie) = 0;
};
struct IConnectionPointContainer : IUnknown {
  virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) = 0;
};
struct IPropertyNotifySink : IUnknown {
  virtual HRESULT OnChanged(DISPID id) = 0;
  virtual HRESULT OnRequestEdit(DISPID id) = 0;
};

// The sinks of one connection point, kept by cookie; it lives inside its
// container and counts references on it.
class ZcConnectionPoint final : public IConnectionPoint {
 public:
  ZcConnectionPoint(IUnknown* container, const IID& iid) : container_(container), iid_(iid) {}
  ~ZcConnectionPoint() override;
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return container_->AddRef(); }
  ULONG Release() override { return container_->Release(); }
  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  // The connected sinks, each with one reference for the caller.
  std::vector<ZcComPtr<IUnknown>> sinks() const;
 private:
  IUnknown* container_;
  IID iid_;
  DWORD next_ = 1;
  std::vector<std::pair<DWORD, IUnknown*>> sinks_;
};

// ---------------------------------------------------------------- fault injection

// One set of knobs for tests: while a knob is set, every such call fails.
struct ZcFaultKnobs {
  bool documentLock = false;  // ZcApDocManager::lockDocument: eNotApplicable
  bool openObject = false;    // zcdbOpenObject: eWasOpenForWrite
  bool allocation = false;    // CoTaskMemAlloc and the BSTR allocations: null
  bool colorObject = false;   // the host colour object's creation: E_OUTOFMEMORY
  bool typeLibrary = false;   // LoadRegTypeLib: TYPE_E_CANTLOADLIBRARY
  // Registry writes to a key whose path contains this text: E_ACCESSDENIED.
  std::wstring deniedRegistryKey;
};
ZcFaultKnobs& zcFaultKnobs();
